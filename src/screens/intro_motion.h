// The arithmetic of the title sequence: its fade, its clamp and the blurred copies' drift.
#pragma once

#include <cstdint>

constexpr int32_t introFadeMs = 7500;
constexpr int32_t introLengthMs = 8000;

// Opacity of the black fade rectangle after elapsedMs (0..7500): 255 at the start, 0 at the end.
uint8_t IntroFadeAlpha(int32_t elapsedMs);

// The frame time of the fade phase: never more than 7500 ms after the start.
uint32_t ClampToFade(uint32_t now, uint32_t start);

// |15 sin(clock / 333.3)| truncated toward zero: 0..15 pixels.
int32_t IntroDrift(uint32_t clock);

// Top of the first and second blurred copy for a drift and a jitter of 0..6.
int32_t FirstBlurY(int32_t drift, int32_t jitter);
int32_t SecondBlurY(int32_t drift, int32_t jitter);
