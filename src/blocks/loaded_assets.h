// Releasing everything start-up loaded into GameAssets.
#pragma once

// Frees the block catalogue, the graphics set, the music and the sounds, and closes the archive and
// the font; what was never loaded is skipped, and a second call finds nothing left. The game
// registers it to run at exit before the mixer and SDL close, so every way out (the menus and the
// end screens also end the program with exit) releases the same; a tool calls it before it closes
// the mixer and SDL.
void ReleaseLoadedAssets();
