// A song as written in a text score (assets/music/*.txt): the module's patterns and order list,
// with instruments named by kind instead of sample data.
//
// The score language, one statement a line; '#' at a line's start or before a blank starts a
// comment:
//   title <words>                       the song name
//   speed <ticks per row>               tempo <33..255>
//   channel <index> pan <0..64>         channels are declared 0, 1, 2, ... in turn
//   instrument <name> <kind> [volume <0..64>]
//   pattern <name> <rows>               then channel lines, up to "end"
//     <channel> <instrument> <rows per step> : <steps>
//   end
//   order <pattern names...>            may be repeated; the orders add up
// A step is a note (C5 is middle C, sharps '#', flats 'b'), 'x' (middle C, for drums), '-' (cut the
// sounding note), '.' (nothing) or '@<volume>' (change the sounding note's volume); a note may
// carry its own volume as in "D5@40". "{ steps }N" repeats steps N times; '|' marks bars and is
// ignored. Several lines may write one channel of a pattern, as long as no two write the same row.
#pragma once

#include <string>
#include <vector>

#include "module_song.h"

struct ScoreInstrument {
    std::string name;
    std::string kind;
    int volume = 64;
};

struct Score {
    ModuleSong song;  // everything but the sample data; cells name instruments 1-based
    std::vector<ScoreInstrument> instruments;
};

// Parses a score; on a mistake returns false with error naming the line.
bool ParseScore(const std::string& text, Score& score, std::string& error);
