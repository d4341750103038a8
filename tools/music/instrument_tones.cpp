/*
 * Synthesizes the pitched instruments in two ways. Sustained tones add up partials that fit whole
 * cycles into a loop, so the part after the attack can repeat while a note is held. Struck and
 * plucked ones are computed with their decay, then faded out and played once. Except for the
 * plucked strings, seconds become frames at the rate the sample has at its reference note, while
 * the stored base rate belongs to note 60. Both ways end by scaling the peak to 0.98, so gains
 * matter only relative to each other.
 */
#include "instrument_tones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp_basics.h"
#include "noise_source.h"
#include "steady_math.h"

namespace {

// The rate at which a tone is held when its fixed period sounds its reference note.
float ToneRate(int referenceNote) {
    // Twelve notes halve or double the rate: note 48 gives 21976.5, at which 168 frames per cycle
    // sound about 130.8 Hz.
    return static_cast<float>(kToneBaseRate) * SteadyPow(2.0f, (referenceNote - 60) / 12.0f);
}

// The slope is zero at both ends, so a partial reaches its steady level without a kink.
float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Recipe for Sustained, which does not cut its result: attack plus loop must stay within
// kMaxSampleFrames. The longest here, the pad, takes 19778 + 16128 = 35906 frames.
struct SustainedSpec {
    int referenceNote = 60;
    int cyclesPerLoop = 48;  // loop length in periods; a detune of one cycle beats once a loop
    std::vector<float> harmonics;  // amplitudes of harmonics 1..n
    std::vector<int> detunes{0};   // each copy's extra cycles per loop
    // Needs an entry for each detune, as both lists are read with the same index.
    std::vector<float> detuneGains{1.0f};
    float attackSeconds = 0.1f;
    bool brightensAsItOpens = false;  // higher harmonics take longer to come in
    float noiseLevel = 0.0f;
    float noiseLowHz = 0.0f;
    float noiseHighHz = 0.0f;
    uint32_t seed = 1;
};

// Every partial makes a whole number of cycles over the loop, so the loop repeats the attack's
// last frames exactly: no click at the seam, whatever the spectrum.
InstrumentSound Sustained(const SustainedSpec& tone) {
    const float rate = ToneRate(tone.referenceNote);
    const int64_t loop = static_cast<int64_t>(kTonePeriod) * tone.cyclesPerLoop;
    const int attack = static_cast<int>(tone.attackSeconds * rate);
    const int length = attack + static_cast<int>(loop);
    std::vector<float> out(static_cast<size_t>(length), 0.0f);
    NoiseSource noise(tone.seed);
    // One step is one cycle per loop, the lowest frequency that still closes at the seam.
    const float radiansPerStep = 2.0f * kPi / static_cast<float>(loop);
    const int harmonicCount = static_cast<int>(tone.harmonics.size());

    auto addPartial = [&](int64_t cycles, float gain, int openFrames) {
        // Scattered starting phases keep the partials from peaking together. Each partial draws
        // one number, so adding one shifts the phases of those after it.
        float phase = noise.Uniform() * 2.0f * kPi;
        for (int i = 0; i < length; ++i) {
            // Past openFrames the level is constant. No caller passes more than attack, so the
            // loop itself holds no fade.
            float env = openFrames > 0 && i < openFrames ? SmoothStep(float(i) / openFrames) : 1.0f;
            // Reducing in integers first keeps the angle precise late in the sample and gives
            // frames i and i + loop the very same value.
            float angle = radiansPerStep * static_cast<float>((cycles * i) % loop) + phase;
            out[i] += gain * env * SteadySin(angle);
        }
    };
    for (int h = 1; h <= harmonicCount; ++h) {
        // The top harmonic takes the whole attack and lower ones less: with 30 harmonics and 1977
        // attack frames, the first is open after 639.
        int openFrames = tone.brightensAsItOpens
                             ? static_cast<int>(attack * (0.3f + 0.7f * h / harmonicCount))
                             : attack;
        for (size_t k = 0; k < tone.detunes.size(); ++k) {
            // A detune adds the same number of cycles to every harmonic, so all beat at one speed:
            // with 48 cycles per loop at note 60, one extra cycle beats about 5.5 times a second.
            addPartial(h * tone.cyclesPerLoop + tone.detunes[k],
                       tone.harmonics[h - 1] * tone.detuneGains[k], openFrames);
        }
    }
    if (tone.noiseLevel > 0.0f) {
        // Band noise made of many weak partials, periodic over the loop like the tone itself.
        int64_t low = static_cast<int64_t>(tone.noiseLowHz * loop / rate);
        // Band edges become cycles per loop: for the bowed tone, 2000 and 6000 Hz give 489 and
        // 1467.
        int64_t high = static_cast<int64_t>(tone.noiseHighHz * loop / rate);
        // Partials with random phases add in power, so dividing by the square root of their number
        // keeps the noise level independent of the band's width.
        float gain = tone.noiseLevel / std::sqrt(static_cast<float>(high - low + 1));
        // Starting at 1 leaves out cycle 0, which would be a constant offset.
        for (int64_t c = std::max<int64_t>(low, 1); c <= high; ++c) {
            addPartial(c, gain, attack);
        }
    }
    NormalizePeak(out, 0.98f);
    InstrumentSound s;
    s.frames = std::move(out);
    s.loopBegin = static_cast<uint32_t>(attack);
    s.loopEnd = static_cast<uint32_t>(length);
    s.baseRate = kToneBaseRate;
    return s;
}

// A gentle low-pass on a harmonic series: amplitude of harmonic h of a tone at fundamentalHz.
float Rolloff(int h, float fundamentalHz, float cutoffHz) {
    // The amplitude is halved at the cutoff and a fifth at twice the cutoff.
    float ratio = h * fundamentalHz / cutoffHz;
    return 1.0f / (1.0f + ratio * ratio);
}

float ReferenceHz(int note) {
    return 261.6256f * SteadyPow(2.0f, (note - 60) / 12.0f);
}

// A plucked string: a delay line of `delay` frames refilled through a two-point average, so one
// period lasts delay + 0.5 frames.
std::vector<float> PluckedString(int delay, float feedback, float brightness, float seconds,
                                 uint32_t seed) {
    NoiseSource noise(seed);
    std::vector<float> line(static_cast<size_t>(delay));
    float smooth = 0.0f;
    for (float& v : line) {
        // Smooths the starting noise: brightness 1 would leave it as drawn, and lower values make
        // a duller pluck.
        smooth += (noise.Bipolar() - smooth) * brightness;
        v = smooth;
    }
    std::vector<float> out(static_cast<size_t>(seconds * kOutputRate));
    size_t at = 0;
    float previous = 0.0f;
    for (float& o : out) {
        float current = line[at];
        o = current;
        // The slot just read is refilled for the next pass, one period later. The average wears
        // down high harmonics faster than low ones, and feedback below 1 makes the whole string
        // die away.
        line[at] = feedback * 0.5f * (current + previous);
        previous = current;
        at = (at + 1) % line.size();
    }
    return out;
}

void FadeTail(std::vector<float>& frames, size_t fadeFrames) {
    fadeFrames = std::min(fadeFrames, frames.size());
    for (size_t i = 0; i < fadeFrames; ++i) {
        // Counts back from the last frame, which becomes exactly 0. With fadeFrames 0 the loop,
        // and so the division, never runs.
        frames[frames.size() - 1 - i] *= static_cast<float>(i) / fadeFrames;
    }
}

// The cut comes before the fade so that the fade lands on the real end, and the peak is set last
// because the other steps may lower it. loopEnd stays 0, so the sample plays once.
InstrumentSound OneShot(std::vector<float> frames, uint32_t baseRate) {
    if (frames.size() > kMaxSampleFrames) {
        frames.resize(kMaxSampleFrames);
    }
    FadeTail(frames, frames.size() / 20);
    NormalizePeak(frames, 0.98f);
    InstrumentSound s;
    s.frames = std::move(frames);
    s.baseRate = baseRate;
    return s;
}

// The plucked strings sound their reference note with a period of 167.5 frames.
constexpr uint32_t kPluckBaseRate = 43822;

}  // namespace

