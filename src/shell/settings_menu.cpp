// Key rules and line texts of the Settings screen.
#include "shell/settings_menu.h"

#include <algorithm>

#include "shell/ground/key_names.h"
#include "shell/ground/menu_key_delay.h"

namespace {

// Turns a frame's input into changes to the settings held in SettingsMenu, and those settings into
// line texts. While choice.seat is 0 or more, fresh presses go to ChooseKey; otherwise the held
// keys move the highlight and change values, paced by menuKeyDelay. heldOver joins the two modes
// by keeping a key that started or ended a choice from acting again before it is up. Lines count
// from 1, so seat line n edits seats[n - 1], and with four seats backLine is 12, equal to
// settingsMenuLines.
enum Line {
    lastSeatLine = seatCount,
    resetKeysLine,
    displayLine,
    scalingLine,
    frameRateLine,
    musicLine,
    effectsLine,
    lobbyServerLine,
    backLine
};

// Indexed by SeatKind. The first text is empty because a person's line shows the seat's keys
// instead.
const char* const computerTexts[seatKindCount] = {"", "computer: easy", "computer: normal",
                                                  "computer: hard"};

// A step that would leave 0..maxVolume is dropped, so the volume stays where it was.
void StepVolume(int32_t& volume, int32_t step) {
    if (volume + step >= 0 && volume + step <= maxVolume) {
        volume += step;
    }
}

template <typename Choice>
void StepRound(Choice& choice, int32_t count, int32_t step) {
    // Adding count keeps the sum from going negative: with a count of 4, stepping -1 from 0 gives
    // (0 - 1 + 4) % 4 = 3. The choice's values must run from 0 to count - 1 without gaps.
    choice = static_cast<Choice>((static_cast<int32_t>(choice) + step + count) % count);
}

// Left (-1) or Right (+1) on the selected line.
void ChangeValue(SettingsMenu& menu, int32_t step) {
    Settings& settings = menu.settings;
    if (menu.selectedLine >= 1 && menu.selectedLine <= lastSeatLine) {
        StepRound(settings.seats[menu.selectedLine - 1], seatKindCount, step);
    } else if (menu.selectedLine == displayLine) {
        StepRound(settings.display, displayChoiceCount, step);
    } else if (menu.selectedLine == scalingLine) {
        StepRound(settings.scaling, scalingCount, step);
    } else if (menu.selectedLine == frameRateLine) {
        StepRound(settings.frameRate, frameRateCount, step);
    } else if (menu.selectedLine == musicLine) {
        StepVolume(settings.musicVolume, step);
    } else if (menu.selectedLine == effectsLine) {
        StepVolume(settings.effectsVolume, step);
    }
    // Set even on a line without a value to change, so Left or Right there still pauses the menu.
    menu.menuKeyDelay = menuKeyDelayMs;
}

bool HeldOver(const SettingsMenu& menu, SDLKey key) {
    return std::find(menu.heldOver.begin(), menu.heldOver.end(), key) != menu.heldOver.end();
}

// Appends without looking for duplicates; the release pass in UpdateSettingsMenu removes every
// copy of a key at once.
void HoldOverHeldKeys(SettingsMenu& menu, const Uint8* keys) {
    for (int32_t key = 0; key < SDLK_LAST; ++key) {
        if (keys[key]) {
            menu.heldOver.push_back(static_cast<SDLKey>(key));
        }
    }
}

// Call only with a seat line selected, as the seat is taken from it. The Return that started the
// choice goes into heldOver, so its repeats are not taken for the left key.
void StartChoice(SettingsMenu& menu, const Uint8* keys) {
    menu.choice = KeyChoice();
    menu.choice.seat = menu.selectedLine - 1;
    HoldOverHeldKeys(menu, keys);
}

// heldOver is left as it is, so the key that ended the choice must come up before the menu reads
// keys again.
void EndChoice(SettingsMenu& menu) {
    menu.choice = KeyChoice();
    menu.menuKeyDelay = menuKeyDelayMs;
}

// One fresh press while a seat chooses.
void ChooseKey(SettingsMenu& menu, SDLKey key) {
    KeyChoice& choice = menu.choice;
    // Recorded before any test, so a refused key or Escape also has to be let go before it counts
    // again.
    menu.heldOver.push_back(key);
    if (key == SDLK_ESCAPE) {
        EndChoice(menu);
        return;
    }
    std::string holder = KeyHolder(menu.settings, key, choice.seat);
    // The left key just chosen is not in the settings yet, so it is compared here; otherwise one
    // key could serve both directions.
    if (holder.empty() && choice.leftChosen && key == choice.left) {
        holder = "player " + std::to_string(choice.seat + 1) + "'s left key";
    }
    if (!holder.empty()) {
        choice.refusal = ShownKeyName(key) + " is " + holder;
        return;
    }
    choice.refusal.clear();
    if (!choice.leftChosen) {
        choice.leftChosen = true;
        choice.left = key;
        return;
    }
    // Both keys are stored together, so Escape after the left key leaves the old pair whole.
    menu.settings.keys[choice.seat] = SeatKeys{choice.left, key};
    EndChoice(menu);
}

// "Left / Right", "keypad 4 / 6".
std::string KeysText(const SeatKeys& keys) {
    const std::string left = ShownKeyName(keys.left);
    const std::string right = ShownKeyName(keys.right);
    const std::string keypad = "keypad ";
    // rfind from position 0 tests for a prefix. "keypad 4" and "keypad 6" become "keypad 4 / 6",
    // while a mixed pair keeps both full names.
    if (left.rfind(keypad, 0) == 0 && right.rfind(keypad, 0) == 0) {
        return left + " / " + right.substr(keypad.size());
    }
    return left + " / " + right;
}

}  // namespace

