// The frame rates of the screens and the deadlines that hold them evenly.
#include "shell/ground/frame_pacing.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePeriod, MenusKeepTheDisplaysRateAndPlayOnlyAChosenOne) {
    struct Case {
        FrameRate rate;
        FrameKind kind;
        int32_t refreshHz;
        int64_t periodUs;
    };
    const Case cases[] = {
        {FrameRate::Display, FrameKind::Menu, 144, 6944},
        {FrameRate::Display, FrameKind::Menu, 0, 16667},  // a display that does not say: 60 Hz
        {FrameRate::Display, FrameKind::Play, 144, 0},
        {FrameRate::Fps60, FrameKind::Menu, 144, 16667},
        {FrameRate::Fps60, FrameKind::Play, 144, 16667},
        {FrameRate::Fps120, FrameKind::Play, 0, 8333},
        {FrameRate::Fps240, FrameKind::Menu, 60, 4167},
        {FrameRate::Unlimited, FrameKind::Menu, 60, 0},
        {FrameRate::Unlimited, FrameKind::Play, 60, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePeriodUs(c.rate, c.kind, c.refreshHz), c.periodUs)
            << static_cast<int>(c.rate) << " " << static_cast<int>(c.kind) << " " << c.refreshHz;
    }
}

// Frames end at the deadlines a period apart, however long each took to draw, as long as none is a
// whole period late; then the count starts afresh.
TEST(FrameDeadline, HoldsTheRateEvenlyAndDoesNotCatchUpABurst) {
    FramePacer pacer;
    const int64_t period = 10000;
    struct Step {
        int64_t nowUs;
        int64_t deadlineUs;
    };
    const Step steps[] = {
        {1000, 1000},    // the first frame: no wait
        {3000, 11000},   // a quick frame waits for its deadline
        {19000, 21000},  // a slower one ends on its deadline all the same
        {24000, 31000},
        {45000, 41000},  // late by less than a period: no wait, and the count goes on
        {46000, 51000},
        {75000, 75000},  // more than a period late: afresh from now, no burst of short frames
        {76000, 85000},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(NextFrameDeadline(pacer, step.nowUs, period), step.deadlineUs) << step.nowUs;
    }
    // Uncapped frames end at once and the count starts again when a rate is set.
    EXPECT_EQ(NextFrameDeadline(pacer, 90000, 0), 90000);
    EXPECT_EQ(NextFrameDeadline(pacer, 91000, period), 91000);
    EXPECT_EQ(NextFrameDeadline(pacer, 92000, period), 101000);
    // A rate raised from 10 ms to 1 ms finds the old deadline too far ahead and starts again.
    EXPECT_EQ(NextFrameDeadline(pacer, 93000, 1000), 93000);
}

}  // namespace
