// The system clock behind timeGetTime: a monotonic count of milliseconds, cut to 32 bits.
#include "platform/clock.h"

#include <time.h>

namespace {

uint32_t SystemMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

ClockSource currentSource = SystemMilliseconds;

}  // namespace

uint32_t timeGetTime() {
    return currentSource();
}

void SetClockSource(ClockSource source) {
    currentSource = source != nullptr ? source : SystemMilliseconds;
}
