// Key rules and line texts of the set-up menu.
#include "match/setup_menu.h"

#include <cstdio>
#include <cstdlib>

#include "shell/ground/menu_key_delay.h"

namespace {

constexpr int32_t maxPlayers = 4;

// Numbered from 1 to match `selectedLine`; the last value has to equal `setupMenuLines`.
enum Line { playersLine = 1, themeLine, gamesLine, winByLine, startLine, backLine };

// With two values, Left and Right both simply switch to the other.
WinBy OtherWinBy(WinBy winBy) {
    return winBy == WinBy::Wins ? WinBy::Score : WinBy::Wins;
}

// Left (-1) or Right (+1) on the selected line.
void ChangeValue(MatchSetupMenu& menu, int32_t step) {
    switch (menu.selectedLine) {
        case playersLine:
            // The count stops at its ends, so Left at 2 and Right at 4 change nothing.
            if (menu.numPlayers + step >= minPlayers && menu.numPlayers + step <= maxPlayers) {
                menu.numPlayers += step;
            }
            break;
        case themeLine:
            // The theme wraps round instead. Adding `themeChoices` first keeps the remainder from
            // going negative: Left from 0 gives (0 - 1 + 4) % 4 = 3, and Right from 3 gives 8 % 4
            // = 0.
            menu.themeChoice = (menu.themeChoice + step + themeChoices) % themeChoices;
            break;
        case gamesLine:
            if (menu.gameCount + step >= 1 && menu.gameCount + step <= maxGames) {
                menu.gameCount += step;
            }
            break;
        case winByLine:
            menu.winBy = OtherWinBy(menu.winBy);
            break;
        default:
            break;
    }
    // The delay restarts even when the value was at its limit or the line has none, as on Start
    // game and Back.
    menu.menuKeyDelay = menuKeyDelayMs;
}

}  // namespace

SetupMenuAction UpdateMatchSetupMenu(MatchSetupMenu& menu, const Uint8* keys, int32_t elapsedMs) {
    // While the delay runs, no key is looked at, Return included.
    if (!CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return SetupMenuAction::None;
    }
    MoveHighlight(keys, setupMenuLines, menu.selectedLine, menu.menuKeyDelay);
    // With Left and Right both held, the steps follow each other: 3 players go to 2 and back to 3,
    // but 2 players stay at 2 and then become 3.
    if (keys[SDLK_LEFT]) {
        ChangeValue(menu, -1);
    }
    if (keys[SDLK_RIGHT]) {
        ChangeValue(menu, +1);
    }
    if (keys[SDLK_RETURN]) {
        if (menu.selectedLine == startLine) {
            return SetupMenuAction::StartMatch;
        }
        if (menu.selectedLine == backLine) {
            return SetupMenuAction::Back;
        }
    }
    return SetupMenuAction::None;
}

std::string SetupMenuLineText(const MatchSetupMenu& menu, int32_t line) {
    // Starts empty, so a line number outside 1 to 6 gives an empty text.
    char text[64] = "";
    switch (line) {
        case playersLine:
            std::snprintf(text, sizeof text, "Players: %d", menu.numPlayers);
            break;
        case themeLine:
            std::snprintf(text, sizeof text, "Theme: %s", ThemeName(menu.themeChoice));
            break;
        case gamesLine:
            std::snprintf(text, sizeof text, "Games: %d", menu.gameCount);
            break;
        case winByLine:
            std::snprintf(text, sizeof text, "Win by: %s",
                          menu.winBy == WinBy::Score ? "score" : "wins");
            break;
        case startLine:
            std::snprintf(text, sizeof text, "Start game");
            break;
        case backLine:
            std::snprintf(text, sizeof text, "Back");
            break;
        default:
            break;
    }
    return (line == menu.selectedLine ? "> " : "") + std::string(text);
}

ThemeIndex ThemeForGame(ThemeChoice choice) {
    // Choice 0 draws anew on every call, so the caller has to keep the result for as long as the
    // game needs it. Choices 1 to 3 become theme indexes 0 to 2.
    return choice == 0 ? std::rand() % themeCount : choice - 1;
}

const char* ThemeName(ThemeChoice choice) {
    // The order is that of the choice numbers, with "random" at 0 and each theme one above its
    // index. A choice outside the table gives an empty name.
    static const char* const names[themeChoices] = {"random", "india theme", "chick theme",
                                                    "war theme"};
    return choice >= 0 && choice < themeChoices ? names[choice] : "";
}
