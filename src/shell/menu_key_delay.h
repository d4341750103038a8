// The pause that makes one press of a held menu key move one step.
#pragma once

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
