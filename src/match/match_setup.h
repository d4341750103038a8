// The set-up menu behind "New game", the series of games and the results screen.
#pragma once

#include <cstdint>

#include "play/advance_fields.h"
#include "play/match_settings.h"

const char* ThemeName(ThemeChoice choice);
// No other field of the match has a greater value (total score or wins) than fields[index].
bool IsMatchLeader(const PlayerFields& fields, int index, WinBy winBy);
void RunMatchSetup();