InstrumentSound SynthesizeBowed() {
    SustainedSpec tone;
    tone.cyclesPerLoop = 64;
    for (int h = 1; h <= 24; ++h) {
        // A bump around 1100 Hz: the fourth harmonic is raised about 1.8 times, the first barely.
        // It is fixed into the sample, so it moves along with the played note.
        const float fromBody = (h * 262.0f - 1100.0f) / 500.0f;
        float body = 1.0f + 0.8f * SteadyExp(-(fromBody * fromBody));
        tone.harmonics.push_back(body * Rolloff(h, 262.0f, 3500.0f) / h);
    }
    tone.detunes = {0, 1, -1};
    tone.detuneGains = {1.0f, 0.45f, 0.45f};
    tone.attackSeconds = 0.14f;
    tone.noiseLevel = 0.03f;
    tone.noiseLowHz = 2000.0f;
    tone.noiseHighHz = 6000.0f;
    tone.seed = 0xB0E1u;
    return Sustained(tone);
}

InstrumentSound SynthesizePad() {
    SustainedSpec tone;
    // The longer loop slows the beating of the detuned copies to about 2.7 times a second at note
    // 60.
    tone.cyclesPerLoop = 96;
    for (int h = 1; h <= 16; ++h) {
        tone.harmonics.push_back(Rolloff(h, 262.0f, 1400.0f) / SteadyPow(float(h), 1.3f));
    }
    tone.detunes = {0, 1, -1};
    tone.detuneGains = {1.0f, 0.7f, 0.7f};
    tone.attackSeconds = 0.45f;
    tone.seed = 0xBAD1u;
    return Sustained(tone);
}

