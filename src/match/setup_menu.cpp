// Key rules and line texts of the set-up menu.
#include "match/setup_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shell/ground/menu_key_delay.h"

namespace {

// Applies the held keys to a MatchSetupMenu and turns the menu into the text of its lines; it
// draws nothing. UpdateMatchSetupMenu does nothing until the key delay has run out, then moves the
// highlight, lets ChangeValue alter the selected setting, and reports Start or Back to its caller.
// The line numbers start at 1 and tie the parts together: selectedLine, the cases in ChangeValue
// and those in SetupMenuLineText must agree on them. ThemeForGame later turns the theme choice
// into an actual theme.
enum Line { playersLine = 1, themeLine, gamesLine, winByLine, startLine, backLine };

WinBy OtherWinBy(WinBy winBy) {
    return winBy == WinBy::Wins ? WinBy::Score : WinBy::Wins;
}

// Left (-1) or Right (+1) on the selected line.
void ChangeValue(MatchSetupMenu& menu, int32_t step) {
    MatchSettings& settings = menu.settings;
    switch (menu.selectedLine) {
        case playersLine:
            // A step past either limit is dropped and the value stays as it was; the number of
            // games below works the same way.
            if (settings.players + step >= minPlayers && settings.players + step <= maxPlayers) {
                settings.players += step;
            }
            break;
        case themeLine:
            // Adding themeChoices first keeps the remainder from going negative: with 4 choices,
            // Left from 0 gives (0 - 1 + 4) % 4 = 3, and Right from 3 gives 0.
            settings.themeChoice = (settings.themeChoice + step + themeChoices) % themeChoices;
            break;
        case gamesLine:
            if (settings.games + step >= 1 && settings.games + step <= maxGames) {
                settings.games += step;
            }
            break;
        case winByLine:
            // There are two values to switch between, so Left and Right do the same here.
            settings.winBy = OtherWinBy(settings.winBy);
            break;
        default:
            break;
    }
    // Set even when nothing changed, at a limit or on a line without a value.
    menu.menuKeyDelay = menuKeyDelayMs;
}

// " (you, computer hard)" when the computer plays one of the match's seats, else nothing. With
// three or more computers "computer" comes once, before the first, so that the line fits the
// screen: " (computer easy, hard, normal)".
std::string SeatsText(const MatchSetupMenu& menu) {
    const int32_t seats = std::min(menu.settings.players, seatCount);
    // Looks at the playing seats only, so a computer set on a seat beyond the player count adds no
    // text.
    const auto computers = static_cast<int32_t>(
        std::count_if(menu.settings.seats.begin(), menu.settings.seats.begin() + seats,
                      [](SeatKind kind) { return kind != SeatKind::Person; }));
    if (computers == 0) {
        return "";
    }
    std::string text;
    bool named = false;
    for (int32_t seat = 0; seat < seats; ++seat) {
        const SeatKind kind = menu.settings.seats[static_cast<size_t>(seat)];
        text += seat == 0 ? " (" : ", ";
        if (kind == SeatKind::Person) {
            text += "you";
        } else {
            // "computer easy" less its first word when "computer" was said already.
            const std::string name = SeatKindName(kind);
            // For "computer hard" the space is at 8, so substr(9) leaves "hard". A name without a
            // space stays whole, as npos + 1 wraps to 0.
            text += named && computers >= 3 ? name.substr(name.find(' ') + 1) : name;
            named = true;
        }
    }
    return text + ")";
}

}  // namespace

SetupMenuAction UpdateMatchSetupMenu(MatchSetupMenu& menu, const Uint8* keys, int32_t elapsedMs) {
    if (!CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return SetupMenuAction::None;
    }
    MoveHighlight(keys, setupMenuLines, menu.selectedLine, menu.menuKeyDelay);
    if (keys[SDLK_LEFT]) {
        ChangeValue(menu, -1);
    }
    // Not an else: with both arrows held, 2 games go to 1 and back to 2, but 1 game goes to 2,
    // since the step below 1 is dropped.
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
    // Starts empty so that an unknown line number yields no text; snprintf cuts a text longer than
    // 95 characters.
    char text[96] = "";
    switch (line) {
        case playersLine:
            std::snprintf(text, sizeof text, "Players: %d%s", menu.settings.players,
                          SeatsText(menu).c_str());
            break;
        case themeLine:
            std::snprintf(text, sizeof text, "Theme: %s", ThemeName(menu.settings.themeChoice));
            break;
        case gamesLine:
            std::snprintf(text, sizeof text, "Games: %d", menu.settings.games);
            break;
        case winByLine:
            std::snprintf(text, sizeof text, "Win by: %s",
                          menu.settings.winBy == WinBy::Score ? "score" : "wins");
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
    // Choice 0 is the random one, so the themes sit one higher among the choices than in their own
    // numbering: choice 3 is theme 2.
    return choice == 0 ? std::rand() % themeCount : choice - 1;
}

const char* ThemeName(ThemeChoice choice) {
    static const char* const names[themeChoices] = {"random", "india theme", "chick theme",
                                                    "war theme"};
    return choice >= 0 && choice < themeChoices ? names[choice] : "";
}
