// Key rules of the main menu.
#include "shell/main_menu_keys.h"

#include "shell/ground/menu_key_delay.h"

// Once the key delay has run out, the highlight moves before Return is read, so Up or Down held
// together with Return acts on the newly highlighted line. The case numbers follow the menu's line
// order from 1. Return leaves menuKeyDelay alone; RunMainMenu restarts it after the action.
MainMenuAction UpdateMainMenu(MainMenu& menu, const Uint8* keys, int32_t elapsedMs) {
    if (!CountDownKeyDelay(menu.menuKeyDelay, elapsedMs)) {
        return MainMenuAction::None;
    }
    MoveHighlight(keys, mainMenuItems, menu.selectedLine, menu.menuKeyDelay);
    if (keys[SDLK_RETURN]) {
        switch (menu.selectedLine) {
            case 1:
                return MainMenuAction::NewGame;
            case 2:
                return MainMenuAction::Settings;
            case 3:
                return MainMenuAction::Replays;
            case 4:
                return MainMenuAction::Credits;
            case 5:
                return MainMenuAction::NetworkGame;
            case 6:
                return MainMenuAction::Quit;
            default:
                break;
        }
    }
    return MainMenuAction::None;
}
