// The Settings screen's loop: the frame's input, the key rules, the volumes, the drawing.
#include "shell/settings_screen.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "shell/ground/audio_volumes.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/menu_lines.h"
#include "shell/ground/settings_file.h"
#include "shell/ground/stop_music.h"
#include "shell/ground/video_mode.h"
#include "shell/settings_menu.h"

namespace {

void DrawSettingsMenu(const SettingsMenu& menu) {
    std::vector<std::string> lines;
    for (int32_t line = 1; line <= settingsMenuLines; ++line) {
        lines.push_back(SettingsMenuLineText(menu, line));
    }
    if (!menu.choice.refusal.empty()) {
        lines.push_back("");
        lines.push_back(menu.choice.refusal);
    }
    DrawMenuLines(lines);
}

// A display chosen on the screen takes the window over when the screen is left, so that the picture
// does not change size under the player's keys. (The scaling holds for the run: SDL reads it when
// it starts.)
void ApplyDisplay(const Settings& entered) {
    const Settings& chosen = GameAssets::settings;
    if (chosen.display == entered.display) {
        return;
    }
    if (!OpenVideoMode(chosen.display)) {
        std::fprintf(stderr, "Couldn't set video mode (800x600x32bits): %s.\n", SDL_GetError());
        std::exit(1);
    }
    SDL_ShowCursor(0);
}

}  // namespace

void RunSettings() {
    SDL_PumpEvents();
    SettingsMenu menu = OpenSettingsMenu(GameAssets::settings, SDL_GetKeyState(nullptr));
    const Settings entered = GameAssets::settings;
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    std::vector<SDLKey> pressed;
    for (;;) {
        pressed.clear();
        std::string typed;
        if (ReadFrameInput(PressMenuKeys, &typed, &pressed)) {
            // What was chosen is kept: closing the window is a way of leaving the screen too.
            SaveSettings(SettingsPath(), GameAssets::settings);
            StopMusic();
            std::exit(1);
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const SettingsMenuAction action =
            UpdateSettingsMenu(menu, GameAssets::keyState, elapsed, pressed, typed);
        if (menu.settings.musicVolume != GameAssets::settings.musicVolume ||
            menu.settings.effectsVolume != GameAssets::settings.effectsVolume) {
            ApplyVolumes(menu.settings);
        }
        GameAssets::settings = menu.settings;
        if (action == SettingsMenuAction::Back) {
            SaveSettings(SettingsPath(), GameAssets::settings);
            ApplyDisplay(entered);
            return;
        }
        DrawSettingsMenu(menu);
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
