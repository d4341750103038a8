// The rules phase of one field step, on piles of growing size: moving, landing, settling, load sums
// and scoring, with no screen at all.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "blocks/block_catalogue.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

namespace {

std::unique_ptr<Block> SolidBlock(int32_t width, int32_t height) {
    auto block = std::make_unique<Block>();
    block->width = width;
    block->height = height;
    block->cells.assign(static_cast<size_t>(width * height), 1);
    block->weight = 1.0f * static_cast<float>(width * height);
    block->capacity = 1e9f;  // nothing breaks, so the pile stays the same in every step
    block->strength = 100.0f;
    block->initialStrength = 100.0f;
    return block;
}

// Everything the rules need besides the field: one prototype to spawn from.
struct RulesOnly {
    RulesOnly() { GameAssets::blockCatalogue.push_back(SolidBlock(2, 2)); }
    ~RulesOnly() { GameAssets::blockCatalogue.clear(); }
};

// count 2 x 2 blocks in columns from the floor up, each resting on the one below it.
void BuildStackedPile(PlayerField& field, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        auto block = SolidBlock(2, 2);
        block->column = (i % 30) * 2;
        block->row = fieldRows - 2 - (i / 30) * 2;
        field.pile.Land(std::move(block));
    }
}

// layers of 4 x 1 bricks, every other layer shifted by half a brick, so each brick above the
// floor rests on two bricks.
void BuildBrickBond(PlayerField& field, int32_t layers) {
    for (int32_t layer = 0; layer < layers; ++layer) {
        for (int32_t column = (layer % 2) * 2; column + 4 <= fieldColumns; column += 4) {
            auto brick = SolidBlock(4, 1);
            brick->column = column;
            brick->row = fieldRows - 1 - layer;
            field.pile.Land(std::move(brick));
        }
    }
}

// A few steps register every block with its supporters and spawn the falling block; then each
// timed step keeps the falling block hovering so that the pile never changes.
void TimeSteps(benchmark::State& state, PlayerField& field) {
    BlockDraws draws;
    for (int32_t i = 0; i < 3; ++i) {
        field.fallTimer = fallIntervalMs;
        field.StepRules(0, draws);
    }
    for (auto _ : state) {
        field.fallTimer = fallIntervalMs;
        benchmark::DoNotOptimize(field.StepRules(16, draws));
    }
    state.counters["blocks"] = static_cast<double>(field.pile.placedBlocks.size());
    state.SetComplexityN(static_cast<int64_t>(field.pile.placedBlocks.size()));
}

void BM_StepRulesStackedPile(benchmark::State& state) {
    RulesOnly rulesOnly;
    PlayerField field(4, 4);
    field.ResetForGame();
    BuildStackedPile(field, static_cast<int32_t>(state.range(0)));
    TimeSteps(state, field);
}
BENCHMARK(BM_StepRulesStackedPile)
    ->Arg(10)
    ->Arg(50)
    ->Arg(150)
    ->Arg(400)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

void BM_StepRulesBrickBond(benchmark::State& state) {
    RulesOnly rulesOnly;
    PlayerField field(4, 4);
    field.ResetForGame();
    BuildBrickBond(field, static_cast<int32_t>(state.range(0)));
    TimeSteps(state, field);
}
BENCHMARK(BM_StepRulesBrickBond)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The pressure of every brick of the bonded pile, each in an evaluation of its own: the loads above
// it summed once each.
void BM_PressureBrickBond(benchmark::State& state) {
    RulesOnly rulesOnly;
    PlayerField field(4, 4);
    field.ResetForGame();
    BuildBrickBond(field, static_cast<int32_t>(state.range(0)));
    BlockDraws draws;
    for (int32_t i = 0; i < 3; ++i) {
        field.fallTimer = fallIntervalMs;
        field.StepRules(0, draws);
    }
    for (auto _ : state) {
        float total = 0.0f;
        for (const auto& brick : field.pile.placedBlocks) {
            field.pile.loads.StartEvaluation();
            total += PressureInMemo(*brick, field.pile.loads);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["blocks"] = static_cast<double>(field.pile.placedBlocks.size());
}
BENCHMARK(BM_PressureBrickBond)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
