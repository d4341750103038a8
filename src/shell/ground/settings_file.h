// Where the settings file lives, reading it at start-up and writing it when the Settings screen is
// left. A missing file means the defaults; any other trouble costs a warning on the standard error
// stream, never the game.
#pragma once

#include <string>
#include <vector>

#include "shell/ground/settings.h"

// Files larger than this are read only up to it (with a warning): far more than any settings file.
constexpr size_t maxSettingsFileBytes = 64 * 1024;

// $XDG_CONFIG_HOME/vorlith/settings.conf, or ~/.config/vorlith/settings.conf when it is unset,
// empty or not an absolute path; empty when neither gives a folder. Either argument may be null.
std::string SettingsPathFrom(const char* xdgConfigHome, const char* home);
// The path from this process's environment.
std::string SettingsPath();

// The settings in the file at path, with every warning added to warnings. A missing file (or an
// empty path) gives the defaults without a warning.
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& warnings);
// Writes the settings to path through a temporary file beside it, renamed over it once complete,
// creating missing folders. False, with the reason in warning, when it could not.
bool WriteSettingsFile(const std::string& path, const Settings& settings, std::string& warning);

// The two above with their warnings written to the standard error stream, for the game.
Settings LoadSettings(const std::string& path);
void SaveSettings(const std::string& path, const Settings& settings);
