// The window's feed and view of a match, and the results screen.
#include "match/window_match.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <algorithm>

#include "match/match_leader.h"
#include "match/match_setup.h"
#include "match/replay_commands.h"
#include "play/game_driver.h"
#include "play/player_field.h"
#include "play/press_any_key.h"
#include "shell/ground/frame_pacing.h"

// Supplies the two halves of a match played in the window: a feed that makes each frame's command
// from the keys and the computers' steering, and a view that shows the frames, end screens and
// results. Both are sets of callbacks that capture nothing and work on the MatchRun they are
// handed and the shared GameAssets. The replay's view wraps the callbacks of WindowView, so a
// change to them shows there too.
MatchFeed KeysFeed() {
    MatchFeed feed;
    feed.nextFrame = [](MatchRun& run, FrameCommand& command) {
        command = ReadFrameCommand(run.state.fields);
        // A frame longer than any a replay keeps is a machine that slept: it plays as the longest
        // one, so that the match's replay plays again.
        command.elapsedMs = std::min(command.elapsedMs, maxReplayFrameMs);
        // Comes after the keys are read and the time is capped, so that the computers get the
        // command with the elapsed time that will be played.
        SteerComputers(run, command);
        return FeedAnswer::lastFrameOfPass;
    };
    return feed;
}

MatchView WindowView() {
    MatchView view;
    view.gameStarts = [](const MatchRun& run) {
        StopMusic();
        // The quadrants no field covers keep showing the backdrop during the game.
        SDL_BlitSurface(GameAssets::logoImage, nullptr, GameAssets::screen, nullptr);
        // run.game counts from 0, and the settings must hold a theme for each game.
        StartGameMusicAndClock(run.settings.themes[static_cast<size_t>(run.game)]);
    };
    view.showFrame = [](const MatchRun& run) { ShowFrame(run.state.fields); };
    view.gameEnds = [](const MatchRun& run, GameEnd end) {
        // Any other end, such as an aborted game, shows no screen and waits for no key.
        if (end == GameEnd::won) {
            PresentEndScreen(run.state.fields, run.winner);
            WaitForAnyKey();
        } else {
            StopGameSounds();
        }
    };
    view.showResults = [](const MatchRun& run) {
        PresentResults(run.state.fields, run.settings.winBy);
        WaitForAnyKey();
    };
    return view;
}

void PresentResults(const PlayerFields& fields, WinBy winBy) {
    SDL_Surface* screen = GameAssets::screen;
    const int32_t lineHeight = sge_BF_GetHeight(GameAssets::font);
    for (size_t i = 0; i < fields.size(); ++i) {
        const PlayerField& field = *fields[i];
        // Quadrants count from 1, so the field at index 0 goes into quadrant 1.
        const QuadrantOrigin origin = QuadrantOriginOf(static_cast<int32_t>(i) + 1);
        const auto x = static_cast<Sint16>(origin.x);
        const auto y = static_cast<Sint16>(origin.y);
        SDL_Rect quadrant = {x, y, 400, 300};
        // Keeps the picture and a long score from spilling into a neighbour's quadrant.
        SDL_SetClipRect(screen, &quadrant);
        SDL_Rect at = {x, y, 0, 0};
        SDL_BlitSurface(IsMatchLeader(fields, static_cast<int>(i), winBy) ? GameAssets::winnerImage
                                                                          : GameAssets::loserImage,
                        nullptr, screen, &at);
        // A writable array, because sge takes its format as a plain char*.
        char totalFormat[] = "Total score: %d";
        char winsFormat[] = "Wins: %d";
        sge_BF_textoutf(screen, GameAssets::font, x + 2, y + 2, totalFormat, field.totalScore);
        sge_BF_textoutf(screen, GameAssets::font, x + 2, y + 2 + lineHeight, winsFormat,
                        field.wins);
    }
    // Without this the text below would be clipped to the last field's quadrant.
    SDL_Rect whole = {0, 0, 800, 600};
    SDL_SetClipRect(screen, &whole);
    DrawPressAnyKeyText();
    PresentScreen();
    // Music that is still playing goes on; otherwise the victory music loops until something stops
    // it.
    if (GameAssets::audioEnabled && Mix_PlayingMusic() == 0) {
        Mix_PlayMusic(GameAssets::victoryMusic, -1);
    }
}
