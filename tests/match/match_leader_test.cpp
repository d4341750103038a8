// The results screen's leader test over the match's fields.
#include <gtest/gtest.h>

#include <memory>

#include "match/match_setup.h"
#include "play/match_state.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"

namespace {

struct MatchFields : ::testing::Test {
    void Add(int32_t totalScore, int32_t wins) {
        const auto k = static_cast<int32_t>(GameAssets::match.fields.size()) + 1;
        GameAssets::match.fields.push_back(std::make_unique<PlayerField>(k, k));
        GameAssets::match.fields.back()->totalScore = totalScore;
        GameAssets::match.fields.back()->wins = wins;
    }
    void TearDown() override { GameAssets::match.fields.clear(); }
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
