// The two command streams of a replayed game: recording, sealing, checking and reading back.
#include "match/replay_commands.h"

#include "match/replay_bytes.h"

namespace {

// Elapsed times up to this many milliseconds fit a triple byte.
constexpr int32_t maxShortMs = 4;
// Three base-5 digits give 5 * 5 * 5 codes, 0 to 124.
constexpr uint8_t tripleCodeCount = 125;
// Shorter runs of one short time go into triples; longer ones are cheaper as a run code.
constexpr int64_t shortRunLimit = 8;
constexpr uint8_t firstRunCode = 0x80;
constexpr uint8_t longRunCode = 0xFF;
constexpr int64_t longRunFrames = 128;
// Run lengths stay far below what an int64 sum of many runs could overflow.
constexpr uint64_t maxRunVarint = uint64_t{1} << 62;
// Bits 0 to 7 are the held keys and bit 8 is the abort, so a larger value cannot come from
// `KeysOf`.
constexpr uint32_t maxKeys = (1u << 9) - 1;

uint32_t KeysOf(const FrameCommand& command) {
    uint32_t keys = command.aborted ? abortedKeyBit : 0;
    for (int32_t k = 0; k < maxPlayers; ++k) {
        keys |= (command.controls[k].leftHeld ? 1u : 0u) << (2 * k);
        keys |= (command.controls[k].rightHeld ? 1u : 0u) << (2 * k + 1);
    }
    return keys;
}

// Needs at least one frame, as a one-byte code holds frames - 1 above 0x80. 5 frames of 16 ms
// become 0x84 0x10; 300 frames become 0xFF, the varint 172 (0xAC 0x01) and 0x10.
void PutElapsedRun(std::vector<uint8_t>& out, int32_t ms, int64_t frames) {
    if (frames < longRunFrames) {
        out.push_back(static_cast<uint8_t>(firstRunCode + frames - 1));
    } else {
        out.push_back(longRunCode);
        PutVarint(out, static_cast<uint64_t>(frames - longRunFrames));
    }
    PutVarint(out, static_cast<uint64_t>(ms));
}

// Takes only 0 to `maxShortMs`, or the base-5 digits would run into each other. With 1 and 2
// waiting, a 3 completes the byte 25 + 10 + 3 = 38.
void PushShort(ReplayCommands& commands, int32_t ms) {
    if (commands.waitingCount < 2) {
        commands.waitingMs[commands.waitingCount++] = ms;
        return;
    }
    commands.elapsedCodes.push_back(
        static_cast<uint8_t>(25 * commands.waitingMs[0] + 5 * commands.waitingMs[1] + ms));
    commands.waitingCount = 0;
}

// Short times that cannot wait for a third frame, each as a run of one.
void FlushWaiting(ReplayCommands& commands) {
    for (int32_t i = 0; i < commands.waitingCount; ++i) {
        PutElapsedRun(commands.elapsedCodes, commands.waitingMs[i], 1);
    }
    commands.waitingCount = 0;
}

// Closes the current run of one time, which may leave up to two frames in `waitingMs` rather than
// in the stream. A run of 7 frames of 2 ms gives, with nothing waiting before, two bytes of 62 and
// one waiting 2.
void FlushElapsedRun(ReplayCommands& commands) {
    if (commands.elapsedFrames == 0) {
        return;
    }
    if (commands.elapsedMs <= maxShortMs && commands.elapsedFrames < shortRunLimit) {
        for (int64_t i = 0; i < commands.elapsedFrames; ++i) {
            PushShort(commands, commands.elapsedMs);
        }
    } else {
        // The waiting frames were played before this run, so their codes must precede it to keep
        // the times in frame order.
        FlushWaiting(commands);
        PutElapsedRun(commands.elapsedCodes, commands.elapsedMs, commands.elapsedFrames);
    }
    commands.elapsedFrames = 0;
}

// Resets the count but leaves `keys` as it is; `AbortLastFrame` builds the next run from that
// value. A run is never written empty, which is why its length can be stored less one.
void FlushKeys(ReplayCommands& commands) {
    if (commands.keysFrames > 0) {
        PutVarint(commands.keyRuns, commands.keys);
        PutVarint(commands.keyRuns, static_cast<uint64_t>(commands.keysFrames - 1));
        commands.keysFrames = 0;
    }
}

// `keys` may already be overwritten when the length after it fails to read, so the outputs count
// only on Ok.
ByteRead ReadKeyRun(ByteReader& in, uint32_t& keys, int64_t& frames) {
    uint64_t value = 0;
    ByteRead read = GetVarint(in, value);
    if (read != ByteRead::Ok) {
        return read;
    }
    if (value > maxKeys) {
        return ByteRead::Garbage;
    }
    keys = static_cast<uint32_t>(value);
    read = GetVarint(in, value);
    if (read != ByteRead::Ok) {
        return read;
    }
    // Checked before the cast and the + 1, so the frame count stays positive and far from the
    // int64 limit.
    if (value >= maxRunVarint) {
        return ByteRead::Garbage;
    }
    frames = static_cast<int64_t>(value) + 1;
    return ByteRead::Ok;
}

// One elapsed-time code: three times (frames 3) or one time for `frames` frames.
struct ElapsedCode {
    bool triple = false;
    std::array<int32_t, 3> tripleMs{};
    int32_t runMs = 0;
    int64_t frames = 0;
};

ByteRead ReadElapsedCode(ByteReader& in, ElapsedCode& code) {
    if (in.Left() == 0) {
        return ByteRead::Truncated;
    }
    const uint8_t byte = *in.at++;
    if (byte < tripleCodeCount) {
        code.triple = true;
        // Undoes the packing in `PushShort`: 38 gives 38 / 25 = 1, 38 / 5 % 5 = 2 and 38 % 5 = 3.
        code.tripleMs = {byte / 25, byte / 5 % 5, byte % 5};
        code.frames = 3;
        return ByteRead::Ok;
    }
    // The bytes 125 to 127 lie between the triples and the runs and have no meaning.
    if (byte < firstRunCode) {
        return ByteRead::Garbage;
    }
    code.triple = false;
    uint64_t value = 0;
    if (byte == longRunCode) {
        const ByteRead read = GetVarint(in, value);
        if (read != ByteRead::Ok) {
            return read;
        }
        if (value >= maxRunVarint) {
            return ByteRead::Garbage;
        }
        code.frames = longRunFrames + static_cast<int64_t>(value);
    } else {
        code.frames = byte - firstRunCode + 1;
    }
    const ByteRead read = GetVarint(in, value);
    if (read != ByteRead::Ok) {
        return read;
    }
    // Guards only the narrowing to int32; the tighter limit of `maxReplayFrameMs` is checked in
    // `CommandStreamProblem`.
    if (value > INT32_MAX) {
        return ByteRead::Garbage;
    }
    code.runMs = static_cast<int32_t>(value);
    return ByteRead::Ok;
}

ByteReader ReaderOf(const std::vector<uint8_t>& bytes, size_t at) {
    return ByteReader{bytes.data() + at, bytes.data() + bytes.size()};
}

// Any `covered` above `frameCount` selects the first message, so callers pass `frameCount + 1` for
// a run that overshoots without adding up its real length.
std::string CoverageProblem(const char* stream, int64_t covered, int64_t frameCount) {
    const std::string frames = std::to_string(frameCount) + " frames";
    if (covered > frameCount) {
        return std::string(stream) + " cover more than its " + frames;
    }
    return std::string(stream) + " cover only " + std::to_string(covered) + " of its " + frames;
}

}  // namespace

