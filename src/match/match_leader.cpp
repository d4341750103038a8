// The leader test of the results screen: nobody else has a greater value, so ties make every tied
// player a leader.
#include "match/match_leader.h"

#include "play/player_field.h"

namespace {

int32_t ComparedValue(const PlayerField& field, WinBy winBy) {
    return winBy == WinBy::Score ? field.totalScore : field.wins;
}

}  // namespace

bool IsMatchLeader(const PlayerFields& fields, int index, WinBy winBy) {
    const int32_t own = ComparedValue(*fields[static_cast<size_t>(index)], winBy);
    for (const auto& field : fields) {
        if (ComparedValue(*field, winBy) > own) {
            return false;
        }
    }
    return true;
}
