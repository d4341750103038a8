// Formatting of the simulator's table and summary.
#include "sim_report.h"

#include <algorithm>
#include <numeric>

namespace {

// An empty whole gives 0.0 instead of a division by zero, as in a game where no block landed. 3 of
// 8 gives 37.5.
double Percent(int64_t part, int64_t whole) {
    return whole > 0 ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

// The rows of standing pile above the floor: at its highest, or over one column.
int32_t PileRows(const PlayerField& field, int32_t onlyColumn) {
    // Rows count downwards from 0, so the smallest solid row is the highest point. Starting at
    // fieldRows makes an empty pile, or an empty column, come out as 0.
    int32_t top = fieldRows;
    for (const auto& block : field.pile.placedBlocks) {
        if (!block->alive) {
            continue;
        }
        for (int32_t y = 0; y < block->height; ++y) {
            for (int32_t x = 0; x < block->width; ++x) {
                // A negative onlyColumn takes in the whole field. The test is made cell by cell,
                // so empty cells in a block's rectangle do not raise the pile.
                if (block->IsSolid(x, y) && (onlyColumn < 0 || block->column + x == onlyColumn)) {
                    top = std::min(top, block->row + y);
                }
            }
        }
    }
    // Holes below the highest solid cell are not subtracted: a single cell in row fieldRows - 3
    // gives 3 even with nothing under it.
    return fieldRows - top;
}

}  // namespace

void PrintTraceLine(FILE* out, const char* event, int32_t gameMs, size_t seat,
                    const PlayerField& field) {
    // Broken blocks are kept apart from the placed ones, so landed is the sum of both lists: 12
    // placed and 3 broken print as landed 15.
    const size_t lost = field.pile.brokenBlocks.size();
    std::fprintf(out, "%s %.2f P%zu top %d entry %d landed %zu broken %zu\n", event,
                 gameMs / 1000.0, seat + 1, PileRows(field, -1), PileRows(field, fieldColumns / 2),
                 field.pile.placedBlocks.size() + lost, lost);
}

// Adds one finished game to the running totals. Each game goes to one winner or to timeouts, so
// wins and timeouts together equal games.
void AddToSummary(SimSummary& summary, const SimGameResult& game) {
    ++summary.games;
    if (game.winner >= 0 && game.winner < 4) {
        ++summary.wins[game.winner];
    } else {
        ++summary.timeouts;
    }
    for (const SimFieldResult& field : game.fields) {
        summary.landed += field.landed;
        summary.broken += field.broken;
    }
    summary.maxStepMicros = std::max(summary.maxStepMicros, game.maxStepMicros);
    summary.gameLengthsMs.push_back(game.gameMs);
    // The summary has four places for thinking times, so the loop stops at the fourth field or at
    // the game's last one.
    for (size_t j = 0; j < game.fields.size() && j < 4; ++j) {
        summary.maxThinkMicros[j] =
            std::max(summary.maxThinkMicros[j], game.fields[j].maxThinkMicros);
    }
}

int32_t MedianGameMs(const SimSummary& summary) {
    // Sorts a copy, which keeps the summary's lengths in the order the games were played.
    std::vector<int32_t> lengths = summary.gameLengthsMs;
    if (lengths.empty()) {
        return 0;
    }
    std::sort(lengths.begin(), lengths.end());
    const size_t middle = lengths.size() / 2;
    if (lengths.size() % 2 == 1) {
        return lengths[middle];
    }
    // An even count takes the mean of the two middle lengths in whole milliseconds: 1000 and 1501
    // give 1250.
    return (lengths[middle - 1] + lengths[middle]) / 2;
}

void PrintTableHeader(FILE* out, int32_t players, bool withTiming) {
    std::fprintf(out, "%5s %10s %8s %6s", "game", "seed", "seconds", "winner");
    for (int32_t player = 1; player <= players; ++player) {
        // Each heading is 18 characters wide, the same as the two numbers that PrintGameRow writes
        // per field; change both together to keep the columns aligned.
        std::fprintf(out, "  P%d landed broken", player);
    }
    std::fprintf(out, " %6s", "break%");
    if (withTiming) {
        std::fprintf(out, " %9s", "step-us");
    } else {
        std::fprintf(out, " %s", "piles");
    }
    std::fprintf(out, "\n");
}

void PrintGameRow(FILE* out, int32_t gameNumber, uint32_t seed, const SimGameResult& game,
                  bool withTiming) {
    char winner[16] = "draw";
    if (game.winner >= 0) {
        std::snprintf(winner, sizeof winner, "P%d", game.winner + 1);
    }
    std::fprintf(out, "%5d %10u %8.2f %6s", gameNumber, seed, game.gameMs / 1000.0, winner);
    int64_t landed = 0;
    int64_t broken = 0;
    for (const SimFieldResult& field : game.fields) {
        std::fprintf(out, "  %9d %6d", field.landed, field.broken);
        landed += field.landed;
        broken += field.broken;
    }
    // The share is taken over all fields together, not averaged per field: 10 of 40 and 20 of 60
    // make 30 of 100, or 30.0.
    std::fprintf(out, " %6.1f", Percent(broken, landed));
    // Must be given the same withTiming as PrintTableHeader, since it decides whether the last
    // part is a time or one digest per field.
    if (withTiming) {
        std::fprintf(out, " %9lld", static_cast<long long>(game.maxStepMicros));
    } else {
        for (const SimFieldResult& field : game.fields) {
            std::fprintf(out, " %08x", field.pileDigest);
        }
    }
    std::fprintf(out, "\n");
}

void PrintSummary(FILE* out, const SimSummary& summary, const SimOptions& options,
                  bool withTiming) {
    const std::vector<int32_t>& lengths = summary.gameLengthsMs;
    // The int64_t start value makes accumulate add in 64 bits; a plain 0 would add in int.
    const int64_t totalGameMs = std::accumulate(lengths.begin(), lengths.end(), int64_t{0});
    const double meanSeconds = summary.games > 0 ? totalGameMs / 1000.0 / summary.games : 0.0;
    // For an empty list both iterators are the end and must not be read, hence the empty() tests
    // where they are printed.
    const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
    std::fprintf(out, "summary: %d games, wins", summary.games);
    for (int32_t player = 0; player < 4; ++player) {
        if (summary.wins[player] > 0) {
            std::fprintf(out, " P%d %d", player + 1, summary.wins[player]);
        }
    }
    std::fprintf(out, ", draws %d; seconds mean %.1f median %.1f min %.1f max %.1f",
                 summary.timeouts, meanSeconds, MedianGameMs(summary) / 1000.0,
                 lengths.empty() ? 0.0 : *shortest / 1000.0,
                 lengths.empty() ? 0.0 : *longest / 1000.0);
    std::fprintf(out, "; landed %lld broken %lld (%.1f%%)", static_cast<long long>(summary.landed),
                 static_cast<long long>(summary.broken), Percent(summary.broken, summary.landed));
    // Measured times differ from run to run, so they are printed only on request.
    if (withTiming) {
        std::fprintf(out, "; largest step %lld us", static_cast<long long>(summary.maxStepMicros));
        std::fprintf(out, "; largest think");
        for (int32_t player = 0; player < options.players && player < 4; ++player) {
            std::fprintf(out, " P%d %lld us", player + 1,
                         static_cast<long long>(summary.maxThinkMicros[player]));
        }
    }
    std::fprintf(out, "; seats");
    for (int32_t player = 0; player < options.players && player < 4; ++player) {
        // The first seat follows a space and the others a comma, giving a list such as "seats
        // a,b".
        std::fprintf(out, "%s%s", player == 0 ? " " : ",", SimSeatName(options.seats[player]));
    }
    std::fprintf(out, "\n");
}
