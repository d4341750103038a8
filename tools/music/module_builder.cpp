/*
 * Copies the score's song and replaces its samples with ones synthesized from the score's
 * instruments, in order, so the first instrument is sample 1 to the cells. An unknown kind stops
 * the build and leaves the song partly filled.
 */
#include "module_builder.h"

#include <algorithm>

#include "dsp_basics.h"
#include "instrument_bank.h"

bool BuildModule(const Score& score, ModuleFormat format, ModuleSong& song, std::string& error) {
    song = score.song;
    song.samples.clear();
    for (const ScoreInstrument& inst : score.instruments) {
        InstrumentSound sound;
        if (!SynthesizeInstrument(inst.kind, sound)) {
            error = "unknown instrument kind: " + inst.kind;
            return false;
        }
        ModuleSample sample;
        sample.name = inst.name;
        sample.frames = ToPcm16(sound.frames);
        sample.loopBegin = sound.loopBegin;
        sample.loopEnd = sound.loopEnd;
        sample.baseRate = sound.baseRate;
        sample.defaultVolume = static_cast<uint8_t>(inst.volume);
        song.samples.push_back(std::move(sample));
    }
    if (format == ModuleFormat::kIt) {
        const int channels = song.Channels();
        for (ModulePattern& pattern : song.patterns) {
            for (int ch = 0; ch < channels; ++ch) {
                ModuleCell& cell = pattern.At(0, ch, channels);
                if (cell.effect == 0) {
                    cell.effect = kEffectPan;
                    // Channel pans run 0 to 64 and the effect takes 0 to 255, so 32 becomes 128.
                    // Full right would give 256, which without the cap would wrap to 0, full left.
                    cell.param = static_cast<uint8_t>(std::min(255, song.channelPans[ch] * 4));
                }
            }
        }
    }
    return true;
}
