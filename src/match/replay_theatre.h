// The screen behind the main menu's "Replays": the list of kept replays, from which a replay is
// watched in the window as `vorlith -replay FILE` shows it, marked to keep or deleted.
#pragma once

// Runs the list until Escape; closing the window ends the program as the set-up menu's does.
void RunReplayTheatre();
