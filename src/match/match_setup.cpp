// The set-up menu's screen, the series of games it starts and the results screen after them.
#include "match/match_setup.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "match/match_plan.h"
#include "match/match_recorder.h"
#include "match/setup_menu.h"
#include "platform/clock.h"
#include "play/computer_player.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/menu_lines.h"

namespace {

void StopMusic() {
    if (GameAssets::audioEnabled) {
        Mix_FadeOutMusic(0);
    }
}

void DrawSetupMenu(const MatchSetupMenu& menu) {
    std::vector<std::string> lines;
    for (int32_t line = 1; line <= setupMenuLines; ++line) {
        lines.push_back(SetupMenuLineText(menu, line));
    }
    DrawMenuLines(lines);
}

}  // namespace

void RunMatchSetup() {
    MatchSetupMenu menu;
    menu.numPlayers = GameAssets::numPlayers;
    std::copy(GameAssets::settings.seats, GameAssets::settings.seats + seatCount, menu.seats);
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    for (;;) {
        if (ReadFrameInput(PressMenuKeys)) {
            StopMusic();
            std::exit(1);
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const SetupMenuAction action = UpdateMatchSetupMenu(menu, GameAssets::keyState, elapsed);
        GameAssets::numPlayers = menu.numPlayers;
        if (action == SetupMenuAction::StartMatch) {
            MatchPlan plan =
                PlanMatch(menu.numPlayers, menu.themeChoice, menu.gameCount, menu.winBy);
            plan.computers = ComputerStrengthsOf(GameAssets::settings);
            PlayRecordedMatch(plan);
            return;
        }
        if (action == SetupMenuAction::Back) {
            return;
        }
        DrawSetupMenu(menu);
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
