// The synthesized instruments and effects: sizes a tracker can hold, full use of the sample range
// without clipping, loops that continue the waveform, tuning, and WAV files with the right header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "effect_sounds.h"
#include "instrument_bank.h"
#include "wav_writer.h"

namespace {

class InstrumentTest : public ::testing::TestWithParam<const char*> {};

TEST_P(InstrumentTest, FitsATrackerAndLoopsSeamlessly) {
    InstrumentSound s;
    ASSERT_TRUE(SynthesizeInstrument(GetParam(), s));
    ASSERT_FALSE(s.frames.empty());
    EXPECT_LE(s.frames.size(), static_cast<size_t>(kMaxSampleFrames));
    EXPECT_LE(s.baseRate, 65535u);  // the S3M rate field is read as 16 bits by some players
    float peak = 0.0f;
    for (float f : s.frames) {
        peak = std::max(peak, std::fabs(f));
    }
    EXPECT_GT(peak, 0.9f);
    EXPECT_LE(peak, 0.99f);
    if (s.loopEnd != 0) {
        ASSERT_GT(s.loopBegin, 0u);
        ASSERT_LT(s.loopBegin, s.loopEnd);
        ASSERT_EQ(s.loopEnd, s.frames.size());
        // Leaving the loop's last frame for its first must look like the step into the loop
        // from the attack: the frames before each are the same stretch of the waveform.
        ASSERT_GE(s.loopBegin, 16u);
        for (uint32_t back = 1; back <= 16; ++back) {
            EXPECT_NEAR(s.frames[s.loopEnd - back], s.frames[s.loopBegin - back], 0.02f) << back;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InstrumentTest,
                         ::testing::Values("bowed", "pad", "brass", "flute", "drone", "pluck",
                                           "sitar", "bass", "bell", "mallet", "kick", "snare",
                                           "hat", "openhat", "shaker", "clap", "tom", "crash",
                                           "tabla", "lowdrum"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The strongest repetition of the waveform, searched between 0.7 and 1.4 times `expected` frames
// and refined between whole frames. A looped sample is correlated with itself around the whole
// loop, so the slow beating of detuned copies averages out; a one-shot over 2048 frames after its
// attack.
double MeasuredPeriod(const InstrumentSound& s, double expected) {
    const bool looped = s.loopEnd != 0;
    const size_t start = looped ? s.loopBegin : 2000;
    const size_t window = looped ? s.loopEnd - s.loopBegin : 2048;
    auto correlation = [&](int lag) {
        double sum = 0.0;
        for (size_t k = 0; k < window; ++k) {
            size_t other = looped ? start + (k + lag) % window : start + k + lag;
            sum += s.frames[start + k] * s.frames[other];
        }
        return sum;
    };
    int best = static_cast<int>(expected * 0.7);
    for (int lag = best; lag <= static_cast<int>(expected * 1.4); ++lag) {
        if (correlation(lag) > correlation(best)) {
            best = lag;
        }
    }
    double before = correlation(best - 1), at = correlation(best), after = correlation(best + 1);
    return best + 0.5 * (before - after) / (before - 2.0 * at + after);
}

class PitchedInstrumentTest : public ::testing::TestWithParam<const char*> {};

// Note 60 plays a sample at its base rate and must sound middle C (261.6256 Hz): the waveform
// repeats every baseRate / 261.6256 frames.
TEST_P(PitchedInstrumentTest, SoundsMiddleCAtNoteSixty) {
    InstrumentSound s;
    ASSERT_TRUE(SynthesizeInstrument(GetParam(), s));
    const double expected = s.baseRate / 261.6256;
    ASSERT_LT(2048 + 2000 + 2 * expected, s.frames.size());
    double cents = 1200.0 * std::log2(expected / MeasuredPeriod(s, expected));
    EXPECT_NEAR(cents, 0.0, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PitchedInstrumentTest,
                         ::testing::Values("bowed", "pad", "brass", "flute", "drone", "pluck",
                                           "sitar", "bass", "mallet", "tabla"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST(InstrumentBankTest, RefusesAnUnknownKind) {
    InstrumentSound s;
    EXPECT_FALSE(SynthesizeInstrument("kazoo", s));
}

struct WavCase {
    int channels, rate, frames;
};

class WavWriterTest : public ::testing::TestWithParam<WavCase> {};

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_P(WavWriterTest, WritesACanonicalHeader) {
    const WavCase& c = GetParam();
    std::vector<int16_t> samples(static_cast<size_t>(c.channels * c.frames), -2);
    std::vector<uint8_t> wav = EncodeWav16(samples, c.channels, c.rate);
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(ReadU32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[20] | (wav[21] << 8), 1);  // integer PCM
    EXPECT_EQ(wav[22] | (wav[23] << 8), c.channels);
    EXPECT_EQ(ReadU32(wav, 24), static_cast<uint32_t>(c.rate));
    EXPECT_EQ(ReadU32(wav, 28), static_cast<uint32_t>(c.rate * c.channels * 2));
    EXPECT_EQ(wav[32] | (wav[33] << 8), c.channels * 2);
    EXPECT_EQ(wav[34] | (wav[35] << 8), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(ReadU32(wav, 40), samples.size() * 2);
    if (!samples.empty()) {
        EXPECT_EQ(wav[44], 0xFE);  // -2, little-endian
        EXPECT_EQ(wav[45], 0xFF);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WavWriterTest,
                         ::testing::Values(WavCase{1, 44100, 3}, WavCase{2, 22050, 5},
                                           WavCase{1, 8000, 0}));

TEST(EffectSoundsTest, AreShortAndBelowFullScale) {
    for (const std::vector<float>& sound : {SynthesizeHit(), SynthesizeBreaking()}) {
        EXPECT_GT(sound.size(), 4410u);   // longer than a tenth of a second
        EXPECT_LE(sound.size(), 66150u);  // shorter than a second and a half
        float peak = 0.0f;
        for (float f : sound) {
            peak = std::max(peak, std::fabs(f));
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.95f);
    }
}

}  // namespace
