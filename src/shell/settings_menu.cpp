// Key rules and line texts of the Settings screen.
#include "shell/settings_menu.h"

#include "shell/ground/menu_key_delay.h"

namespace {

// UpdateSettingsMenu passes Left and Right to ChangeValue, which edits the Settings held in the
// menu, and SettingsMenuLineText turns that same state into text. Both pick the setting by these
// line numbers, which count on from the seats: with four seats, display is 5, music 6, effects 7
// and back 8. The last one must equal settingsMenuLines, or the highlight and the drawing would
// cover a different range.
enum Line { lastSeatLine = seatCount, displayLine, musicLine, effectsLine, backLine };

// A person's seat shows its keys, so that someone who started the game from the desktop learns
// them; gamepad k steers seat k as well.
const char* const seatKeysTexts[seatCount] = {"keys: Left / Right", "keys: A / D", "keys: J / L",
                                              "keys: keypad 4 / 6"};
// Indexed by the value of SeatKind, so the order must follow that enum. The first entry is a
// filler: a person's seat shows its keys instead.
const char* const computerTexts[seatKindCount] = {"", "computer: easy", "computer: normal",
                                                  "computer: hard"};

// A step that would leave the range is dropped: at 10, +1 would give 11, so the volume stays 10.
void StepVolume(int32_t& volume, int32_t step) {
    if (volume + step >= 0 && volume + step <= maxVolume) {
        volume += step;
    }
}

// Left (-1) or Right (+1) on the selected line.
void ChangeValue(SettingsMenu& menu, int32_t step) {
    Settings& settings = menu.settings;
    if (menu.selectedLine >= 1 && menu.selectedLine <= lastSeatLine) {
        SeatKind& seat = settings.seats[menu.selectedLine - 1];
        // Adding seatKindCount keeps the remainder from going negative: Left on Person gives (0 -
        // 1 + 4) % 4 = 3, ComputerHard, and Right on ComputerHard gives (3 + 1 + 4) % 4 = 0,
        // Person.
        seat = static_cast<SeatKind>((static_cast<int32_t>(seat) + step + seatKindCount) %
                                     seatKindCount);
    } else if (menu.selectedLine == displayLine) {
        settings.fullScreen = !settings.fullScreen;
    } else if (menu.selectedLine == musicLine) {
        StepVolume(settings.musicVolume, step);
    } else if (menu.selectedLine == effectsLine) {
        StepVolume(settings.effectsVolume, step);
    }
    menu.menuKeyDelay = menuKeyDelayMs;
}

}  // namespace

SettingsMenuAction UpdateSettingsMenu(SettingsMenu& menu, const Uint8* keys, int32_t elapsedMs) {
    if (!CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return SettingsMenuAction::None;
    }
    MoveHighlight(keys, settingsMenuLines, menu.selectedLine, menu.menuKeyDelay);
    // With Left and Right both held, both steps run in this order. A seat or the display ends
    // where it began, but a volume at 0 goes to 1, because its Left step is dropped.
    if (keys[SDLK_LEFT]) {
        ChangeValue(menu, -1);
    }
    if (keys[SDLK_RIGHT]) {
        ChangeValue(menu, +1);
    }
    if (keys[SDLK_RETURN] && menu.selectedLine == backLine) {
        return SettingsMenuAction::Back;
    }
    return SettingsMenuAction::None;
}

std::string SettingsMenuLineText(const SettingsMenu& menu, int32_t line) {
    const Settings& settings = menu.settings;
    std::string text;
    if (line >= 1 && line <= lastSeatLine) {
        const SeatKind seat = settings.seats[line - 1];
        text = "Player " + std::to_string(line) + ": " +
               (seat == SeatKind::Person ? seatKeysTexts[line - 1]
                                         : computerTexts[static_cast<int32_t>(seat)]);
    } else if (line == displayLine) {
        text = std::string("Display: ") + (settings.fullScreen ? "full screen" : "window");
    } else if (line == musicLine) {
        text = "Music volume: " + std::to_string(settings.musicVolume);
    } else if (line == effectsLine) {
        text = "Effects volume: " + std::to_string(settings.effectsVolume);
    } else if (line == backLine) {
        text = "Back";
    }
    return (line == menu.selectedLine ? "> " : "") + text;
}
