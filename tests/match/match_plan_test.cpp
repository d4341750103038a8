// A match's plan: the menu's choices, a seed drawn from the generator as it stands, and a theme
// for every game.
#include "match/match_plan.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Seat 1 is given to a computer so that the first test can see the seats carried into the plan.
MatchSettings Choices(int32_t players, ThemeChoice themeChoice, int32_t games, WinBy winBy) {
    MatchSettings choices;
    choices.players = players;
    choices.themeChoice = themeChoice;
    choices.games = games;
    choices.winBy = winBy;
    choices.seats[1] = SeatKind::ComputerHard;
    return choices;
}

// A fixed choice counts from 1 and a theme index from 0, so choice 2 gives index 1, once for each
// of the four games. Choice 0 asks for random themes.
TEST(MatchPlan, KeepsTheChoicesAndAFixedThemeForEveryGame) {
    const MatchSettings plan = PlanMatch(Choices(3, 2, 4, WinBy::Score));
    EXPECT_EQ(plan.players, 3);
    EXPECT_EQ(plan.themeChoice, 2);
    EXPECT_EQ(plan.games, 4);
    EXPECT_EQ(plan.winBy, WinBy::Score);
    EXPECT_EQ(plan.seats[1], SeatKind::ComputerHard);
    EXPECT_EQ(plan.themes, (std::vector<ThemeIndex>{1, 1, 1, 1}));
}

TEST(MatchPlan, SeedAndRandomThemesComeFromTheGenerator) {
    std::srand(42);
    const MatchSettings first = PlanMatch(Choices(2, 0, 9, WinBy::Wins));
    const MatchSettings next = PlanMatch(Choices(2, 0, 9, WinBy::Wins));
    // Seeding with 42 again puts the generator back where the first plan began, so this plan must
    // repeat it. The plan in between drew from where the first left off, hence its different seed.
    std::srand(42);
    const MatchSettings again = PlanMatch(Choices(2, 0, 9, WinBy::Wins));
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
