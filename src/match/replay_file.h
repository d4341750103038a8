// A kept match, the replay: the match's settings and seed, the block file it was played with, and
// for each game every frame's command, fingerprints of the piles and how the game ended. Playing
// the commands from the seed on the same block file gives the same games again; the fingerprints
// show where a replay stopped matching. Encoded into bytes and read back from a file here; where
// the files are kept is the replay store's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/block_file_hash.h"
#include "match/match_choices.h"
#include "match/replay_commands.h"
#include "match/setup_menu.h"
#include "play/frame_command.h"
#include "shell/ground/game_assets.h"

constexpr char replayMagic[8] = {'V', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr int32_t replayFormatVersion = 1;
// A game keeps the piles' fingerprints after every this many frames, and at its end.
constexpr int64_t replayCheckpointFrames = 1000;

// One 64-bit fingerprint of each field's pile, player k + 1's at index k; seats without a field 0.
using PileFingerprints = std::array<uint64_t, maxPlayers>;

struct ReplayGame {
    ThemeIndex theme = 0;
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

struct Replay {
    int32_t players = minPlayers;
    ThemeChoice themeChoice = 0;
    int32_t gameCount = 1;
    WinBy winBy = WinBy::Wins;
    // The match seeds the block draws (SeedBlockDraws) with it before its first game.
    uint32_t seed = 0;
    uint64_t blockFileHash = 0;
    // The games played, in order: as many as the match set, or fewer when one was aborted.
    std::vector<ReplayGame> games;
};

// Whether the piles' fingerprints are due after `framesPlayed` frames of a game: the recorder calls
// it after each `RecordCommand` and appends the game's checkpoint when it says so.
bool IsCheckpointFrame(int64_t framesPlayed);

// The file's bytes. Commands still being recorded are sealed on the way.
std::vector<uint8_t> EncodeReplay(const Replay& replay);

// The replay in `data`, checked whole (ranges, counts, the command streams); never allocates more
// than a multiple of `size`. Empty on success, else what is wrong, e.g. "not a replay".
std::string DecodeReplay(const uint8_t* data, size_t size, Replay& replay);

// Reads and decodes a replay file. On failure `error` is one line naming the file and what is
// wrong with it, e.g. "matches/old.vorlith-replay: truncated".
bool ReadReplayFile(const std::string& path, Replay& replay, std::string& error);

// False with "PATH: made with another block file" when the replay was played with other blocks.
bool CheckReplayBlockFile(const Replay& replay, uint64_t blockFileHash, const std::string& path,
                          std::string& error);
