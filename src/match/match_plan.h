// Everything that decides a match before its first frame: the menu's choices, the seed of its
// random draws and the theme of each game. A match played again from the same plan and the same
// frame commands is the same match.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "match/match_choices.h"
#include "play/computer_player.h"
#include "play/game_driver.h"
#include "shell/ground/game_assets.h"

struct MatchPlan {
    int32_t numPlayers = 2;
    ThemeChoice themeChoice = 0;
    int32_t gameCount = 1;
    WinBy winBy = WinBy::Wins;
    // The block draws are seeded with it when the match starts: every block of every game
    // of the match is drawn from it.
    uint32_t seed = 0;
    // The theme of each game, gameCount of them in order.
    std::vector<ThemeIndex> themes;
    // The seats the computer steers, at their strengths (their generators seeded from seed). A
    // replay records what they steered, so a plan read back from one has none.
    ComputerStrengths computers{};
};

// Ways to steer and watch a match; any may be left empty.
struct MatchHooks {
    // Steer and watch every frame of every game.
    GameHooks game;
    // Before game (0-based) starts, and after it ended (aborted: without a winner; the fields hold
    // its scores and wins).
    std::function<void(int32_t game)> gameStarts;
    std::function<void(int32_t game, bool aborted)> gameEnds;
};

// The plan of a match with these choices: its seed and then the theme of each game ("random"
// draws each anew) come from the C library generator as it stands, so matches differ from run to
// run and from one another.
MatchPlan PlanMatch(int32_t numPlayers, ThemeChoice themeChoice, int32_t gameCount, WinBy winBy);

// The start of a match on every path (the window, a replay, the network): its fields in
// GameAssets::players, player k in quadrant k with control set k, each reset for the match, and the
// block draws seeded with the match's seed.
void StartMatchFields(int32_t numPlayers, uint32_t seed);

// The results screen after a match of several games: every field's totals over its quadrant, the
// prompt, the victory music. The caller waits for the key.
void PresentResults(WinBy winBy);

// Plays a planned match: starts its fields with StartMatchFields, lets the plan's computers fill
// their seats' controls every frame (after the hooks' own steer), plays the games in their themes
// until one ends without a winner, shows the results after a completed match of several games, then
// stops the music and empties players. True when a game ended without a winner.
bool PlayMatch(const MatchPlan& plan, const MatchHooks& hooks = {});
