// The headless game runner behind vorlith-sim, its soak and determinism checks and the benchmarks.
#include "sim_game.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "play/player_field.h"
#include "shell/game_assets.h"
#include "sim_bot.h"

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
    for (const auto& block : field.placedBlocks) {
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
    result.broken = static_cast<int32_t>(field.brokenBlocks.size());
    result.landed = static_cast<int32_t>(field.placedBlocks.size()) + result.broken;
    result.score = field.score;
    result.pileDigest = PileDigest(field);
    return result;
}

}  // namespace

SimGameResult RunSimGame(const SimOptions& options) {
    srand(options.seed);
    SimKeyboard keyboard;
    GameAssets::keyState = keyboard.keys;
    const ThemeIndex theme = static_cast<ThemeIndex>(options.seed % themeCount);
    std::vector<std::unique_ptr<PlayerField>> fields;
    std::vector<SimBot> bots;
    for (int32_t player = 1; player <= options.players; ++player) {
        auto field = std::make_unique<PlayerField>(player, player);
        field->ResetForMatch();
        field->ResetForGame();
        field->terrainP1 = GameAssets::terrainP1[theme];
        field->terrainP2 = GameAssets::terrainP2[theme];
        fields.push_back(std::move(field));
        bots.push_back(MakeCentredBot(options.botBandColumns));
    }

    SimGameResult result;
    const int32_t limitMs = options.maxMinutes * 60 * 1000;
    GameAssets::frameNow = 0;
    GameAssets::framePrev = 0;
    bool ended = false;
    while (!ended && result.gameMs < limitMs) {
        GameAssets::frameNow += simFrameMs;
        for (size_t j = 0; j < fields.size(); ++j) {
            PlayerField& field = *fields[j];
            SteerBot(bots[j], field, keyboard);
            field.ReadControls();
            const auto before = std::chrono::steady_clock::now();
            const bool goesOn = field.Step(simFrameMs);
            const auto cost = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - before);
            result.maxStepMicros = std::max<int64_t>(result.maxStepMicros, cost.count());
            if (!goesOn) {
                ended = true;
                result.winner = static_cast<int32_t>(j);
            }
        }
        SDL_UpdateRect(GameAssets::screen, 0, 0, 0, 0);
        SDL_SetClipRect(GameAssets::screen, nullptr);
        GameAssets::framePrev = GameAssets::frameNow;
        result.gameMs += simFrameMs;
    }
    for (const auto& field : fields) {
        result.fields.push_back(ResultOf(*field));
    }
    GameAssets::keyState = nullptr;
    return result;
}
