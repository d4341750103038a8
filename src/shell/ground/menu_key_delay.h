// The pause that makes one press of a held menu key move one step, and the highlight's moves that
// both menus share.
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int32_t menuKeyDelayMs = 100;

// Lowers the delay by the frame's elapsed time, not below 0; true when keys may be read this frame.
inline bool CountDownKeyDelay(int32_t& menuKeyDelay, int32_t elapsedMs) {
    if (menuKeyDelay > 0) {
        menuKeyDelay -= elapsedMs > 0 ? elapsedMs : 0;
        if (menuKeyDelay < 0) {
            menuKeyDelay = 0;
        }
    }
    return menuKeyDelay == 0;
}

// Up and then Down move the highlight within 1..lineCount, without wrapping; either key starts the
// delay, also at the ends.
inline void MoveHighlight(const Uint8* keys, int32_t lineCount, int32_t& selectedLine,
                          int32_t& menuKeyDelay) {
    if (keys[SDLK_UP]) {
        if (selectedLine > 1) {
            --selectedLine;
        }
        menuKeyDelay = menuKeyDelayMs;
    }
    if (keys[SDLK_DOWN]) {
        if (selectedLine < lineCount) {
            ++selectedLine;
        }
        menuKeyDelay = menuKeyDelayMs;
    }
}
