// SDL 2 reached beneath SDL 1.2 on SDL 2: the compatibility library gives the SDL 2 window it made
// (SDL12COMPAT_GetWindow), and SDL 2, which it loaded, is found among the loaded libraries. The
// game itself neither links nor loads SDL 2.
#include "shell/ground/sdl2_beneath.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

// SDL 2's SDL_DisplayMode, whose layout SDL 2 keeps for all its versions.
struct Sdl2DisplayMode {
    Uint32 format;
    int w;
    int h;
    int refreshRate;
    void* driverData;
};

// A function of SDL 2, or null when SDL 2 is not in the process.
void* Sdl2Function(const char* name) {
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (sdl2 == nullptr) {
        return nullptr;
    }
    void* function = dlsym(sdl2, name);
    // The library stays loaded: the compatibility library holds it too.
    dlclose(sdl2);
    return function;
}

// The SDL 2 window of the compatibility library, or null.
void* Sdl2Window() {
    if (!RunningOnSdl2()) {
        return nullptr;
    }
    const auto getWindow =
        reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    return getWindow != nullptr ? getWindow() : nullptr;
}

}  // namespace

bool RunningOnSdl2() {
    const SDL_version* version = SDL_Linked_Version();
    return version->major == 1 && version->minor == 2 && version->patch >= 50;
}

bool SetSdl2WindowSize(int32_t width, int32_t height) {
    void* window = Sdl2Window();
    const auto setSize =
        reinterpret_cast<void (*)(void*, int, int)>(Sdl2Function("SDL_SetWindowSize"));
    const auto setPosition =
        reinterpret_cast<void (*)(void*, int, int)>(Sdl2Function("SDL_SetWindowPosition"));
    if (window == nullptr || setSize == nullptr || setPosition == nullptr) {
        return false;
    }
    setSize(window, width, height);
    // SDL 2's SDL_WINDOWPOS_CENTERED: the grown window stays in the middle of its display, as
    // it was opened.
    constexpr int centred = 0x2FFF0000;
    setPosition(window, centred, centred);
    return true;
}

int32_t Sdl2RefreshHz() {
    void* window = Sdl2Window();
    const auto displayIndex =
        reinterpret_cast<int (*)(void*)>(Sdl2Function("SDL_GetWindowDisplayIndex"));
    const auto currentMode =
        reinterpret_cast<int (*)(int, Sdl2DisplayMode*)>(Sdl2Function("SDL_GetCurrentDisplayMode"));
    if (window == nullptr || displayIndex == nullptr || currentMode == nullptr) {
        return 0;
    }
    const int display = displayIndex(window);
    Sdl2DisplayMode mode{};
    if (display < 0 || currentMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refreshRate;
}
