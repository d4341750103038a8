// The headless game runner behind vorlith-sim, its soak and determinism checks and the benchmarks.
#include "sim_game.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "blocks/block_draws.h"
#include "play/advance_fields.h"
#include "shell/ground/game_assets.h"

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
                                          {SimSeatKind::Random, "random"}};

BaselineKind BaselineOf(SimSeatKind kind) {
    switch (kind) {
        case SimSeatKind::Greedy:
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

void StartSimGame(SimGame& game, const SimOptions& options) {
    SeedBlockDraws(options.seed);
    game.options = options;
    game.result = SimGameResult();
    game.ended = false;
    game.fields.clear();
    game.bandBots.clear();
    game.computers.clear();
    game.baselines.clear();
    game.maxThinkMicros.assign(static_cast<size_t>(options.players), 0);
    GameAssets::keyState = game.keyboard.keys;
    GameAssets::frameNow = 0;
    GameAssets::framePrev = 0;
    const ThemeIndex theme = SimTheme(options);
    for (int32_t player = 1; player <= options.players; ++player) {
        auto field = std::make_unique<PlayerField>(player, player);
        field->ResetForMatch();
        field->ResetForGame();
        field->terrainP1 = GameAssets::terrainP1[theme];
        field->terrainP2 = GameAssets::terrainP2[theme];
        game.fields.push_back(std::move(field));
        game.bandBots.push_back(MakeCentredBot(options.botBandColumns));
        game.computers.push_back(
            MakeComputerPlayer(options.seats[player - 1].strength, options.seed, player));
        game.baselines.push_back(
            MakeBaselinePlayer(BaselineOf(options.seats[player - 1].kind), options.seed, player));
    }
}

void PlaySimFrame(SimGame& game, int32_t elapsedMs) {
    GameAssets::frameNow += elapsedMs;
    // A bot reads only its own field and sets only its own control keys, so all of them can steer
    // before the first field reads its keys.
    for (size_t j = 0; j < game.fields.size(); ++j) {
        if (game.options.seats[j].kind == SimSeatKind::Band) {
            SteerBot(game.bandBots[j], *game.fields[j], game.keyboard);
        }
    }
    const auto timedRules = [&game](PlayerField& field, int32_t stepMs) {
        const auto before = std::chrono::steady_clock::now();
        const bool goesOn = field.StepRules(stepMs);
        const auto cost = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - before);
        game.result.maxStepMicros = std::max<int64_t>(game.result.maxStepMicros, cost.count());
        return goesOn;
    };
    FrameCommand command = CommandFromKeys(game.fields, elapsedMs);
    for (size_t j = 0; j < game.fields.size(); ++j) {
        const SimSeatKind kind = game.options.seats[j].kind;
        if (kind == SimSeatKind::Band) {
            continue;
        }
        if (kind != SimSeatKind::Computer) {
            command.controls[j] = SteerBaseline(game.baselines[j], *game.fields[j], elapsedMs);
            continue;
        }
        // Most frames only hold a key; a frame that took longer (a choice, or a busy machine
        // taking the processor away) is timed again on copies of the computer as it was, and the
        // least processor time of those counts: what the thought itself cost.
        const ComputerPlayer before = game.computers[j];
        const auto started = std::chrono::steady_clock::now();
        command.controls[j] = SteerComputer(game.computers[j], *game.fields[j], elapsedMs);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - started);
        int64_t cost = took.count();
        if (cost >= retimeMicros) {
            for (int32_t run = 0; run < thinkTimings; ++run) {
                ComputerPlayer copy = before;
                const int64_t cpuBefore = ThreadCpuMicros();
                SteerComputer(copy, *game.fields[j], elapsedMs);
                cost = std::min(cost, ThreadCpuMicros() - cpuBefore);
            }
        }
        game.maxThinkMicros[j] = std::max(game.maxThinkMicros[j], cost);
    }
    const int32_t winner = AdvanceFieldRules(game.fields, command, timedRules);
    if (winner != -1) {
        game.ended = true;
        game.result.winner = winner;
    }
    if (game.options.drawing) {
        PresentFields(game.fields);
        SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
        SDL_SetClipRect(GameAssets::screen, nullptr);
    }
    GameAssets::framePrev = GameAssets::frameNow;
    game.result.gameMs += elapsedMs;
}

SimGameResult RunSimGame(const SimOptions& options) {
    SimGame game;
    StartSimGame(game, options);
    const int32_t limitMs = options.maxMinutes * 60 * 1000;
    while (!game.ended && game.result.gameMs < limitMs) {
        PlaySimFrame(game);
    }
    for (size_t j = 0; j < game.fields.size(); ++j) {
        game.result.fields.push_back(ResultOf(*game.fields[j]));
        game.result.fields.back().maxThinkMicros = game.maxThinkMicros[j];
    }
    GameAssets::keyState = nullptr;
    return game.result;
}
