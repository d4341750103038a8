// The one loop that plays a match, for every way of playing: a match in the window, a replay in
// the window and headless, a network match in the window and headless, the simulator's games.
// What differs between them is where the frames' commands come from (a feed: a person's keys and
// the computers at the measured time, a replay's stream, the network's ticks) and what shows the
// match (a view: the window's picture, sounds and end screens, or nothing); both are records of
// functions. The runner itself starts every game, steps the match's state, keeps the totals and
// the winners, steers the computer seats and records the replay.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "match/replay_file.h"
#include "play/computer_player.h"
#include "play/frame_command.h"
#include "play/match_settings.h"
#include "play/match_state.h"

// Where a seat's command comes from.
enum class SeatSource : uint8_t {
    // A person at the seat's keys and gamepad (or a bot pressing them, in the simulator).
    keys,
    // A computer player of the strength the seat's kind names.
    computer,
    // A kept match's stream.
    replay,
    // Another machine of a network match.
    network,
};
using SeatSources = std::array<SeatSource, maxPlayers>;

// The seats of a match on this machine alone: a person's keys or a computer, by each seat's kind.
SeatSources LocalSeatSources(const MatchSettings& settings);

// A match being played: its settings, its state, the computers at its seats and what the runner
// keeps of the games played. Feeds and views read it; the runner alone changes it.
struct MatchRun {
    MatchSettings settings;
    SeatSources sources{};
    MatchState state;
    // A computer for each seat whose source is computer, its generator seeded from the match's
    // seed and its seat.
    ComputerSeats computers;
    // How a computer's thought and a field's rules are taken: directly, unless the simulator times
    // them.
    ComputerThought think;
    FieldRulesRunner runRules;
    // The game under way (from 0) and the winner of its latest frame (-1: none yet).
    int32_t game = 0;
    int32_t winner = -1;
    // The winner of each game played to its end (-1 when its time ran out), in order.
    std::vector<int32_t> winners;
    // The fields the picture shows when they are not the state's: a network match's, each stepped
    // ahead of the state as far as its commands are known (this machine's own at once). Null: the
    // state's.
    const PlayerFields* shownFields = nullptr;
    // Where the match is recorded, frame by frame, when it is kept: the runner adds each game and
    // every frame's command, the fingerprints at every checkpoint and the game's end.
    Replay* recording = nullptr;
};

// The fields the picture shows: run.shownFields, or the state's.
const PlayerFields& ShownFields(const MatchRun& run);

// A match about to be played: its state from the settings (StartMatchState) and its computers.
MatchRun StartMatchRun(const MatchSettings& settings, const SeatSources& sources);

// The command of this machine's seats: a person's keys as given, every computer seat's controls
// from its computer, which thinks on the fields as they stand. The feeds make every local command
// through it: a local match's every frame, a network match's every scheduled tick.
void SteerComputers(MatchRun& run, FrameCommand& command);

enum class FeedAnswer : uint8_t {
    // A frame to step; more may follow before the picture shows the newest.
    frame,
    // A frame to step, after which the picture shows it: a local match's every frame.
    lastFrameOfPass,
    // Nothing more to step for now: the picture shows the newest frame and the feed is asked
    // again (a network match's tick that is not due yet, or whose commands are not all in).
    passEnds,
    // Nothing more to step for now, but the fields the picture shows moved on without the state
    // (run.shownFields): the picture shows them, and the feed is asked again.
    shownMovedOn,
    // The game ends here unfinished, and the match with it (a machine left, a replay ran out).
    stop,
};

enum class FrameVerdict : uint8_t {
    goesOn,
    // The game's time ran out with this frame: it ends without a winner, and counts.
    timeUp,
    // The game ends here unfinished, and the match with it (a replay stopped matching).
    stop,
};

// Where a match's frames come from. Any member may be left empty.
struct MatchFeed {
    // Before each game (run.game) is reset: false ends the match before it.
    std::function<bool(MatchRun& run)> gameStarts;
    // The next frame's command. Required.
    std::function<FeedAnswer(MatchRun& run, FrameCommand& command)> nextFrame;
    // After each frame's rules ran (run.winner is the frame's) and it was recorded.
    std::function<FrameVerdict(MatchRun& run, const FrameCommand& command)> frameStepped;
    // After a game that was played to its end, once the view has shown its end: false ends the
    // match (a network match's machines wait here for one another).
    std::function<bool(MatchRun& run)> gameEnded;
};

// How a game ended.
enum class GameEnd : uint8_t {
    // A field won (run.winner).
    won,
    // Its time ran out (a network match's tick limit, the simulator's minutes): no winner, and
    // the match goes on.
    timeUp,
    // A person left it (Escape, the window closed), or its replay did, after the frame that said
    // so was stepped and shown: no winner, and the match ends.
    aborted,
    // The feed stopped it in the middle: nothing more of the game is stepped or shown.
    stopped,
};

// What shows a match. Any member may be left empty: a headless run shows nothing.
struct MatchView {
    // After the game's fields were reset in its theme, before its first frame.
    std::function<void(const MatchRun& run)> gameStarts;
    // After each pass of frames: the newest frame.
    std::function<void(const MatchRun& run)> showFrame;
    // After a game won, timed up or aborted (the totals hold a finished game's scores).
    std::function<void(const MatchRun& run, GameEnd end)> gameEnds;
    // After a match of several games that a field won every game of: the results.
    std::function<void(const MatchRun& run)> showResults;
};

enum class MatchEnd : uint8_t { completed, aborted, stopped };

// Plays the match's games in their themes (as many as the settings have themes for, up to their
// games) until one is aborted or stopped. Every game: the feed's start, the fields reset in its
// theme, the view's start, then every frame the feed gives is stepped for every field in player
// order, recorded and shown; a game that a field won or whose time ran out adds each field's score
// to its total and keeps its winner. A match of several games, each won, shows its results.
MatchEnd RunMatch(MatchRun& run, const MatchFeed& feed, const MatchView& view);
