// Filters, envelopes and sample conversion shared by the sound effects, the instruments and the
// intro.
#pragma once

#include <cstdint>
#include <vector>

constexpr float kPi = 3.14159265358979f;
constexpr int kOutputRate = 44100;

// A second-order filter section (direct form I), coefficients from the usual cookbook formulas.
struct Biquad {
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

    float Process(float x) {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

Biquad MakeLowPass(float cutoffHz, float q, float rate);
Biquad MakeHighPass(float cutoffHz, float q, float rate);
// Unity gain at the centre frequency.
Biquad MakeBandPass(float centreHz, float q, float rate);

// exp(-t / decaySeconds): the decay of struck and plucked things.
float Decay(float tSeconds, float decaySeconds);

// Scales the whole buffer so that its largest magnitude becomes peak (a silent buffer stays
// silent).
void NormalizePeak(std::vector<float>& samples, float peak);

// Rounds to signed 16-bit, clamping at full scale.
std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
