// The pieces every file the game keeps for the player (the settings, the replays) is found and
// written with: its base folder from the XDG variables, its folders made when missing, and its
// bytes put whole into a temporary file beside it, which the caller then puts under the file's name
// in one step (a rename over the old file, or a link that keeps another).
#pragma once

#include <cstddef>
#include <string>

// The base folder named by an XDG variable's value (XDG_CONFIG_HOME, XDG_DATA_HOME) when that is an
// absolute path, else home's `underHome` (".config", ".local/share"); empty when home is needed and
// unset or empty. Either value may be null.
std::string XdgBaseFolder(const char* xdgValue, const char* home, const char* underHome);

// Creates `folder` and every missing folder above it, private to the player as the configuration
// and data folders are. False with "FOLDER: reason" naming the one that could not be made.
bool MakeFolders(const std::string& folder, std::string& problem);

// Creates a new file from `temporary`, a path ending in "XXXXXX" that becomes the file's name,
// writes the bytes into it whole and flushes them to the disk. Returns 0, or the errno of the step
// that failed, with the file removed again; `temporary` is emptied when no file could be created.
int WriteTemporaryFile(std::string& temporary, const void* bytes, size_t size);
