// The lockstep loop of a network match. Each round services the session, schedules the local seats'
// commands as far ahead as the input delay allows, steps every tick that is due and whose commands
// are all in, and shows the newest; between games it waits until every machine is ready.
#include "match/net_match.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <thread>

#include "match/match_recorder.h"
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
    return game >= session.match.games && AllReadyFor(session, game);
}

void Rest(const NetMatchHooks& hooks) {
    std::this_thread::sleep_for(std::chrono::microseconds(hooks.paced ? 1000 : 200));
}

// Schedules and sends local commands until the input delay is covered.
void ScheduleLocal(NetSession& session, const NetMatchHooks& hooks, const FrameCommand& keys) {
    const Lockstep& lockstep = session.lockstep;
    while (lockstep.nextLocalTick <=
           lockstep.nextTick + static_cast<uint32_t>(lockstep.inputDelayTicks)) {
        FrameCommand local = keys;
        local.elapsedMs = tickMs;
        if (hooks.steer) {
            hooks.steer(local);
        }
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
    if (!wait.waiting)
        return true;
    if (hooks.showWaiting && nowMs - wait.sinceMs >= waitShownAfterMs) {
        hooks.showWaiting(WaitingForText(session));
    }
    std::vector<NetEvent> events;
    CheckTickWait(session, wait.sinceMs, nowMs, events);
    return !TakeEvents(events, result);
}

// Plays one game's ticks until a field wins (winner its index) or the tick limit (winner -1);
// false when the match ended early (result says why).
bool PlayTicks(NetSession& session, const NetMatchHooks& hooks, NetMatchResult& result,
               int32_t& winner) {
    Lockstep& lockstep = session.lockstep;
    const uint32_t startMs = hooks.nowMs();
    TickWait wait;
    while (true) {
        if (Service(session, hooks, result)) {
            EndWait(wait, hooks, hooks.nowMs(), result);
            return false;
        }
        FrameCommand keys;
        if (hooks.readLocal) {
            hooks.readLocal(keys);
        }
        if (keys.aborted) {
            result.end = NetMatchEnd::leftByUs;
            return false;
        }
        const uint32_t nowMs = hooks.nowMs();
        const uint32_t due = hooks.paced ? (nowMs - startMs) / static_cast<uint32_t>(tickMs)
                                         : std::numeric_limits<uint32_t>::max();
        int32_t stepped = 0;
        while (lockstep.nextTick < due && stepped < maxTicksPerRound) {
            ScheduleLocal(session, hooks, keys);
            if (!ReadyToStep(lockstep, lockstep.nextTick)) {
                if (!wait.waiting) {
                    wait.waiting = true;
                    wait.sinceMs = nowMs;
                }
                break;
            }
            EndWait(wait, hooks, nowMs, result);
            const FrameCommand command = StepTick(lockstep);
            ++stepped;
            const int32_t won = AdvanceFieldRules(GameAssets::players, command);
            if (hooks.observe) {
                hooks.observe(command, GameAssets::players);
            }
            if (IsFingerprintTick(lockstep.nextTick)) {
                SendFingerprint(session, lockstep.nextTick, FieldsFingerprint(GameAssets::players));
            }
            const bool atLimit = hooks.tickLimit > 0 && lockstep.nextTick >= hooks.tickLimit;
            if (won != -1 || atLimit) {
                if (hooks.showFrame) {
                    hooks.showFrame();
                }
                winner = won;
                return true;
            }
        }
        if (!KeepWaiting(session, hooks, wait, nowMs, result)) {
            EndWait(wait, hooks, nowMs, result);
            return false;
        }
        if (stepped > 0 && hooks.showFrame) {
            hooks.showFrame();
        }
        if (stepped < maxTicksPerRound) {
            Rest(hooks);
        }
    }
}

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

// After a game: waits for this machine's player, tells the others, waits for them and starts the
// next game's lockstep. After the last game the same wait lets every machine finish its ticks
// (with this machine's commands still sent again) before any closes its session. False when the
// match ended meanwhile.
bool AwaitNextGame(NetSession& session, const NetMatchHooks& hooks, uint8_t game,
                   NetMatchResult& result) {
    bool sent = false;
    while (true) {
        if (Service(session, hooks, result) && !(sent && MatchDone(session, game))) {
            return false;
        }
        // Asked on after this machine is ready too: its player may still close the window while
        // the others take their time.
        const NetReadiness readiness =
            hooks.readyForNext ? hooks.readyForNext() : NetReadiness::ready;
        if (readiness == NetReadiness::leaving) {
            result.end = NetMatchEnd::leftByUs;
            return false;
        }
        if (!sent && readiness == NetReadiness::ready) {
            SendReadyForNextGame(session, game);
            sent = true;
        }
        if (sent && AllReadyFor(session, game)) {
            result.end = NetMatchEnd::completed;
            result.message.clear();
            if (game < session.match.games) {
                StartNextGame(session, game);
            }
            return true;
        }
        Rest(hooks);
    }
}

}  // namespace

