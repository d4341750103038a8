// The results screen's leader test over the match's fields.
#include "match/match_leader.h"

#include <gtest/gtest.h>

#include <memory>

#include "play/player_field.h"

namespace {

// Builds the fields that IsMatchLeader compares. Add numbers players from 1, while the tests ask
// by position from 0, so the first field added is player 1 at index 0.
struct MatchFields : ::testing::Test {
    void Add(int32_t totalScore, int32_t wins) {
        const auto k = static_cast<int32_t>(fields.size()) + 1;
        fields.push_back(std::make_unique<PlayerField>(k, k));
        fields.back()->totalScore = totalScore;
        fields.back()->wins = wins;
    }
    PlayerFields fields;
};

// By score 710 beats 0, so index 0 leads; by wins 2 beats 1, so index 1 does.
TEST_F(MatchFields, ScoreAndWinsCanCrownDifferentPlayers) {
    Add(710, 1);
    Add(0, 2);
    EXPECT_TRUE(IsMatchLeader(fields, 0, WinBy::Score));
    EXPECT_FALSE(IsMatchLeader(fields, 1, WinBy::Score));
    EXPECT_FALSE(IsMatchLeader(fields, 0, WinBy::Wins));
    EXPECT_TRUE(IsMatchLeader(fields, 1, WinBy::Wins));
}

// Index 2 shares the top score of 500 but has no wins, while index 3 has the lowest score yet
// leads by wins with 1.
TEST_F(MatchFields, EveryTiedPlayerLeads) {
    Add(300, 1);
    Add(500, 1);
    Add(500, 0);
    Add(100, 1);
    EXPECT_FALSE(IsMatchLeader(fields, 0, WinBy::Score));
    EXPECT_TRUE(IsMatchLeader(fields, 1, WinBy::Score));
    EXPECT_TRUE(IsMatchLeader(fields, 2, WinBy::Score));
    EXPECT_FALSE(IsMatchLeader(fields, 3, WinBy::Score));
    EXPECT_TRUE(IsMatchLeader(fields, 0, WinBy::Wins));
    EXPECT_FALSE(IsMatchLeader(fields, 2, WinBy::Wins));
    EXPECT_TRUE(IsMatchLeader(fields, 3, WinBy::Wins));
}

}  // namespace
