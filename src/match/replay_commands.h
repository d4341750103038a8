// One game's frame commands as a replay keeps them: appended once a frame while the game is played,
// in two compact byte streams, and read back one command at a time when it is watched again.
//
// The held keys change a few times a second, so they are kept as runs: the keys (bit 2k player
// k + 1's left, bit 2k + 1 the right, bit 8 the abort) and how many frames they stayed. A frame
// takes 1 to 3 ms on a fast machine and a steady time on a slow one, so the elapsed times are kept
// as codes: one byte for three frames of 0 to 4 ms each, or a run of one time for many frames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "play/frame_command.h"

struct ReplayCommands {
    int64_t frameCount = 0;
    // The finished runs of held keys: varint keys, varint frames - 1.
    std::vector<uint8_t> keyRuns;
    // The finished elapsed-time codes: a byte below 125 is three frames a, b, c of 0 to 4 ms
    // (25a + 5b + c); a byte 0x80 + n (n < 127) is a run of n + 1 frames, 0xFF one of 128 + a
    // varint frames, either followed by the varint milliseconds.
    std::vector<uint8_t> elapsedCodes;

    // What the streams do not hold yet: the current run of keys, the current run of one elapsed
    // time, and up to two short times waiting for a third to fill a byte.
    uint32_t keys = 0;
    int64_t keysFrames = 0;
    int32_t elapsedMs = 0;
    int64_t elapsedFrames = 0;
    std::array<int32_t, 2> waitingMs{};
    int32_t waitingCount = 0;
};

// Bit 8 of a key run: the frame ends the game without a winner.
constexpr uint32_t abortedKeyBit = 1u << 8;
// The longest frame time a replay holds: no frame of a game takes more than a minute, and a file
// that says one did is damaged.
constexpr int32_t maxReplayFrameMs = 60000;

// Appends one frame's command; the game calls it every frame. Constant time.
void RecordCommand(ReplayCommands& commands, const FrameCommand& command);
// Whether the last frame recorded (sealed or not) ended the game without a winner.
bool LastFrameAborted(const ReplayCommands& commands);
// Marks the last frame recorded (not yet sealed) as the one that ended the game without a winner;
// nothing when no frame was recorded.
void AbortLastFrame(ReplayCommands& commands);

// The same commands with everything in the byte streams, as a file holds them and as
// `NextCommand` reads them.
ReplayCommands SealedCommands(const ReplayCommands& commands);

// Checks sealed streams read from a file, in time of their bytes, however many frames their runs
// stand for: every code well formed, no key of a seat beyond `players`, no frame time above
// maxReplayFrameMs, and both streams covering `frameCount` frames exactly. Empty on success, else
// what is wrong.
std::string CommandStreamProblem(const ReplayCommands& commands, int32_t players);

// The game's length: the sum of every frame's elapsed time, those still waiting to be sealed
// included. Checked streams only; a sum beyond maxCommandsLengthMs counts as that, so that the
// lengths of a whole match never overflow.
constexpr int64_t maxCommandsLengthMs = int64_t{1} << 56;
int64_t CommandsLengthMs(const ReplayCommands& commands);

// Reads sealed, checked commands back a frame at a time; the commands must outlive it.
struct ReplayCursor {
    const ReplayCommands* commands = nullptr;
    size_t keyAt = 0;
    size_t elapsedAt = 0;
    int64_t framesRead = 0;
    uint32_t keys = 0;
    int64_t keysLeft = 0;
    // The elapsed times still to hand out from the last code: a triple or a run.
    std::array<int32_t, 3> tripleMs{};
    int32_t tripleAt = 3;
    int32_t runMs = 0;
    int64_t runLeft = 0;
};

ReplayCursor StartCursor(const ReplayCommands& commands);
// The next frame's command; false after the last frame.
bool NextCommand(ReplayCursor& cursor, FrameCommand& command);