MatchPlan NetMatchPlan(const MatchStart& start) {
    MatchPlan plan;
    plan.numPlayers = start.players;
    plan.themeChoice = start.themeChoice;
    plan.gameCount = start.games;
    plan.winBy = start.winCondition == 1 ? WinBy::Score : WinBy::Wins;
    plan.seed = start.seed;
    for (uint32_t game = 0; game < start.games; ++game) {
        // "random" themes from the seed alone: the shared generator may be drawn from meanwhile
        // (the music player's thread), differently on every machine.
        const uint32_t mixed = (start.seed ^ (game * 2654435761u)) * 2246822519u;
        plan.themes.push_back(start.themeChoice == 0
                                  ? static_cast<ThemeIndex>((mixed >> 16) % themeCount)
                                  : ThemeForGame(start.themeChoice));
    }
    return plan;
}

NetMatchResult PlayNetMatch(NetSession& session, const NetMatchHooks& given) {
    const MatchPlan plan = NetMatchPlan(session.match);
    // Kept as a local match is: the recording sees every tick's command as stepped.
    Replay replay = ReplayOfPlan(plan, GameAssets::blockFileHash);
    const MatchHooks recording = RecordingHooks(plan, replay);
    const std::time_t startedAt = std::time(nullptr);
    NetMatchHooks hooks = given;
    hooks.gameStarts = [&](int32_t game) {
        recording.gameStarts(game);
        if (given.gameStarts) {
            given.gameStarts(game);
        }
    };
    hooks.observe = [&](const FrameCommand& command, const PlayerFields& fields) {
        recording.game.observe(command, fields);
        if (given.observe) {
            given.observe(command, fields);
        }
    };
    StartMatchFields(plan.numPlayers, plan.seed);
    NetMatchResult result;
    for (int32_t game = 0; game < plan.gameCount; ++game) {
        if (game > 0 && !AwaitNextGame(session, hooks, static_cast<uint8_t>(game), result)) {
            break;
        }
        StartGame(plan.themes[game]);
        if (hooks.gameStarts) {
            hooks.gameStarts(game);
        }
        int32_t winner = -1;
        if (!PlayTicks(session, hooks, result, winner)) {
            break;
        }
        result.winners.push_back(winner);
        for (auto& field : GameAssets::players) {
            field->totalScore += field->score;
        }
        if (hooks.gameEnds) {
            hooks.gameEnds(game, winner);
        }
        if (game + 1 == plan.gameCount) {
            AwaitNextGame(session, hooks, static_cast<uint8_t>(plan.gameCount), result);
        }
    }
    // What this machine sent last (its readiness, the host's word that a machine left) reaches
    // the others before its caller closes the session.
    Settle(session, hooks);
    KeepReplay(replay, startedAt, &result.replayPath);
    GameAssets::players.clear();
    return result;
}
