// Ogg Vorbis encoding through libvorbisenc, with a fixed stream serial so that the same sound
// always gives the same bytes.
#pragma once

#include <cstdint>
#include <vector>

// Encodes two channels of equal length (-1..1) at the given rate; empty on an encoder failure.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& left,
                                     const std::vector<float>& right, int rate, float quality);
