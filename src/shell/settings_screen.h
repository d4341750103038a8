// The Settings screen behind the main menu's "Settings".
#pragma once

// Shows GameAssets::settings for changing, with the set-up menu's look and keys. A volume, a
// seat's keys and the frame rate change at once, the display when the screen is left with "Back",
// the scaling at the next start. Leaving with "Back" saves the settings to the settings file.
// Closing the window saves them too, then ends the process with status 1, as the set-up menu does.
void RunSettings();
