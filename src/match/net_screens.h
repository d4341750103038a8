// The screens of a network match in the window: the network menu behind "Network game", the lobby
// on the host (its address, who joined, the set-up) and on a joining machine (the host's set-up),
// and the match itself, in which every machine shows all the fields with its own marked.
#pragma once

#include <cstdint>
#include <string>

// What the command line asked for before the network menu shows: nothing, hosting on a port,
// joining a host, or meeting by code through a lobby server (this run's instead of the settings',
// when given).
struct NetworkStart {
    uint16_t hostPort = 0;
    std::string joinAddress;
    std::string lobbyServer;
    bool hostCode = false;
    std::string joinCode;
};

// The network menu, from the start asked for; returns when the player chooses "Back". After a
// lobby or a match the menu shows why it ended, when something went wrong ("Player 2 left").
// Closing the window on the menu or in a lobby ends the program with status 1, as the set-up menu
// does.
void RunNetworkMenu(const NetworkStart& start = {});

// The lobby server the network menu meets through for the rest of the run instead of the
// settings' (which keep theirs); empty: the settings'.
void UseLobbyServerForThisRun(const std::string& lobbyServer);
