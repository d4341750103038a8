// The Settings screen's loop: the frame's input, the key rules, the volumes, the drawing.
#include "shell/settings_screen.h"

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
#include "shell/settings_menu.h"

namespace {

void DrawSettingsMenu(const SettingsMenu& menu) {
    std::vector<std::string> lines;
    for (int32_t line = 1; line <= settingsMenuLines; ++line) {
        lines.push_back(SettingsMenuLineText(menu, line));
    }
    DrawMenuLines(lines);
}

}  // namespace

void RunSettings() {
    SettingsMenu menu;
    menu.settings = GameAssets::settings;
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    for (;;) {
        if (ReadFrameInput(PressMenuKeys)) {
            // What was chosen is kept: closing the window is a way of leaving the screen too.
            SaveSettings(SettingsPath(), GameAssets::settings);
            StopMusic();
            std::exit(1);
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const SettingsMenuAction action = UpdateSettingsMenu(menu, GameAssets::keyState, elapsed);
        if (menu.settings.musicVolume != GameAssets::settings.musicVolume ||
            menu.settings.effectsVolume != GameAssets::settings.effectsVolume) {
            ApplyVolumes(menu.settings);
        }
        GameAssets::settings = menu.settings;
        if (action == SettingsMenuAction::Back) {
            SaveSettings(SettingsPath(), GameAssets::settings);
            return;
        }
        DrawSettingsMenu(menu);
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
