// The title sequence's fade and drift.
#include "screens/intro_motion.h"

#include <gtest/gtest.h>

namespace {

TEST(IntroFade, BlackAtTheStartClearAtTheEnd) {
    EXPECT_EQ(IntroFadeAlpha(0), 255);
    EXPECT_EQ(IntroFadeAlpha(3750), 128);
    EXPECT_EQ(IntroFadeAlpha(7499), 1);
    EXPECT_EQ(IntroFadeAlpha(7500), 0);
}

TEST(IntroFade, FrameTimeIsClampedToTheFadeAcrossTheClockWrap) {
    EXPECT_EQ(ClampToFade(1000u, 0u), 1000u);
    EXPECT_EQ(ClampToFade(7500u, 0u), 7500u);
    EXPECT_EQ(ClampToFade(20000u, 0u), 7500u);
    EXPECT_EQ(ClampToFade(100u, 0xFFFFFF00u), 100u);
    EXPECT_EQ(ClampToFade(9000u, 0xFFFFFF00u), 0xFFFFFF00u + 7500u);
}

TEST(IntroDrift, FollowsTheAbsoluteSineTruncated) {
    EXPECT_EQ(IntroDrift(0), 0);
    EXPECT_EQ(IntroDrift(200), 8);
    EXPECT_EQ(IntroDrift(523), 14);  // 14.99.. at the peak truncates toward zero
    EXPECT_EQ(IntroDrift(1047), 0);  // back near zero after half a turn
    EXPECT_EQ(IntroDrift(1200), 6);  // the negative half counts by its size
    for (uint32_t clock = 0; clock < 5000; clock += 7) {
        EXPECT_GE(IntroDrift(clock), 0);
        EXPECT_LE(IntroDrift(clock), 15);
    }
}

TEST(IntroDrift, CopiesMeetAtThePeaksAndPartAtTheZeros) {
    EXPECT_EQ(FirstBlurY(15, 0), 87);
    EXPECT_EQ(SecondBlurY(15, 0), 87);
    EXPECT_EQ(FirstBlurY(0, 0), 72);
    EXPECT_EQ(SecondBlurY(0, 0), 102);
    EXPECT_EQ(FirstBlurY(5, 6), 83);
    EXPECT_EQ(SecondBlurY(5, 6), 103);
}

}  // namespace
