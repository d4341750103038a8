// The command line: "-players" n (2 to 4), "-skiplogo", "-window", "-replay" FILE, "-host" [PORT]
// (the port 1 to 65535, 24242 when left out), "-join" HOST[:PORT], "-lobby" HOST[:PORT] (this run's
// lobby server), "-host-code" and "-join-code" CODE; everything else is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CommandLine {
    bool valid = true;
    int numPlayers = 2;
    bool showIntro = true;
    bool window = false;  // this run in a window, whatever the settings say
    // The replay to show instead of the intro and the menus; empty for none.
    std::string replayPath;
    // A network match to host (on this port) or join (this host) before the menus; 0 and empty for
    // none.
    uint16_t hostPort = 0;
    std::string joinAddress;
    // This run's lobby server instead of the settings' (empty: theirs), and a match to host with an
    // invite code or to join by one.
    std::string lobbyServer;
    bool hostCode = false;
    std::string joinCode;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Reads a decimal number as atoi does (leading blanks, a sign, digits up to the first other
// character, none gives 0). False when the number lies outside the range of an int.
bool ReadDecimalInt(const char* text, int* value);
