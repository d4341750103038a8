// The main menu: "New game", "Settings", "Credits", "Quit".
#pragma once

void RunMainMenu();
