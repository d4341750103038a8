// Synthetic matches for the replay tests and the recording benchmark: frame commands as a fast
// machine produces them (1 to 3 ms a frame) with each player's keys changing a few times a second.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "match/replay_bytes.h"
#include "match/replay_file.h"
#include "play/frame_command.h"

// The next frame's command of a synthetic match: each player presses, swaps or lets go of a key
// about `changesPerSecond` times a second.
inline FrameCommand NextSyntheticCommand(std::mt19937& random, const FrameCommand& previous,
                                         int32_t players, double changesPerSecond = 3.0) {
    FrameCommand command = previous;
    command.elapsedMs = std::uniform_int_distribution<int32_t>(1, 3)(random);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (int32_t k = 0; k < players; ++k) {
        if (chance(random) < changesPerSecond * command.elapsedMs / 1000.0) {
            const int32_t held = std::uniform_int_distribution<int32_t>(0, 2)(random);
            command.controls[k].leftHeld = held == 1;
            command.controls[k].rightHeld = held == 2;
        }
    }
    return command;
}

// A whole match of `games` games lasting `seconds` in all, recorded as the game would: a command a
// frame and the piles' fingerprints at every checkpoint and at each game's end.
inline Replay SyntheticMatch(uint32_t seed, int32_t players, int32_t games, int64_t seconds) {
    std::mt19937 random(seed);
    Replay replay;
    replay.settings.players = players;
    replay.settings.themeChoice = 0;
    replay.settings.games = games;
    replay.settings.winBy = WinBy::Score;
    replay.settings.seed = seed;
    replay.blockFileHash = 0x0123456789abcdefull;
    std::uniform_int_distribution<uint64_t> fingerprint;
    for (int32_t g = 0; g < games; ++g) {
        ReplayGame& game = replay.games.emplace_back();
        replay.settings.themes.push_back(g % themeCount);
        FrameCommand command;
        for (int64_t ms = 0; ms < seconds * 1000 / games;) {
            command = NextSyntheticCommand(random, command, players);
            ms += command.elapsedMs;
            RecordCommand(game.commands, command);
            if (IsCheckpointFrame(game.commands.frameCount)) {
                PileFingerprints checkpoint{};
                for (int32_t k = 0; k < players; ++k) {
                    checkpoint[k] = fingerprint(random);
                }
                game.checkpoints.push_back(checkpoint);
            }
        }
        for (int32_t k = 0; k < players; ++k) {
            game.finalFingerprints[k] = fingerprint(random);
            game.scores[k] = 100 * k + g;
        }
        game.winner = g % players;
    }
    return replay;
}

// The bytes a replay file of the first version holds for the same match: the file of today without
// its summary, which follows the settings (27 bytes): 10 bytes and 2 a field, then for each game
// its length (a varint), its winner (a byte) and a varint score a field.
inline std::vector<uint8_t> FirstVersionOf(const std::vector<uint8_t>& bytes) {
    constexpr size_t settingsBytes = 27;
    const uint64_t players = bytes.at(10);
    const uint64_t games = bytes.at(settingsBytes - 1);
    ByteReader in{bytes.data() + settingsBytes + 10 + 2 * players, bytes.data() + bytes.size()};
    uint64_t value = 0;
    for (uint64_t g = 0; g < games; ++g) {
        GetVarint(in, value);
        in.at += 1;
        for (uint64_t k = 0; k < players; ++k) {
            GetVarint(in, value);
        }
    }
    std::vector<uint8_t> first = bytes;
    first.erase(first.begin() + settingsBytes, first.begin() + (in.at - bytes.data()));
    first[8] = 1;
    first[9] = 0;
    return first;
}
