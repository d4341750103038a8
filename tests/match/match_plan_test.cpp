// A match's plan: the menu's choices, a seed drawn from the generator as it stands, and a theme
// for every game.
#include "match/match_plan.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(MatchPlan, KeepsTheChoicesAndAFixedThemeForEveryGame) {
    const MatchPlan plan = PlanMatch(3, 2, 4, WinBy::Score);
    EXPECT_EQ(plan.numPlayers, 3);
    EXPECT_EQ(plan.themeChoice, 2);
    EXPECT_EQ(plan.gameCount, 4);
    EXPECT_EQ(plan.winBy, WinBy::Score);
    EXPECT_EQ(plan.themes, (std::vector<ThemeIndex>{1, 1, 1, 1}));
}

TEST(MatchPlan, SeedAndRandomThemesComeFromTheGenerator) {
    std::srand(42);
    const MatchPlan first = PlanMatch(2, 0, 9, WinBy::Wins);
    const MatchPlan next = PlanMatch(2, 0, 9, WinBy::Wins);
    std::srand(42);
    const MatchPlan again = PlanMatch(2, 0, 9, WinBy::Wins);
    EXPECT_EQ(again.seed, first.seed);
    EXPECT_EQ(again.themes, first.themes);
    EXPECT_NE(next.seed, first.seed);
    ASSERT_EQ(first.themes.size(), 9u);
    for (ThemeIndex theme : first.themes) {
        EXPECT_GE(theme, 0);
        EXPECT_LT(theme, themeCount);
    }
}

}  // namespace
