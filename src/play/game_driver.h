// The window's side of a game: the frame's command from a person's keys and gamepads, the theme's
// music and the frame clock at a game's start, every frame shown at once, the sounds stopped, the
// end screen. The match runner (match/match_runner.h) plays the games; the window's feed and view
// call these.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "play/advance_fields.h"
#include "play/frame_command.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/stop_music.h"

// Starts the theme's music and the frame clock: a game's first frame counts from here.
void StartGameMusicAndClock(ThemeIndex theme);

// The frame's command from a person's keyboard and gamepads: takes the frame's input, the
// milliseconds since GameAssets::framePrev (0 when the clock reads earlier), each field's keys, and
// aborted on Escape or a request to close the window.
FrameCommand ReadFrameCommand(const PlayerFields& fields);

// Shows the frame whose rules just ran: every field's presentation, an outline on the quadrant of
// each field whose bit is set in markedSeats (bit k for fields[k]: a network match's own seats),
// fieldLines[k] across the middle of fields[k]'s quadrant (a network match's late fields) and
// centreLine across the middle of the screen (a question), then the whole screen at once; the
// frame clock moves on to this frame.
void ShowFrame(const PlayerFields& fields, uint8_t markedSeats = 0,
               const std::array<std::string, maxPlayers>& fieldLines = {},
               const std::string& centreLine = std::string());

// Stops the game's sounds and music.
void StopGameSounds();

// Stops the game's sounds, draws the winner picture over the winner's quadrant and the loser
// picture over the others' and the prompt, and starts the victory music. The caller waits for the
// key.
void PresentEndScreen(const PlayerFields& fields, int32_t winner);
