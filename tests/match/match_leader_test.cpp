// The results screen's leader test over the match's fields.
#include "match/match_leader.h"

#include <gtest/gtest.h>

#include <memory>

#include "play/player_field.h"
#include "shell/ground/game_assets.h"

namespace {

struct MatchFields : ::testing::Test {
    void Add(int32_t totalScore, int32_t wins) {
        const auto k = static_cast<int32_t>(GameAssets::players.size()) + 1;
        GameAssets::players.push_back(std::make_unique<PlayerField>(k, k));
        GameAssets::players.back()->totalScore = totalScore;
        GameAssets::players.back()->wins = wins;
    }
    void TearDown() override { GameAssets::players.clear(); }
};

TEST_F(MatchFields, ScoreAndWinsCanCrownDifferentPlayers) {
    Add(710, 1);
    Add(0, 2);
    EXPECT_TRUE(IsMatchLeader(0, WinBy::Score));
    EXPECT_FALSE(IsMatchLeader(1, WinBy::Score));
    EXPECT_FALSE(IsMatchLeader(0, WinBy::Wins));
    EXPECT_TRUE(IsMatchLeader(1, WinBy::Wins));
}

TEST_F(MatchFields, EveryTiedPlayerLeads) {
    Add(300, 1);
    Add(500, 1);
    Add(500, 0);
    Add(100, 1);
    EXPECT_FALSE(IsMatchLeader(0, WinBy::Score));
    EXPECT_TRUE(IsMatchLeader(1, WinBy::Score));
    EXPECT_TRUE(IsMatchLeader(2, WinBy::Score));
    EXPECT_FALSE(IsMatchLeader(3, WinBy::Score));
    EXPECT_TRUE(IsMatchLeader(0, WinBy::Wins));
    EXPECT_FALSE(IsMatchLeader(2, WinBy::Wins));
    EXPECT_TRUE(IsMatchLeader(3, WinBy::Wins));
}

}  // namespace
