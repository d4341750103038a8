// RIFF WAVE encoding of 16-bit PCM, the format of the game's sound effects.
#pragma once

#include <cstdint>
#include <vector>

// A complete WAV file: interleaved 16-bit frames with the given channel count and rate.
std::vector<uint8_t> EncodeWav16(const std::vector<int16_t>& interleaved, int channels, int rate);
