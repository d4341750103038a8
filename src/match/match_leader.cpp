// The leader test of the results screen.
#include "match/match_leader.h"

#include "match/match_setup.h"
#include "play/player_field.h"
#include "shell/game_assets.h"

bool IsLeaderAmong(const std::vector<int32_t>& values, size_t index) {
    for (int32_t value : values) {
        if (value > values[index]) {
            return false;
        }
    }
    return true;
}

bool IsMatchLeader(int index, WinBy winBy) {
    std::vector<int32_t> values;
    for (const auto& field : GameAssets::players) {
        values.push_back(winBy == WinBy::Score ? field->totalScore : field->wins);
    }
    return IsLeaderAmong(values, static_cast<size_t>(index));
}
