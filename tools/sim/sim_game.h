// Plays whole games with the game's computer players (or the old band bot and the baselines)
// steering every field: headless, where each frame accounts for a fixed 16 ms, or watched at real
// speed. The games go through the game's own match runner: a computer or a baseline fills its
// seat's controls in the frame's command, the band bot's keys make its seat's as a person's keys
// do, then (unless blind) every field shows itself and the whole screen is updated once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/match_runner.h"
#include "play/computer_player.h"
#include "play/match_settings.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "sim_baselines.h"
#include "sim_bot.h"

constexpr int32_t simFrameMs = 16;

// Who steers a seat: a computer player of a strength, or one of the simple players the strengths
// are measured against: the old band bot or a baseline. Unbreakable is no player at all but a
// measure: greedy's steering on a field whose blocks bear any load, so that every block adds its
// whole height where the top stands highest and none is ever lost. No player under the rules
// builds faster, and what it wins against another seat is the most that any player could.
enum class SimSeatKind { Computer, Band, Idle, Greedy, Random, Unbreakable };

struct SimSeat {
    SimSeatKind kind = SimSeatKind::Computer;
    ComputerStrength strength = ComputerStrength::Normal;
};

// "easy", "normal", "hard", "band", "idle", "greedy", "random" or "unbreakable"; false for
// anything else.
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
    // Prints a line for every block a field takes in and every block it loses (PrintTraceLine).
    bool trace = false;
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

// A game under way, played through the match runner. GameAssets::keyState points into its
// keyboard while it runs, and the runner's hooks point into it, so it stays where it was started.
struct SimGame {
    SimOptions options;
    SimKeyboard keyboard;
    MatchRun run;
    // One of each per field; a band or baseline seat uses its own.
    std::vector<SimBot> bandBots;
    std::vector<BaselinePlayer> baselines;
    std::vector<int64_t> maxThinkMicros;
    // By field, for the trace: the blocks it had taken in and lost after the last frame.
    std::vector<size_t> tracedTaken;
    std::vector<size_t> tracedLost;
    SimGameResult result;

    SimGame() = default;
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;
};

// The theme a game with these options is played in.
ThemeIndex SimTheme(const SimOptions& options);

// A bot game as a match: one game in SimTheme, seeded with the options' seed (the block draws,
// and each computer's generator with its seat), every seat a computer of its strength or, for the
// band bot and the baselines, a person's keys that they press or steer.
MatchSettings SimMatchSettings(const SimOptions& options);

// The time of a bot game's next frame: simFrameMs headless, the measured time when watched; false
// when the watcher left.
using SimFrameTime = std::function<bool(int32_t& elapsedMs)>;

// Plays a game of these options through the match runner until a field wins or limitMs of play
// have passed (or the frame time says the watcher left), shown through view. Every frame the band
// bots press their keys and the frame's command is read from them, every computer (timed) and
// baseline fills its seat, every field's rules run (each timed). The game keeps its state and its
// results. Needs the block catalogue and terrain in GameAssets and GameAssets::screen.
MatchEnd PlaySimGame(SimGame& game, const SimOptions& options, int32_t limitMs,
                     const SimFrameTime& frameTime, const MatchView& view);

// Every field's presentation of the frame just stepped, and the whole screen updated once.
void ShowSimFrame(const MatchRun& run);

// Plays a whole game headless (16 ms a frame, drawn unless blind) until a field wins or the time
// limit is reached.
SimGameResult RunSimGame(const SimOptions& options);
