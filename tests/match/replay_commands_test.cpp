// The replay's command streams: what goes in comes out, frame for frame, in every shape of frame
// times and held keys, a copy sealed mid-game leaves the recording going on untouched, and the last
// frame can be made the game's abort afterwards.
#include "match/replay_commands.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/replay_fixtures.h"

namespace {

bool SameCommand(const FrameCommand& a, const FrameCommand& b) {
    if (a.elapsedMs != b.elapsedMs || a.aborted != b.aborted) {
        return false;
    }
    for (int32_t k = 0; k < maxPlayers; ++k) {
        if (a.controls[k].leftHeld != b.controls[k].leftHeld ||
            a.controls[k].rightHeld != b.controls[k].rightHeld) {
            return false;
        }
    }
    return true;
}

void ExpectCommands(const ReplayCommands& recorded, const std::vector<FrameCommand>& expected) {
    const ReplayCommands sealed = SealedCommands(recorded);
    ASSERT_EQ(CommandStreamProblem(sealed, maxPlayers), "");
    ReplayCursor cursor = StartCursor(sealed);
    FrameCommand command;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(NextCommand(cursor, command)) << "frame " << i;
        ASSERT_TRUE(SameCommand(command, expected[i])) << "frame " << i;
    }
    EXPECT_FALSE(NextCommand(cursor, command));
}

// Frame times of every kind the encoder treats apart: short and long runs of short times, odd
// leftovers before a long run, big times, 0 ms, and the largest time a replay holds.
std::vector<int32_t> FrameTimePattern(std::mt19937& random) {
    std::vector<int32_t> times;
    const int32_t shapes[] = {0, 1, 2, 3, 4, 5, 16, 200, 1000, maxReplayFrameMs};
    for (int32_t block = 0; block < 150; ++block) {
        const int32_t ms = shapes[random() % 10];
        const int32_t runs[] = {1, 2, 3, 7, 8, 127, 128, 129, 5000};
        const int32_t run = runs[random() % 9];
        times.insert(times.end(), static_cast<size_t>(run), ms);
    }
    return times;
}

TEST(ReplayCommands, EveryFrameComesBackAsRecorded) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        std::mt19937 random(seed);
        ReplayCommands recorded;
        std::vector<FrameCommand> expected;
        FrameCommand command;
        for (int32_t ms : FrameTimePattern(random)) {
            command.elapsedMs = ms;
            // Keys flip now and then, sometimes every frame.
            if (random() % (seed % 2 == 0 ? 2 : 50) == 0) {
                const uint32_t keys = random();
                for (int32_t k = 0; k < maxPlayers; ++k) {
                    command.controls[k].leftHeld = (keys >> (2 * k)) & 1u;
                    command.controls[k].rightHeld = (keys >> (2 * k + 1)) & 1u;
                }
            }
            RecordCommand(recorded, command);
            expected.push_back(command);
        }
        command.aborted = true;
        RecordCommand(recorded, command);
        expected.push_back(command);
        ExpectCommands(recorded, expected);
    }
}

TEST(ReplayCommands, SealingACopyLeavesTheRecordingGoingOn) {
    std::mt19937 random(7);
    ReplayCommands recorded;
    std::vector<FrameCommand> expected;
    FrameCommand command;
    for (int32_t frame = 0; frame < 3000; ++frame) {
        command = NextSyntheticCommand(random, command, maxPlayers);
        // Odd runs of 1 ms among the random times leave short times waiting at many seals.
        if (frame % 97 < 10) {
            command.elapsedMs = 1;
        }
        RecordCommand(recorded, command);
        expected.push_back(command);
        if (frame % 101 == 0) {
            ExpectCommands(recorded, expected);
        }
    }
    ExpectCommands(recorded, expected);
}

// A game stopped outside the rules is kept as left at its last frame: only that frame of the run
// of keys it ends becomes an abort, once however often it is asked, and nothing without a frame.
TEST(ReplayCommands, AbortingTheLastFrameTakesItOutOfItsRun) {
    for (int32_t runFrames : {1, 2, 5}) {
        SCOPED_TRACE(runFrames);
        ReplayCommands recorded;
        AbortLastFrame(recorded);
        EXPECT_EQ(recorded.frameCount, 0);
        std::vector<FrameCommand> expected;
        FrameCommand command;
        command.elapsedMs = 10;
        RecordCommand(recorded, command);
        expected.push_back(command);
        command.controls[1].leftHeld = true;
        for (int32_t frame = 0; frame < runFrames; ++frame) {
            RecordCommand(recorded, command);
            expected.push_back(command);
        }
        EXPECT_FALSE(LastFrameAborted(recorded));
        AbortLastFrame(recorded);
        AbortLastFrame(recorded);
        EXPECT_TRUE(LastFrameAborted(recorded));
        expected.back().aborted = true;
        ExpectCommands(recorded, expected);
    }
}

TEST(ReplayCommands, NoFramesReadAsNone) {
    const ReplayCommands sealed = SealedCommands(ReplayCommands{});
    EXPECT_EQ(CommandStreamProblem(sealed, 2), "");
    ReplayCursor cursor = StartCursor(sealed);
    FrameCommand command;
    EXPECT_FALSE(NextCommand(cursor, command));
}

}  // namespace
