// The set-up menu's screen: its frames, and the match it starts with the settings' computer seats,
// played and recorded.
#include "match/match_setup.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "match/match_plan.h"
#include "match/match_recorder.h"
#include "match/setup_menu.h"
#include "platform/clock.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/menu_key_state.h"
#include "shell/ground/menu_lines.h"
#include "shell/ground/stop_music.h"

namespace {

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
    // Players and seats are both copied in, but the loop below writes back only the player count.
    menu.settings.players = GameAssets::numPlayers;
    std::copy(std::begin(GameAssets::settings.seats), std::end(GameAssets::settings.seats),
              menu.settings.seats.begin());
    // Both times start equal, so time spent before the menu opened is not counted as elapsed in
    // its first frame.
    GameAssets::frameNow = timeGetTime();
    GameAssets::framePrev = GameAssets::frameNow;
    for (;;) {
        if (ReadFrameInput(PressMenuKeys)) {
            StopMusic();
            std::exit(1);
        }
        const auto elapsed = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
        const SetupMenuAction action = UpdateMatchSetupMenu(menu, GameAssets::keyState, elapsed);
        // Stored before the action is looked at, so a changed count is kept even when the menu is
        // left with Back.
        GameAssets::numPlayers = menu.settings.players;
        if (action == SetupMenuAction::StartMatch) {
            PlayRecordedMatch(PlanMatch(menu.settings));
            return;
        }
        if (action == SetupMenuAction::Back) {
            return;
        }
        DrawSetupMenu(menu);
        // Takes the time this frame was measured at, not a new reading, so time spent drawing
        // counts towards the next elapsed: 1000 then 1016 gives 16 ms.
        GameAssets::framePrev = GameAssets::frameNow;
    }
}
