// Planning a match from the set-up menu's choices: the seed of its random draws and the theme of
// each game. A match played again from the same settings and the same frame commands is the same
// match.
#pragma once

#include "play/match_settings.h"

// The choices planned for play: the seed and then the theme of each game ("random" draws each
// anew) come from the C library generator as it stands, so matches differ from run to run and
// from one another.
MatchSettings PlanMatch(const MatchSettings& choices);
