// vorlith-sim --replay FILE: a kept match played again through the rules alone, as fast as it goes.
#pragma once

#include <string>

// Reads the replay, opens the archive (and the block file laid over it, when given), checks the
// block file, replays every game and prints one line a game: its winner, each field's score and
// final fingerprint. Returns 0 when every fingerprint and score in the file matched; 1 with
// "FILE: replay diverged in game G at frame F", or with the reader's line for a bad file, on
// stderr.
int RunSimReplay(const std::string& replayPath, const std::string& datafilePath,
                 const std::string& blockFilePath);
