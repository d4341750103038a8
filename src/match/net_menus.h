// The network menu (how many players sit at this machine, hosting on a port, joining a host) and
// the lobby's lines on the host and on a joining machine, kept apart from the screen loops so that
// they depend only on the menu, the key array, the characters typed and the elapsed time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/net_session.h"

constexpr int32_t networkMenuLines = 6;
// Seats one machine may fill in a match with another.
constexpr int32_t maxLocalSeats = maxPlayers - 1;

struct NetworkMenu {
    // 1 Players on this machine, 2 Host, 3 Join, 4 Host with a code, 5 Join with a code, 6 Back
    int32_t selectedLine = 1;
    int32_t localPlayers = 1;
    // What the player typed on the host line (the port), on the join line (HOST[:PORT]) and on the
    // code's line (in capitals).
    std::string portText = std::to_string(defaultNetPort);
    std::string joinText;
    std::string codeText;
    // The lobby server friends meet through with a code (the settings' or this run's); empty:
    // none, and the two lines of the codes say where to set one.
    std::string lobbyServer;
    int32_t menuKeyDelay = 0;
    // Return acts only after it was seen up on this menu: the Return that opened the menu, or that
    // left a lobby, may still be down; so does Escape, which goes back as "Back" does.
    bool returnLetGo = false;
    bool escapeLetGo = false;
    // Why the last Return did nothing ("A port is a number from 1 to 65535"), for the status line;
    // empty when it acted.
    std::string problem;
};

enum class NetworkMenuAction { None, Host, Join, HostCode, JoinCode, Back };

// One frame: the characters typed go to the selected line when it takes text (digits to the
// port, a host's name or address to the join line, the letters and digits of a code to the code's
// line; '\b' takes the last one away); then, once the key delay has run out, Up and Down move the
// highlight, Left and Right change the players, and Return hosts, joins or goes back. Return hosts
// only on a port of 1 to 65535, joins only a HOST[:PORT] that reads as one, and meets by code only
// with a lobby server set (and a whole code to join by); otherwise it says why in `problem`.
// Escape goes back.
NetworkMenuAction UpdateNetworkMenu(NetworkMenu& menu, const Uint8* keys, const std::string& typed,
                                    int32_t elapsedMs);

// The text of line 1..6, with "> " in front of the selected one and a cursor on a text line
// being typed.
std::string NetworkMenuLineText(const NetworkMenu& menu, int32_t line);

// The port the host line names; 0 when it names none.
uint16_t NetworkMenuPort(const NetworkMenu& menu);

// "Player k: here", "Player k: host", "Player k: machine M" or "Player k: free" for every seat,
// with ", computer" after a seat a computer steers, and after a machine's seat what `about` says of
// it (", direct"), when given.
std::vector<std::string> LobbySeatLines(
    const LobbyState& lobby, int8_t localMachine,
    const std::function<std::string(int8_t machine)>& about = nullptr);
