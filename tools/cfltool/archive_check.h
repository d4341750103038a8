// cfltool check: loads an archive the way the game does and reports every problem it meets.
#pragma once

#include <string>

// Prints each problem as "NAME: MESSAGE" on stdout (MESSAGE is the game's own) and gives 1, or
// prints a one-line summary and gives 0.
int CheckArchive(const std::string& archive);
