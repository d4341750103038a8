// Plays every generated track and sound effect through the game's mixer with SDL's disk audio
// driver and measures what came out: each must load, sound, stay below full scale, and sit within
// a few dB of the common loudness the music is mixed to.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The loudness every track and effect is mixed to, as RMS over both channels in dB below full
// scale.
constexpr double kTargetDbfs = -22.0;
constexpr double kToleranceDb = 3.0;
// Real time: each buffer of 4096 frames is written after 93 ms.
constexpr const char* kRealTimeDelayMs = "93";
constexpr int kMusicListenMs = 2600;
constexpr double kMusicMeasureSeconds = 2.0;
// The game plays its effects at chunk volume 96 of 128.
constexpr int kEffectVolume = 96;

struct RenderCase {
    const char* file;
    bool isMusic;    // music from the run folder; otherwise a WAV effect from the generated folder
    int startOrder;  // a module is measured from a passage where the whole band plays
};

std::ostream& operator<<(std::ostream& out, const RenderCase& c) {
    return out << c.file;
}

struct Loudness {
    double rmsDbfs = -200.0;
    double peakFraction = 0.0;
    int fullScaleSamples = 0;
    size_t measuredFrames = 0;
};

std::vector<int16_t> ReadRawStereo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        auto lo = static_cast<uint8_t>(bytes[2 * i]);
        auto hi = static_cast<uint8_t>(bytes[2 * i + 1]);
        samples[i] = static_cast<int16_t>(lo | (hi << 8));
    }
    return samples;
}

// Measures from the first audible sample (the device runs before the sound starts) for at most
// `frames` stereo frames.
Loudness Measure(const std::vector<int16_t>& samples, size_t frames) {
    size_t onset = 0;
    while (onset < samples.size() && std::abs(samples[onset]) <= 50) {
        ++onset;
    }
    onset -= onset % 2;
    Loudness l;
    double sumSquares = 0.0;
    size_t end = std::min(samples.size(), onset + 2 * frames);
    for (size_t i = onset; i < end; ++i) {
        double v = samples[i];
        sumSquares += v * v;
        l.peakFraction = std::max(l.peakFraction, std::fabs(v) / 32768.0);
        l.fullScaleSamples += (samples[i] >= 32767 || samples[i] <= -32767) ? 1 : 0;
    }
    l.measuredFrames = (end - onset) / 2;
    if (sumSquares > 0.0) {
        l.rmsDbfs = 20.0 * std::log10(std::sqrt(sumSquares / (end - onset)) / 32768.0);
    }
    return l;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Opens the mixer as the game does, on the disk driver writing to rawPath.
class DiskMixer {
  public:
    explicit DiskMixer(const std::string& rawPath) {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        previousDriver_ = previous != nullptr ? previous : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", rawPath.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", kRealTimeDelayMs, 1);
        open_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 4096) == 0;
    }
    ~DiskMixer() {
        if (open_) {
            Mix_CloseAudio();
        }
        SDL_Quit();
        setenv("SDL_AUDIODRIVER", previousDriver_.c_str(), 1);
    }
    bool IsOpen() const { return open_; }

  private:
    bool open_ = false;
    std::string previousDriver_;
};

class GeneratedSoundTest : public ::testing::TestWithParam<RenderCase> {};

TEST_P(GeneratedSoundTest, PlaysAudiblyWithoutClippingAtTheCommonLoudness) {
    const RenderCase& c = GetParam();
    std::string rawPath = std::string(VORLITH_BINARY_DIR) + "/music_render_" + c.file + ".raw";
    size_t measureFrames = 0;
    {
        DiskMixer mixer(rawPath);
        ASSERT_TRUE(mixer.IsOpen()) << Mix_GetError();
        if (c.isMusic) {
            std::string path = std::string(VORLITH_RUN_DIR) + "/" + c.file;
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            ASSERT_NE(music, nullptr) << path << ": " << Mix_GetError();
            ASSERT_EQ(Mix_PlayMusic(music, 0), 0) << Mix_GetError();
            if (c.startOrder > 0) {
                ASSERT_EQ(Mix_SetMusicPosition(c.startOrder), 0) << Mix_GetError();
            }
            SDL_Delay(kMusicListenMs);
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            measureFrames = static_cast<size_t>(kMusicMeasureSeconds * 44100);
        } else {
            std::string path = std::string(VORLITH_BINARY_DIR) + "/generated/music/" + c.file;
            std::vector<uint8_t> bytes = ReadFile(path);
            ASSERT_FALSE(bytes.empty()) << path;
            Mix_Chunk* chunk =
                Mix_LoadWAV_RW(SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size())), 1);
            ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
            Mix_VolumeChunk(chunk, kEffectVolume);
            ASSERT_GE(Mix_PlayChannel(-1, chunk, 0), 0) << Mix_GetError();
            for (int waited = 0; Mix_Playing(-1) != 0 && waited < 3000; waited += 20) {
                SDL_Delay(20);
            }
            SDL_Delay(300);  // lets the last buffer reach the file
            measureFrames = chunk->alen / 4;
            Mix_FreeChunk(chunk);
        }
    }
    Loudness l = Measure(ReadRawStereo(rawPath), measureFrames);
    std::remove(rawPath.c_str());
    std::printf("%-14s RMS %6.1f dBFS  peak %5.3f FS (%5.1f dBFS) over %.2f s\n", c.file, l.rmsDbfs,
                l.peakFraction, 20.0 * std::log10(std::max(l.peakFraction, 1e-9)),
                l.measuredFrames / 44100.0);
    EXPECT_GE(l.measuredFrames, measureFrames * 9 / 10) << "too little sound was played";
    EXPECT_GT(l.rmsDbfs, -40.0) << "silent";
    EXPECT_EQ(l.fullScaleSamples, 0) << "clips";
    EXPECT_LT(l.peakFraction, 0.97);
    EXPECT_NEAR(l.rmsDbfs, kTargetDbfs, kToleranceDb);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFile, GeneratedSoundTest,
    ::testing::Values(RenderCase{"india.s3m", true, 1}, RenderCase{"chick.it", true, 0},
                      RenderCase{"war.it", true, 1}, RenderCase{"victory.it", true, 0},
                      RenderCase{"menu.s3m", true, 1}, RenderCase{"mirn.ogg", true, 0},
                      RenderCase{"hit.wav", false, 0}, RenderCase{"breaking.wav", false, 0}),
    [](const ::testing::TestParamInfo<RenderCase>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

}  // namespace
