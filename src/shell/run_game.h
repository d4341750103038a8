// The program as the entry runs it.
#pragma once

// Runs the program with its command line; ends the process with status 0 or 1.
int RunGame(int argc, char** argv);
