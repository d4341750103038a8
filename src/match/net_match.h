// A network match's games, played in lockstep by every machine of the session: the same loop with
// a window (keys, drawing, sounds, end screens) or headless (computer seats, nothing shown). The
// rules advance in ticks of 10 ms once every seat's command for a tick is in; the picture shows the
// newest tick and never waits for the network; every 100 ticks the machines compare the fields'
// fingerprints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/match_plan.h"
#include "net/net_session.h"
#include "play/game_driver.h"

// A wait for the network shorter than this is not shown.
constexpr uint32_t waitShownAfterMs = 1000;

// The plan every machine derives from the match start alone: the start's seed is the plan's (the
// block draws') and picks the themes of a "random" match.
MatchPlan NetMatchPlan(const MatchStart& start);

enum class NetReadiness { waiting, ready, leaving };

struct NetMatchHooks {
    // The clock the ticks keep to, in ms.
    std::function<uint32_t()> nowMs;
    // Paced: a tick falls due every 10 ms of the clock (a window); otherwise the ticks are stepped
    // as fast as the lockstep lets them (headless peers).
    bool paced = true;
    // Headless peers may end each game after this many ticks without a winner (0: no limit);
    // every machine of the match must be given the same.
    uint32_t tickLimit = 0;
    // Before a game's first tick: the fields are reset and in the game's theme.
    std::function<void(int32_t game)> gameStarts;
    // Once a loop round: the local people's keys (only the local seats' are sent); aborted leaves
    // the match.
    std::function<void(FrameCommand& command)> readLocal;
    // For every local command scheduled, on a copy of the round's keys: the computer seats fill
    // their own controls.
    std::function<void(FrameCommand& command)> steer;
    // After each tick's rules, with the command they ran.
    std::function<void(const FrameCommand& command, const PlayerFields& fields)> observe;
    // Once a loop round, after the ticks stepped in it (none, one or several): shows the newest.
    std::function<void()> showFrame;
    // Once a loop round while a due tick has waited for the network waitShownAfterMs or longer:
    // whom it waits for ("Waiting for Player 3"). After tickWaitLimitMs those machines are let go
    // and the match ends as if they left.
    std::function<void(const std::string& waitingFor)> showWaiting;
    // A game ended with a winner (its index; -1 at the tick limit): the scores are added to the
    // totals; shows the end screen.
    std::function<void(int32_t game, int32_t winner)> gameEnds;
    // Polled while waiting for the next game (and after the last) once the end screen is up, until
    // every machine is ready: ready from when this machine's player pressed a key (headless: left
    // empty, at once), leaving when the player closed the window.
    std::function<NetReadiness()> readyForNext;
};

enum class NetMatchEnd : uint8_t {
    // Every game was played to its winner.
    completed,
    // This machine's player left (Escape or the window closed).
    leftByUs,
    // Another machine left or went silent, or sent no commands for tickWaitLimitMs (message
    // "Player N left").
    otherLeft,
    // The fingerprints differed (message "the game went out of step at tick T").
    outOfStep,
};

struct NetMatchResult {
    NetMatchEnd end = NetMatchEnd::completed;
    std::string message;
    // The winner of each game played to its end (-1 at the tick limit).
    std::vector<int32_t> winners;
    // Where the match's replay was kept (empty when it could not be).
    std::string replayPath;
    // The longest time a due tick waited for the network, in ms (paced runs), the wait that ended
    // the match among them.
    uint32_t longestTickWaitMs = 0;
};

// Plays the session's begun match (session.match) from its first game: creates the fields in
// GameAssets::players, plays every game, keeps the match's replay as a local match's is kept, and
// empties players again. The session stays open.
NetMatchResult PlayNetMatch(NetSession& session, const NetMatchHooks& hooks);
