// One synthesized instrument sample, ready to become a module sample.
#pragma once

#include <cstdint>
#include <vector>

struct InstrumentSound {
    std::vector<float> frames;  // mono, -1..1
    uint32_t loopBegin = 0;     // frames; loopEnd 0 = played once
    uint32_t loopEnd = 0;
    uint32_t baseRate = 44100;  // playback rate of note 60
};

// Pitched samples hold exactly kTonePeriod frames per cycle at their reference note, so a loop of
// whole cycles is seamless and the base rate is the same for all of them: 261.6256 Hz * period.
constexpr int kTonePeriod = 168;
constexpr uint32_t kToneBaseRate = 43953;
// Samples stay within 64000 frames, the longest a tracker of the format's own era can hold.
constexpr int kMaxSampleFrames = 64000;
