// The replay file: its bytes, written and read back with every count checked against the bytes
// that remain before anything is reserved.
//
// Layout, little-endian: the magic, the format version (2 bytes); players, theme choice, number of
// games, win condition (a byte each); the seed (4 bytes); the block file's hash (8 bytes); the
// number of games played (1 byte). Each game: its theme and its winner (a byte each, 255 for none),
// each field's score (zigzag varints), the frame count and the checkpoint count (varints), the held
// keys' and the frame times' byte streams (each a varint length and its bytes), then 8 bytes a
// field for each checkpoint and for the end.
#include "match/replay_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "match/replay_bytes.h"

namespace {

constexpr uint8_t noWinner = 0xFF;

uint32_t ZigZag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

int32_t UnZigZag(uint32_t value) {
    return static_cast<int32_t>((value >> 1) ^ (~(value & 1) + 1));
}

void PutStream(std::vector<uint8_t>& out, const std::vector<uint8_t>& stream) {
    PutVarint(out, stream.size());
    out.insert(out.end(), stream.begin(), stream.end());
}

void PutFingerprints(std::vector<uint8_t>& out, const PileFingerprints& fingerprints,
                     int32_t players) {
    for (int32_t k = 0; k < players; ++k) {
        PutFixed(out, fingerprints[k], 8);
    }
}

std::string OutOfRange(const std::string& what, int64_t value, int64_t low, int64_t high) {
    return what + " " + std::to_string(value) + " out of range (" + std::to_string(low) + " to " +
           std::to_string(high) + ")";
}

std::string ReadProblem(ByteRead read) {
    return read == ByteRead::Truncated ? "truncated" : "garbage where a number belongs";
}

// Reads one game; empty on success. Each step names the game ("game 2: ...").
struct GameDecoder {
    ByteReader& in;
    int32_t players;
    std::string prefix;

    std::string Fixed(int32_t bytes, uint64_t& value) {
        const ByteRead read = GetFixed(in, bytes, value);
        return read == ByteRead::Ok ? "" : ReadProblem(read);
    }

    std::string Varint(uint64_t& value) {
        const ByteRead read = GetVarint(in, value);
        if (read == ByteRead::Garbage) {
            return prefix + ReadProblem(read);
        }
        return read == ByteRead::Ok ? "" : ReadProblem(read);
    }

    std::string Stream(const char* what, std::vector<uint8_t>& stream) {
        uint64_t length = 0;
        std::string problem = Varint(length);
        if (!problem.empty()) {
            return problem;
        }
        if (length > in.Left()) {
            return prefix + what + " take " + std::to_string(length) +
                   " bytes, more than the file holds";
        }
        stream.assign(in.at, in.at + length);
        in.at += length;
        return "";
    }

    std::string Fingerprints(PileFingerprints& fingerprints) {
        fingerprints = {};
        for (int32_t k = 0; k < players; ++k) {
            std::string problem = Fixed(8, fingerprints[k]);
            if (!problem.empty()) {
                return problem;
            }
        }
        return "";
    }

