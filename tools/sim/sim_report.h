// The table vorlith-sim prints: one row per game and a summary line over all of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "sim_game.h"

struct SimSummary {
    int32_t games = 0;
    int32_t wins[4] = {};
    int32_t timeouts = 0;
    int64_t landed = 0;
    int64_t broken = 0;
    int64_t maxStepMicros = 0;
    // Every game's length: the mean, median, shortest and longest come from them.
    std::vector<int32_t> gameLengthsMs;
    // By seat: the dearest frame of a computer's thinking.
    int64_t maxThinkMicros[4] = {};
};

// The median game length in milliseconds (the mean of the middle two for an even count).
int32_t MedianGameMs(const SimSummary& summary);

void AddToSummary(SimSummary& summary, const SimGameResult& game);

// withTiming false leaves out the wall-clock column, so that equal games print equal text.
void PrintTableHeader(FILE* out, int32_t players, bool withTiming);
void PrintGameRow(FILE* out, int32_t gameNumber, uint32_t seed, const SimGameResult& game,
                  bool withTiming);
// One line of a traced game, after a frame in which the field took in a block ("land") or lost
// blocks ("break"): the game's time in seconds, the seat, the rows its pile stands above the floor
// at its highest and over the column where blocks enter, and its blocks taken in and lost so far:
// "land 12.40 P1 top 23 entry 23 landed 11 broken 0".
void PrintTraceLine(FILE* out, const char* event, int32_t gameMs, size_t seat,
                    const PlayerField& field);
// Ends with who played each seat (seats of SimOptions, players of them).
void PrintSummary(FILE* out, const SimSummary& summary, const SimOptions& options, bool withTiming);
