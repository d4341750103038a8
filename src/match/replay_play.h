// Playing a kept match again: its games' commands fed to the match runner one frame at a time,
// with the piles' fingerprints checked at every checkpoint and at each game's end. The simulator
// runs it headless as fast as it can; the game runs the same in its window and adds the picture,
// the pace, the sounds and the end screens (replay_watch.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "match/match_runner.h"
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
    // Set with ended when the game's time ran out at its last frame (no winner, no abort): it
    // counts, and the match goes on.
    bool timedUp = false;
};

// The settings the replay's games are played again with: the match's, with the themes of the
// games it kept, so that the runner plays those games and no more.
MatchSettings ReplayedSettings(const Replay& replay);

// The game's commands from its first frame; the game must outlive the result.
GameReplay StartGameReplay(const ReplayGame& game);

// The next frame's recorded command; false when the recorded game has no more frames.
bool NextReplayCommand(GameReplay& replay, FrameCommand& command);

// Called after the rules ran the command NextReplayCommand gave, with the fields they left and
// the field that won (-1 for none): compares the fingerprints due at this frame, and at the
// recorded game's last frame its end (the winner or an abort, and the scores); a game that ends
// before its recorded end diverges too. False once the game no longer matches.
bool CheckReplayFrame(GameReplay& replay, const PlayerFields& fields, int32_t winner);

// "replay diverged in game G at frame F", game counted from 1; the programs print it after the
// file's path, as the reader's lines.
std::string DivergenceMessage(int32_t game, int64_t frame);

// Where a replay stopped matching, or that it never did.
struct ReplayVerdict {
    bool matched = true;
    int32_t game = 0;  // from 0
    int64_t frame = 0;
};

// Plays every game of the replay through the match runner, headless and as fast as it goes: the
// replay's stream gives every seat's command. Calls gameReplayed(run) after each game that matched
// to its end (run.game is the game, run.winner its winner). Stops at the first divergence.
ReplayVerdict ReplayRules(const Replay& replay,
                          const std::function<void(const MatchRun& run)>& gameReplayed = nullptr);
