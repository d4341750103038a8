// Everything that decides a match before its first frame, in the one record every way of playing
// uses: the set-up menu fills it, a replay keeps it, the network messages carry it and the
// simulator makes it. The ranges the set-up menu offers are named here once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "play/frame_command.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/settings.h"

constexpr int32_t minPlayers = 2;
constexpr int32_t maxGames = 9;

// 0 random, 1 india, 2 chick, 3 war.
using ThemeChoice = int32_t;
constexpr ThemeChoice themeChoices = 4;

// What the results screen compares.
enum class WinBy { Wins = 0, Score = 1 };

struct MatchSettings {
    int32_t players = minPlayers;
    ThemeChoice themeChoice = 0;
    int32_t games = 1;
    WinBy winBy = WinBy::Wins;
    // The block draws are seeded with it when the match starts, and the computers' generators
    // with it and their seats: every block of every game and every computer's choice follow it.
    uint32_t seed = 0;
    // Every seat draws its blocks from a generator of its own, each seeded with the seed, so that
    // every field gets the same blocks and no field's draws wait on another's (a network match);
    // otherwise the fields share one draws in player order.
    bool drawsBySeat = false;
    // The theme of each game in order: one for each of games once the match is planned; a replay
    // holds those of the games it kept.
    std::vector<ThemeIndex> themes;
    // Who steers each seat, player k's at index k - 1: a person at its keys or a computer.
    std::array<SeatKind, maxPlayers> seats{};
};
