// The eight-second opening under the fading title ("mirn.ogg"): a low bell, a D minor pad that
// swells and opens, a rising breath of air, and a high shimmer as the picture reaches full light.
#pragma once

#include <vector>

struct StereoSound {
    std::vector<float> left, right;
};

// 8.5 seconds at 44100 Hz. It has nearly died away by the eighth second, where the intro stops it.
StereoSound SynthesizeIntroTheme();