// Keys and times form separate runs, and each is flushed only when its own value changes, so a key
// press does not split a run of steady times. After this call both current runs hold at least the
// frame just recorded.
void RecordCommand(ReplayCommands& commands, const FrameCommand& command) {
    const uint32_t keys = KeysOf(command);
    if (commands.keysFrames > 0 && keys != commands.keys) {
        FlushKeys(commands);
    }
    commands.keys = keys;
    ++commands.keysFrames;
    // A negative time never comes from the driver; it is kept as 0 ms like the rules count it.
    const int32_t ms = command.elapsedMs < 0 ? 0 : command.elapsedMs;
    if (commands.elapsedFrames > 0 && ms != commands.elapsedMs) {
        FlushElapsedRun(commands);
    }
    commands.elapsedMs = ms;
    ++commands.elapsedFrames;
    ++commands.frameCount;
}

// Before sealing, the last frame is always in the current run of keys, so no bytes need reading.
bool LastFrameAborted(const ReplayCommands& commands) {
    if (commands.keysFrames > 0) {
        return (commands.keys & abortedKeyBit) != 0;
    }
    // Sealed: the keys of the last run.
    uint32_t keys = 0;
    // Runs vary in length and can only be read forwards, so the whole stream is walked and `keys`
    // ends as the last run's. An empty stream leaves it 0, which is not aborted.
    ByteReader in = ReaderOf(commands.keyRuns, 0);
    for (int64_t frames = 0; in.Left() > 0;) {
        if (ReadKeyRun(in, keys, frames) != ByteRead::Ok) {
            return false;
        }
    }
    return (keys & abortedKeyBit) != 0;
}