InstrumentSound SynthesizeBrass() {
    SustainedSpec tone;
    // Made for an octave below middle C, so the attack time and the cutoff hold at that note.
    tone.referenceNote = 48;
    tone.cyclesPerLoop = 32;
    for (int h = 1; h <= 30; ++h) {
        tone.harmonics.push_back(Rolloff(h, ReferenceHz(48), 2200.0f) / SteadyPow(float(h), 0.7f));
    }
    tone.detunes = {0, 1};
    tone.detuneGains = {1.0f, 0.35f};
    tone.attackSeconds = 0.09f;
    tone.brightensAsItOpens = true;
    tone.seed = 0xB4A5u;
    return Sustained(tone);
}

InstrumentSound SynthesizeFlute() {
    SustainedSpec tone;
    tone.harmonics = {1.0f, 0.35f, 0.12f, 0.05f};
    tone.detunes = {0, 1};
    tone.detuneGains = {1.0f, 0.15f};
    tone.attackSeconds = 0.08f;
    tone.noiseLevel = 0.07f;
    tone.noiseLowHz = 1500.0f;
    tone.noiseHighHz = 5000.0f;
    tone.seed = 0xF1u;
    return Sustained(tone);
}

InstrumentSound SynthesizeDrone() {
    SustainedSpec tone;
    tone.referenceNote = 48;
    tone.cyclesPerLoop = 64;
    for (int h = 1; h <= 30; ++h) {
        // The bridge's buzz lifts a band of upper harmonics.
        const float fromBuzz = (h - 12.0f) / 5.0f;
        // Centred on harmonic 12, which is raised 2.5 times; harmonics 7 and 17 get about 1.55.
        float buzz = 1.0f + 1.5f * SteadyExp(-(fromBuzz * fromBuzz));
        tone.harmonics.push_back(buzz * Rolloff(h, ReferenceHz(48), 3000.0f) /
                                 SteadyPow(float(h), 0.8f));
    }
    tone.detunes = {0, 1};
    tone.detuneGains = {1.0f, 0.6f};
    tone.attackSeconds = 0.4f;
    tone.seed = 0xD20Eu;
    return Sustained(tone);
}

