// The set-up menu behind "New game", the series of games and the results screen.
#pragma once

#include <cstdint>

#include "play/match_settings.h"

const char* ThemeName(ThemeChoice choice);
bool IsMatchLeader(int index, WinBy winBy);
void RunMatchSetup();
