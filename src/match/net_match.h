// A network match's games, played in lockstep by every machine of the session through the match
// runner: the same loop with a window (keys, drawing, sounds, end screens) or headless (computer
// seats, nothing shown). The fields never touch one another and each draws its own blocks, so each
// machine steps its own fields in ticks of 10 ms of its own clock at once, and shows the others'
// as far as their commands arrived. The match's state (what is recorded, compared every 100 ticks
// and scored) steps a tick once every seat's command for it is in: a game ends at the first tick a
// field reached the top, on every machine the same.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "match/match_runner.h"
#include "net/net_session.h"
#include "play/match_settings.h"

// A field whose commands are this late (its machine's last ones arrived so long ago, while this
// machine's own fields went on) draws "waiting for player N"; once they are connectionLostAfterMs
// late, "connection to player N lost?".
constexpr uint32_t waitShownAfterMs = 200;
constexpr uint32_t connectionLostAfterMs = 2000;

// The line to draw over each field (player k's at index k - 1), empty for none.
using FieldLines = std::array<std::string, maxPlayers>;

// The settings every machine derives from the match start alone: the start's seed is the match's
// (the block draws') and picks the themes of a "random" match.
MatchSettings NetMatchSettings(const MatchStart& start);

// What the replay of the session's begun match keeps of its start: the time, the machines that
// play (this one the recording one) and who sits at each seat.
ReplayOrigin NetReplayOrigin(const NetSession& session, std::time_t startedAt);

enum class NetReadiness { waiting, ready, leaving };

// How this machine keeps the match's ticks and hears its own people.
struct NetMatchHooks {
    // The clock the ticks keep to, in ms.
    std::function<uint32_t()> nowMs;
    // Paced: a tick of this machine's own fields falls due every 10 ms of the clock (a window);
    // otherwise they step as fast as their lead over the match's state lets them (headless peers).
    bool paced = true;
    // Headless peers may end each game after this many ticks without a winner (0: no limit);
    // every machine of the match must be given the same.
    uint32_t tickLimit = 0;
    // Once a loop round: the local people's keys (only the local seats' are sent); aborted leaves
    // the match.
    std::function<void(const MatchRun& run, FrameCommand& command)> readLocal;
    // When the lines over the late fields changed (the next picture draws them). Once the match's
    // tick waited tickWaitLimitMs for a machine, that machine is let go and the match ends as if
    // it left.
    std::function<void(const FieldLines& lines)> showWaiting;
    // Once a loop round between games while this machine has been ready waitShownAfterMs or
    // longer: whom it waits for ("Waiting for Player 3"). After readyWaitLimitMs those machines
    // are let go and the match ends as if they left.
    std::function<void(const std::string& waitingFor)> showWaitingForReady;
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
    // The longest time the match's next tick waited for the network while this machine's own
    // fields were past it, in ms (paced runs), the wait that ended the match among them.
    uint32_t longestTickWaitMs = 0;
    // The longest time this machine's own fields were held behind their clock, in ms (paced runs).
    uint32_t longestOwnWaitMs = 0;
    // How many ticks the others' fields stood behind this machine's own, counted once a round for
    // each (paced runs), by ticks behind (the last count: that many or more).
    std::array<uint64_t, 256> othersBehind{};
};

// The median and the worst of the others' fields' ticks behind this machine's own.
struct BehindFigures {
    uint32_t medianTicks = 0;
    uint32_t worstTicks = 0;
};

BehindFigures OthersBehind(const NetMatchResult& result);

// Plays the session's begun match (session.match) from its first game through the match runner,
// shown through view (which shows ShownFields(run)): this machine's seats are its people at their
// keys (its first seat at player 1's keys, its second at player 2's, ...) or its computers, by the
// session's own seat kinds; the others' come through the lockstep. Keeps the match's replay as a
// local match's is kept. The session stays open.
NetMatchResult PlayNetMatch(NetSession& session, const NetMatchHooks& hooks,
                            const MatchView& view = {});
