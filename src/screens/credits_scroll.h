// The credits' text and the arithmetic of its rise, apart from the screen loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t creditsStartY = 600;
constexpr float creditsMsPerPixel = 20.0f;

std::vector<std::string> CreditsLines();

// The offset after a frame of elapsedMs: one pixel upward per 20 ms.
float ScrollCredits(float offset, int32_t elapsedMs);

// True once the last of lineCount lines of lineHeight pixels has left the top of the screen.
bool CreditsFinished(float offset, int32_t lineHeight, int32_t lineCount);

// Screen y of line index (from 0) at the given offset, as a 16-bit screen coordinate.
int16_t CreditsLineY(int32_t index, int32_t lineHeight, float offset);