    std::string Game(ReplayGame& game, ThemeIndex& theme) {
        uint64_t value = 0;
        std::string problem = Fixed(1, value);
        if (!problem.empty()) {
            return problem;
        }
        if (value >= static_cast<uint64_t>(themeCount)) {
            return prefix + OutOfRange("theme", static_cast<int64_t>(value), 0, themeCount - 1);
        }
        theme = static_cast<ThemeIndex>(value);
        if (!(problem = Fixed(1, value)).empty()) {
            return problem;
        }
        if (value != noWinner && value >= static_cast<uint64_t>(players)) {
            return prefix + OutOfRange("winner", static_cast<int64_t>(value), -1, players - 1);
        }
        game.winner = value == noWinner ? -1 : static_cast<int32_t>(value);
        game.scores = {};
        for (int32_t k = 0; k < players; ++k) {
            if (!(problem = Varint(value)).empty()) {
                return problem;
            }
            if (value > UINT32_MAX) {
                return prefix + "garbage where a score belongs";
            }
            game.scores[k] = UnZigZag(static_cast<uint32_t>(value));
        }
        uint64_t frameCount = 0;
        uint64_t checkpointCount = 0;
        if (!(problem = Varint(frameCount)).empty() ||
            !(problem = Varint(checkpointCount)).empty()) {
            return problem;
        }
        // Each checkpoint holds 8 bytes a field, so the bytes left bound it, and it bounds the
        // frames.
        if (checkpointCount > in.Left() / (8 * static_cast<uint64_t>(players))) {
            return prefix + std::to_string(checkpointCount) +
                   " pile checkpoints, more than the file holds";
        }
        const uint64_t expected = frameCount / static_cast<uint64_t>(replayCheckpointFrames);
        if (checkpointCount != expected) {
            return prefix + std::to_string(frameCount) + " frames need " +
                   std::to_string(expected) + " pile checkpoints, the file has " +
                   std::to_string(checkpointCount);
        }
        game.commands = ReplayCommands{};
        game.commands.frameCount = static_cast<int64_t>(frameCount);
        if (!(problem = Stream("its held keys", game.commands.keyRuns)).empty() ||
            !(problem = Stream("its frame times", game.commands.elapsedCodes)).empty()) {
            return problem;
        }
        problem = CommandStreamProblem(game.commands, players);
        if (!problem.empty()) {
            return prefix + problem;
        }
        if (checkpointCount * 8 * static_cast<uint64_t>(players) > in.Left()) {
            return "truncated";
        }
        game.checkpoints.resize(checkpointCount);
        for (PileFingerprints& checkpoint : game.checkpoints) {
            Fingerprints(checkpoint);
        }
        return Fingerprints(game.finalFingerprints);
    }
};

}  // namespace

bool IsCheckpointFrame(int64_t framesPlayed) {
    return framesPlayed > 0 && framesPlayed % replayCheckpointFrames == 0;
}

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
    std::vector<uint8_t> out(replayMagic, replayMagic + sizeof replayMagic);
    PutFixed(out, replayFormatVersion, 2);
    const MatchSettings& settings = replay.settings;
    PutFixed(out, static_cast<uint64_t>(settings.players), 1);
    PutFixed(out, static_cast<uint64_t>(settings.themeChoice), 1);
    PutFixed(out, static_cast<uint64_t>(settings.games), 1);
    PutFixed(out, static_cast<uint64_t>(settings.winBy), 1);
    PutFixed(out, settings.seed, 4);
    PutFixed(out, replay.blockFileHash, 8);
    PutFixed(out, replay.games.size(), 1);
    for (size_t g = 0; g < replay.games.size(); ++g) {
        const ReplayGame& game = replay.games[g];
        PutFixed(out, static_cast<uint64_t>(settings.themes[g]), 1);
        PutFixed(out, game.winner < 0 ? noWinner : static_cast<uint64_t>(game.winner), 1);
        for (int32_t k = 0; k < settings.players; ++k) {
            PutVarint(out, ZigZag(game.scores[k]));
        }
        const ReplayCommands sealed = SealedCommands(game.commands);
        PutVarint(out, static_cast<uint64_t>(sealed.frameCount));
        PutVarint(out, game.checkpoints.size());
        PutStream(out, sealed.keyRuns);
        PutStream(out, sealed.elapsedCodes);
        for (const PileFingerprints& checkpoint : game.checkpoints) {
            PutFingerprints(out, checkpoint, settings.players);
        }
        PutFingerprints(out, game.finalFingerprints, settings.players);
    }
    return out;
}

