// Who leads a series on the results screen.
#pragma once

#include "match/match_choices.h"

// True when no field of GameAssets::players has a greater total (WinBy::Score) or more wins than
// field index: ties make every tied player a leader.
bool IsMatchLeader(int index, WinBy winBy);
