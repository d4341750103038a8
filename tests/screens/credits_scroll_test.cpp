// The credits' lines and the arithmetic of their rise.
#include "screens/credits_scroll.h"

#include <gtest/gtest.h>

namespace {

// The size is asserted first, since the indexing below would run past a shorter list. Blank lines
// are the spacing between groups, so inserting a line shifts every later index here.
TEST(CreditsLines, ThirtyThreeLinesWithTheirHeadings) {
    const std::vector<std::string> lines = CreditsLines();
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], "Vorlith");
    EXPECT_EQ(lines[7], "Programming:");
    EXPECT_EQ(lines[11], "Graphics:");
    EXPECT_EQ(lines[15], "Music:");
    EXPECT_EQ(lines[20], "Thanks to:");
    EXPECT_EQ(lines[22], "All the developers of");
    EXPECT_EQ(lines[32], "CFL3");
    for (size_t blank : {1, 2, 4, 5, 6, 9, 10, 13, 14, 17, 18, 19, 21, 23, 25, 27, 29, 31}) {
        EXPECT_TRUE(lines[blank].empty()) << "line " << blank + 1;
    }
}

// The offset falls by elapsed / 20, fractions included: 10 ms takes -1.0 to -1.5.
TEST(CreditsScroll, OnePixelPerTwentyMillisecondsUpward) {
    EXPECT_FLOAT_EQ(ScrollCredits(0.0f, 20), -1.0f);
    EXPECT_FLOAT_EQ(ScrollCredits(-1.0f, 10), -1.5f);
    EXPECT_FLOAT_EQ(ScrollCredits(-3.0f, 0), -3.0f);
}

TEST(CreditsScroll, LinesStartBelowTheScreenAndFollowTheTruncatedOffset) {
    EXPECT_EQ(CreditsLineY(0, 20, 0.0f), 600);
    EXPECT_EQ(CreditsLineY(2, 20, -0.9f), 640);
    EXPECT_EQ(CreditsLineY(1, 20, -10.7f), 610);
}

TEST(CreditsScroll, EndsOnceTheLastLineHasLeftTheTop) {
    // 33 lines of 20 pixels: the text travels 33 * 20 + 600 = 1260 pixels.
    EXPECT_FALSE(CreditsFinished(0.0f, 20, 33));
    EXPECT_FALSE(CreditsFinished(-1259.9f, 20, 33));
    EXPECT_TRUE(CreditsFinished(-1260.0f, 20, 33));
    // Passing the end counts as finished, as a single step can overshoot: 60000 ms takes -10 to
    // -3010.
    EXPECT_TRUE(CreditsFinished(-5000.0f, 20, 33));
    // A long stall jumps past the end at once.
    EXPECT_TRUE(CreditsFinished(ScrollCredits(-10.0f, 60000), 20, 33));
}

}  // namespace
