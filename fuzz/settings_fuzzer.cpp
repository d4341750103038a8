// Arbitrary bytes as the settings file: reading must never crash, hang or touch memory it does not
// own, every value it keeps must be in range (no key held by two seats or by the menus), and what
// it keeps must read back unchanged and without a warning once written.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/ground/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> warnings;
    const Settings settings = ParseSettings(text, "settings.conf", warnings);
    for (const SeatKind seat : settings.seats) {
        if (static_cast<int32_t>(seat) < 0 || static_cast<int32_t>(seat) >= seatKindCount) {
            std::abort();
        }
    }
    for (int32_t seat = 0; seat < seatCount; ++seat) {
        for (const SDLKey key : {settings.keys[seat].left, settings.keys[seat].right}) {
            if (KeyHolder(settings, key, seat) != "" ||
                settings.keys[seat].left == settings.keys[seat].right) {
                std::abort();
            }
        }
    }
    if (static_cast<int32_t>(settings.display) < 0 ||
        static_cast<int32_t>(settings.display) >= displayChoiceCount ||
        static_cast<int32_t>(settings.scaling) < 0 ||
        static_cast<int32_t>(settings.scaling) >= scalingCount ||
        static_cast<int32_t>(settings.frameRate) < 0 ||
        static_cast<int32_t>(settings.frameRate) >= frameRateCount) {
        std::abort();
    }
    if (settings.musicVolume < 0 || settings.musicVolume > maxVolume ||
        settings.effectsVolume < 0 || settings.effectsVolume > maxVolume) {
        std::abort();
    }
    std::vector<std::string> again;
    if (!(ParseSettings(SettingsText(settings), "settings.conf", again) == settings) ||
        !again.empty()) {
        std::abort();
    }
    return 0;
}
