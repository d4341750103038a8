// A computer player for one seat: it sees what a person at that seat sees (its own pile, the
// falling block and where it stands) and answers each frame with the seat's two keys, so the rules
// limit it as they limit a person. It picks a target column when a new block enters and then
// steers toward it; its choices depend on the field and its own small generator only, so equal
// games give equal commands and a recorded game plays back alike.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "play/advance_fields.h"
#include "play/frame_command.h"
#include "play/player_field.h"
#include "shell/ground/settings.h"

enum class ComputerStrength { Easy, Normal, Hard };

// Which blocks a landing is checked against for overload: the one it lands on (and the block
// itself), or the whole pile.
enum class LoadCheck { Supporters, WholePile };

// How a strength plays: how long it waits before it steers a new block, how often and how far it
// misjudges its target, how much of the pile it checks for overload and how far ahead it looks.
struct ComputerStyle {
    int32_t reactionMs = 0;
    // Chance in a thousand that a new block's target is off by up to mistakeColumns either way.
    int32_t mistakePerMille = 0;
    int32_t mistakeColumns = 0;
    LoadCheck loadCheck = LoadCheck::Supporters;
    // How much of the weight of the tower still to be built it foresees on the blocks that would
    // carry it (0: none, 1: all of it).
    float foresight = 0.0f;
};

struct ComputerPlayer {
    ComputerStyle style;
    // The player's own generator (xorshift), never the one that draws the blocks.
    uint32_t randomState = 1;
    // What identifies the block it steers: the blocks its pile had taken in and the block's row
    // when it was last seen (a new block enters higher than the old one stood).
    int32_t blocksSeen = -1;
    int32_t rowSeen = 0;
    bool hasTarget = false;
    int32_t targetColumn = 0;
    // Time still to wait before steering the current block.
    int32_t waitMs = 0;
};

// "easy", "normal" or "hard"; false for anything else.
bool ParseComputerStrength(const std::string& name, ComputerStrength& strength);
const char* ComputerStrengthName(ComputerStrength strength);
ComputerStyle StyleOf(ComputerStrength strength);

// A computer for seat (1..4) of a match with this seed: its generator is seeded from both, so the
// seats of one match and the same seat in two matches play differently, and a match played again
// plays the same.
ComputerPlayer MakeComputerPlayer(ComputerStrength strength, uint32_t matchSeed, int32_t seat);

// Where the falling block can go: for each column (of its grid's left edge), the row it stands at
// on arriving there when steered straight there after delayMs (above the field for a block that
// enters there), or unreachableRow where it cannot.
constexpr int32_t unreachableRow = INT32_MIN;
std::vector<int32_t> ReachableRows(const Block& falling, const Pile& pile, int32_t delayMs);

// The column for the falling block's grid (its left edge) that the computer thinks best: among the
// columns it can still reach, the one whose landing raises the tower over the columns where blocks
// enter most, in the least time, against the rows of the blocks it would break (now, or under the
// tower still to come, as far as its strength foresees). Tries each landing on a copy of the pile
// with the rules' own settle and load functions; the field is left as it was. The block's own
// column when there is no falling block.
int32_t ChooseComputerTarget(ComputerPlayer& computer, const PlayerField& field);

// The seat's keys for the frame about to run elapsedMs: a new block gets a target (after the
// strength's reaction time), then the computer holds the key toward it until the block is there.
FieldControls SteerComputer(ComputerPlayer& computer, const PlayerField& field, int32_t elapsedMs);

// Seat k's computer strength at index k - 1; empty for a person's seat.
using ComputerStrengths = std::array<std::optional<ComputerStrength>, maxPlayers>;
// Seat k's computer at index k - 1; empty for a person's seat.
using ComputerSeats = std::array<std::optional<ComputerPlayer>, maxPlayers>;

// The strength a seat's kind names; empty for a person.
std::optional<ComputerStrength> ComputerStrengthOf(SeatKind kind);
// The seat kind of a computer of that strength.
SeatKind SeatKindOf(ComputerStrength strength);
// Every seat's computer strength as its kind names it.
ComputerStrengths ComputerStrengthsOf(const std::array<SeatKind, maxPlayers>& seats);

// The computers of a match with this seed, one for each seat that has a strength.
ComputerSeats MakeComputerSeats(const ComputerStrengths& strengths, uint32_t matchSeed);

// How one computer's thought is taken for the seat (from 0): SteerComputer, unless the simulator
// times it.
using ComputerThought = std::function<FieldControls(
    ComputerPlayer& computer, const PlayerField& field, int32_t elapsedMs, size_t seat)>;

// Every computer seat with a field fills its controls in the command (what its person's keys
// left there is replaced), in seat order; a person's seat keeps its own. Without think each
// computer's SteerComputer is called directly.
void SteerComputerSeats(ComputerSeats& seats, const PlayerFields& fields, FrameCommand& command,
                        const ComputerThought& think = nullptr);
