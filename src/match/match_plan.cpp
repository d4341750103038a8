// Planning a match: its seed and the theme of each game.
#include "match/match_plan.h"

#include <cstdlib>

#include "match/setup_menu.h"

MatchSettings PlanMatch(const MatchSettings& choices) {
    MatchSettings plan = choices;
    plan.seed = static_cast<uint32_t>(std::rand());
    plan.themes.clear();
    for (int32_t game = 0; game < plan.games; ++game) {
        plan.themes.push_back(ThemeForGame(plan.themeChoice));
    }
    return plan;
}
