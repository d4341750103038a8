// The frame rate of the screens: every screen presents its frame and then waits for the frame's
// deadline at the rate the settings choose, so that a menu does not take a whole core drawing
// pictures nobody sees. The rules follow measured time, so a capped screen plays like an uncapped
// one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "shell/ground/settings.h"

// Play runs as fast as the machine allows unless the player chose a fixed rate; every other screen
// (menus, set-up, end screens, results, the intro and the credits) keeps the display's rate too.
enum class FrameKind { Menu, Play };

// The refresh rate taken for a display that does not tell its own.
constexpr int32_t fallbackRefreshHz = 60;

// Microseconds from one frame to the next for a screen of that kind at that rate with the display
// at refreshHz (0 or less: unknown), or 0 for no cap.
int64_t FramePeriodUs(FrameRate rate, FrameKind kind, int32_t refreshHz);

// The deadlines of the frames of the screen that is showing.
struct FramePacer {
    bool started = false;
    int64_t deadlineUs = 0;  // when the last frame was due to end
};

// When the frame ending at nowUs may end: one period after the previous frame's deadline, so that
// the frames keep their rate evenly however long each took to draw. A frame more than a period
// late, a deadline more than a period ahead (the rate was raised) and the first frame start the
// count afresh from now, so a slow frame is not followed by a hurried burst. periodUs 0 gives now.
int64_t NextFrameDeadline(FramePacer& pacer, int64_t nowUs, int64_t periodUs);

// The display's refresh rate in hertz (0 when it is not known), which "as the display" keeps.
// Start-up sets it once the window is open.
void SetDisplayRefreshHz(int32_t hertz);

// Presents the whole of GameAssets::screen (SDL_UpdateRect of all of it). Every picture the game
// shows goes through it, so that a menu knows whether its picture is still the one on the screen.
void PresentScreen();

// Presents the screen, then waits for the frame's deadline at the rate of GameAssets::settings.
// Every frame of a screen whose picture moves ends with it.
void PresentFrame(FrameKind kind);

// SDL reported the window exposed or resized: the picture must be presented again even where it did
// not change (SDL 1.2 on SDL 2 scales it to a new window size only when it is presented).
// ReadFrameInput and the end screens' wait call it.
void NoteScreenExposed();

// A menu's picture as last presented: the text that says what it shows (its lines, its highlight)
// and the present that showed it.
struct StillPicture {
    std::string shown;
    uint64_t present = 0;  // 0: never presented
};

// Ends the frame of a menu whose picture changes only with its keys: when the picture that
// `shown` describes is not the one on the screen (it changed, another picture was presented since,
// or the window was exposed), draws it with draw and presents it; then waits for the frame's
// deadline. A menu held still costs its events and its sleep only.
void ShowMenuFrame(StillPicture& still, const std::string& shown,
                   const std::function<void()>& draw);

// For a screen that only waits, as the end screens do for a key: presents the picture again when
// the window was exposed, then waits for the frame's deadline at the menus' rate.
void WaitWithPicture();
