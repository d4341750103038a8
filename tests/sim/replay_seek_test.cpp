// Seeking in a kept match: in each game of a recorded four-player series (a person and a computer
// of each strength, three games), jumps forward and back to random frames, by frame and by time,
// come to the state the replay played straight has at that frame, fingerprint for fingerprint;
// the copies are kept every couple of seconds of the game, and a replay that stops matching on
// the way stops the seek.
#include "match/replay_seek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "match/match_recorder.h"
#include "match/match_runner.h"
#include "sim_assets.h"

namespace {

const char* const recorded = VORLITH_SOURCE_DIR "/tests/sim/recorded-replays/";

class ReplaySeek : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            OpenSimAssets(VORLITH_RUN_DIR "/data.cfl", std::string(recorded) + "blocks.txt", error))
            << error;
        ASSERT_TRUE(ReadReplayFile(std::string(recorded) + "four-seats-series.vorlith-replay",
                                   replay, error))
            << error;
        ASSERT_EQ(replay.settings.players, 4);
    }
    void TearDown() override { CloseSimAssets(); }

    // The state as game `game` starts, its games before played straight.
    MatchState StartOfGame(size_t game) {
        SeatSources sources;
        sources.fill(SeatSource::replay);
        MatchRun run = StartMatchRun(ReplayedSettings(replay), sources);
        for (size_t g = 0; g <= game; ++g) {
            StartGameState(run.state, run.settings.themes[g]);
            if (g == game) {
                break;
            }
            GameReplay played = StartGameReplay(replay.games[g]);
            FrameCommand command;
            while (NextReplayCommand(played, command)) {
                const int32_t winner = StepMatchState(run.state, command);
                EXPECT_TRUE(CheckReplayFrame(played, run.state.fields, winner));
            }
            EXPECT_TRUE(played.ended);
        }
        return run.state;
    }

    Replay replay;
};

struct Straight {
    // The fingerprints and the time after each frame, from 0 (the start) to the last.
    std::vector<PileFingerprints> fingerprints;
    std::vector<int64_t> elapsedMs;
};

Straight PlayStraight(const ReplayGame& game, MatchState state) {
    Straight straight;
    straight.fingerprints.push_back(FieldFingerprints(state.fields));
    straight.elapsedMs.push_back(0);
    GameReplay played = StartGameReplay(game);
    FrameCommand command;
    while (NextReplayCommand(played, command)) {
        const int32_t winner = StepMatchState(state, command);
        EXPECT_TRUE(CheckReplayFrame(played, state.fields, winner));
        straight.fingerprints.push_back(FieldFingerprints(state.fields));
        straight.elapsedMs.push_back(straight.elapsedMs.back() + command.elapsedMs);
    }
    return straight;
}

TEST_F(ReplaySeek, JumpsForwardAndBackComeToTheStraightReplaysState) {
    std::mt19937 random(29);
    // With the copies of a long game thinned out too (as a game a hundred times as long would
    // have them).
    for (const size_t maxCopies : {maxSeekCopies, size_t{3}}) {
        for (size_t game = 0; game < replay.games.size(); ++game) {
            SCOPED_TRACE("game " + std::to_string(game + 1) + ", at most " +
                         std::to_string(maxCopies) + " copies");
            const MatchState start = StartOfGame(game);
            const Straight straight = PlayStraight(replay.games[game], start);
            const auto lastButOne = static_cast<int64_t>(straight.fingerprints.size()) - 2;
            ASSERT_GT(straight.elapsedMs.back(), seekCopyMs);

            MatchState state = start;
            ReplaySeeker seeker = StartReplaySeeker(replay.games[game], state);
            seeker.maxCopies = maxCopies;
            std::uniform_int_distribution<int64_t> anyFrame(0, lastButOne);
            for (int32_t jump = 0; jump < 20; ++jump) {
                // Every other jump is by time, to the first frame at or after it; the first goes to
                // the last frame a seek reaches, beyond which the runner steps.
                const int64_t frame = jump == 0 ? lastButOne : anyFrame(random);
                int64_t expected = frame;
                if (jump % 2 == 1) {
                    const int64_t ms = straight.elapsedMs[static_cast<size_t>(frame)];
                    ASSERT_TRUE(SeekToTime(seeker, state, ms));
                    expected =
                        std::lower_bound(straight.elapsedMs.begin(), straight.elapsedMs.end(), ms) -
                        straight.elapsedMs.begin();
                } else {
                    ASSERT_TRUE(SeekToFrame(seeker, state, frame));
                }
                SCOPED_TRACE("jump " + std::to_string(jump) + " to frame " +
                             std::to_string(expected));
                ASSERT_EQ(seeker.place.played.frames, expected);
                EXPECT_EQ(seeker.place.elapsedMs,
                          straight.elapsedMs[static_cast<size_t>(expected)]);
                EXPECT_EQ(FieldFingerprints(state.fields),
                          straight.fingerprints[static_cast<size_t>(expected)]);
            }
            // The first jump played the game through: a copy every seekCopyMs of its time, or as
            // many as may be kept, twice or more as far apart.
            const int64_t lastMs = straight.elapsedMs[static_cast<size_t>(lastButOne)];
            EXPECT_EQ(static_cast<int64_t>(seeker.copies.size()), lastMs / seeker.copyEveryMs + 1);
            EXPECT_LE(seeker.copies.size(), maxCopies);
            EXPECT_EQ(seeker.copyEveryMs == seekCopyMs,
                      lastMs / seekCopyMs + 1 <= static_cast<int64_t>(maxCopies));
            // Beyond the last frame but one a seek goes no further: the last ends the game.
            ASSERT_TRUE(SeekToFrame(seeker, state, lastButOne + 10));
            EXPECT_EQ(seeker.place.played.frames, lastButOne);
            ASSERT_TRUE(SeekToTime(seeker, state, 0));
            EXPECT_EQ(FieldFingerprints(state.fields), straight.fingerprints[0]);
        }
    }
}

TEST_F(ReplaySeek, AGameThatStopsMatchingStopsTheSeekAtItsCheckpoint) {
    ReplayGame& game = replay.games[1];
    ASSERT_GE(game.checkpoints.size(), 2u);
    game.checkpoints[1][2] ^= 1;
    MatchState state = StartOfGame(1);
    ReplaySeeker seeker = StartReplaySeeker(game, state);
    EXPECT_TRUE(SeekToFrame(seeker, state, 1999));
    EXPECT_FALSE(SeekToFrame(seeker, state, 2500));
    EXPECT_EQ(seeker.place.played.frames, 2000);
    EXPECT_TRUE(seeker.place.played.diverged);
}

}  // namespace
