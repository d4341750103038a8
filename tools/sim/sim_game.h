// Plays whole games with the game's computer players (or the old band bot and the baselines)
// steering every field: headless, where each frame accounts for a fixed 16 ms, or watched at real
// speed. A computer or a baseline fills its seat's controls in the frame's command, the band bot's
// keys make its seat's as a person's keys do; the fields' rules run through the game driver's own
// AdvanceFieldRules, then (unless blind) every field shows itself and the whole screen is updated
// once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "play/computer_player.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_baselines.h"
#include "sim_bot.h"

constexpr int32_t simFrameMs = 16;

// Who steers a seat: a computer player of a strength, or one of the simple players the strengths
// are measured against: the old band bot or a baseline.
enum class SimSeatKind { Computer, Band, Idle, Greedy, Random };

struct SimSeat {
    SimSeatKind kind = SimSeatKind::Computer;
    ComputerStrength strength = ComputerStrength::Normal;
};

// "easy", "normal", "hard", "band", "idle", "greedy" or "random"; false for anything else.
bool ParseSimSeat(const std::string& name, SimSeat& seat);
const char* SimSeatName(const SimSeat& seat);

struct SimOptions {
    int32_t players = 2;
    uint32_t seed = 1;
    int32_t maxMinutes = 30;
    // Seat k's player at index k - 1: normal computers unless chosen.
    std::array<SimSeat, maxPlayers> seats{};
    // Columns of the band bot's building band, centred where blocks enter.
    int32_t botBandColumns = 10;
    // False runs the rules alone: nothing is drawn, and a game costs its rules alone.
    bool drawing = true;
};

struct SimFieldResult {
    int32_t landed = 0;  // blocks that landed in the field
    int32_t broken = 0;  // of them, blocks that broke
    int32_t score = 0;
    // The final pile folded into one number: positions and strengths of every standing block.
    uint32_t pileDigest = 0;
    // Processor time of the seat's dearest frame of thinking (a computer's, the least of three
    // timings on copies of it; 0 for the band bot and the baselines).
    int64_t maxThinkMicros = 0;
};

struct SimGameResult {
    int32_t gameMs = 0;
    int32_t winner = -1;  // index of the winning field; -1 when the game ran out of time
    std::vector<SimFieldResult> fields;
    int64_t maxStepMicros = 0;  // wall-clock cost of the dearest single rules step
};

// A game under way. GameAssets::keyState points into its keyboard while it runs, so it stays where
// it was started.
struct SimGame {
    SimOptions options;
    SimKeyboard keyboard;
    std::vector<std::unique_ptr<PlayerField>> fields;
    // One of each per field; a seat uses the one its SimSeat names.
    std::vector<SimBot> bandBots;
    std::vector<ComputerPlayer> computers;
    std::vector<BaselinePlayer> baselines;
    std::vector<int64_t> maxThinkMicros;
    SimGameResult result;
    bool ended = false;

    SimGame() = default;
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;
};

// Seeds the block draws with the options' seed and sets up fresh fields with the theme's terrain
// and each seat's player (a computer's generator seeded from the same seed and its seat), so a
// game depends on the options alone. Needs the block catalogue and terrain in GameAssets and
// GameAssets::screen.
void StartSimGame(SimGame& game, const SimOptions& options);

// The theme a game with these options is played in.
ThemeIndex SimTheme(const SimOptions& options);

// One frame of elapsedMs (16 ms headless, the measured time when watched): the band bots press
// their keys and the frame's command is read from them, every computer (timed) and baseline fills
// its seat's controls, every field's rules run (each timed), and the fields and the screen are
// shown unless the game is blind.
void PlaySimFrame(SimGame& game, int32_t elapsedMs = simFrameMs);

// Plays a whole game until a field wins or the time limit is reached.
SimGameResult RunSimGame(const SimOptions& options);
