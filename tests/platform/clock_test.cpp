// The millisecond clock: a test can take it over and hand it back.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

uint32_t fakeNow = 0;
uint32_t FakeClock() {
    return fakeNow;
}

TEST(Clock, FakeSourceDrivesTimeAndWraps) {
    SetClockSource(FakeClock);
    fakeNow = 0xFFFFFFF0u;
    const uint32_t before = timeGetTime();
    fakeNow += 32;  // wraps past zero
    const uint32_t after = timeGetTime();
    EXPECT_EQ(static_cast<int32_t>(after - before), 32);
    SetClockSource(nullptr);
}

TEST(Clock, SystemClockNeverRunsBackwards) {
    const uint32_t first = timeGetTime();
    const uint32_t second = timeGetTime();
    EXPECT_GE(static_cast<int32_t>(second - first), 0);
}

}  // namespace
