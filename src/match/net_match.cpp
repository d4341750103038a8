// A network match through the match runner: its feed services the session, schedules the local
// seats' commands as far ahead as the input delay allows, hands out every tick that is due and
// whose commands are all in; between games it waits until every machine is ready.
#include "match/net_match.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

#include "match/replay_store.h"
#include "match/setup_menu.h"
#include "play/field_fingerprint.h"
#include "play/player_field.h"

namespace {

// Headless rounds step at most this many ticks between two services of the session.
constexpr int32_t maxTicksPerRound = 200;
constexpr uint32_t settleLimitMs = 2000;

// What ends a match early, from the session's events; false when nothing did.
bool TakeEvents(const std::vector<NetEvent>& events, NetMatchResult& result) {
    for (const NetEvent& event : events) {
        if (event.type == NetEventType::left) {
            result.end = NetMatchEnd::otherLeft;
            result.message = event.text;
            return true;
        }
        if (event.type == NetEventType::desync) {
            result.end = NetMatchEnd::outOfStep;
            result.message = event.text;
            return true;
        }
    }
    return false;
}

bool Service(NetSession& session, const NetMatchHooks& hooks, NetMatchResult& result) {
    std::vector<NetEvent> events;
    ServiceSession(session, hooks.nowMs(), events);
    return TakeEvents(events, result);
}

// After the last game a machine that saw everyone ready closes its session at once: its leaving
// ends nothing for one that saw the same.
bool MatchDone(const NetSession& session, uint8_t game) {
    return game >= session.match.settings.games && AllReadyFor(session, game);
}

void Rest(const NetMatchHooks& hooks) {
    std::this_thread::sleep_for(std::chrono::microseconds(hooks.paced ? 1000 : 200));
}

// Schedules and sends local commands until the input delay is covered: the round's keys, with the
// computers' seats filled on the fields as they stand.
void ScheduleLocal(NetSession& session, MatchRun& run, const FrameCommand& keys) {
    const Lockstep& lockstep = session.lockstep;
    while (lockstep.nextLocalTick <=
           lockstep.nextTick + static_cast<uint32_t>(lockstep.inputDelayTicks)) {
        FrameCommand local = keys;
        local.elapsedMs = tickMs;
        SteerComputers(run, local);
        if (!SendLocalTick(session, local)) {
            break;
        }
    }
}

// The state of a due tick that could not be stepped yet.
struct TickWait {
    bool waiting = false;
    uint32_t sinceMs = 0;
};

void EndWait(TickWait& wait, const NetMatchHooks& hooks, uint32_t nowMs, NetMatchResult& result) {
    if (wait.waiting && hooks.paced && nowMs - wait.sinceMs > result.longestTickWaitMs) {
        result.longestTickWaitMs = nowMs - wait.sinceMs;
    }
    wait.waiting = false;
}

// While a tick waits: shows whom for, and past the limit lets them go; false when that ended the
// match.
bool KeepWaiting(NetSession& session, const NetMatchHooks& hooks, const TickWait& wait,
                 uint32_t nowMs, NetMatchResult& result) {
    if (!wait.waiting) {
        return true;
    }
    if (hooks.showWaiting && nowMs - wait.sinceMs >= waitShownAfterMs) {
        hooks.showWaiting(WaitingForText(session));
    }
    std::vector<NetEvent> events;
    CheckTickWait(session, wait.sinceMs, nowMs, events);
    return !TakeEvents(events, result);
}

// One game's ticks as the lockstep lets them through, in rounds: each round services the session,
// reads the local keys, schedules the local commands and hands out every tick that is due and
// whose commands are all in (at most maxTicksPerRound); the picture shows the newest, and a round
// that had time to spare rests before the next.
struct TickFeed {
    TickFeed(NetSession& session, const NetMatchHooks& hooks, NetMatchResult& result)
        : session(session), hooks(hooks), result(result) {}

    NetSession& session;
    const NetMatchHooks& hooks;
    NetMatchResult& result;
    bool started = false;
    uint32_t startMs = 0;
    bool roundOpen = false;
    bool restFirst = false;
    uint32_t roundMs = 0;
    uint32_t due = 0;
    int32_t stepped = 0;
    FrameCommand keys;
    TickWait wait;

