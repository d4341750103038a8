// Writes pictures as 8-bit PNG files.
#pragma once

#include <string>

#include "image.h"

enum class PngChannels { Rgb, Rgba };

// Writes the picture, dropping its alpha for Rgb. False with a message on stderr on failure.
bool WritePng(const std::string& path, const Image& image, PngChannels channels);