// Only the keys change; the frame count and the times stay. A run of 10 frames with keys 0x001
// becomes 9 frames of 0x001 and one of 0x101. If the run had a single frame, the count drops to 0
// and `FlushKeys` writes nothing.
void AbortLastFrame(ReplayCommands& commands) {
    if (commands.keysFrames == 0 || LastFrameAborted(commands)) {
        return;
    }
    // The run so far ends a frame early, and the last frame becomes a run of its own.
    --commands.keysFrames;
    FlushKeys(commands);
    commands.keys |= abortedKeyBit;
    commands.keysFrames = 1;
}

// Works on a copy, so the recording can go on afterwards with its runs unbroken. The elapsed run
// must be flushed before the waiting times, because flushing it can itself leave short times
// waiting; the other way round those would be missing from the stream.
ReplayCommands SealedCommands(const ReplayCommands& commands) {
    ReplayCommands sealed = commands;
    FlushKeys(sealed);
    FlushElapsedRun(sealed);
    FlushWaiting(sealed);
    return sealed;
}

std::string CommandStreamProblem(const ReplayCommands& commands, int32_t players) {
    // Two bits a player plus the abort: for 2 players 0x00F | 0x100 = 0x10F.
    const uint32_t allowedKeys = ((1u << (2 * players)) - 1) | abortedKeyBit;
    const int64_t frameCount = commands.frameCount;
    int64_t covered = 0;
    for (ByteReader in = ReaderOf(commands.keyRuns, 0); in.Left() > 0;) {
        uint32_t keys = 0;
        int64_t frames = 0;
        if (ReadKeyRun(in, keys, frames) != ByteRead::Ok) {
            return "garbage in its held keys";
        }
        if ((keys & ~allowedKeys) != 0) {
            return "held keys of a seat without a field";
        }
        // Compared with the frames that remain rather than by adding first, so a huge run from a
        // damaged file cannot overflow `covered`.
        if (frames > frameCount - covered) {
            return CoverageProblem("its held keys", frameCount + 1, frameCount);
        }
        covered += frames;
    }
    if (covered != frameCount) {
        return CoverageProblem("its held keys", covered, frameCount);
    }
    covered = 0;
    for (ByteReader in = ReaderOf(commands.elapsedCodes, 0); in.Left() > 0;) {
        ElapsedCode code;
        if (ReadElapsedCode(in, code) != ByteRead::Ok) {
            return "garbage in its frame times";
        }
        // A triple needs no check, as its times cannot exceed 4 ms.
        if (!code.triple && code.runMs > maxReplayFrameMs) {
            return "frame time " + std::to_string(code.runMs) + " ms out of range (0 to " +
                   std::to_string(maxReplayFrameMs) + ")";
        }
        // A triple counts as three whole frames, so one that reaches past the last frame is
        // refused too.
        if (code.frames > frameCount - covered) {
            return CoverageProblem("its frame times", frameCount + 1, frameCount);
        }
        covered += code.frames;
    }
    if (covered != frameCount) {
        return CoverageProblem("its frame times", covered, frameCount);
    }
    return "";
}