std::string DecodeReplay(const uint8_t* data, size_t size, Replay& replay) {
    const size_t magicSize = sizeof replayMagic;
    for (size_t i = 0; i < size && i < magicSize; ++i) {
        if (data[i] != static_cast<uint8_t>(replayMagic[i])) {
            return "not a replay";
        }
    }
    ByteReader in{data, data + size};
    if (size < magicSize) {
        return "truncated";
    }
    in.at += magicSize;
    uint64_t version = 0;
    uint64_t players = 0;
    uint64_t themeChoice = 0;
    uint64_t gameCount = 0;
    uint64_t winBy = 0;
    uint64_t seed = 0;
    uint64_t gamesPlayed = 0;
    if (GetFixed(in, 2, version) != ByteRead::Ok) {
        return "truncated";
    }
    if (version != static_cast<uint64_t>(replayFormatVersion)) {
        return "replay format version " + std::to_string(version) + ", this game reads version " +
               std::to_string(replayFormatVersion);
    }
    if (GetFixed(in, 1, players) != ByteRead::Ok || GetFixed(in, 1, themeChoice) != ByteRead::Ok ||
        GetFixed(in, 1, gameCount) != ByteRead::Ok || GetFixed(in, 1, winBy) != ByteRead::Ok ||
        GetFixed(in, 4, seed) != ByteRead::Ok ||
        GetFixed(in, 8, replay.blockFileHash) != ByteRead::Ok ||
        GetFixed(in, 1, gamesPlayed) != ByteRead::Ok) {
        return "truncated";
    }
    if (players < static_cast<uint64_t>(minPlayers) ||
        players > static_cast<uint64_t>(maxPlayers)) {
        return OutOfRange("players", static_cast<int64_t>(players), minPlayers, maxPlayers);
    }
    if (themeChoice >= static_cast<uint64_t>(themeChoices)) {
        return OutOfRange("theme choice", static_cast<int64_t>(themeChoice), 0, themeChoices - 1);
    }
    if (gameCount < 1 || gameCount > static_cast<uint64_t>(maxGames)) {
        return OutOfRange("games", static_cast<int64_t>(gameCount), 1, maxGames);
    }
    if (winBy > static_cast<uint64_t>(WinBy::Score)) {
        return OutOfRange("win condition", static_cast<int64_t>(winBy), 0,
                          static_cast<int64_t>(WinBy::Score));
    }
    if (gamesPlayed < 1 || gamesPlayed > gameCount) {
        return OutOfRange("games played", static_cast<int64_t>(gamesPlayed), 1,
                          static_cast<int64_t>(gameCount));
    }
    MatchSettings& settings = replay.settings;
    settings = MatchSettings{};
    settings.players = static_cast<int32_t>(players);
    settings.themeChoice = static_cast<ThemeChoice>(themeChoice);
    settings.games = static_cast<int32_t>(gameCount);
    settings.winBy = static_cast<WinBy>(winBy);
    settings.seed = static_cast<uint32_t>(seed);
    settings.themes.assign(gamesPlayed, 0);
    replay.games.assign(gamesPlayed, ReplayGame{});
    for (size_t g = 0; g < replay.games.size(); ++g) {
        GameDecoder decoder{in, settings.players, "game " + std::to_string(g + 1) + ": "};
        const std::string problem = decoder.Game(replay.games[g], settings.themes[g]);
        if (!problem.empty()) {
            return problem;
        }
    }
    if (in.Left() > 0) {
        return "garbage after the last game";
    }
    return "";
}

bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot open it: " + std::strerror(errno);
        return false;
    }
    // Grows with the bytes actually read, never with a size the file claims.
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    const int readErrno = errno;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot read it: " + std::strerror(readErrno);
        return false;
    }
    const std::string problem = DecodeReplay(bytes.data(), bytes.size(), replay);
    if (!problem.empty()) {
        error = path + ": " + problem;
        return false;
    }
    return true;
}

bool CheckReplayBlockFile(const Replay& replay, uint64_t blockFileHash, const std::string& path,
                          std::string& error) {
    if (replay.blockFileHash != blockFileHash) {
        error = path + ": made with another block file";
        return false;
    }
    return true;
}
