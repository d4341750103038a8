// The credits' lines and scrolling.
#include "screens/credits_scroll.h"

#include <cstdlib>

// Supplies the lines and turns elapsed time into their positions, keeping no state. The caller
// starts with offset 0 and passes each ScrollCredits result back in, so offset grows ever more
// negative as the text rises. Each entry takes one line height, whatever its text.
std::vector<std::string> CreditsLines() {
    return {"Vorlith",
            "",
            "",
            "Made in 2026 by the Vorlith team",
            "",
            "",
            "",
            "Programming:",
            "The Vorlith team",
            "",
            "",
            "Graphics:",
            "The Vorlith team",
            "",
            "",
            "Music:",
            "The Vorlith team",
            "",
            "",
            "",
            "Thanks to:",
            "",
            "All the developers of",
            "",
            "SDL",
            "",
            "SDL_image",
            "",
            "SDL_mixer",
            "",
            "SGE",
            "",
            "CFL3"};
}

float ScrollCredits(float offset, int32_t elapsedMs) {
    return offset - static_cast<float>(elapsedMs) / creditsMsPerPixel;
}

// Ten lines of 20 pixels finish at 800 travelled: the last then stands at 600 + 180 - 800 = -20,
// just above the screen.
bool CreditsFinished(float offset, int32_t lineHeight, int32_t lineCount) {
    const int32_t travelled = std::abs(static_cast<int32_t>(offset));
    return travelled >= lineHeight * lineCount + creditsStartY;
}

int16_t CreditsLineY(int32_t index, int32_t lineHeight, float offset) {
    return static_cast<int16_t>(creditsStartY + index * lineHeight + static_cast<int32_t>(offset));
}
