// A match's state is a value, on the real pictures and the small block set (landings, cracks,
// breaks): in a local match with a person and a computer at uneven frame times, a kept match
// played again from its stream and a network match's ticks of 10 ms, the state copied in the
// middle of a game and stepped beside the original with the same commands gives the same
// fingerprints at every frame to the game's end, also once the copy it was copied from is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "match/match_runner.h"
#include "match/net_match.h"
#include "match/replay_play.h"
#include "net/lockstep.h"
#include "play/field_fingerprint.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_assets.h"
#include "support/recorded_match.h"

namespace {

constexpr int32_t frameTimesMs[] = {16, 33, 7, 50, 0, 24, 41, 16, 3};
constexpr int64_t longestFrames = 12000;

// Player k now and then holds a key for a stretch, in a rhythm of its own.
FieldControls Scripted(int32_t seat, int64_t frame) {
    const int64_t phase = (frame + 31 * seat) % (200 + 60 * seat);
    return FieldControls{phase < 5 + seat, phase >= 120 && phase < 124 + seat};
}

struct CopyCase {
    std::string name;
    MatchSettings settings;
    SeatSources sources;
    int64_t copyAt;
    int64_t copyAgainAt;
    // The case's commands; the runner's computers fill their seats through it.
    std::function<FeedAnswer(MatchRun& run, FrameCommand& command)> nextFrame;
};

struct Beside {
    // Frames the copy matched the original at.
    int64_t compared = 0;
    // Blocks that broke in the original in all.
    size_t broken = 0;
};

// The original plays through the runner; from copyAt its copy steps beside it. At copyAgainAt the
// copy is copied again and the first copy dropped.
Beside PlayBeside(const CopyCase& c) {
    MatchRun run = StartMatchRun(c.settings, c.sources);
    std::unique_ptr<MatchState> copy;
    Beside beside;
    MatchFeed feed;
    feed.nextFrame = c.nextFrame;
    feed.frameStepped = [&](MatchRun& played, const FrameCommand& command) {
        const int64_t tick = played.state.tick;
        if (copy) {
            EXPECT_EQ(StepMatchState(*copy, command), played.winner) << c.name << " frame " << tick;
            const bool same =
                FieldsFingerprint(copy->fields) == FieldsFingerprint(played.state.fields);
            EXPECT_TRUE(same) << c.name << " frame " << tick;
            beside.compared += same ? 1 : 0;
            if (!same) {
                return FrameVerdict::stop;
            }
        }
        if (tick == c.copyAt) {
            copy = std::make_unique<MatchState>(played.state);
        }
        if (tick == c.copyAgainAt) {
            copy = std::make_unique<MatchState>(MatchState(*copy));
        }
        return tick >= longestFrames ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    };
    RunMatch(run, feed, MatchView{});
    for (const auto& field : run.state.fields) {
        beside.broken += field->pile.brokenBlocks.size();
    }
    return beside;
}

class MatchStateCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(OpenSimAssets(VORLITH_RUN_DIR "/data.cfl",
                                  VORLITH_SOURCE_DIR "/tests/sim/small-blocks.txt", error))
            << error;
    }
    void TearDown() override { CloseSimAssets(); }
};

TEST_F(MatchStateCopy, ACopySteppedBesideTheOriginalMatchesItAtEveryFrame) {
    std::vector<CopyCase> cases;

    // A local match: a person's keys at seat 1, a hard computer at seat 2, uneven frame times.
    MatchSettings local;
    local.seed = 31;
    local.themes = {0};
    local.seats[1] = SeatKind::ComputerHard;
    cases.push_back({"local", local, LocalSeatSources(local), 700, 1600,
                     [](MatchRun& run, FrameCommand& command) {
                         const int64_t frame = run.state.tick;
                         command = FrameCommand{};
                         command.elapsedMs =
                             frameTimesMs[frame % static_cast<int64_t>(std::size(frameTimesMs))];
                         command.controls[0] = Scripted(0, frame);
                         SteerComputers(run, command);
                         return FeedAnswer::lastFrameOfPass;
                     }});

    // A kept four-player match played again from its stream.
    MatchSettings kept;
    kept.players = 4;
    kept.seed = 20240611;
    kept.themes = {2};
    const Replay replay = RecordRulesMatch(kept, [](int32_t, int64_t frame) {
        FrameCommand command;
        command.elapsedMs = frameTimesMs[frame % static_cast<int64_t>(std::size(frameTimesMs))];
        for (int32_t seat = 0; seat < 4; ++seat) {
            command.controls[seat] = Scripted(seat, frame);
        }
        command.aborted = frame + 1 == longestFrames;
        return command;
    });
    SeatSources fromReplay;
    fromReplay.fill(SeatSource::replay);
    GameReplay played = StartGameReplay(replay.games[0]);
    cases.push_back({"replay", ReplayedSettings(replay), fromReplay, 900, 2100,
                     [&played](MatchRun&, FrameCommand& command) {
                         return NextReplayCommand(played, command) ? FeedAnswer::lastFrameOfPass
                                                                   : FeedAnswer::stop;
                     }});

    // A network match's ticks: this machine's normal computer at seat 1, two other machines'
    // seats through the lockstep (here their scripted commands), a "random" theme from the seed.
    MatchStart start;
    start.settings.players = 3;
    start.settings.seed = 77;
    MatchSettings network = NetMatchSettings(start);
    network.seats[0] = SeatKind::ComputerNormal;
    SeatSources netSources;
    netSources.fill(SeatSource::network);
    netSources[0] = SeatSource::computer;
    cases.push_back(
        {"network", network, netSources, 1500, 3000, [](MatchRun& run, FrameCommand& command) {
             command = FrameCommand{};
             command.elapsedMs = tickMs;
             for (int32_t seat = 1; seat < 3; ++seat) {
                 command.controls[seat] = Scripted(seat, run.state.tick);
             }
             SteerComputers(run, command);
             return FeedAnswer::frame;
         }});

    for (const CopyCase& c : cases) {
        const Beside beside = PlayBeside(c);
        // The game ran well past the copy, through landings and breaks.
        EXPECT_GT(beside.compared, 1000) << c.name;
        EXPECT_GT(beside.broken, 5u) << c.name;
        std::printf("%s: %lld frames beside the copy, %zu blocks broke\n", c.name.c_str(),
                    static_cast<long long>(beside.compared), beside.broken);
    }
}

}  // namespace
