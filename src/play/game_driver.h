// One game of a match for every field in GameAssets::match.fields, and the parts of it that another
// frame loop (a replay, the network) calls on its own.
#pragma once

#include <cstdint>
#include <functional>

#include "play/advance_fields.h"
#include "play/frame_command.h"
#include "shell/ground/game_assets.h"

// Ways to steer and watch a game; either may be left empty.
struct GameHooks {
    // Called every frame after the keyboard and the gamepads made the frame's command, before the
    // rules run: a replay replaces the command wholly, a computer player fills its own seats.
    std::function<void(FrameCommand& command)> steer;
    // Called after every frame's rules with the command they ran and the fields they left, before
    // the frame is shown: a recorder keeps the command and the fields' fingerprints.
    std::function<void(const FrameCommand& command, const PlayerFields& fields)> observe;
};

// True when the game ended without a winner (Escape or window close); false after a win and a key
// on the end screen. Closing the window on the end screen ends the process with status 0.
bool PlayGame(ThemeIndex theme, const GameHooks& hooks = {});

// Resets every field for a game in theme, gives it the theme's terrain, starts the theme's music
// and the frame clock.
void StartGame(ThemeIndex theme);

// The frame's command from a person's keyboard and gamepads: takes the frame's input, the
// milliseconds since GameAssets::framePrev (0 when the clock reads earlier), each field's keys, and
// aborted on Escape or a request to close the window.
FrameCommand ReadFrameCommand();

// Shows the frame whose rules just ran: every field's presentation, an outline on the quadrant of
// each field whose bit is set in markedSeats (bit k for players[k]: a network match's own seats),
// then the whole screen at once; the frame clock moves on to this frame.
void ShowFrame(uint8_t markedSeats = 0);

// Stops the game's sounds and music.
void StopGameSounds();

// Stops the game's sounds, draws the winner and loser pictures over the quadrants and the prompt,
// and starts the victory music. The caller waits for the key.
void PresentEndScreen(int32_t winner);

// Stops the game's sounds; after a win (winner is a field's index) adds every field's score to its
// total and shows the end screen until a fresh key. True when the game had no winner (-1).
bool EndGame(int32_t winner);
