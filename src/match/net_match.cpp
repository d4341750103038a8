// A network match through the match runner: its feed services the session, steps this machine's
// own fields at once and the others' as their commands arrive, and hands the runner every tick
// whose commands are all in; between games it waits until every machine is ready.
#include "match/net_match.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

#include "match/replay_store.h"
#include "match/setup_menu.h"
#include "net/net_texts.h"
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

// The state of the match's next tick while it could not be stepped though this machine's own
// fields are past it.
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

// While the match's tick waits: past the limit the machines it waits for are let go; false when
// that ended the match.
bool KeepWaiting(NetSession& session, const TickWait& wait, uint32_t nowMs,
                 NetMatchResult& result) {
    if (!wait.waiting) {
        return true;
    }
    std::vector<NetEvent> events;
    CheckTickWait(session, wait.sinceMs, nowMs, events);
    return !TakeEvents(events, result);
}

// One game's ticks in rounds. Each round services the session, reads the local keys and steps
// this machine's own fields through every tick its clock made due, at once, scheduling and sending
// each tick's command as it goes; the others' fields step on as far as their commands are in. Those
// are the fields the picture shows. The match's state (what the runner steps, records, compares and
// ends the game on) is handed every tick whose commands are all in (at most maxTicksPerRound); a
// round that had time to spare rests before the next.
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
    int32_t stepped = 0;
    bool movedOn = false;
    FrameCommand keys;
    TickWait wait;
    // The fields as shown: each stepped through shownTicks of the game, until it reached the top;
    // a field of another machine last moved on at movedMs.
    MatchState shown;
    std::array<uint32_t, maxPlayers> shownTicks{};
    std::array<bool, maxPlayers> topped{};
    std::array<uint32_t, maxPlayers> movedMs{};
    std::array<uint32_t, maxPlayers> movedTicks{};
    FieldLines lines;
    // The next tick of this machine's own fields.
    uint32_t ownTick = 0;
    // How long, up to now, the own fields have been held behind their clock (only ever by a
    // machine silent for longer than a match lets one be).
    uint32_t ownHeldMs = 0;

    // A game's ticks start afresh: its clock starts with its first round.
    void StartGame() {
        started = false;
        roundOpen = false;
        restFirst = false;
        wait = TickWait{};
    }

    void Begin(MatchRun& run) {
        started = true;
        startMs = hooks.nowMs();
        shown = run.state;
        run.shownFields = &shown.fields;
        shownTicks = {};
        topped = {};
        movedMs.fill(startMs);
        movedTicks = {};
        lines = FieldLines{};
        ownTick = 0;
        ownHeldMs = 0;
    }

    // Steps a shown field through every tick before upTo whose command is in.
    bool StepShown(int32_t seat, uint32_t upTo) {
        bool moved = false;
        FieldControls controls;
        while (!topped[seat] && shownTicks[seat] < upTo &&
               SeatCommandAt(session.lockstep, seat, shownTicks[seat], controls)) {
            topped[seat] = !StepMatchField(shown, static_cast<size_t>(seat), controls, tickMs);
            ++shownTicks[seat];
            moved = true;
        }
        return moved;
    }

    // This machine's own fields through every tick due by its clock, from the game's first, with
    // the round's keys and the computers' thought on the fields as they stand, each tick scheduled
    // and sent as it is stepped: the match's state cannot step a tick before its own fields have.
    void StepOwnSeats(MatchRun& run, uint32_t due) {
        Lockstep& lockstep = session.lockstep;
        for (int32_t ticks = 0; ownTick < due && ticks < maxTicksPerRound; ++ticks) {
            FrameCommand local = keys;
            local.elapsedMs = tickMs;
            SteerComputerSeats(run.computers, shown.fields, local, run.think);
            if (!SendLocalTick(session, local)) {
                break;
            }
            for (int32_t seat = 0; seat < lockstep.players; ++seat) {
                if (IsLocalSeat(lockstep, seat)) {
                    StepShown(seat, ownTick + 1);
                }
            }
            ++ownTick;
            movedOn = true;
        }
        if (!hooks.paced) {
            return;
        }
        // Held back, the own fields go on from where they stood at their own pace: their clock
        // moves on by the time they were held, and they never hurry to catch up.
        if (ownTick < due) {
            const uint32_t heldMs = (due - ownTick) * static_cast<uint32_t>(tickMs);
            startMs += heldMs;
            ownHeldMs += heldMs;
            result.longestOwnWaitMs = std::max(result.longestOwnWaitMs, ownHeldMs);
        } else {
            ownHeldMs = 0;
        }
    }

    // The others' fields on as far as their commands are in, and the line over each that is late.
    void StepOthers() {
        const Lockstep& lockstep = session.lockstep;
        FieldLines now;
        for (int32_t seat = 0; seat < lockstep.players; ++seat) {
            if (IsLocalSeat(lockstep, seat)) {
                continue;
            }
            if (StepShown(seat, std::numeric_limits<uint32_t>::max())) {
                movedOn = true;
            }
            // A field is late while this machine's own have passed it and it waits for commands.
            const bool behind = !topped[seat] && shownTicks[seat] < ownTick;
            if (hooks.paced && !topped[seat]) {
                const uint32_t ticks = behind ? ownTick - shownTicks[seat] : 0;
                ++result.othersBehind[std::min<size_t>(ticks, result.othersBehind.size() - 1)];
            }
            if (!behind || shownTicks[seat] != movedTicks[seat]) {
                movedMs[seat] = roundMs;
                movedTicks[seat] = shownTicks[seat];
            }
            const uint32_t lateMs = roundMs - movedMs[seat];
            now[seat] = lateMs >= connectionLostAfterMs ? ConnectionLostText(seat + 1)
                        : lateMs >= waitShownAfterMs    ? WaitingForPlayerText(seat + 1)
                                                        : std::string();
        }
        if (now != lines) {
            lines = now;
            movedOn = true;
            if (hooks.showWaiting) {
                hooks.showWaiting(lines);
            }
        }
    }

    FeedAnswer Next(MatchRun& run, FrameCommand& command) {
        Lockstep& lockstep = session.lockstep;
        if (!started) {
            Begin(run);
        }
        if (!roundOpen) {
            if (restFirst) {
                Rest(hooks);
            }
            roundOpen = true;
            stepped = 0;
            movedOn = false;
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
            const uint32_t due = hooks.paced ? (roundMs - startMs) / static_cast<uint32_t>(tickMs)
                                             : std::numeric_limits<uint32_t>::max();
            StepOwnSeats(run, due);
            StepOthers();
        }
        if (stepped < maxTicksPerRound && ReadyToStep(lockstep, lockstep.nextTick)) {
            EndWait(wait, hooks, roundMs, result);
            command = StepTick(lockstep);
            ++stepped;
            return FeedAnswer::frame;
        }
        if (!wait.waiting && lockstep.nextTick < ownTick) {
            wait.waiting = true;
            wait.sinceMs = roundMs;
        }
        if (!KeepWaiting(session, wait, roundMs, result)) {
            EndWait(wait, hooks, roundMs, result);
            return FeedAnswer::stop;
        }
        roundOpen = false;
        restFirst = stepped < maxTicksPerRound;
        return movedOn ? FeedAnswer::shownMovedOn : FeedAnswer::passEnds;
    }

    // After each tick of the match's state: the tick's hook, this machine's fingerprint at every
    // checkpoint, and the tick limit. A game that ends here is shown as the state stands at its
    // end, whatever tick the fields shown had reached.
    FrameVerdict Stepped(MatchRun& run) {
        if (hooks.tickStepped) {
            hooks.tickStepped(run);
        }
        const Lockstep& lockstep = session.lockstep;
        if (IsFingerprintTick(lockstep.nextTick)) {
            SendFingerprint(session, lockstep.nextTick, FieldsFingerprint(run.state.fields));
        }
        const bool atLimit = hooks.tickLimit > 0 && lockstep.nextTick >= hooks.tickLimit;
        if (atLimit || run.winner != -1) {
            run.shownFields = nullptr;
            // The fields shown last may have been drawn at any tick before, differently on each
            // machine: the end shows every field of the state, the ones that reached the top too.
            for (auto& field : run.state.fields) {
                field->stepWon = false;
            }
        }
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
    if (hooks.showWaitingForReady && nowMs - readySinceMs >= waitShownAfterMs) {
        hooks.showWaitingForReady(WaitingForReadyText(session, game));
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

BehindFigures OthersBehind(const NetMatchResult& result) {
    BehindFigures figures;
    uint64_t total = 0;
    for (uint64_t count : result.othersBehind) total += count;
    uint64_t seen = 0;
    bool medianFound = false;
    for (size_t ticks = 0; ticks < result.othersBehind.size(); ++ticks) {
        const uint64_t count = result.othersBehind[ticks];
        seen += count;
        if (!medianFound && count > 0 && 2 * seen >= total) {
            figures.medianTicks = static_cast<uint32_t>(ticks);
            medianFound = true;
        }
        if (count > 0) {
            figures.worstTicks = static_cast<uint32_t>(ticks);
        }
    }
    return figures;
}

MatchSettings NetMatchSettings(const MatchStart& start) {
    MatchSettings settings = start.settings;
    // No field's blocks wait on another's: each machine steps its own fields as its people play.
    settings.drawsBySeat = true;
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

ReplayOrigin NetReplayOrigin(const NetSession& session, std::time_t startedAt) {
    ReplayOrigin origin;
    origin.startedAt = startedAt;
    origin.recordedBy = session.localMachine;
    std::array<bool, maxMachines> playing{};
    for (int32_t seat = 0; seat < session.match.settings.players && seat < maxPlayers; ++seat) {
        const int8_t machine = session.match.seatMachine[static_cast<size_t>(seat)];
        origin.seats[static_cast<size_t>(seat)].kind =
            session.lobby.settings.seats[static_cast<size_t>(seat)];
        // The seats a match plays are all taken; a map that says otherwise is not written.
        if (machine >= 0 && machine < maxMachines) {
            origin.seats[static_cast<size_t>(seat)].machine = machine;
            playing[static_cast<size_t>(machine)] = true;
        }
    }
    origin.machines =
        std::max(1, static_cast<int32_t>(std::count(playing.begin(), playing.end(), true)));
    return origin;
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
    Replay replay{settings, GameAssets::blockFileHash, {}, {}};
    const std::time_t startedAt = std::time(nullptr);
    replay.origin = NetReplayOrigin(session, startedAt);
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
