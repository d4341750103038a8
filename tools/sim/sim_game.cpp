// The headless game runner behind vorlith-sim, its soak and determinism checks and the benchmarks.
#include "sim_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

#include "play/advance_fields.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_report.h"

namespace {

// FNV-1a over the bytes of one value.
template <typename T>
void Fold(uint32_t& digest, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char byte : bytes) {
        digest = (digest ^ byte) * 16777619u;
    }
}

uint32_t PileDigest(const PlayerField& field) {
    uint32_t digest = 2166136261u;
    for (const auto& block : field.pile.placedBlocks) {
        Fold(digest, block->column);
        Fold(digest, block->row);
        Fold(digest, block->width);
        Fold(digest, block->height);
        Fold(digest, block->strength);
    }
    return digest;
}

SimFieldResult ResultOf(const PlayerField& field) {
    SimFieldResult result;
    result.broken = static_cast<int32_t>(field.pile.brokenBlocks.size());
    result.landed = static_cast<int32_t>(field.pile.placedBlocks.size()) + result.broken;
    result.score = field.score;
    result.pileDigest = PileDigest(field);
    return result;
}

constexpr int32_t thinkTimings = 3;
constexpr int64_t retimeMicros = 20;

// The processor time this thread has used: what thinking costs, without the time other programs
// on a busy machine take the processor away in the middle of it.
int64_t ThreadCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The names of the seats that no computer plays.
struct SimSeatNaming {
    SimSeatKind kind;
    const char* name;
};

constexpr SimSeatNaming simSeatNames[] = {{SimSeatKind::Band, "band"},
                                          {SimSeatKind::Idle, "idle"},
                                          {SimSeatKind::Greedy, "greedy"},
                                          {SimSeatKind::Random, "random"},
                                          {SimSeatKind::Unbreakable, "unbreakable"}};

BaselineKind BaselineOf(SimSeatKind kind) {
    switch (kind) {
        case SimSeatKind::Greedy:
        case SimSeatKind::Unbreakable:
            return BaselineKind::Greedy;
        case SimSeatKind::Random:
            return BaselineKind::Random;
        default:
            return BaselineKind::Idle;
    }
}

}  // namespace

bool ParseSimSeat(const std::string& name, SimSeat& seat) {
    seat = SimSeat();
    for (const SimSeatNaming& naming : simSeatNames) {
        if (name == naming.name) {
            seat.kind = naming.kind;
            return true;
        }
    }
    return ParseComputerStrength(name, seat.strength);
}

const char* SimSeatName(const SimSeat& seat) {
    for (const SimSeatNaming& naming : simSeatNames) {
        if (seat.kind == naming.kind) {
            return naming.name;
        }
    }
    return ComputerStrengthName(seat.strength);
}

ThemeIndex SimTheme(const SimOptions& options) {
    return static_cast<ThemeIndex>(options.seed % themeCount);
}

MatchSettings SimMatchSettings(const SimOptions& options) {
    MatchSettings settings;
    settings.players = options.players;
    settings.seed = options.seed;
    settings.themes = {SimTheme(options)};
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        const SimSeat& player = options.seats[seat];
        settings.seats[seat] =
            player.kind == SimSeatKind::Computer ? SeatKindOf(player.strength) : SeatKind::Person;
    }
    return settings;
}

void ShowSimFrame(const MatchRun& run) {
    PresentFields(run.state.fields);
    SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
    SDL_SetClipRect(GameAssets::screen, nullptr);
}

