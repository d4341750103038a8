/*
 * Designs second-order filters for a given sample rate, and levels and converts finished buffers.
 * A design turns frequency and q into an angle, then into coefficients, and returns a filter with
 * empty history for the caller to run sample by sample. Levelling a buffer to a peak of at most 1
 * keeps the conversion from clipping it.
 */
#include "dsp_basics.h"

#include <algorithm>
#include <cmath>

#include "steady_math.h"

namespace {

struct Angle {
    float cosW, alpha;
};

Angle FilterAngle(float hz, float q, float rate) {
    float w = 2.0f * kPi * hz / rate;
    return {SteadyCos(w), SteadySin(w) / (2.0f * q)};
}

// Biquad::Process has no a0 term, so the other coefficients are divided by it here.
Biquad Normalised(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

}  // namespace

Biquad MakeLowPass(float cutoffHz, float q, float rate) {
    Angle a = FilterAngle(cutoffHz, q, rate);
    float k = (1.0f - a.cosW) / 2.0f;
    return Normalised(k, 2.0f * k, k, 1.0f + a.alpha, -2.0f * a.cosW, 1.0f - a.alpha);
}

Biquad MakeHighPass(float cutoffHz, float q, float rate) {
    Angle a = FilterAngle(cutoffHz, q, rate);
    float k = (1.0f + a.cosW) / 2.0f;
    return Normalised(k, -2.0f * k, k, 1.0f + a.alpha, -2.0f * a.cosW, 1.0f - a.alpha);
}

Biquad MakeBandPass(float centreHz, float q, float rate) {
    Angle a = FilterAngle(centreHz, q, rate);
    return Normalised(a.alpha, 0.0f, -a.alpha, 1.0f + a.alpha, -2.0f * a.cosW, 1.0f - a.alpha);
}

// Leaves x1 to y2 alone, so a running filter changes its tone without losing its history.
void Retune(Biquad& filter, const Biquad& coefficients) {
    filter.b0 = coefficients.b0;
    filter.b1 = coefficients.b1;
    filter.b2 = coefficients.b2;
    filter.a1 = coefficients.a1;
    filter.a2 = coefficients.a2;
}

float Decay(float tSeconds, float decaySeconds) {
    return SteadyExp(-tSeconds / decaySeconds);
}

void NormalizePeak(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) {
        largest = std::max(largest, std::fabs(s));
    }
    // Silence would divide by zero below.
    if (largest <= 0.0f) {
        return;
    }
    float scale = peak / largest;
    for (float& s : samples) {
        s *= scale;
    }
}

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // 0.5 gives 16383.5 and rounds to 16384; -1 gives -32767, so -32768 never occurs.
        float v = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        pcm[i] = static_cast<int16_t>(std::lround(v));
    }
    return pcm;
}
