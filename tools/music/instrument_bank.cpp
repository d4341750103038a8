/*
 * Maps an instrument's name to the function that makes its sound and runs that function when the
 * name is asked for.
 */
#include "instrument_bank.h"

#include "instrument_drums.h"
#include "instrument_tones.h"

namespace {

struct InstrumentKind {
    const char* name;
    InstrumentSound (*synthesize)();
};

// Names must be unique, since the lookup stops at the first match.
const InstrumentKind kKinds[] = {
    {"bowed", SynthesizeBowed},   {"pad", SynthesizePad},         {"brass", SynthesizeBrass},
    {"flute", SynthesizeFlute},   {"drone", SynthesizeDrone},     {"pluck", SynthesizePluck},
    {"sitar", SynthesizeSitar},   {"bass", SynthesizeBass},       {"bell", SynthesizeBell},
    {"mallet", SynthesizeMallet}, {"kick", SynthesizeKick},       {"snare", SynthesizeSnare},
    {"hat", SynthesizeHat},       {"openhat", SynthesizeOpenHat}, {"shaker", SynthesizeShaker},
    {"clap", SynthesizeClap},     {"tom", SynthesizeTom},         {"crash", SynthesizeCrash},
    {"tabla", SynthesizeTabla},   {"lowdrum", SynthesizeLowDrum},
};

}  // namespace

// The match is exact, including case, and an unknown kind leaves out as it was.
bool SynthesizeInstrument(const std::string& kind, InstrumentSound& out) {
    for (const InstrumentKind& k : kKinds) {
        if (kind == k.name) {
            out = k.synthesize();
            return true;
        }
    }
    return false;
}
