// The player's settings: who sits at each seat and with which keys, how the picture fills the
// display, the frame rate and the two volumes. Read from the settings file before the window opens
// and written back when the Settings screen is left.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t seatCount = 4;
constexpr int32_t maxVolume = 10;

// Who steers a seat's field: a person at its keys and gamepad, or the computer at a strength.
enum class SeatKind { Person, ComputerEasy, ComputerNormal, ComputerHard };
constexpr int32_t seatKindCount = 4;

// The two keys that shift a seat's falling block.
struct SeatKeys {
    SDLKey left;
    SDLKey right;
};
bool operator==(const SeatKeys& a, const SeatKeys& b);

// The keys the game always had: the arrows; A and D; J and L; keypad 4 and 6.
extern const SeatKeys defaultSeatKeys[seatCount];

// Full screen fills the display (scaled where the SDL library can, the picture's 800 x 600 mode
// otherwise); a window shows the picture at its own size, twice or three times it.
enum class DisplayChoice { FullScreen, Window, WindowX2, WindowX3 };
constexpr int32_t displayChoiceCount = 4;
// How a picture scaled up is filled in: nearest pixel or blended.
enum class Scaling { Sharp, Smooth };
constexpr int32_t scalingCount = 2;
// The frame rate of the screens: the display's own, a fixed rate or none. Menus and other screens
// keep it always; play only at a fixed rate (see FramePeriod).
enum class FrameRate { Display, Fps60, Fps120, Fps240, Unlimited };
constexpr int32_t frameRateCount = 5;

// The defaults are the game as it always was, full screen on today's displays: four people at the
// four sets of keys, full loudness.
struct Settings {
    SeatKind seats[seatCount] = {SeatKind::Person, SeatKind::Person, SeatKind::Person,
                                 SeatKind::Person};
    SeatKeys keys[seatCount] = {defaultSeatKeys[0], defaultSeatKeys[1], defaultSeatKeys[2],
                                defaultSeatKeys[3]};
    DisplayChoice display = DisplayChoice::FullScreen;
    Scaling scaling = Scaling::Sharp;
    FrameRate frameRate = FrameRate::Display;
    int32_t musicVolume = maxVolume;    // 0..10
    int32_t effectsVolume = maxVolume;  // 0..10
    // The lobby server where friends meet with a code, HOST[:PORT] as typed; empty: none.
    std::string lobbyServer;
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
// The display and scaling as both the file and the Settings screen name them.
const char* DisplayChoiceName(DisplayChoice display);
const char* ScalingName(Scaling scaling);
// The frame rate as the Settings screen shows it ("as the display", "60", ..., "unlimited").
const char* FrameRateText(FrameRate rate);

// What a host's name, an IPv4 address and a port are written with (letters, digits, '.', '-', '_'
// and ':'), and how long such a text may be.
bool TakesHostChar(char c);
constexpr size_t maxHostNameChars = 64;

// Escape and Return: the menus' own keys, which no seat may take.
bool IsMenuKey(SDLKey key);
// Who else holds a key: "player 2's left key" for a seat's key (any seat but exceptSeat, 0..3, or
// -1 for none), "a menu key" for Escape and Return; empty when the key is free.
std::string KeyHolder(const Settings& settings, SDLKey key, int32_t exceptSeat = -1);