namespace {

// Adds frames * ms to a length, stopping at maxCommandsLengthMs.
void AddLength(int64_t& lengthMs, int64_t frames, int32_t ms) {
    // Dividing the room left avoids overflowing `frames * ms`. With 100 ms of room and 16 ms a
    // frame, 6 frames fit and add 96, while 7 stop at the maximum. A time of 0 ms adds nothing and
    // must not become the divisor.
    const int64_t room = maxCommandsLengthMs - lengthMs;
    if (ms > 0 && frames > room / ms) {
        lengthMs = maxCommandsLengthMs;
    } else {
        lengthMs += frames * ms;
    }
}

}  // namespace

int64_t CommandsLengthMs(const ReplayCommands& commands) {
    int64_t lengthMs = 0;
    for (ByteReader in = ReaderOf(commands.elapsedCodes, 0); in.Left() > 0;) {
        ElapsedCode code;
        if (ReadElapsedCode(in, code) != ByteRead::Ok) {
            break;
        }
        if (code.triple) {
            for (const int32_t ms : code.tripleMs) {
                AddLength(lengthMs, 1, ms);
            }
        } else {
            AddLength(lengthMs, code.frames, code.runMs);
        }
    }
    // Times outside the stream are added here, so sealed and unsealed commands give the same
    // length; the order does not matter to a sum. In sealed commands both counts are 0.
    AddLength(lengthMs, commands.elapsedFrames, commands.elapsedMs);
    for (int32_t i = 0; i < commands.waitingCount; ++i) {
        AddLength(lengthMs, 1, commands.waitingMs[static_cast<size_t>(i)]);
    }
    return lengthMs;
}

// Keeps a pointer, not a copy. The cursor's defaults (no keys left, `tripleAt` 3, no run left)
// make the first `NextCommand` read a code from the start of each stream.
ReplayCursor StartCursor(const ReplayCommands& commands) {
    ReplayCursor cursor;
    cursor.commands = &commands;
    return cursor;
}

// Advances through the two streams independently, fetching a new key run or time code only when
// the last one is used up. False can also mean a code that does not read, which
// `CommandStreamProblem` rules out beforehand.
bool NextCommand(ReplayCursor& cursor, FrameCommand& command) {
    const ReplayCommands& commands = *cursor.commands;
    if (cursor.framesRead >= commands.frameCount) {
        return false;
    }
    if (cursor.keysLeft == 0) {
        ByteReader in = ReaderOf(commands.keyRuns, cursor.keyAt);
        if (ReadKeyRun(in, cursor.keys, cursor.keysLeft) != ByteRead::Ok) {
            return false;
        }
        // The position is stored as an offset from the stream's start, from which `ReaderOf` makes
        // a new reader for the next code.
        cursor.keyAt = static_cast<size_t>(in.at - commands.keyRuns.data());
    }
    // A new code is read only when both the triple and the run are spent, so at most one of them
    // has times to give.
    if (cursor.tripleAt == 3 && cursor.runLeft == 0) {
        ByteReader in = ReaderOf(commands.elapsedCodes, cursor.elapsedAt);
        ElapsedCode code;
        if (ReadElapsedCode(in, code) != ByteRead::Ok) {
            return false;
        }
        cursor.elapsedAt = static_cast<size_t>(in.at - commands.elapsedCodes.data());
        if (code.triple) {
            cursor.tripleMs = code.tripleMs;
            cursor.tripleAt = 0;
        } else {
            cursor.runMs = code.runMs;
            cursor.runLeft = code.frames;
        }
    }
    if (cursor.tripleAt < 3) {
        command.elapsedMs = cursor.tripleMs[cursor.tripleAt++];
    } else {
        command.elapsedMs = cursor.runMs;
        --cursor.runLeft;
    }
    for (int32_t k = 0; k < maxPlayers; ++k) {
        command.controls[k].leftHeld = ((cursor.keys >> (2 * k)) & 1u) != 0;
        command.controls[k].rightHeld = ((cursor.keys >> (2 * k + 1)) & 1u) != 0;
    }
    command.aborted = (cursor.keys & abortedKeyBit) != 0;
    --cursor.keysLeft;
    ++cursor.framesRead;
    return true;
}
