// The main menu: "New game", "Settings", "Replays", "Credits", "Network game", "Quit".
#pragma once

#include <SDL.h>

#include "shell/main_menu_keys.h"

void RunMainMenu();
// The menu's picture with its title picture, drawn into the screen (not presented).
void DrawMainMenu(const MainMenu& menu, SDL_Surface* title);
