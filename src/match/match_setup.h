// The set-up menu behind "New game", the series of games and the results screen.
#pragma once

#include <cstdint>

// 0 random, 1 india, 2 chick, 3 war.
using ThemeChoice = int32_t;

enum class WinBy { Wins = 0, Score = 1 };

const char* ThemeName(ThemeChoice choice);
bool IsMatchLeader(int index, WinBy winBy);
void RunMatchSetup();
