// musictool: writes the game's music and sound effects at build time.
//   musictool effect <hit|breaking> <out.wav>
//   musictool module <score.txt> <out.s3m|out.it>
//   musictool intro <out.ogg>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "byte_writer.h"
#include "dsp_basics.h"
#include "effect_sounds.h"
#include "intro_theme.h"
#include "it_writer.h"
#include "module_builder.h"
#include "ogg_writer.h"
#include "s3m_writer.h"
#include "score.h"
#include "steady_math.h"
#include "wav_writer.h"

namespace {

// Returns 2 for a wrong command line, while failures to read, build or write return 1, so a build
// script can tell them apart.
int Usage() {
    std::fprintf(stderr,
                 "usage: musictool effect <hit|breaking> <out.wav>\n"
                 "       musictool module <score.txt> <out.s3m|out.it>\n"
                 "       musictool intro <out.ogg>\n");
    return 2;
}

int WriteOrFail(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!WriteBytesToFile(path, bytes)) {
        std::fprintf(stderr, "musictool: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// The name is checked before anything is written, so an unknown effect leaves the output file
// alone.
int MakeEffect(const std::string& name, const std::string& out) {
    std::vector<float> sound;
    if (name == "hit") {
        sound = SynthesizeHit();
    } else if (name == "breaking") {
        sound = SynthesizeBreaking();
    } else {
        return Usage();
    }
    return WriteOrFail(out, EncodeWav16(ToPcm16(sound), 1, kOutputRate));
}

// The size test must come first: with a text shorter than the suffix, the unsigned subtraction
// would wrap around. Case counts, so "song.IT" does not match ".it".
bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int MakeModule(const std::string& scorePath, const std::string& out) {
    std::ifstream in(scorePath);
    if (!in) {
        std::fprintf(stderr, "musictool: cannot read %s\n", scorePath.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The output's extension alone picks the format, for both the builder and the encoder.
    bool isIt = EndsWith(out, ".it");
    if (!isIt && !EndsWith(out, ".s3m")) {
        return Usage();
    }
    Score score;
    ModuleSong song;
    std::string error;
    std::vector<uint8_t> bytes;
    // The chain stops at the first step that fails, leaving bytes empty and that step's message in
    // error. An encoder that refuses the song also returns an empty vector, so the single check
    // below covers parsing, building and encoding.
    if (ParseScore(text.str(), score, error) &&
        BuildModule(score, isIt ? ModuleFormat::kIt : ModuleFormat::kS3m, song, error)) {
        bytes = isIt ? EncodeIt(song, error) : EncodeS3m(song, error);
    }
    if (bytes.empty()) {
        std::fprintf(stderr, "musictool: %s: %s\n", scorePath.c_str(), error.c_str());
        return 1;
    }
    // The length covers the order list played once through.
    std::printf("%s: %.1f s before it loops\n", out.c_str(), SongSeconds(song));
    return WriteOrFail(out, bytes);
}

int MakeIntro(const std::string& out) {
    StereoSound sound = SynthesizeIntroTheme();
    std::vector<uint8_t> bytes = EncodeOggVorbis(sound.left, sound.right, kOutputRate, 0.4f);
    // An empty result is the encoder's only sign of failure, so it is caught here before an empty
    // file could be written.
    if (bytes.empty()) {
        std::fprintf(stderr, "musictool: the Vorbis encoder refused its settings\n");
        return 1;
    }
    return WriteOrFail(out, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    // Has to come before any command, since the synthesizers compute their samples in floating
    // point and its mode can change the results.
    if (!UseDefaultFloatingPoint()) {
        std::fprintf(stderr, "musictool: cannot set the floating point to its defaults\n");
        return 1;
    }
    // The argc tests count the program name too: "effect hit out.wav" makes 4. A known command
    // with the wrong number of arguments falls through to the usage text, just as an unknown one
    // does.
    std::string command = argv[1];
    if (command == "effect" && argc == 4) {
        return MakeEffect(argv[2], argv[3]);
    }
    if (command == "module" && argc == 4) {
        return MakeModule(argv[2], argv[3]);
    }
    if (command == "intro" && argc == 3) {
        return MakeIntro(argv[2]);
    }
    return Usage();
}
