/*
 * Timing and validity checks on a song's order list and patterns.
 */
#include "module_song.h"

// Orders index the patterns directly, so they must already be valid. One 64-row pattern at speed 6
// and tempo 125 lasts 64 * 6 * 2.5 / 125 = 7.68 s.
double SongSeconds(const ModuleSong& song) {
    int rows = 0;
    for (uint8_t order : song.orders) {
        rows += song.patterns[order].rows;
    }
    return rows * song.speed * 2.5 / song.tempo;
}

bool PatternsAndOrdersFit(const ModuleSong& song, int maxRows, const char* format,
                          std::string& error) {
    for (const ModulePattern& p : song.patterns) {
        if (p.rows < 1 || p.rows > maxRows) {
            error = std::string("an ") + format + " pattern has 1 to " + std::to_string(maxRows) +
                    " rows";
            return false;
        }
    }
    for (uint8_t order : song.orders) {
        if (order >= song.patterns.size()) {
            error = "an order names a missing pattern";
            return false;
        }
    }
    return true;
}
