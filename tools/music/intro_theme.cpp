/*
 * Builds the intro as one stereo buffer that the layers share. SynthesizeIntroTheme sizes the
 * buffer first, because every layer loops up to its length, and each layer then adds its own
 * signal on top of what is there. The reverb has to follow all the layers, since it reads their
 * sum. The closing fade comes after the reverb so that the echoes fade too, and the level is set
 * last, from the peak of the faded result.
 */
#include "intro_theme.h"

#include <cmath>

#include "dsp_basics.h"
#include "noise_source.h"
#include "steady_math.h"

namespace {

constexpr float kSeconds = 8.5f;
constexpr float kIntroPeak = 0.45f;

// Equal temperament around note 69 at 440 Hz, where twelve steps double the pitch: note 57 gives
// 220 Hz, note 38 about 73.4 Hz.
float NoteHz(int note) {
    return 440.0f * SteadyPow(2.0f, (note - 69) / 12.0f);
}

// Clamped to 0..1, so the envelopes can multiply ramps freely: Ramp(4.0, 0.5, 7.5) is 0.5. The two
// early returns also keep equal bounds from reaching the division.
float Ramp(float t, float from, float to) {
    if (t <= from) {
        return 0.0f;
    }
    return t >= to ? 1.0f : (t - from) / (to - from);
}

// A band-limited sawtooth from its first harmonics: soft enough for a pad.
float SoftSaw(float phase, int harmonics) {
    float v = 0.0f;
    for (int h = 1; h <= harmonics; ++h) {
        v += SteadySin(phase * h) / h;
    }
    return v;
}

// Each partial row holds a frequency ratio, a gain and the time given to Decay. The pan is linear,
// 0 for left and 1 for right, and a start past the end of the buffer adds nothing.
void AddBell(StereoSound& s, float at, int note, float gain, float pan) {
    const float partials[][3] = {{0.5f, 0.6f, 4.0f},  {1.0f, 1.0f, 3.0f},  {1.2f, 0.45f, 2.2f},
                                 {1.5f, 0.25f, 1.8f}, {2.0f, 0.35f, 1.4f}, {2.76f, 0.12f, 0.7f}};
    const float f = NoteHz(note);
    for (size_t i = static_cast<size_t>(at * kOutputRate); i < s.left.size(); ++i) {
        float t = static_cast<float>(i) / kOutputRate - at;
        float v = 0.0f;
        for (const auto& p : partials) {
            v += p[1] * SteadySin(2.0f * kPi * p[0] * f * t) * Decay(t, p[2]);
        }
        // A 3 ms rise, about 132 samples, keeps the strike from starting with a click.
        v *= gain * std::fmin(1.0f, t / 0.003f);
        s.left[i] += v * (1.0f - pan);
        s.right[i] += v * pan;
    }
}

void AddPad(StereoSound& s) {
    const int chord[] = {50, 57, 62, 65, 69, 76};  // D3 A3 D4 F4 A4 E5
    // One filter a side, because a biquad's output depends on the samples it has already seen.
    Biquad toneLeft, toneRight;
    for (size_t i = 0; i < s.left.size(); ++i) {
        float t = static_cast<float>(i) / kOutputRate;
        // New coefficients every 64 samples, about 1.5 ms, are frequent enough for a smooth sweep.
        // Sample 0 qualifies too, so the filters are tuned before their first use.
        if (i % 64 == 0) {
            // The pad opens slowly, as the picture comes out of the dark.
            float cutoff = 500.0f + 2200.0f * Ramp(t, 0.5f, 7.5f);
            Retune(toneLeft, MakeLowPass(cutoff, 0.8f, kOutputRate));
            Retune(toneRight, MakeLowPass(cutoff, 0.8f, kOutputRate));
        }
        float l = 0.0f, r = 0.0f;
        for (int note : chord) {
            // A4 becomes 438.68 Hz on the left and 441.32 Hz on the right, 2.64 Hz apart.
            float f = NoteHz(note);
            // Two copies a few cents apart, one each side: a wide, slowly beating chord.
            l += SoftSaw(2.0f * kPi * f * 0.997f * t, 8);
            r += SoftSaw(2.0f * kPi * f * 1.003f * t, 8);
        }
        float swell = 0.35f + 0.65f * Ramp(t, 0.0f, 2.5f);
        float fade = 1.0f - Ramp(t, 7.3f, 8.1f);
        float env = Ramp(t, 0.0f, 0.6f) * swell * fade * 0.11f;
        s.left[i] += toneLeft.Process(l) * env;
        s.right[i] += toneRight.Process(r) * env;
    }
}

// Filtered noise, the same on both sides, so it sits in the centre. Its band climbs from 300 to
// 3000 Hz, passing 1650 Hz at 6.0 s. The fixed seed repeats the same noise on every run.
void AddBreath(StereoSound& s) {
    NoiseSource noise(0x1D70u);
    Biquad band;
    for (size_t i = 0; i < s.left.size(); ++i) {
        float t = static_cast<float>(i) / kOutputRate;
        if (i % 64 == 0) {
            float centre = 300.0f + 2700.0f * Ramp(t, 4.5f, 7.5f);
            Retune(band, MakeBandPass(centre, 2.5f, kOutputRate));
        }
        float env = Ramp(t, 4.5f, 7.3f) * (1.0f - Ramp(t, 7.4f, 8.0f)) * 0.35f;
        float v = band.Process(noise.Bipolar()) * env;
        s.left[i] += v;
        s.right[i] += v;
    }
}

void AddShimmer(StereoSound& s) {
    const int notes[] = {74, 81, 86, 88};  // D5 A5 D6 E6
    for (int k = 0; k < 4; ++k) {
        // The notes enter 0.1 s apart, from 7.1 to 7.4 s, on alternating sides.
        float at = 7.1f + 0.1f * k;
        float f = NoteHz(notes[k]);
        float pan = k % 2 == 0 ? 0.3f : 0.7f;
        for (size_t i = static_cast<size_t>(at * kOutputRate); i < s.left.size(); ++i) {
            float t = static_cast<float>(i) / kOutputRate - at;
            float v = SteadySin(2.0f * kPi * f * t) * Decay(t, 0.35f) * std::fmin(1.0f, t / 0.01f) *
                      0.08f;
            s.left[i] += v * (1.0f - pan);
            s.right[i] += v * pan;
        }
    }
}

// A small room: parallel feedback combs, different on each side.
void AddReverb(StereoSound& s) {
    // Comb lengths in samples, about 32 to 37 ms. Each right comb is 23 samples longer than its
    // left partner, which keeps the two echoes from coinciding.
    const int delaysLeft[] = {1557, 1617, 1491, 1422};
    const int delaysRight[] = {1580, 1640, 1514, 1445};
    auto reverb = [](const std::vector<float>& dry, const int* delays) {
        std::vector<float> wet(dry.size(), 0.0f);
        for (int c = 0; c < 4; ++c) {
            std::vector<float> line(static_cast<size_t>(delays[c]), 0.0f);
            size_t at = 0;
            float damp = 0.0f;
            for (size_t i = 0; i < dry.size(); ++i) {
                // Read before the slot is overwritten: it holds what was stored one full line
                // length ago, and that is the delay.
                float out = line[at];
                // A one-pole low-pass inside the loop, so each echo is duller than the last. The
                // 0.82 feedback must stay below 1 for the echoes to die away.
                damp += (out - damp) * 0.4f;
                line[at] = dry[i] + damp * 0.82f;
                at = (at + 1) % line.size();
                wet[i] += out * 0.25f;
            }
        }
        return wet;
    };
    std::vector<float> wetLeft = reverb(s.left, delaysLeft);
    std::vector<float> wetRight = reverb(s.right, delaysRight);
    for (size_t i = 0; i < s.left.size(); ++i) {
        s.left[i] += 0.35f * wetLeft[i];
        s.right[i] += 0.35f * wetRight[i];
    }
}

}  // namespace

StereoSound SynthesizeIntroTheme() {
    StereoSound s;
    s.left.assign(static_cast<size_t>(kSeconds * kOutputRate), 0.0f);
    s.right = s.left;
    AddBell(s, 0.05f, 38, 0.5f, 0.45f);  // D2
    AddPad(s);
    AddBell(s, 3.8f, 45, 0.3f, 0.6f);  // A2
    AddBreath(s);
    AddShimmer(s);
    AddReverb(s);
    // The last frames fall to silence so the music ends with the picture; the level matches the
    // module tracks as the mixer plays them.
    float peak = 0.0f;
    for (size_t i = 0; i < s.left.size(); ++i) {
        float fade = 1.0f - Ramp(static_cast<float>(i) / kOutputRate, 7.9f, kSeconds);
        s.left[i] *= fade;
        s.right[i] *= fade;
        peak = std::fmax(peak, std::fmax(std::fabs(s.left[i]), std::fabs(s.right[i])));
    }
    for (size_t i = 0; i < s.left.size(); ++i) {
        // One gain for both sides keeps the stereo balance: a peak of 0.9 would halve every
        // sample.
        s.left[i] *= kIntroPeak / peak;
        s.right[i] *= kIntroPeak / peak;
    }
    return s;
}
