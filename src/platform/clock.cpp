// The system clock behind timeGetTime: a monotonic count of milliseconds, cut to 32 bits; and the
// same clock in microseconds, with a sleep until a point of it, for pacing frames.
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

int64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SleepUntilMicroseconds(int64_t when) {
    timespec until{};
    until.tv_sec = static_cast<time_t>(when / 1000000);
    until.tv_nsec = static_cast<long>(when % 1000000) * 1000;
    // A signal cuts the sleep short; the frame then ends a little early, which does no harm.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
}
