// The set-up menu's screen behind "New game": its frames until a match is started or the menu is
// left.
#pragma once

// Shows the menu from GameAssets::numPlayers on; a match started from it is planned, played and
// recorded before this returns. Closing the window ends the process with status 1.
void RunMatchSetup();
