// Seeking in a game of a replay: as the game is first played through, a copy of the match's state
// is kept every few seconds of its time (the state is a value), so that any frame is reached by
// restoring the nearest copy before it and stepping the recorded commands from there. The state
// reached is the one the replay played straight gives at that frame: the same fingerprints.
#pragma once

#include <cstdint>
#include <vector>

#include "match/replay_file.h"
#include "match/replay_play.h"
#include "play/advance_fields.h"
#include "play/match_state.h"

// The game time between two copies of the state, to begin with. A long game keeps no more than
// maxSeekCopies: when one more is due, every other copy goes and the next are kept twice as far
// apart, so that the copies of a state of some 600 KB (four fields) stay within some 80 MB.
constexpr int64_t seekCopyMs = 2000;
constexpr size_t maxSeekCopies = 128;

// Where a game of a replay stands: the frames handed out of its stream and their time.
struct ReplayPlace {
    GameReplay played;
    // The sum of the elapsed times of the frames handed out.
    int64_t elapsedMs = 0;
};

// A copy of the state after a frame, with the place it stood at.
struct SeekCopy {
    ReplayPlace place;
    MatchState state;
};

struct ReplaySeeker {
    ReplayPlace place;
    // In the order of the game, the first after no frame at all, then the first frame at or after
    // every copyEveryMs of its time, as far as the game was played through.
    std::vector<SeekCopy> copies;
    int64_t copyEveryMs = seekCopyMs;
    size_t maxCopies = maxSeekCopies;
};

// The game from its first frame, the state as the game starts (StartGameState) its first copy.
ReplaySeeker StartReplaySeeker(const ReplayGame& game, const MatchState& state);

// The next frame's recorded command, its time counted; false after the recorded game's last frame.
bool NextSeekCommand(ReplaySeeker& seeker, FrameCommand& command);

// After the rules ran the command NextSeekCommand gave: checks the frame (CheckReplayFrame) and
// keeps a copy of the state when one is due. False once the game no longer matches.
bool SeekFrameStepped(ReplaySeeker& seeker, const MatchState& state, int32_t winner);

// Brings state to the frame (no later than the game's last but one: the last one ends the game,
// and is the runner's to step) or to the first frame at or after the time `ms`: the nearest copy
// before it is restored unless the place is nearer, and the commands from there are stepped and
// checked. False when the game stopped matching on the way.
bool SeekToFrame(ReplaySeeker& seeker, MatchState& state, int64_t frame,
                 const FieldRulesRunner& runRules = nullptr);
bool SeekToTime(ReplaySeeker& seeker, MatchState& state, int64_t ms,
                const FieldRulesRunner& runRules = nullptr);

// The speeds a replay is watched at, from x1/4 to x8, each twice the one before.
constexpr int32_t watchSpeeds = 6;
constexpr int32_t normalWatchSpeed = 2;
// "x1/4", "x1/2", "x1", "x2", "x4", "x8".
const char* WatchSpeedText(int32_t speed);
// The wall-clock ms that `gameMs` of the game take at the speed.
int64_t WallMsAtSpeed(int64_t gameMs, int32_t speed);

// "m:ss" of a time in ms, the seconds rounded down.
std::string ClockText(int64_t ms);

// The line under a replay being watched: "Replay · game 2 of 3 · 1:23 / 4:10 · x2 · Space: pause ·
// ...", game counted from 1. Its parts, in order, are those between the " · ".
std::vector<std::string> WatchingLineParts(int32_t game, int32_t games, int64_t elapsedMs,
                                           int64_t lengthMs, int32_t speed);
