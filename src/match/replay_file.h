// A kept match, the replay: the match's settings and seed, the block file it was played with, a
// summary of who played and how it went, and for each game every frame's command, fingerprints of
// the piles and how the game ended. Playing the commands from the seed on the same block file gives
// the same games again; the fingerprints show where a replay stopped matching. Encoded into bytes
// and read back from a file here; where the files are kept is the replay store's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/block_file_hash.h"
#include "match/replay_commands.h"
#include "play/frame_command.h"
#include "play/match_settings.h"
#include "shell/ground/game_assets.h"

constexpr char replayMagic[8] = {'V', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 2: a summary of the match between its settings and its games. Version 1 files are still read.
constexpr int32_t replayFormatVersion = 2;
constexpr int32_t oldestReplayFormatVersion = 1;
// No replay file is larger: nine games of an hour each, at a frame every 1 to 3 ms, take some
// 7 MB, and reading a file this large takes less than three times its size.
constexpr size_t maxReplayFileBytes = 16 * 1024 * 1024;
// A game keeps the piles' fingerprints after every this many frames, and at its end.
constexpr int64_t replayCheckpointFrames = 1000;

// One 64-bit fingerprint of each field's pile, player k + 1's at index k; seats without a field 0.
using PileFingerprints = std::array<uint64_t, maxPlayers>;

// One game as it was played; its theme is the match settings' theme of the game.
struct ReplayGame {
    ReplayCommands commands;
    // After frame 1000, 2000, ...: one entry for each whole thousand of the game's frames.
    std::vector<PileFingerprints> checkpoints;
    // After the game's last frame.
    PileFingerprints finalFingerprints{};
    // The winning player's index (0 for player 1), or -1 when the game was aborted.
    int32_t winner = -1;
    // Each field's score at the game's end; seats without a field 0.
    std::array<int32_t, maxPlayers> scores{};
};

// Who sat at a seat: a person or the computer at a strength, at which machine of the match.
struct ReplaySeat {
    SeatKind kind = SeatKind::Person;
    int32_t machine = 0;
};

// What the match knew of itself that its games do not hold.
struct ReplayOrigin {
    // When the match started, in seconds since 1970 (UTC); 0 when not known.
    int64_t startedAt = 0;
    // The machines that played it: 1 for a match on one machine.
    int32_t machines = 1;
    // The machine that kept this replay, whose people are "you" in the list of replays.
    int32_t recordedBy = 0;
    // Player k + 1's at index k.
    std::array<ReplaySeat, maxPlayers> seats{};
};

struct Replay {
    // The match's settings: its seed starts the block draws; a file keeps the theme of each game
    // played (and read back, the themes are those), and no seat's kind (the commands hold what the
    // computers steered).
    MatchSettings settings;
    uint64_t blockFileHash = 0;
    // The games played, in order: as many as the match set, or fewer when the match ended early (a
    // game left, a network match stopped).
    std::vector<ReplayGame> games;
    // Read back from a file of version 1: as it is.
    ReplayOrigin origin;
};

// One game as the file's summary gives it, without its commands.
struct ReplayGameSummary {
    // The time the game took: the sum of its frames' elapsed times.
    int64_t lengthMs = 0;
    int32_t winner = -1;
    // Without a winner, whether its time ran out (it counts) rather than it was left.
    bool timedUp = false;
    std::array<int32_t, maxPlayers> scores{};
};

// What the start of a replay file tells: its version, the match's settings, seed and block file,
// and from version 2 the summary. Enough for a line in the list of replays.
struct ReplayHead {
    int32_t version = replayFormatVersion;
    // The settings (no themes), the block file's hash and the origin; no games.
    Replay match;
    int32_t gamesPlayed = 0;
    // One for each game played; empty for a version 1 file.
    std::vector<ReplayGameSummary> games;
};

// Whether the piles' fingerprints are due after `framesPlayed` frames of a game: the recorder calls
// it after each `RecordCommand` and appends the game's checkpoint when it says so.
bool IsCheckpointFrame(int64_t framesPlayed);

// The file's bytes; the settings hold a theme for every game played. Commands still being recorded
// are sealed on the way.
std::vector<uint8_t> EncodeReplay(const Replay& replay);

// The replay in `data`, checked whole (ranges, each game's theme against the theme choice, counts,
// the command streams); never allocates more than a multiple of `size`. Empty on success, else
// what is wrong, e.g. "not a replay".
std::string DecodeReplay(const uint8_t* data, size_t size, Replay& replay);

// Reads and decodes a replay file: only a plain file, opened without waiting (a pipe never holds it
// up), its header checked before the rest is read, and no more than maxReplayFileBytes read. On
// failure `error` is one line naming the file and what is wrong with it, e.g.
// "matches/old.vorlith-replay: truncated: the file ends after 30 bytes, in game 1".
bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error);

// The head of a replay file from its first bytes (at least maxReplayHeadBytes, or the whole file
// when it is shorter): the magic and the version first, then the settings and the summary, checked
// as DecodeReplay checks them. The games are not read. Empty on success, else what is wrong.
constexpr size_t maxReplayHeadBytes = 1024;
std::string DecodeReplayHead(const uint8_t* data, size_t size, ReplayHead& head);

// Reads the head of a replay file, no more than its first maxReplayHeadBytes, refusing what is not
// a plain file without waiting on it as ReadReplayFile does. On failure `error` is what is wrong,
// without the path.
bool ReadReplayHead(const std::string& path, ReplayHead& head, std::string& error);

// False with "PATH: made with another block file" when the replay was played with other blocks.
bool CheckReplayBlockFile(const Replay& replay, uint64_t blockFileHash, const std::string& path,
                          std::string& error);