InstrumentSound SynthesizePluck() {
    return OneShot(PluckedString(167, 0.996f, 0.45f, 1.4f, 0x9100u), kPluckBaseRate);
}

InstrumentSound SynthesizeSitar() {
    // Feedback closer to 1 than in the pluck rings longer: after 100 passes 0.9985 leaves about 86
    // percent, 0.996 about 67. At 1.45 s the string has about 63945 frames, just inside the limit.
    std::vector<float> main = PluckedString(167, 0.9985f, 0.9f, 1.45f, 0x5174u);
    // A sympathetic string an octave up rings along.
    std::vector<float> octave = PluckedString(83, 0.998f, 0.9f, 1.45f, 0x5175u);
    // Both strings are made with the same number of seconds, so octave has a frame for each i.
    for (size_t i = 0; i < main.size(); ++i) {
        main[i] += 0.3f * octave[i];
    }
    return OneShot(std::move(main), kPluckBaseRate);
}

InstrumentSound SynthesizeBass() {
    const float rate = ToneRate(36);
    std::vector<float> out(static_cast<size_t>(1.8f * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / rate;
        // Taking i within one period keeps the phase small and the pitch exact however long the
        // note.
        float phase = 2.0f * kPi * static_cast<float>(i % kTonePeriod) / kTonePeriod;
        float v = 0.0f;
        for (int h = 1; h <= 8; ++h) {
            // Higher harmonics start weaker and fade sooner: the first has a decay time of 1.1 s,
            // the eighth about 0.21 s, so the tone darkens as it rings.
            v += SteadySin(h * phase) * Decay(t, 1.1f / SteadyPow(float(h), 0.8f)) /
                 SteadyPow(float(h), 1.2f);
        }
        out[i] = v * std::fmin(1.0f, t / 0.004f);
    }
    return OneShot(std::move(out), kToneBaseRate);
}

InstrumentSound SynthesizeBell() {
    const float rate = ToneRate(48);
    // About 130.8 Hz at the reference note; the partials below are multiples of it.
    const float strike = rate / kTonePeriod;
    struct Partial {
        float ratio, gain, decaySeconds;
    };
    // Several ratios are not whole numbers, so the sum does not repeat with the strike's period.
    // The lowest partial rings longest.
    const Partial partials[] = {{0.5f, 0.6f, 2.4f},  {1.0f, 1.0f, 1.6f},  {1.2f, 0.5f, 1.2f},
                                {1.5f, 0.3f, 1.0f},  {2.0f, 0.45f, 0.8f}, {2.52f, 0.2f, 0.5f},
                                {3.0f, 0.15f, 0.4f}, {4.07f, 0.1f, 0.25f}};
    std::vector<float> out(static_cast<size_t>(2.5f * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / rate;
        float v = 0.0f;
        for (const Partial& p : partials) {
            v += p.gain * SteadySin(2.0f * kPi * p.ratio * strike * t) * Decay(t, p.decaySeconds);
        }
        out[i] = v * std::fmin(1.0f, t / 0.002f);
    }
    return OneShot(std::move(out), kToneBaseRate);
}

InstrumentSound SynthesizeMallet() {
    const float rate = ToneRate(60);
    const float f = rate / kTonePeriod;
    NoiseSource noise(0x3A11u);
    std::vector<float> out(static_cast<size_t>(0.8f * rate));
    for (size_t i = 0; i < out.size(); ++i) {
        float t = i / rate;
        // The tone outlasts its two overtones and the 3 ms of noise, which only colour the stroke.
        float v = SteadySin(2.0f * kPi * f * t) * Decay(t, 0.35f) +
                  0.3f * SteadySin(2.0f * kPi * 4.0f * f * t) * Decay(t, 0.06f) +
                  0.1f * SteadySin(2.0f * kPi * 9.9f * f * t) * Decay(t, 0.02f) +
                  0.2f * noise.Bipolar() * Decay(t, 0.003f);
        out[i] = v * std::fmin(1.0f, t / 0.001f);
    }
    return OneShot(std::move(out), kToneBaseRate);
}
