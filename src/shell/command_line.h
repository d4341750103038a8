// The command line: "-players" n (2 to 4), "-skiplogo", "-window", "-replay" FILE, "-host" [PORT]
// (the port 1 to 65535, 24242 when left out) and "-join" HOST[:PORT]; everything else is ignored.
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
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Reads a decimal number as atoi does (leading blanks, a sign, digits up to the first other
// character, none gives 0). False when the number lies outside the range of an int.
bool ReadDecimalInt(const char* text, int* value);
