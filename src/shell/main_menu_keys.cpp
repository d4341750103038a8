// Key rules of the main menu.
#include "shell/main_menu_keys.h"

#include "shell/menu_key_delay.h"

MainMenuAction UpdateMainMenu(MainMenu& menu, const Uint8* keys, int32_t elapsedMs) {
    if (!CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return MainMenuAction::None;
    }
    if (keys[SDLK_UP]) {
        if (menu.selectedLine > 1) {
            --menu.selectedLine;
        }
        menu.menuKeyDelay = menuKeyDelayMs;
    }
    if (keys[SDLK_DOWN]) {
        if (menu.selectedLine < mainMenuItems) {
            ++menu.selectedLine;
        }
        menu.menuKeyDelay = menuKeyDelayMs;
    }
    if (keys[SDLK_RETURN]) {
        switch (menu.selectedLine) {
            case 1:
                return MainMenuAction::NewGame;
            case 3:
                return MainMenuAction::Credits;
            case 4:
                return MainMenuAction::Quit;
            default:
                break;  // "Settings" has nothing behind it yet
        }
    }
    return MainMenuAction::None;
}
