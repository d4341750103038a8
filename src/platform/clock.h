// The millisecond clock every screen reads once a frame. Only differences of two readings matter;
// the count wraps at 2^32. Tests install their own clock source to drive time by hand.
#pragma once

#include <cstdint>

using ClockSource = uint32_t (*)();

// Milliseconds of the current clock source (the system's monotonic clock unless a test installed
// one).
uint32_t timeGetTime();

// Installs a clock source; null restores the system clock.
void SetClockSource(ClockSource source);

// The system's monotonic clock in microseconds, for pacing frames; the rules never read it.
int64_t MonotonicMicroseconds();
// Sleeps until the monotonic clock reaches the time given in microseconds (at once when it has).
void SleepUntilMicroseconds(int64_t when);
