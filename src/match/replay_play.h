// Playing a kept match again: its games' commands fed to the rules one frame at a time, with the
// piles' fingerprints checked at every checkpoint and at each game's end. The simulator runs it
// through the rules alone as fast as it can; the game runs the same through its own frame loop and
// adds the picture, the pace, the sounds and the end screens (replay_watch.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "match/replay_file.h"
#include "play/advance_fields.h"

// One game of a replay as it is played again.
struct GameReplay {
    const ReplayGame* game = nullptr;
    ReplayCursor cursor;
    // Frames handed out by NextReplayCommand.
    int64_t frames = 0;
    // Whether the latest recorded command ended the game without a winner.
    bool lastAborted = false;
    // Set by CheckReplayFrame: the game ended as recorded (after its last frame), or it stopped
    // matching (at frame `frames`).
    bool ended = false;
    bool diverged = false;
};

// The game's commands from its first frame; the game must outlive the result.
GameReplay StartGameReplay(const ReplayGame& game);

// The next frame's recorded command; false when the recorded game has no more frames.
bool NextReplayCommand(GameReplay& replay, FrameCommand& command);

// Called after the rules ran the command NextReplayCommand gave, with the fields they left and
// the field that won (-1 for none): compares the fingerprints due at this frame, and at the
// recorded game's last frame its end (the winner, or an abort); a game that ends before its
// recorded end diverges too. False once the game no longer matches.
bool CheckReplayFrame(GameReplay& replay, const PlayerFields& fields, int32_t winner);

// "replay diverged in game G at frame F", game counted from 1.
std::string DivergenceMessage(int32_t game, int64_t frame);

// Where a replay stopped matching, or that it never did.
struct ReplayVerdict {
    bool matched = true;
    int32_t game = 0;  // from 0
    int64_t frame = 0;
};

// Plays every game of the replay through the rules phase alone, as PlayMatch plays them (the same
// fields, the same seed at the same point, each game reset as StartGame resets it), on fields of
// its own in GameAssets::match.fields, which it empties again. Calls gameReplayed(game, fields)
// after each game that matched to its end. Stops at the first divergence.
ReplayVerdict ReplayRules(
    const Replay& replay,
    const std::function<void(int32_t game, const PlayerFields& fields)>& gameReplayed = nullptr);
