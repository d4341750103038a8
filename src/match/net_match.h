// A network match's games, played in lockstep by every machine of the session through the match
// runner: the same loop with a window (keys, drawing, sounds, end screens) or headless (computer
// seats, nothing shown). The rules advance in ticks of 10 ms once every seat's command for a tick
// is in; the picture shows the newest tick and never waits for the network; every 100 ticks the
// machines compare the fields' fingerprints.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/match_runner.h"
#include "net/net_session.h"
#include "play/match_settings.h"

// A wait for the network shorter than this is not shown.
constexpr uint32_t waitShownAfterMs = 1000;

// The settings every machine derives from the match start alone: the start's seed is the match's
// (the block draws') and picks the themes of a "random" match.
MatchSettings NetMatchSettings(const MatchStart& start);

enum class NetReadiness { waiting, ready, leaving };

// How this machine keeps the match's ticks and hears its own people.
struct NetMatchHooks {
    // The clock the ticks keep to, in ms.
    std::function<uint32_t()> nowMs;
    // Paced: a tick falls due every 10 ms of the clock (a window); otherwise the ticks are stepped
    // as fast as the lockstep lets them (headless peers).
    bool paced = true;
    // Headless peers may end each game after this many ticks without a winner (0: no limit);
    // every machine of the match must be given the same.
    uint32_t tickLimit = 0;
    // Once a loop round: the local people's keys (only the local seats' are sent); aborted leaves
    // the match.
    std::function<void(const MatchRun& run, FrameCommand& command)> readLocal;
    // Once a loop round while a due tick has waited for the network waitShownAfterMs or longer,
    // and between games while this machine has been ready as long: whom it waits for ("Waiting
    // for Player 3"). After tickWaitLimitMs those machines are let go and the match ends as if
    // they left.
    std::function<void(const std::string& waitingFor)> showWaiting;
    // Polled while waiting for the next game (and after the last) once the end screen is up, until
    // every machine is ready: ready from when this machine's player pressed a key (headless: left
    // empty, at once), leaving when the player closed the window.
    std::function<NetReadiness(const MatchRun& run)> readyForNext;
    // After each tick's rules, before this machine's fingerprint of it: the match as it stands,
    // run.state.tick the game's ticks so far (the simulator's test of a machine that goes out of
    // step bends a field here).
    std::function<void(MatchRun& run)> tickStepped;
};

enum class NetMatchEnd : uint8_t {
    // Every game was played to its winner.
    completed,
    // This machine's player left (Escape or the window closed).
    leftByUs,
    // Another machine left or went silent, or sent no commands for tickWaitLimitMs, or was not
    // ready for the next game readyWaitLimitMs after this one (message "Player N left").
    otherLeft,
    // The fingerprints differed (message "the game went out of step at tick T").
    outOfStep,
};

struct NetMatchResult {
    NetMatchEnd end = NetMatchEnd::completed;
    std::string message;
    // The winner of each game played to its end (-1 at the tick limit).
    std::vector<int32_t> winners;
    // Where the match's replay was kept (empty when it could not be, or no tick was played).
    std::string replayPath;
    // The longest time a due tick waited for the network, in ms (paced runs), the wait that ended
    // the match among them.
    uint32_t longestTickWaitMs = 0;
};

// Plays the session's begun match (session.match) from its first game through the match runner,
// shown through view: this machine's seats are its people at their keys (its first seat at player
// 1's keys, its second at player 2's, ...) or its computers, by the session's own seat kinds; the
// others' come through the lockstep. Keeps the match's replay as a local match's is kept. The
// session stays open.
NetMatchResult PlayNetMatch(NetSession& session, const NetMatchHooks& hooks,
                            const MatchView& view = {});
