// The main menu: "New game", "Settings", "Credits", "Quit".
#pragma once

#include <SDL.h>

#include "shell/main_menu_keys.h"

void RunMainMenu();
// One frame of the menu with its title picture, presented on the screen.
void DrawMainMenu(const MainMenu& menu, SDL_Surface* title);
