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
#include "play/match_state.h"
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

// Plays one game's ticks until a field wins (winner its index) or the tick limit (winner -1);
// false when the match ended early (result says why).
bool PlayTicks(NetSession& session, const NetMatchHooks& hooks, NetMatchResult& result,
               int32_t& winner) {
    Lockstep& lockstep = session.lockstep;
    const uint32_t startMs = hooks.nowMs();
    bool waiting = false;
    uint32_t waitingSinceMs = 0;
    while (true) {
        if (Service(session, hooks, result)) {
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
                if (!waiting) {
                    waiting = true;
                    waitingSinceMs = nowMs;
                }
                break;
            }
            if (waiting) {
                waiting = false;
                if (hooks.paced && nowMs - waitingSinceMs > result.longestTickWaitMs) {
                    result.longestTickWaitMs = nowMs - waitingSinceMs;
                }
            }
            const FrameCommand command = StepTick(lockstep);
            ++stepped;
            const int32_t won = StepMatchState(GameAssets::match, command);
            if (hooks.observe) {
                hooks.observe(command, GameAssets::match.fields);
            }
            if (IsFingerprintTick(lockstep.nextTick)) {
                SendFingerprint(session, lockstep.nextTick,
                                FieldsFingerprint(GameAssets::match.fields));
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
            if (game < session.match.settings.games) {
                StartNextGame(session, game);
            }
            return true;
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

NetMatchResult PlayNetMatch(NetSession& session, const NetMatchHooks& given) {
    const MatchSettings plan = NetMatchSettings(session.match);
    // Kept as a local match is: the recording sees every tick's command as stepped.
    Replay replay{plan, GameAssets::blockFileHash, {}};
    const MatchHooks recording = RecordingHooks(replay);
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
    StartMatchFields(plan.players, plan.seed);
    NetMatchResult result;
    for (int32_t game = 0; game < plan.games; ++game) {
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
        for (auto& field : GameAssets::match.fields) {
            field->totalScore += field->score;
        }
        if (hooks.gameEnds) {
            hooks.gameEnds(game, winner);
        }
        if (game + 1 == plan.games) {
            AwaitNextGame(session, hooks, static_cast<uint8_t>(plan.games), result);
        }
    }
    // What this machine sent last (its readiness, the host's word that a machine left) reaches
    // the others before its caller closes the session.
    Settle(session, hooks);
    KeepReplay(replay, startedAt, &result.replayPath);
    GameAssets::match.fields.clear();
    return result;
}
