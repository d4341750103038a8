// The two sound effects of play, synthesized: a landing thump and the creak and crack of a block
// giving way. Mono at 44100 Hz, in -1..1.
#pragma once

#include <vector>

// "hit.wav": sounds when a block lands and when a block breaks.
std::vector<float> SynthesizeHit();

// "breaking.wav": sounds when a block starts to carry more than it can bear.
std::vector<float> SynthesizeBreaking();