namespace {

// A line for every field that took in a block or lost blocks in the frame just stepped.
void TraceFields(SimGame& game) {
    const PlayerFields& fields = game.run.state.fields;
    game.tracedTaken.resize(fields.size(), 0);
    game.tracedLost.resize(fields.size(), 0);
    for (size_t j = 0; j < fields.size(); ++j) {
        const Pile& pile = fields[j]->pile;
        const size_t lost = pile.brokenBlocks.size();
        const size_t taken = pile.placedBlocks.size() + lost;
        if (taken > game.tracedTaken[j]) {
            PrintTraceLine(stdout, "land", game.result.gameMs, j, *fields[j]);
        }
        if (lost > game.tracedLost[j]) {
            PrintTraceLine(stdout, "break", game.result.gameMs, j, *fields[j]);
        }
        game.tracedTaken[j] = taken;
        game.tracedLost[j] = lost;
    }
}

// The band bots press their keys, and the frame's command is read from the keyboard; the computers
// and the baselines fill their seats.
MatchFeed SimFeed(SimGame& game, int32_t limitMs, const SimFrameTime& frameTime) {
    MatchFeed feed;
    feed.nextFrame = [&game, frameTime](MatchRun& run, FrameCommand& command) {
        int32_t elapsedMs = simFrameMs;
        if (!frameTime(elapsedMs)) {
            return FeedAnswer::stop;
        }
        GameAssets::frameNow += elapsedMs;
        // A bot reads only its own field and sets only its own control keys, so all of them can
        // steer before the first field reads its keys.
        for (size_t j = 0; j < run.state.fields.size(); ++j) {
            if (game.options.seats[j].kind == SimSeatKind::Band) {
                SteerBot(game.bandBots[j], *run.state.fields[j], game.keyboard);
            }
        }
        command = CommandFromKeys(run.state.fields, elapsedMs);
        SteerComputers(run, command);
        for (size_t j = 0; j < run.state.fields.size(); ++j) {
            const SimSeatKind kind = game.options.seats[j].kind;
            if (kind != SimSeatKind::Computer && kind != SimSeatKind::Band) {
                command.controls[j] =
                    SteerBaseline(game.baselines[j], *run.state.fields[j], elapsedMs);
            }
        }
        return FeedAnswer::lastFrameOfPass;
    };
    feed.frameStepped = [&game, limitMs](MatchRun& run, const FrameCommand& command) {
        if (run.winner != -1) {
            game.result.winner = run.winner;
        }
        GameAssets::framePrev = GameAssets::frameNow;
        game.result.gameMs += command.elapsedMs;
        if (game.options.trace) {
            TraceFields(game);
        }
        return game.result.gameMs >= limitMs ? FrameVerdict::timeUp : FrameVerdict::goesOn;
    };
    return feed;
}

// Most frames only hold a key; a frame that took longer (a choice, or a busy machine taking the
// processor away) is timed again on copies of the computer as it was, and the least processor time
// of those counts: what the thought itself cost.
ComputerThought TimedThought(SimGame& game) {
    return [&game](ComputerPlayer& computer, const PlayerField& field, int32_t elapsedMs,
                   size_t seat) {
        const ComputerPlayer before = computer;
        const auto started = std::chrono::steady_clock::now();
        const FieldControls controls = SteerComputer(computer, field, elapsedMs);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        int64_t cost = took.count();
        if (cost >= retimeMicros) {
            for (int32_t run = 0; run < thinkTimings; ++run) {
                ComputerPlayer copy = before;
                const int64_t cpuBefore = ThreadCpuMicros();
                SteerComputer(copy, field, elapsedMs);
                cost = std::min(cost, ThreadCpuMicros() - cpuBefore);
            }
        }
        game.maxThinkMicros[seat] = std::max(game.maxThinkMicros[seat], cost);
        return controls;
    };
}

// Every block of an unbreakable seat's field, the falling one too, bears any load from before the
// step that lands it.
void MakeUnbreakable(PlayerField& field) {
    for (const auto& block : field.pile.placedBlocks) {
        block->capacity = std::numeric_limits<float>::max();
    }
    if (field.fallingBlock) {
        field.fallingBlock->capacity = std::numeric_limits<float>::max();
    }
}

FieldRulesRunner TimedRules(SimGame& game) {
    return [&game](PlayerField& field, int32_t stepMs, BlockDraws& draws) {
        const PlayerFields& fields = game.run.state.fields;
        for (size_t j = 0; j < fields.size(); ++j) {
            if (fields[j].get() == &field &&
                game.options.seats[j].kind == SimSeatKind::Unbreakable) {
                MakeUnbreakable(field);
            }
        }
        const auto before = std::chrono::steady_clock::now();
        const bool goesOn = field.StepRules(stepMs, draws);
        const auto cost = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - before);
        game.result.maxStepMicros = std::max<int64_t>(game.result.maxStepMicros, cost.count());
        return goesOn;
    };
}

}  // namespace

MatchEnd PlaySimGame(SimGame& game, const SimOptions& options, int32_t limitMs,
                     const SimFrameTime& frameTime, const MatchView& view) {
    game.options = options;
    game.result = SimGameResult();
    const MatchSettings settings = SimMatchSettings(options);
    game.run = StartMatchRun(settings, LocalSeatSources(settings));
    game.run.think = TimedThought(game);
    game.run.runRules = TimedRules(game);
    game.bandBots.assign(static_cast<size_t>(options.players),
                         MakeCentredBot(options.botBandColumns));
    game.baselines.clear();
    for (int32_t player = 1; player <= options.players; ++player) {
        game.baselines.push_back(
            MakeBaselinePlayer(BaselineOf(options.seats[player - 1].kind), options.seed, player));
    }
    game.maxThinkMicros.assign(static_cast<size_t>(options.players), 0);
    game.tracedTaken.assign(static_cast<size_t>(options.players), 0);
    game.tracedLost.assign(static_cast<size_t>(options.players), 0);
    GameAssets::keyState = game.keyboard.keys;
    GameAssets::frameNow = 0;
    GameAssets::framePrev = 0;
    return RunMatch(game.run, SimFeed(game, limitMs, frameTime), view);
}

SimGameResult RunSimGame(const SimOptions& options) {
    SimGame game;
    MatchView view;
    if (options.drawing) {
        view.showFrame = ShowSimFrame;
    }
    PlaySimGame(
        game, options, options.maxMinutes * 60 * 1000, [](int32_t&) { return true; }, view);
    const PlayerFields& fields = game.run.state.fields;
    for (size_t j = 0; j < fields.size(); ++j) {
        game.result.fields.push_back(ResultOf(*fields[j]));
        game.result.fields.back().maxThinkMicros = game.maxThinkMicros[j];
    }
    GameAssets::keyState = nullptr;
    return game.result;
}
