// Who leads a series on the results screen.
#pragma once

#include "play/advance_fields.h"
#include "play/match_settings.h"

// True when no other field has a greater total (WinBy::Score) or more wins than fields[index]:
// ties make every tied player a leader.
bool IsMatchLeader(const PlayerFields& fields, int index, WinBy winBy);
