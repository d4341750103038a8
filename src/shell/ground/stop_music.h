// Stopping the music at once, as every screen does when it leaves or the program ends.
#pragma once

// Stops the music playing, without a fade; nothing without audio.
void StopMusic();