    // A game's ticks start afresh: its clock starts with its first round.
    void StartGame() {
        started = false;
        roundOpen = false;
        restFirst = false;
        wait = TickWait{};
    }

    FeedAnswer Next(MatchRun& run, FrameCommand& command) {
        Lockstep& lockstep = session.lockstep;
        if (!started) {
            started = true;
            startMs = hooks.nowMs();
        }
        if (!roundOpen) {
            if (restFirst) {
                Rest(hooks);
            }
            roundOpen = true;
            stepped = 0;
            if (Service(session, hooks, result)) {
                EndWait(wait, hooks, hooks.nowMs(), result);
                return FeedAnswer::stop;
            }
            keys = FrameCommand{};
            if (hooks.readLocal) {
                hooks.readLocal(run, keys);
            }
            if (keys.aborted) {
                result.end = NetMatchEnd::leftByUs;
                return FeedAnswer::stop;
            }
            roundMs = hooks.nowMs();
            due = hooks.paced ? (roundMs - startMs) / static_cast<uint32_t>(tickMs)
                              : std::numeric_limits<uint32_t>::max();
        }
        if (lockstep.nextTick < due && stepped < maxTicksPerRound) {
            ScheduleLocal(session, run, keys);
            if (ReadyToStep(lockstep, lockstep.nextTick)) {
                EndWait(wait, hooks, roundMs, result);
                command = StepTick(lockstep);
                ++stepped;
                return FeedAnswer::frame;
            }
            if (!wait.waiting) {
                wait.waiting = true;
                wait.sinceMs = roundMs;
            }
        }
        if (!KeepWaiting(session, hooks, wait, roundMs, result)) {
            EndWait(wait, hooks, roundMs, result);
            return FeedAnswer::stop;
        }
        roundOpen = false;
        restFirst = stepped < maxTicksPerRound;
        return FeedAnswer::passEnds;
    }

    // After each tick: the tick's hook, this machine's fingerprint at every checkpoint, and the
    // tick limit.
    FrameVerdict Stepped(MatchRun& run) {
        if (hooks.tickStepped) {
            hooks.tickStepped(run);
        }
        const Lockstep& lockstep = session.lockstep;
        if (IsFingerprintTick(lockstep.nextTick)) {
            SendFingerprint(session, lockstep.nextTick, FieldsFingerprint(run.state.fields));
        }
        const bool atLimit = hooks.tickLimit > 0 && lockstep.nextTick >= hooks.tickLimit;
        return atLimit ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    }
};

// At the match's end: services the session until the others have everything of this machine's,
// or they left too; at most settleLimitMs.
void Settle(NetSession& session, const NetMatchHooks& hooks) {
    const uint32_t startMs = hooks.nowMs();
    std::vector<NetEvent> events;
    while (!SessionSettled(session) && hooks.nowMs() - startMs < settleLimitMs) {
        ServiceSession(session, hooks.nowMs(), events);
        Rest(hooks);
    }
}

// Once this machine is ready, since readySinceMs: shows whom it waits for, and past the limit lets
// them go; false when that ended the match.
bool KeepWaitingForReady(NetSession& session, const NetMatchHooks& hooks, uint8_t game,
                         uint32_t readySinceMs, NetMatchResult& result) {
    const uint32_t nowMs = hooks.nowMs();
    if (hooks.showWaiting && nowMs - readySinceMs >= waitShownAfterMs) {
        hooks.showWaiting(WaitingForReadyText(session, game));
    }
    std::vector<NetEvent> events;
    CheckReadyWait(session, game, readySinceMs, nowMs, events);
    return !TakeEvents(events, result);
}

// After a game: waits for this machine's player, tells the others, waits for them (no longer than
// for a tick) and starts the next game's lockstep. After the last game the same wait lets every
// machine finish its ticks (with this machine's commands still sent again) before any closes its
// session. False when the match ended meanwhile.
bool AwaitNextGame(NetSession& session, const NetMatchHooks& hooks, const MatchRun& run,
                   uint8_t game, NetMatchResult& result) {
    bool sent = false;
    uint32_t readySinceMs = 0;
    while (true) {
        if (Service(session, hooks, result) && !(sent && MatchDone(session, game))) {
            return false;
        }
        // Asked on after this machine is ready too: its player may still close the window while
        // the others take their time.
        const NetReadiness readiness =
            hooks.readyForNext ? hooks.readyForNext(run) : NetReadiness::ready;
        if (readiness == NetReadiness::leaving) {
            result.end = NetMatchEnd::leftByUs;
            return false;
        }
        if (!sent && readiness == NetReadiness::ready) {
            SendReadyForNextGame(session, game);
            sent = true;
            readySinceMs = hooks.nowMs();
        }
        if (sent && AllReadyFor(session, game)) {
            result.end = NetMatchEnd::completed;
            result.message.clear();
            if (game < session.match.settings.games) {
                StartNextGame(session, game);
            }
            return true;
        }
        if (sent && !KeepWaitingForReady(session, hooks, game, readySinceMs, result)) {
            return false;
        }
        Rest(hooks);
    }
}

}  // namespace

