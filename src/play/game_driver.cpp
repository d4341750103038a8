// One game of a match: resets the fields, plays the theme, runs the rules of every field on a
// command per frame and shows them, until a field wins or the players abort, then shows the end
// screen until a key is pressed.
#include "play/game_driver.h"

#include "platform/clock.h"
#include "play/gamepad_controls.h"
#include "play/player_field.h"
#include "play/press_any_key.h"
#include "shell/ground/frame_input.h"
#include "shell/ground/frame_pacing.h"

namespace {

void SetClip(int32_t x, int32_t y, int32_t width, int32_t height) {
    SDL_Rect rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                  static_cast<Uint16>(height)};
    SDL_SetClipRect(GameAssets::screen, &rect);
}

// The frame loop. Returns the index of the winning field, or -1 when the game was aborted.
int32_t PlayFrames(const GameHooks& hooks) {
    bool ended = false;
    int32_t winner = -1;
    while (!ended) {
        FrameCommand command = ReadFrameCommand();
        if (hooks.steer) {
            hooks.steer(command);
        }
        // An abort ends the game after this frame is stepped and shown.
        ended = command.aborted;
        const int32_t won = AdvanceFieldRules(GameAssets::players, command);
        if (hooks.observe) {
            hooks.observe(command, GameAssets::players);
        }
        if (won != -1) {
            ended = true;
            winner = won;
        }
        ShowFrame();
    }
    return winner;
}

// The outline that marks a quadrant as this machine's own in a network match: inside its edges, so
// that the neighbouring quadrant's picture stays as it is.
void MarkQuadrant(int32_t quadrant) {
    constexpr int32_t width = 3;
    const QuadrantOrigin origin = QuadrantOriginOf(quadrant);
    const Uint32 colour = SDL_MapRGB(GameAssets::screen->format, 255, 216, 0);
    const SDL_Rect sides[4] = {
        {static_cast<Sint16>(origin.x), static_cast<Sint16>(origin.y), 400, width},
        {static_cast<Sint16>(origin.x), static_cast<Sint16>(origin.y + 300 - width), 400, width},
        {static_cast<Sint16>(origin.x), static_cast<Sint16>(origin.y), width, 300},
        {static_cast<Sint16>(origin.x + 400 - width), static_cast<Sint16>(origin.y), width, 300}};
    for (SDL_Rect side : sides) {
        SDL_FillRect(GameAssets::screen, &side, colour);
    }
}

}  // namespace

void StopGameSounds() {
    if (GameAssets::audioEnabled) {
        Mix_FadeOutChannel(-1, 0);
        Mix_FadeOutMusic(0);
    }
}

void StartGame(ThemeIndex theme) {
    for (auto& field : GameAssets::players) {
        field->ResetForGame();
        field->terrainP1 = GameAssets::terrainP1[theme];
        field->terrainP2 = GameAssets::terrainP2[theme];
    }
    if (GameAssets::audioEnabled) {
        Mix_PlayMusic(GameAssets::themeMusic[theme], -1);
    }
    GameAssets::framePrev = timeGetTime();
}

FrameCommand ReadFrameCommand() {
    const bool closeRequested = ReadFrameInput(PressControlKeys);
    // A clock that reads earlier than the previous frame steps the fields with 0 ms.
    if (static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev) < 0) {
        GameAssets::framePrev = GameAssets::frameNow;
    }
    const auto elapsedMs = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
    FrameCommand command = CommandFromKeys(GameAssets::players, elapsedMs);
    command.aborted = closeRequested || GameAssets::keyState[SDLK_ESCAPE] != 0;
    return command;
}

void ShowFrame(uint8_t markedSeats) {
    PresentFields(GameAssets::players);
    SetClip(0, 0, 800, 600);
    for (size_t j = 0; j < GameAssets::players.size(); ++j) {
        if ((markedSeats >> j) & 1) {
            MarkQuadrant(GameAssets::players[j]->quadrant);
        }
    }
    PresentFrame(FrameKind::Play);
    GameAssets::framePrev = GameAssets::frameNow;
}

void PresentEndScreen(int32_t winner) {
    StopGameSounds();
    for (size_t j = 0; j < GameAssets::players.size(); ++j) {
        const int32_t x = j % 2 == 0 ? 0 : 400;
        const int32_t y = j < 2 ? 0 : 300;
        SetClip(x, y, 400, 300);
        SDL_Rect to{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_Surface* picture =
            static_cast<int32_t>(j) == winner ? GameAssets::winnerImage : GameAssets::loserImage;
        SDL_UpperBlit(picture, nullptr, GameAssets::screen, &to);
    }
    SetClip(0, 0, 800, 600);
    char prompt[] = "Press any key to continue...";
    if (GameAssets::font != nullptr) {
        const SDL_Rect size = sge_BF_TextSize(GameAssets::font, prompt);
        sge_BF_textout(GameAssets::screen, GameAssets::font, prompt,
                       static_cast<Sint16>(400 - size.w / 2),
                       static_cast<Sint16>(300 - size.h / 2));
    }
    PresentScreen();
    if (GameAssets::audioEnabled) {
        Mix_PlayMusic(GameAssets::victoryMusic, -1);
    }
}

bool EndGame(int32_t winner) {
    if (winner == -1) {
        StopGameSounds();
        return true;
    }
    for (auto& field : GameAssets::players) {
        field->totalScore += field->score;
    }
    PresentEndScreen(winner);
    WaitForAnyKey();
    return false;
}

bool PlayGame(ThemeIndex theme, const GameHooks& hooks) {
    StartGame(theme);
    return EndGame(PlayFrames(hooks));
}