SettingsMenu OpenSettingsMenu(const Settings& settings, const Uint8* keys) {
    SettingsMenu menu;
    menu.settings = settings;
    HoldOverHeldKeys(menu, keys);
    return menu;
}

SettingsMenuAction UpdateSettingsMenu(SettingsMenu& menu, const Uint8* keys, int32_t elapsedMs,
                                      const std::vector<SDLKey>& pressed,
                                      const std::string& typed) {
    // Typed characters are taken before the key delay is looked at, so fast typing is not lost to
    // it.
    if (menu.selectedLine == lobbyServerLine && menu.choice.seat < 0) {
        std::string& text = menu.settings.lobbyServer;
        for (char c : typed) {
            if (c == '\b' && !text.empty())
                text.pop_back();
            else if (TakesHostChar(c) && text.size() < maxHostNameChars)
                text.push_back(c);
        }
    }
    if (menu.choice.seat >= 0) {
        // The keys let go before this frame's presses, which come after them.
        for (const SDLKey key : pressed) {
            // A key SDL cannot name cannot be written to the settings file.
            if (menu.choice.seat >= 0 && !HeldOver(menu, key) && !KeyName(key).empty()) {
                ChooseKey(menu, key);
            }
        }
    }
    // Runs after the presses, so a key that went down and up within one frame is added by
    // ChooseKey and dropped again here.
    menu.heldOver.erase(std::remove_if(menu.heldOver.begin(), menu.heldOver.end(),
                                       [keys](SDLKey key) { return keys[key] == 0; }),
                        menu.heldOver.end());
    // The delay does not count down while a choice runs or a key is held over; the full pause
    // starts once all of them are up.
    if (menu.choice.seat >= 0 || !menu.heldOver.empty() ||
        !CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return SettingsMenuAction::None;
    }
    MoveHighlight(keys, settingsMenuLines, menu.selectedLine, menu.menuKeyDelay);
    if (keys[SDLK_LEFT]) {
        ChangeValue(menu, -1);
    }
    // With Left and Right both down, both steps apply in turn: a volume of 5 goes to 4 and back,
    // but 0 refuses the first step and ends at 1.
    if (keys[SDLK_RIGHT]) {
        ChangeValue(menu, +1);
    }
    if (!keys[SDLK_RETURN]) {
        return SettingsMenuAction::None;
    }
    const int32_t line = menu.selectedLine;
    // Return on a computer's seat does nothing, since only a person's seat chooses keys.
    if (line >= 1 && line <= lastSeatLine && menu.settings.seats[line - 1] == SeatKind::Person) {
        StartChoice(menu, keys);
    } else if (line == resetKeysLine) {
        std::copy(defaultSeatKeys, defaultSeatKeys + seatCount, menu.settings.keys);
        menu.menuKeyDelay = menuKeyDelayMs;
    } else if (line == backLine) {
        return SettingsMenuAction::Back;
    }
    return SettingsMenuAction::None;
}

std::string SettingsMenuLineText(const SettingsMenu& menu, int32_t line) {
    const Settings& settings = menu.settings;
    std::string text;
    if (line >= 1 && line <= lastSeatLine) {
        const SeatKind seat = settings.seats[line - 1];
        text = "Player " + std::to_string(line) + ": ";
        // Tested before the seat's kind, so the prompt replaces the key names while this seat
        // chooses.
        if (menu.choice.seat == line - 1) {
            text += menu.choice.leftChosen ? "press the key for RIGHT" : "press the key for LEFT";
        } else if (seat == SeatKind::Person) {
            text += "keys: " + KeysText(settings.keys[line - 1]);
        } else {
            text += computerTexts[static_cast<int32_t>(seat)];
        }
    } else if (line == resetKeysLine) {
        text = "Reset keys";
    } else if (line == displayLine) {
        text = std::string("Display: ") + DisplayChoiceName(settings.display);
    } else if (line == scalingLine) {
        text = std::string("Scaling: ") + ScalingName(settings.scaling);
    } else if (line == frameRateLine) {
        text = std::string("Frame rate: ") + FrameRateText(settings.frameRate);
    } else if (line == musicLine) {
        text = "Music volume: " + std::to_string(settings.musicVolume);
    } else if (line == effectsLine) {
        text = "Effects volume: " + std::to_string(settings.effectsVolume);
    } else if (line == lobbyServerLine) {
        text = "Lobby server: " + settings.lobbyServer +
               (line == menu.selectedLine      ? "_"
                : settings.lobbyServer.empty() ? "none"
                                               : "");
    } else if (line == backLine) {
        text = "Back";
    }
    return (line == menu.selectedLine ? "> " : "") + text;
}
