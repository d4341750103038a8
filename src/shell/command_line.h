// The command line: "-players" n (2 to 4), "-skiplogo", "-window" and "-replay" FILE; everything
// else is ignored.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    bool valid = true;
    int numPlayers = 2;
    bool showIntro = true;
    bool window = false;  // this run in a window, whatever the settings say
    // The replay to show instead of the intro and the menus; empty for none.
    std::string replayPath;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// Reads a decimal number as atoi does (leading blanks, a sign, digits up to the first other
// character, none gives 0). False when the number lies outside the range of an int.
bool ReadDecimalInt(const char* text, int* value);
