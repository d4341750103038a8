// A kept match played again: a two-game four-player match with scripted keys (held and tapped, by
// several players at once) and uneven frame times is recorded through the game's recording hooks,
// written as the game writes it and replayed by `vorlith-sim --replay`: every fingerprint matches.
// One command changed in the file makes the replay diverge, and the simulator names the game and
// the frame; so does a game recorded with another winner or with frames after its win.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "match/match_recorder.h"
#include "match/match_runner.h"
#include "match/replay_play.h"
#include "match/replay_store.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_assets.h"
#include "support/recorded_match.h"

namespace {

constexpr int32_t players = 4;
constexpr int32_t frameTimesMs[] = {16, 33, 7, 50, 0, 24, 41, 16, 3};
// The second game is left with Escape here, unless a field won before.
constexpr int64_t secondGameAbortFrame = 2600;
constexpr int64_t longestGameFrames = 60000;
const char* const archive = VORLITH_RUN_DIR "/data.cfl";

// Player k now and then taps a key for a few frames or holds it for a stretch, each in a rhythm
// of its own, so that several players press at once now and then, and the piles still grow where
// the blocks enter until one reaches the top.
FrameCommand ScriptedCommand(int64_t frame) {
    FrameCommand command;
    command.elapsedMs = frameTimesMs[frame % static_cast<int64_t>(std::size(frameTimesMs))];
    for (int32_t k = 0; k < players; ++k) {
        const int64_t period = 240 + 70 * k;
        const int64_t phase = (frame + 31 * k) % period;
        command.controls[k].leftHeld = phase < 3 || (k % 2 == 0 && phase >= 100 && phase < 112);
        command.controls[k].rightHeld = phase >= 150 && phase < 153 + 2 * k;
    }
    return command;
}

struct SimRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

SimRun RunSimReplay(const std::string& folder, const std::string& replayPath) {
    const std::string command = std::string("'") + VORLITH_RUN_DIR + "/vorlith-sim' --replay '" +
                                replayPath + "' --data '" + archive + "' >'" + folder +
                                "/out' 2>'" + folder + "/err'";
    SimRun run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(folder + "/out");
    run.err = ReadAll(folder + "/err");
    return run;
}

// The same commands with one frame's changed: player 1's keys and the frame's time.
ReplayCommands WithOneCommandChanged(const ReplayCommands& commands, int64_t changedFrame) {
    ReplayCommands changed;
    const ReplayCommands sealed = SealedCommands(commands);
    ReplayCursor cursor = StartCursor(sealed);
    FrameCommand command;
    for (int64_t frame = 1; NextCommand(cursor, command); ++frame) {
        if (frame == changedFrame) {
            command.controls[0].leftHeld = !command.controls[0].leftHeld;
            command.controls[0].rightHeld = false;
            command.elapsedMs += 5;
        }
        RecordCommand(changed, command);
    }
    return SealedCommands(changed);
}

class ReplayRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(OpenSimAssets(archive, "", error)) << error;
        char folderTemplate[] = "/tmp/vorlith-replay-test-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        folder = folderTemplate;
        MatchSettings plan;
        plan.players = players;
        plan.games = 2;
        plan.winBy = WinBy::Score;
        plan.seed = 20240611;
        plan.themes = {2, 0};
        replay = RecordRulesMatch(plan, [](int32_t game, int64_t frame) {
            FrameCommand command = ScriptedCommand(frame);
            // Left with Escape: the second game at a set frame, any game that will not end.
            command.aborted = frame + 1 == (game == 1 ? secondGameAbortFrame : longestGameFrames);
            return command;
        });
    }
    void TearDown() override {
        CloseSimAssets();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    std::string Write(const Replay& kept, const std::string& stem) {
        std::string path;
        std::string error;
        EXPECT_TRUE(WriteReplayInto(folder, stem, kept, path, error)) << error;
        return path;
    }
    std::string folder;
    Replay replay;
};

