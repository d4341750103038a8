// The two choices of a match that the set-up menu offers besides the players and the games: the
// theme and how the series is won.
#pragma once

#include <cstdint>

// 0 random, 1 india, 2 chick, 3 war.
using ThemeChoice = int32_t;

enum class WinBy { Wins = 0, Score = 1 };
