// The standard error stream sent to a temporary file while an SDL library starts, so that what it
// says on success (SDL 1.2 on SDL 2 and SDL 2 have their own start-up words) never reaches the
// player: the game is silent on success. On failure it is passed on, before the game's own line.
#pragma once

struct HeldStandardError {
    int saved = -1;  // the stream as it was
    int file = -1;   // where it goes meanwhile; -1 when it could not be held
};

HeldStandardError HoldStandardError();
// Puts the stream back; what was written meanwhile follows when passOn is true.
void ReleaseStandardError(const HeldStandardError& held, bool passOn);
