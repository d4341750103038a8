/*
 * Builds each drum as a small function of time and noise that one shared loop calls once per
 * frame, in order. The functions keep filter history and running phase between calls in copies
 * captured by value, so every synthesis starts afresh. Decays are applied after the filters, which
 * therefore hear steady noise. The loop ramps the start and scales the peak to 0.98, so the gains
 * inside a drum only set its balance.
 */
#include "instrument_drums.h"

#include <cmath>
#include <functional>

#include "dsp_basics.h"
#include "noise_source.h"
#include "steady_math.h"

namespace {

// Renders seconds of sound from a function of time and a noise value, with a 1 ms attack.
InstrumentSound Render(float seconds, uint32_t seed,
                       const std::function<float(float, float)>& voice) {
    NoiseSource noise(seed);
    std::vector<float> out(static_cast<size_t>(seconds * kOutputRate));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / kOutputRate;
        // Frame 0 is silent and full level comes at frame 45, so the sample starts without a jump.
        out[i] = voice(t, noise.Bipolar()) * std::fmin(1.0f, t / 0.001f);
    }
    NormalizePeak(out, 0.98f);
    InstrumentSound s;
    s.frames = std::move(out);
    s.baseRate = kOutputRate;
    return s;
}

// A sine whose frequency falls from startHz towards endHz: the body of a struck skin.
struct FallingSine {
    // fallSeconds is a time constant, not the length of the fall: with 160, 48 and 0.04 the pitch
    // is still about 89 Hz after 0.04 s.
    float startHz, endHz, fallSeconds;
    float phase = 0.0f;

    float Next(float t) {
        float hz = endHz + (startHz - endHz) * Decay(t, fallSeconds);
        // Summing the phase keeps the sine continuous while the pitch moves. Each call advances
        // one frame whatever t is, so it must be called exactly once per frame.
        phase += 2.0f * kPi * hz / kOutputRate;
        return SteadySin(phase);
    }
};

}  // namespace

InstrumentSound SynthesizeKick() {
    FallingSine body{160.0f, 48.0f, 0.04f};
    Biquad click = MakeLowPass(3000.0f, 0.7f, kOutputRate);
    return Render(0.5f, 0xC1u, [=](float t, float n) mutable {
        return body.Next(t) * Decay(t, 0.22f) + click.Process(n) * Decay(t, 0.004f) * 0.6f;
    });
}

InstrumentSound SynthesizeSnare() {
    Biquad wires = MakeHighPass(1800.0f, 0.7f, kOutputRate);
    Biquad crack = MakeBandPass(3500.0f, 1.2f, kOutputRate);
    return Render(0.35f, 0xC2u, [=](float t, float n) mutable {
        float skin =
            (SteadySin(2.0f * kPi * 185.0f * t) + 0.5f * SteadySin(2.0f * kPi * 330.0f * t)) *
            Decay(t, 0.05f);
        // Both filters hear the same noise: the high-passed part rings on, while the band around
        // 3500 Hz dies within the stroke.
        return 0.7f * skin + wires.Process(n) * Decay(t, 0.11f) +
               crack.Process(n) * Decay(t, 0.02f);
    });
}

InstrumentSound SynthesizeHat() {
    Biquad metal = MakeHighPass(7000.0f, 0.8f, kOutputRate);
    // The length is nearly five decay times, so under 1 percent of the level is left at the cut.
    return Render(0.12f, 0xC3u,
                  [=](float t, float n) mutable { return metal.Process(n) * Decay(t, 0.025f); });
}

InstrumentSound SynthesizeOpenHat() {
    Biquad metal = MakeHighPass(6500.0f, 0.8f, kOutputRate);
    return Render(0.6f, 0xC4u,
                  [=](float t, float n) mutable { return metal.Process(n) * Decay(t, 0.18f); });
}

InstrumentSound SynthesizeShaker() {
    Biquad seeds = MakeBandPass(6000.0f, 1.5f, kOutputRate);
    return Render(0.15f, 0xC5u, [=](float t, float n) mutable {
        // Slower than the ramp in Render, this puts the loudest point of the envelope about 15 ms
        // in.
        float swell = std::fmin(1.0f, t / 0.015f);
        return seeds.Process(n) * swell * Decay(t, 0.04f);
    });
}

InstrumentSound SynthesizeClap() {
    Biquad hands = MakeBandPass(1200.0f, 1.0f, kOutputRate);
    return Render(0.3f, 0xC6u, [=](float t, float n) mutable {
        // Three quick claps that blur into one.
        float env = 0.0f;
        for (float at : {0.0f, 0.011f, 0.023f}) {
            if (t >= at) {
                // The 0.02 limit gives the last clap alone the long tail. At t = 0.025 the three
                // add about 0.016, 0.097 and 0.972.
                env += Decay(t - at, at < 0.02f ? 0.006f : 0.07f);
            }
        }
        return hands.Process(n) * env;
    });
}

InstrumentSound SynthesizeTom() {
    FallingSine body{210.0f, 105.0f, 0.08f};
    Biquad stick = MakeLowPass(1500.0f, 0.7f, kOutputRate);
    return Render(0.6f, 0xC7u, [=](float t, float n) mutable {
        return body.Next(t) * Decay(t, 0.25f) + stick.Process(n) * Decay(t, 0.015f) * 0.5f;
    });
}

InstrumentSound SynthesizeCrash() {
    Biquad air = MakeHighPass(3500.0f, 0.7f, kOutputRate);
    return Render(1.4f, 0xC8u, [=](float t, float n) mutable {
        // Inharmonic square partials give the noise its metal.
        float ring = 0.0f;
        for (float hz : {427.0f, 611.0f, 843.0f, 1187.0f}) {
            // Only the sign of the sine counts, so the four partials together stay within -0.4 to
            // 0.4. They join the noise before the high-pass, which weakens their fundamentals and
            // keeps the upper harmonics.
            ring += SteadySin(2.0f * kPi * hz * t) > 0.0f ? 0.1f : -0.1f;
        }
        return air.Process(n + ring) * Decay(t, 0.45f);
    });
}

InstrumentSound SynthesizeTabla() {
    const float f = 261.6256f;
    Biquad slap = MakeBandPass(2500.0f, 2.0f, kOutputRate);
    return Render(0.7f, 0xC9u, [=](float t, float n) mutable {
        // The loaded skin rings with nearly harmonic overtones.
        float ring = SteadySin(2.0f * kPi * f * t) * Decay(t, 0.22f) +
                     0.5f * SteadySin(2.0f * kPi * 2.0f * f * t) * Decay(t, 0.14f) +
                     0.3f * SteadySin(2.0f * kPi * 3.0f * f * t) * Decay(t, 0.08f) +
                     0.15f * SteadySin(2.0f * kPi * 4.0f * f * t) * Decay(t, 0.05f);
        return ring + slap.Process(n) * Decay(t, 0.008f) * 2.0f;
    });
}

InstrumentSound SynthesizeLowDrum() {
    // The fall is slow enough to be heard as a glide: about 105 Hz is reached after 0.15 s.
    FallingSine body{140.0f, 85.0f, 0.15f};
    Biquad palm = MakeLowPass(900.0f, 0.7f, kOutputRate);
    return Render(0.7f, 0xCAu, [=](float t, float n) mutable {
        return body.Next(t) * Decay(t, 0.3f) + palm.Process(n) * Decay(t, 0.012f) * 0.7f;
    });
}