MatchSettings NetMatchSettings(const MatchStart& start) {
    MatchSettings settings = start.settings;
    settings.themes.clear();
    for (uint32_t game = 0; game < static_cast<uint32_t>(settings.games); ++game) {
        // "random" themes from the seed alone: the shared generator may be drawn from meanwhile
        // (the music player's thread), differently on every machine.
        const uint32_t mixed = (settings.seed ^ (game * 2654435761u)) * 2246822519u;
        settings.themes.push_back(settings.themeChoice == 0
                                      ? static_cast<ThemeIndex>((mixed >> 16) % themeCount)
                                      : ThemeForGame(settings.themeChoice));
    }
    return settings;
}

NetMatchResult PlayNetMatch(NetSession& session, const NetMatchHooks& hooks,
                            const MatchView& view) {
    MatchSettings settings = NetMatchSettings(session.match);
    // This machine's seats, in order, are its own people and computers; the others' come through
    // the lockstep.
    SeatSources sources;
    sources.fill(SeatSource::network);
    int32_t local = 0;
    for (int32_t seat = 0; seat < settings.players; ++seat) {
        if (IsLocalSeat(session.lockstep, seat) && local < maxPlayers) {
            settings.seats[seat] = session.localSeatKinds[local++];
            sources[seat] =
                ComputerStrengthOf(settings.seats[seat]) ? SeatSource::computer : SeatSource::keys;
        }
    }
    // Kept as a local match is: the recording sees every tick's command as stepped.
    Replay replay{settings, GameAssets::blockFileHash, {}};
    const std::time_t startedAt = std::time(nullptr);
    MatchRun run = StartMatchRun(settings, sources);
    run.recording = &replay;
    local = 0;
    for (int32_t seat = 0; seat < settings.players; ++seat) {
        if (sources[seat] != SeatSource::network) {
            run.state.fields[static_cast<size_t>(seat)]->controlSet = ++local;
        }
    }
    NetMatchResult result;
    TickFeed ticks(session, hooks, result);
    MatchFeed feed;
    feed.gameStarts = [&ticks](MatchRun&) {
        ticks.StartGame();
        return true;
    };
    feed.nextFrame = [&ticks](MatchRun& played, FrameCommand& command) {
        return ticks.Next(played, command);
    };
    feed.frameStepped = [&ticks](MatchRun& played, const FrameCommand&) {
        return ticks.Stepped(played);
    };
    // After a game every machine waits for all to be ready for the next; after the last the same
    // wait lets every machine finish its ticks before any closes its session.
    feed.gameEnded = [&session, &hooks, &result](MatchRun& played) {
        return AwaitNextGame(session, hooks, played, static_cast<uint8_t>(played.game + 1), result);
    };
    RunMatch(run, feed, view);
    result.winners = run.winners;
    // What this machine sent last (its readiness, the host's word that a machine left) reaches
    // the others before its caller closes the session.
    Settle(session, hooks);
    // A match that ended before its first tick has nothing to play again.
    if (!replay.games.empty()) {
        KeepReplay(replay, startedAt, &result.replayPath);
    }
    return result;
}
