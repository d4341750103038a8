// Where the simulator finds the game's archive when no --data is given.
#pragma once

#include <string>

// The installed archive when this program is an installed one (the data folder is found from the
// program's own folder), otherwise the archive of the build tree it was built in.
std::string DefaultDatafilePath();