TEST_F(ReplayRoundTrip, TheSimulatorPlaysAKeptMatchAgainWithEveryFingerprintMatching) {
    ASSERT_EQ(replay.games.size(), 2u);
    const ReplayGame& first = replay.games[0];
    // The script is what the test is about: a game long enough for checkpoints, won by a field.
    ASSERT_NE(first.winner, -1);
    ASSERT_GE(first.commands.frameCount, 2 * replayCheckpointFrames);
    EXPECT_EQ(static_cast<int64_t>(first.checkpoints.size()),
              first.commands.frameCount / replayCheckpointFrames);

    const SimRun run = RunSimReplay(folder, Write(replay, "kept"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // One line a game, in the order played, with the recorded winner and scores.
    char winnerLine[64];
    std::snprintf(winnerLine, sizeof winnerLine, "game 1: winner player %d, scores %d",
                  first.winner + 1, first.scores[0]);
    EXPECT_EQ(run.out.rfind(winnerLine, 0), 0u) << run.out;
    const std::string& second = replay.games[1].winner == -1 ? "game 2: aborted" : "game 2: winner";
    EXPECT_NE(run.out.find("\n" + second), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << run.out;
}

TEST_F(ReplayRoundTrip, OneChangedCommandIsFoundAtTheNextFingerprint) {
    const int64_t changedFrame = 1200;
    Replay changed = replay;
    changed.games[0].commands = WithOneCommandChanged(replay.games[0].commands, changedFrame);
    // In the process first: where the shared replay loop finds the change.
    const ReplayVerdict verdict = ReplayRules(changed);
    ASSERT_FALSE(verdict.matched);
    EXPECT_EQ(verdict.game, 0);
    EXPECT_GT(verdict.frame, changedFrame);
    EXPECT_LE(verdict.frame, replay.games[0].commands.frameCount);

    const SimRun run = RunSimReplay(folder, Write(changed, "changed"));
    EXPECT_EQ(run.status, 1);
    const std::string path = folder + "/changed" + replayExtension;
    EXPECT_EQ(run.err, path + ": " + DivergenceMessage(verdict.game, verdict.frame) + "\n");
    EXPECT_EQ(run.out, "") << "no line for a game that diverged";
}

// A network match stopped outside the rules: its first game at a tick limit past a checkpoint,
// the match going on; its second when another machine left, which ends the match. Each stopped
// game is kept as left where it stopped, and all of it plays again; a match stopped before its
// first frame keeps no game at all.
TEST_F(ReplayRoundTrip, AMatchStoppedOutsideTheRulesIsKeptAsLeftWhereItStopped) {
    MatchSettings settings;
    settings.players = players;
    settings.games = 3;
    settings.seed = 77;
    settings.themes = {1, 2, 0};
    // Game 0 runs out of time at frame 1500 unless the stop comes in it; the stop comes at frame
    // stopAt of game stopGame.
    const auto record = [&settings](int32_t stopGame, int64_t stopAt) {
        MatchFeed feed;
        feed.nextFrame = [stopGame, stopAt](MatchRun& played, FrameCommand& command) {
            if (played.game == stopGame && played.state.tick >= stopAt) {
                return FeedAnswer::stop;
            }
            command = ScriptedCommand(played.state.tick);
            return FeedAnswer::lastFrameOfPass;
        };
        feed.frameStepped = [](MatchRun& played, const FrameCommand&) {
            EXPECT_EQ(played.winner, -1) << "a game was won";
            return played.game == 0 && played.state.tick == 1500 ? FrameVerdict::timeUp
                                                                 : FrameVerdict::goesOn;
        };
        std::array<int32_t, maxPlayers> lastScores{};
        const Replay stopped =
            RecordRulesMatch(settings, feed, [&lastScores](const MatchRun& run, MatchEnd end) {
                EXPECT_EQ(end, MatchEnd::stopped);
                for (int32_t k = 0; k < players; ++k) {
                    lastScores[k] = run.state.fields[k]->score;
                }
            });
        return std::make_pair(stopped, lastScores);
    };
    const auto [stopped, secondScores] = record(1, 300);
    ASSERT_EQ(stopped.games.size(), 2u);
    EXPECT_EQ(stopped.games[0].commands.frameCount, 1500);
    EXPECT_EQ(stopped.games[1].commands.frameCount, 300);
    EXPECT_EQ(stopped.games[1].winner, -1);
    EXPECT_EQ(stopped.games[1].scores, secondScores);
    // As the file holds it: the commands sealed.
    Replay kept;
    const std::vector<uint8_t> bytes = EncodeReplay(stopped);
    ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), kept), "");
    const ReplayVerdict verdict = ReplayRules(kept);
    EXPECT_TRUE(verdict.matched) << "diverged in game " << verdict.game + 1 << " at frame "
                                 << verdict.frame;
    const SimRun run = RunSimReplay(folder, Write(stopped, "stopped"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("game 1: aborted, ", 0), 0u) << run.out;

    settings.games = 1;
    settings.themes = {1};
    EXPECT_TRUE(record(0, 0).first.games.empty());
}

// A score changed in the file, its fingerprints left as they were: the replay stops matching at
// the game's last frame.
TEST_F(ReplayRoundTrip, AStoredScoreThatDiffersFromTheReplayedOneDiverges) {
    Replay changed = replay;
    changed.games[0].scores[2] += 1;
    for (ReplayGame& game : changed.games) {
        game.commands = SealedCommands(game.commands);
    }
    const ReplayVerdict verdict = ReplayRules(changed);
    EXPECT_FALSE(verdict.matched);
    EXPECT_EQ(verdict.game, 0);
    EXPECT_EQ(verdict.frame, replay.games[0].commands.frameCount);
}

// A game recorded with another winner, or with frames after the one in which a field won, is not
// the game the rules play: the replay diverges at the game's real last frame.
TEST_F(ReplayRoundTrip, AnotherWinnerOrAnEarlierEndDiverges) {
    ASSERT_NE(replay.games[0].winner, -1);
    // The commands as the file holds them, every frame in the streams.
    Replay sealed = replay;
    for (ReplayGame& game : sealed.games) {
        game.commands = SealedCommands(game.commands);
    }
    const int64_t lastFrame = sealed.games[0].commands.frameCount;
    ASSERT_TRUE(ReplayRules(sealed).matched);

    Replay otherWinner = sealed;
    otherWinner.games[0].winner = (sealed.games[0].winner + 1) % players;
    Replay longer = sealed;
    ReplayCommands commands;
    ReplayCursor cursor = StartCursor(sealed.games[0].commands);
    FrameCommand command;
    while (NextCommand(cursor, command)) {
        RecordCommand(commands, command);
    }
    for (int32_t frame = 0; frame < 20; ++frame) {
        RecordCommand(commands, command);
    }
    longer.games[0].commands = SealedCommands(commands);
    for (const Replay* changed : {&otherWinner, &longer}) {
        SCOPED_TRACE(changed == &longer ? "longer" : "other winner");
        const ReplayVerdict verdict = ReplayRules(*changed);
        EXPECT_FALSE(verdict.matched);
        EXPECT_EQ(verdict.game, 0);
        EXPECT_EQ(verdict.frame, lastFrame);
    }
}

}  // namespace
