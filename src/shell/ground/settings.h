// The player's settings: who sits at each seat, full screen or a window, and the two volumes. Read
// from the settings file before the window opens and written back when the Settings screen is left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t seatCount = 4;
constexpr int32_t maxVolume = 10;

// Who steers a seat's field: a person at its keys and gamepad, or the computer at a strength.
enum class SeatKind { Person, ComputerEasy, ComputerNormal, ComputerHard };
constexpr int32_t seatKindCount = 4;

// The defaults are the game as it always was: four people, full screen, full loudness.
struct Settings {
    SeatKind seats[seatCount] = {SeatKind::Person, SeatKind::Person, SeatKind::Person,
                                 SeatKind::Person};
    bool fullScreen = true;
    int32_t musicVolume = maxVolume;    // 0..10
    int32_t effectsVolume = maxVolume;  // 0..10
};

bool operator==(const Settings& a, const Settings& b);

// The settings file's text for these settings: a header comment, the format version and one
// `key = value` line for each setting. ParseSettings reads it back unchanged.
std::string SettingsText(const Settings& settings);

// Reads a settings file's text; fileName only names the file in the warnings. A UTF-8 byte-order
// mark at its start is passed over. Each line that cannot be read, each unknown key and each value
// out of range adds one warning "FILE:LINE: problem" and leaves its setting as it was; every other
// line is used. Lines longer than maxSettingsLineBytes are refused unread. After
// maxSettingsLineWarnings such warnings the rest are counted in one last warning
// "FILE: (N more lines cannot be used)". Never fails.
constexpr size_t maxSettingsLineBytes = 200;
constexpr size_t maxSettingsLineWarnings = 30;
Settings ParseSettings(const std::string& text, const std::string& fileName,
                       std::vector<std::string>& warnings);

// The seat's name in the file, and its value as the Settings screen shows it for a computer.
const char* SeatKindName(SeatKind kind);
