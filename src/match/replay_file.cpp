// The replay file: its bytes, written and read back with every count checked against the bytes
// that remain before anything is reserved.
//
// Layout, little-endian: the magic, the format version (2 bytes); players, theme choice, number of
// games, win condition (a byte each; its top bit set when the fields drew by seat, clear in the
// files of matches whose fields shared their draws, which every older file's were); the seed (4
// bytes); the block file's hash (8 bytes); the number of games played (1 byte). From version 2 the
// summary follows (see PutSummary). Each game: its theme and its winner (a byte each, 255 for
// none), each field's score (zigzag varints), the frame count and the checkpoint count (varints),
// the held keys' and the frame times' byte streams (each a varint length and its bytes), then 8
// bytes a field for each checkpoint and for the end.
#include "match/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "match/replay_bytes.h"
#include "match/setup_menu.h"

namespace {

constexpr uint8_t noWinner = 0xFF;
// In the summary: no winner, the game's time ran out.
constexpr uint8_t timeRanOut = 0xFE;
// In the win condition's byte.
constexpr uint8_t drawsBySeatBit = 0x80;
// The magic, the version and the match's settings up to the number of games played.
constexpr size_t headerBytes = sizeof replayMagic + 2 + 4 + 4 + 8 + 1;

// Moves the sign to the lowest bit so that small negative scores stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. The shift by 31 gives all ones for a negative value and zero otherwise.
uint32_t ZigZag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

// For 3 the half is 1 and the odd bit gives a mask of all ones, so the result is 0xFFFFFFFE, which
// is -2. An even value has a zero mask and is just halved.
int32_t UnZigZag(uint32_t value) {
    return static_cast<int32_t>((value >> 1) ^ (~(value & 1) + 1));
}

void PutStream(std::vector<uint8_t>& out, const std::vector<uint8_t>& stream) {
    PutVarint(out, stream.size());
    out.insert(out.end(), stream.begin(), stream.end());
}

// Only the seats that played are written, so the reader must use the same number of players to
// stay in step.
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

// Where a file that ends too soon ended: "truncated: the file ends after 30 bytes, in game 1".
std::string Truncated(size_t size, const std::string& where) {
    return "truncated: the file ends after " + std::to_string(size) + " bytes, in " + where;
}

// Reads the header of the `size` bytes that `in` spans, up to the number of games played; empty on
// success.
std::string DecodeHeader(ByteReader& in, size_t size, Replay& replay, uint64_t& version,
                         uint64_t& gamesPlayed) {
    const size_t magicSize = sizeof replayMagic;
    for (size_t i = 0; i < size && i < magicSize; ++i) {
        if (in.at[i] != static_cast<uint8_t>(replayMagic[i])) {
            return "not a replay";
        }
    }
    const std::string truncated = Truncated(size, "its header");
    if (size < magicSize) {
        return truncated;
    }
    in.at += magicSize;
    uint64_t players = 0;
    uint64_t themeChoice = 0;
    uint64_t gameCount = 0;
    uint64_t winBy = 0;
    uint64_t seed = 0;
    if (GetFixed(in, 2, version) != ByteRead::Ok) {
        return truncated;
    }
    if (version < static_cast<uint64_t>(oldestReplayFormatVersion) ||
        version > static_cast<uint64_t>(replayFormatVersion)) {
        return "replay format version " + std::to_string(version) + ", this game reads versions " +
               std::to_string(oldestReplayFormatVersion) + " to " +
               std::to_string(replayFormatVersion);
    }
    if (GetFixed(in, 1, players) != ByteRead::Ok || GetFixed(in, 1, themeChoice) != ByteRead::Ok ||
        GetFixed(in, 1, gameCount) != ByteRead::Ok || GetFixed(in, 1, winBy) != ByteRead::Ok ||
        GetFixed(in, 4, seed) != ByteRead::Ok ||
        GetFixed(in, 8, replay.blockFileHash) != ByteRead::Ok ||
        GetFixed(in, 1, gamesPlayed) != ByteRead::Ok) {
        return truncated;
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
    const bool drawsBySeat = (winBy & drawsBySeatBit) != 0;
    winBy &= ~static_cast<uint64_t>(drawsBySeatBit);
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
    settings.drawsBySeat = drawsBySeat;
    settings.seed = static_cast<uint32_t>(seed);
    return "";
}

// The summary, from format version 2, between the settings and the games: when the match started
// (8 bytes, seconds since 1970), the number of machines and the one that kept the file (a byte
// each), each field's seat kind and machine (a byte each), then for each game played its length
// in ms (a varint), its winner (a byte, 255 for none and 254 for none as its time ran out) and
// each field's score (zigzag varints). The
// list of replays reads it alone; the whole file's reader checks it against the games.
constexpr uint64_t maxSummaryLengthMs = static_cast<uint64_t>(maxCommandsLengthMs);
// Every machine of a match holds a seat.
constexpr int32_t maxSummaryMachines = maxPlayers;

std::vector<ReplayGameSummary> SummariesOf(const Replay& replay) {
    std::vector<ReplayGameSummary> summaries;
    for (const ReplayGame& game : replay.games) {
        ReplayGameSummary& summary = summaries.emplace_back();
        summary.lengthMs = CommandsLengthMs(game.commands);
        summary.winner = game.winner;
        summary.timedUp = game.winner < 0 && !LastFrameAborted(game.commands);
        summary.scores = game.scores;
    }
    return summaries;
}

void PutSummary(std::vector<uint8_t>& out, const Replay& replay) {
    const ReplayOrigin& origin = replay.origin;
    const int32_t players = replay.settings.players;
    PutFixed(out, static_cast<uint64_t>(origin.startedAt), 8);
    PutFixed(out, static_cast<uint64_t>(origin.machines), 1);
    PutFixed(out, static_cast<uint64_t>(origin.recordedBy), 1);
    for (int32_t k = 0; k < players; ++k) {
        PutFixed(out, static_cast<uint64_t>(origin.seats[k].kind), 1);
        PutFixed(out, static_cast<uint64_t>(origin.seats[k].machine), 1);
    }
    for (const ReplayGameSummary& game : SummariesOf(replay)) {
        PutVarint(out, static_cast<uint64_t>(game.lengthMs));
        PutFixed(out,
                 game.winner >= 0 ? static_cast<uint64_t>(game.winner)
                 : game.timedUp   ? timeRanOut
                                  : noWinner,
                 1);
        for (int32_t k = 0; k < players; ++k) {
            PutVarint(out, ZigZag(game.scores[k]));
        }
    }
}

// Reads the summary of the `size` bytes that `in` spans; empty on success.
struct SummaryDecoder {
    ByteReader& in;
    size_t size;
    ReplayHead& head;

    std::string Problem(ByteRead read, const std::string& prefix) const {
        if (read == ByteRead::Truncated) {
            return Truncated(size, "its summary");
        }
        return read == ByteRead::Ok ? "" : prefix + "garbage where a number belongs";
    }

    // One byte in low..high.
    std::string Small(const std::string& what, int32_t low, int32_t high, int32_t& value) {
        uint64_t read = 0;
        std::string problem = Problem(GetFixed(in, 1, read), "summary: ");
        if (problem.empty() &&
            (read < static_cast<uint64_t>(low) || read > static_cast<uint64_t>(high))) {
            problem = "summary: " + OutOfRange(what, static_cast<int64_t>(read), low, high);
        }
        value = static_cast<int32_t>(read);
        return problem;
    }

    std::string Origin() {
        ReplayOrigin& origin = head.match.origin;
        uint64_t startedAt = 0;
        std::string problem = Problem(GetFixed(in, 8, startedAt), "summary: ");
        origin.startedAt = static_cast<int64_t>(startedAt);
        if (problem.empty()) {
            problem = Small("machines", 1, maxSummaryMachines, origin.machines);
        }
        if (problem.empty()) {
            problem = Small("recording machine", 0, maxSummaryMachines - 1, origin.recordedBy);
        }
        for (int32_t k = 0; k < head.match.settings.players && problem.empty(); ++k) {
            const std::string player = "player " + std::to_string(k + 1) + "'s ";
            int32_t kind = 0;
            problem = Small(player + "seat kind", 0, seatKindCount - 1, kind);
            origin.seats[k].kind = static_cast<SeatKind>(kind);
            if (problem.empty()) {
                problem =
                    Small(player + "machine", 0, maxSummaryMachines - 1, origin.seats[k].machine);
            }
        }
        return problem;
    }

    std::string Game(size_t number, ReplayGameSummary& game) {
        const int32_t players = head.match.settings.players;
        const std::string prefix = "summary of game " + std::to_string(number) + ": ";
        uint64_t value = 0;
        std::string problem = Problem(GetVarint(in, value), prefix);
        if (!problem.empty()) {
            return problem;
        }
        if (value > maxSummaryLengthMs) {
            return prefix + "a length of " + std::to_string(value) + " ms";
        }
        game.lengthMs = static_cast<int64_t>(value);
        if (!(problem = Problem(GetFixed(in, 1, value), prefix)).empty()) {
            return problem;
        }
        if (value != noWinner && value != timeRanOut && value >= static_cast<uint64_t>(players)) {
            return prefix + OutOfRange("winner", static_cast<int64_t>(value), -1, players - 1);
        }
        game.timedUp = value == timeRanOut;
        game.winner = value == noWinner || value == timeRanOut ? -1 : static_cast<int32_t>(value);
        for (int32_t k = 0; k < players; ++k) {
            if (!(problem = Problem(GetVarint(in, value), prefix)).empty()) {
                return problem;
            }
            if (value > UINT32_MAX) {
                return prefix + "garbage where a score belongs";
            }
            game.scores[k] = UnZigZag(static_cast<uint32_t>(value));
        }
        return "";
    }

    std::string Summary() {
        std::string problem = Origin();
        head.games.assign(static_cast<size_t>(head.gamesPlayed), ReplayGameSummary{});
        for (size_t g = 0; g < head.games.size() && problem.empty(); ++g) {
            problem = Game(g + 1, head.games[g]);
        }
        return problem;
    }
};

// The magic, the version, the settings and from version 2 the summary; leaves `in` at the first
// game. Each is checked before the next is read.
std::string DecodeHead(ByteReader& in, size_t size, ReplayHead& head) {
    uint64_t version = 0;
    uint64_t gamesPlayed = 0;
    head = ReplayHead{};
    std::string problem = DecodeHeader(in, size, head.match, version, gamesPlayed);
    if (!problem.empty()) {
        return problem;
    }
    head.version = static_cast<int32_t>(version);
    head.gamesPlayed = static_cast<int32_t>(gamesPlayed);
    if (head.version >= 2) {
        problem = SummaryDecoder{in, size, head}.Summary();
    }
    return problem;
}

// Empty when the summary tells each game as its record does, else the first game it does not.
std::string SummaryDisagreement(const ReplayHead& head, const Replay& replay) {
    if (head.version < 2) {
        return "";
    }
    const std::vector<ReplayGameSummary> games = SummariesOf(replay);
    for (size_t g = 0; g < games.size() && g < head.games.size(); ++g) {
        const ReplayGameSummary& told = head.games[g];
        if (games[g].lengthMs != told.lengthMs || games[g].winner != told.winner ||
            games[g].timedUp != told.timedUp || games[g].scores != told.scores) {
            return "the summary of game " + std::to_string(g + 1) + " does not match the game";
        }
    }
    return "";
}

// Reads one game; empty on success. Each problem names the game ("game 2: ...").
struct GameDecoder {
    ByteReader& in;
    const Replay& replay;
    // The whole file's size, and the game's number from 1.
    size_t size;
    size_t number;

    std::string Prefix() const { return "game " + std::to_string(number) + ": "; }

    std::string Problem(ByteRead read) const {
        if (read == ByteRead::Truncated) {
            return Truncated(size, "game " + std::to_string(number));
        }
        return read == ByteRead::Ok ? "" : Prefix() + "garbage where a number belongs";
    }

    std::string Fixed(int32_t bytes, uint64_t& value) {
        return Problem(GetFixed(in, bytes, value));
    }

    std::string Varint(uint64_t& value) { return Problem(GetVarint(in, value)); }

    std::string Stream(const char* what, std::vector<uint8_t>& stream) {
        uint64_t length = 0;
        std::string problem = Varint(length);
        if (!problem.empty()) {
            return problem;
        }
        if (length > in.Left()) {
            return Prefix() + what + " take " + std::to_string(length) +
                   " bytes, more than the file holds";
        }
        stream.assign(in.at, in.at + length);
        in.at += length;
        return "";
    }

    std::string Fingerprints(PileFingerprints& fingerprints) {
        fingerprints = {};
        for (int32_t k = 0; k < replay.settings.players; ++k) {
            std::string problem = Fixed(8, fingerprints[k]);
            if (!problem.empty()) {
                return problem;
            }
        }
        return "";
    }

    std::string Theme(ThemeIndex& theme) {
        uint64_t value = 0;
        std::string problem = Fixed(1, value);
        if (!problem.empty()) {
            return problem;
        }
        if (value >= static_cast<uint64_t>(themeCount)) {
            return Prefix() + OutOfRange("theme", static_cast<int64_t>(value), 0, themeCount - 1);
        }
        // A match set to one theme plays every game in it.
        if (replay.settings.themeChoice != 0) {
            const ThemeIndex chosen = ThemeForGame(replay.settings.themeChoice);
            if (value != static_cast<uint64_t>(chosen)) {
                return Prefix() + OutOfRange("theme", static_cast<int64_t>(value), chosen, chosen);
            }
        }
        theme = static_cast<ThemeIndex>(value);
        return "";
    }

    std::string Game(ReplayGame& game, ThemeIndex& theme) {
        const int32_t players = replay.settings.players;
        uint64_t value = 0;
        std::string problem;
        if (!(problem = Theme(theme)).empty() || !(problem = Fixed(1, value)).empty()) {
            return problem;
        }
        if (value != noWinner && value >= static_cast<uint64_t>(players)) {
            return Prefix() + OutOfRange("winner", static_cast<int64_t>(value), -1, players - 1);
        }
        game.winner = value == noWinner ? -1 : static_cast<int32_t>(value);
        game.scores = {};
        for (int32_t k = 0; k < players; ++k) {
            if (!(problem = Varint(value)).empty()) {
                return problem;
            }
            if (value > UINT32_MAX) {
                return Prefix() + "garbage where a score belongs";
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
            return Prefix() + std::to_string(checkpointCount) +
                   " pile checkpoints, more than the file holds";
        }
        const uint64_t expected = frameCount / static_cast<uint64_t>(replayCheckpointFrames);
        if (checkpointCount != expected) {
            return Prefix() + std::to_string(frameCount) + " frames need " +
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
            return Prefix() + problem;
        }
        if (checkpointCount * 8 * static_cast<uint64_t>(players) > in.Left()) {
            return Problem(ByteRead::Truncated);
        }
        game.checkpoints.resize(checkpointCount);
        for (PileFingerprints& checkpoint : game.checkpoints) {
            Fingerprints(checkpoint);
        }
        return Fingerprints(game.finalFingerprints);
    }
};

// Reads into `bytes` until it holds `limit` bytes or the file ends; false with errno on failure.
bool ReadUpTo(int descriptor, std::vector<uint8_t>& bytes, size_t limit) {
    while (bytes.size() < limit) {
        uint8_t chunk[65536];
        const size_t wanted = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t got = read(descriptor, chunk, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
}

// Opens the plain file at path without waiting (a pipe given as the replay cannot hold the open
// up); empty on success with the file's descriptor and status, else the problem.
std::string OpenPlainFile(const std::string& path, int& descriptor, struct stat& status) {
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return std::string("cannot open it: ") + std::strerror(errno);
    }
    std::string problem;
    if (fstat(descriptor, &status) != 0) {
        problem = std::string("cannot read it: ") + std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        problem = std::string("cannot read it: ") + std::strerror(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        problem = "cannot read it: not a plain file";
    }
    if (!problem.empty()) {
        close(descriptor);
    }
    return problem;
}

// The bytes of the replay file at path, its header checked before the rest is read; empty on
// success, else the problem.
std::string ReadReplayBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    int descriptor = -1;
    struct stat status;
    std::string problem = OpenPlainFile(path, descriptor, status);
    if (!problem.empty()) {
        return problem;
    }
    if (!ReadUpTo(descriptor, bytes, headerBytes)) {
        problem = std::string("cannot read it: ") + std::strerror(errno);
    } else {
        Replay header;
        uint64_t version = 0;
        uint64_t gamesPlayed = 0;
        ByteReader in{bytes.data(), bytes.data() + bytes.size()};
        problem = DecodeHeader(in, bytes.size(), header, version, gamesPlayed);
        const std::string tooLarge =
            "larger than any replay (at most " + std::to_string(maxReplayFileBytes) + " bytes)";
        if (problem.empty() && static_cast<uint64_t>(status.st_size) > maxReplayFileBytes) {
            problem = tooLarge;
        }
        if (problem.empty()) {
            bytes.reserve(static_cast<size_t>(status.st_size));
            // One byte over the bound tells a file that grew meanwhile.
            if (!ReadUpTo(descriptor, bytes, maxReplayFileBytes + 1)) {
                problem = std::string("cannot read it: ") + std::strerror(errno);
            } else if (bytes.size() > maxReplayFileBytes) {
                problem = tooLarge;
            }
        }
    }
    close(descriptor);
    return problem;
}

}  // namespace

// Frame 0 would pass the remainder test, so it is excluded: nothing has been played yet.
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
    PutFixed(out,
             static_cast<uint64_t>(settings.winBy) | (settings.drawsBySeat ? drawsBySeatBit : 0u),
             1);
    PutFixed(out, settings.seed, 4);
    PutFixed(out, replay.blockFileHash, 8);
    PutFixed(out, replay.games.size(), 1);
    PutSummary(out, replay);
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

std::string DecodeReplayHead(const uint8_t* data, size_t size, ReplayHead& head) {
    ByteReader in{data, data + size};
    return DecodeHead(in, size, head);
}

std::string DecodeReplay(const uint8_t* data, size_t size, Replay& replay) {
    ByteReader in{data, data + size};
    ReplayHead head;
    const std::string problem = DecodeHead(in, size, head);
    if (!problem.empty()) {
        return problem;
    }
    replay = head.match;
    replay.settings.themes.assign(static_cast<size_t>(head.gamesPlayed), 0);
    replay.games.assign(static_cast<size_t>(head.gamesPlayed), ReplayGame{});
    for (size_t g = 0; g < replay.games.size(); ++g) {
        GameDecoder decoder{in, replay, size, g + 1};
        const std::string gameProblem = decoder.Game(replay.games[g], replay.settings.themes[g]);
        if (!gameProblem.empty()) {
            return gameProblem;
        }
    }
    if (in.Left() > 0) {
        return "garbage after the last game";
    }
    return SummaryDisagreement(head, replay);
}

bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string problem = ReadReplayBytes(path, bytes);
    if (problem.empty()) {
        problem = DecodeReplay(bytes.data(), bytes.size(), replay);
    }
    if (!problem.empty()) {
        error = path + ": " + problem;
        return false;
    }
    return true;
}

// Kept apart from reading, so a replay can be decoded without the block file's hash at hand. The
// path serves only the message.
bool CheckReplayBlockFile(const Replay& replay, uint64_t blockFileHash, const std::string& path,
                          std::string& error) {
    if (replay.blockFileHash != blockFileHash) {
        error = path + ": made with another block file";
        return false;
    }
    return true;
}

bool ReadReplayHead(const std::string& path, ReplayHead& head, std::string& error) {
    int descriptor = -1;
    struct stat status;
    error = OpenPlainFile(path, descriptor, status);
    if (!error.empty()) {
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadUpTo(descriptor, bytes, maxReplayHeadBytes)) {
        error = std::string("cannot read it: ") + std::strerror(errno);
    }
    close(descriptor);
    if (error.empty()) {
        error = DecodeReplayHead(bytes.data(), bytes.size(), head);
    }
    return error.empty();
}
