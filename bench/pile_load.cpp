// Load sums and whole field steps on a brick-bonded pile: every brick rests on two bricks of the
// layer below, so the number of paths down the pile doubles with each layer while the number of
// bricks grows only linearly.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "blocks/block_catalogue.h"
#include "blocks/resting_relation.h"
#include "play/field_step.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

namespace {

std::unique_ptr<Block> Brick() {
    auto brick = std::make_unique<Block>();
    brick->width = 4;
    brick->height = 1;
    brick->cells = {1, 1, 1, 1};
    brick->weight = 1.0f;
    brick->capacity = 1e9f;
    brick->strength = 30.0f;
    brick->initialStrength = 30.0f;
    return brick;
}

// Layers of 4-cell bricks from the floor up, each layer shifted by half a brick, settled twice so
// that every brick is registered with its supporters and has its counts.
void BuildBrickPile(PlayerField& field, int32_t layers) {
    for (int32_t layer = 0; layer < layers; ++layer) {
        for (int32_t column = (layer % 2) * 2; column + 4 <= fieldColumns; column += 4) {
            auto brick = Brick();
            brick->column = column;
            brick->row = fieldRows - 1 - layer;
            field.pile.Land(std::move(brick));
        }
    }
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (auto& brick : field.pile.placedBlocks) {
            SettleBlock(*brick, field.pile, 0);
        }
    }
}

// The pressure of every brick, each in an evaluation of its own.
void BM_PressureOfEveryBrick(benchmark::State& state) {
    PlayerField field(1, 1);
    BuildBrickPile(field, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        float total = 0.0f;
        for (const auto& brick : field.pile.placedBlocks) {
            field.pile.loads.StartEvaluation();
            total += PressureInMemo(*brick, field.pile.loads);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["bricks"] = static_cast<double>(field.pile.placedBlocks.size());
}
BENCHMARK(BM_PressureOfEveryBrick)->Arg(10)->Arg(20)->Arg(40);

// The same pressures within one load evaluation, as a settle pass asks for them while the pile
// does not change.
void BM_PressureOfEveryBrickInOneEvaluation(benchmark::State& state) {
    PlayerField field(1, 1);
    BuildBrickPile(field, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        field.pile.loads.StartEvaluation();
        float total = 0.0f;
        for (const auto& brick : field.pile.placedBlocks) {
            total += PressureInMemo(*brick, field.pile.loads);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["bricks"] = static_cast<double>(field.pile.placedBlocks.size());
}
BENCHMARK(BM_PressureOfEveryBrickInOneEvaluation)->Arg(10)->Arg(20)->Arg(40);

void BM_FieldStepOnBrickPile(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    GameAssets::screen = SDL_SetVideoMode(800, 600, 32, 0);
    GameAssets::blockCatalogue.push_back(Brick());
    PlayerField field(1, 1);
    field.ResetForGame();
    BuildBrickPile(field, static_cast<int32_t>(state.range(0)));
    BlockDraws draws;
    for (auto _ : state) {
        // The falling block hovers, so every step meets the same pile.
        field.fallTimer = fallIntervalMs;
        benchmark::DoNotOptimize(field.Step(16, draws));
    }
    GameAssets::blockCatalogue.clear();
    SDL_Quit();
    GameAssets::screen = nullptr;
}
BENCHMARK(BM_FieldStepOnBrickPile)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
