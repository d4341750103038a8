#include "effect_sounds.h"

#include <cmath>

#include "dsp_basics.h"
#include "noise_source.h"
#include "steady_math.h"

namespace {

// The levels put both effects, as the game plays them, at the loudness of the music.
constexpr float kHitPeak = 0.6f;
constexpr float kBreakingPeak = 0.65f;

size_t Frames(float seconds) {
    return static_cast<size_t>(seconds * kOutputRate);
}

// A bank of wood-like resonances: what turns clicks and noise into a creak or a crack.
struct WoodBody {
    Biquad modes[4] = {
        MakeBandPass(380.0f, 14.0f, kOutputRate), MakeBandPass(830.0f, 16.0f, kOutputRate),
        MakeBandPass(1470.0f, 18.0f, kOutputRate), MakeBandPass(2350.0f, 20.0f, kOutputRate)};

    float Process(float x) {
        return modes[0].Process(x) * 1.0f + modes[1].Process(x) * 0.8f +
               modes[2].Process(x) * 0.55f + modes[3].Process(x) * 0.3f;
    }
};

}  // namespace

std::vector<float> SynthesizeHit() {
    NoiseSource noise(0x5EED0001u);
    Biquad clickTone = MakeLowPass(2200.0f, 0.7f, kOutputRate);
    Biquad thudTone = MakeLowPass(320.0f, 0.9f, kOutputRate);
    std::vector<float> out(Frames(0.45f));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kOutputRate;
        // The body: a sine falling from 150 Hz to 48 Hz, like a heavy drum struck once.
        float freq = 48.0f + 102.0f * Decay(t, 0.025f);
        phase += 2.0f * kPi * freq / kOutputRate;
        float body = SteadySin(phase) * Decay(t, 0.11f);
        float knock = SteadySin(2.0f * kPi * 310.0f * t) * Decay(t, 0.025f) * 0.35f;
        float n = noise.Bipolar();
        float click = clickTone.Process(n) * Decay(t, 0.006f) * 0.9f;
        float thud = thudTone.Process(n) * Decay(t, 0.05f) * 1.6f;
        float attack = std::fmin(1.0f, t / 0.0015f);
        out[i] = attack * (body + knock + click + thud);
    }
    NormalizePeak(out, kHitPeak);
    return out;
}

std::vector<float> SynthesizeBreaking() {
    NoiseSource noise(0x5EED0002u);
    WoodBody creakBody;
    WoodBody crackBody;
    Biquad crackAir = MakeHighPass(900.0f, 0.7f, kOutputRate);
    Biquad lowThud = MakeLowPass(180.0f, 0.8f, kOutputRate);
    std::vector<float> out(Frames(1.0f));
    const float crackAt = 0.62f;

    // The creak: stick-slip clicks whose rate wanders between 20 and 60 per second, growing louder.
    float nextSlip = 0.0f;
    // The crackles after the crack: a few late splinters.
    float nextSplinter = crackAt + 0.03f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kOutputRate;
        float slip = 0.0f;
        if (t >= nextSlip && t < crackAt) {
            slip = 1.0f;
            float rate = 38.0f + 18.0f * SteadySin(2.0f * kPi * 1.7f * t) + 8.0f * noise.Bipolar();
            nextSlip = t + 1.0f / rate;
        }
        float swell = std::fmin(1.0f, 0.25f + t / 0.5f);
        float creak = creakBody.Process(slip * swell + noise.Bipolar() * 0.02f) * 60.0f;

        float crack = 0.0f;
        if (t >= crackAt) {
            float since = t - crackAt;
            float burst = noise.Bipolar() * Decay(since, 0.035f);
            float splinter = 0.0f;
            if (t >= nextSplinter) {
                splinter = 0.6f * Decay(since, 0.15f);
                nextSplinter = t + 0.015f + 0.05f * noise.Uniform();
            }
            crack = crackAir.Process(burst) * 1.8f + crackBody.Process(burst + splinter) * 5.0f +
                    lowThud.Process(noise.Bipolar()) * Decay(since, 0.06f) * 4.0f;
        }
        float tail = std::fmin(1.0f, (1.0f - t) / 0.05f);
        out[i] = (creak + crack) * tail;
    }
    // A soft saturation thickens the clicks, so the creak carries at a moderate peak.
    NormalizePeak(out, 1.0f);
    for (float& s : out) {
        s = SteadyTanh(2.5f * s);
    }
    NormalizePeak(out, kBreakingPeak);
    return out;
}
