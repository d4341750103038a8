#include "module_song.h"

double SongSeconds(const ModuleSong& song) {
    int rows = 0;
    for (uint8_t order : song.orders) {
        rows += song.patterns[order].rows;
    }
    return rows * song.speed * 2.5 / song.tempo;
}
