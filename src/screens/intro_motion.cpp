// The title sequence's fade and drift.
#include "screens/intro_motion.h"

#include <cmath>
#include <cstdlib>

// Turns clock readings into the fade's alpha and the blurred titles' heights. IntroFadeAlpha
// relies on ClampToFade: beyond introFadeMs, 255 - shown would go negative and wrap to nearly
// opaque.
uint8_t IntroFadeAlpha(int32_t elapsedMs) {
    const auto shown = static_cast<int32_t>(static_cast<double>(elapsedMs) / introFadeMs * 255.0);
    return static_cast<uint8_t>(255 - shown);
}

uint32_t ClampToFade(uint32_t now, uint32_t start) {
    return now - start > static_cast<uint32_t>(introFadeMs) ? start + introFadeMs : now;
}

int32_t IntroDrift(uint32_t clock) {
    return std::abs(static_cast<int32_t>(15.0 * std::sin(clock / 333.3)));
}

int32_t FirstBlurY(int32_t drift, int32_t jitter) {
    return jitter + drift + 72;
}

// Mirrors the first copy: without jitter, drift 10 gives 92 here and 82 there.
int32_t SecondBlurY(int32_t drift, int32_t jitter) {
    return jitter + (15 - drift) + 87;
}
