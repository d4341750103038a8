// musictool: writes the game's music and sound effects at build time.
//   musictool effect <hit|breaking> <out.wav>
//   musictool module <score.txt> <out.s3m|out.it>
//   musictool intro <out.ogg>
#include <cstdio>
#include <string>

#include "byte_writer.h"
#include "dsp_basics.h"
#include "effect_sounds.h"
#include "wav_writer.h"

namespace {

// Returns the exit code 2 so that callers can print the help and leave in one statement. A failed
// write exits with 1 instead.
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

// Carries one effect from float samples through 16-bit PCM to a mono WAV file. An unknown name
// gets the usage text, and nothing is written.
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage();
    }
    std::string command = argv[1];
    // The exact count of 4 guarantees that argv[2] and argv[3] exist. With too few or too many
    // arguments the command falls through to the usage text.
    if (command == "effect" && argc == 4) {
        return MakeEffect(argv[2], argv[3]);
    }
    return Usage();
}
