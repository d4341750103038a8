// The window's side of a game: its command from the keys, its music, its frames and its end screen.
#include "play/game_driver.h"

#include <sge.h>

#include <vector>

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

// A line centred on (x, y), on a dark band `width` wide so that it reads over any pile.
void DrawBandedLine(int32_t x, int32_t y, int32_t width, const std::string& line) {
    std::vector<char> text(line.begin(), line.end());
    text.push_back('\0');
    const SDL_Rect size = sge_BF_TextSize(GameAssets::font, text.data());
    const int32_t top = y - size.h / 2;
    SDL_Rect band{static_cast<Sint16>(x - width / 2), static_cast<Sint16>(top - 4),
                  static_cast<Uint16>(width), static_cast<Uint16>(size.h + 8)};
    SDL_FillRect(GameAssets::screen, &band, SDL_MapRGB(GameAssets::screen->format, 0, 0, 0));
    sge_BF_textout(GameAssets::screen, GameAssets::font, text.data(),
                   static_cast<Sint16>(x - size.w / 2), static_cast<Sint16>(top));
}

}  // namespace

void StopGameSounds() {
    if (GameAssets::audioEnabled) {
        // Halted, not faded out over 0 ms: the mixer divides by a fade's length when it mixes in
        // the very millisecond the fade began.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
}

void StartGameMusicAndClock(ThemeIndex theme) {
    if (GameAssets::audioEnabled) {
        Mix_PlayMusic(GameAssets::themeMusic[theme], -1);
    }
    GameAssets::framePrev = timeGetTime();
}

FrameCommand ReadFrameCommand(const PlayerFields& fields) {
    const bool closeRequested = ReadFrameInput(PressControlKeys);
    // A clock that reads earlier than the previous frame steps the fields with 0 ms.
    if (static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev) < 0) {
        GameAssets::framePrev = GameAssets::frameNow;
    }
    const auto elapsedMs = static_cast<int32_t>(GameAssets::frameNow - GameAssets::framePrev);
    FrameCommand command = CommandFromKeys(fields, elapsedMs);
    command.aborted = closeRequested || GameAssets::keyState[SDLK_ESCAPE] != 0;
    return command;
}

void ShowFrame(const PlayerFields& fields, uint8_t markedSeats,
               const std::array<std::string, maxPlayers>& fieldLines,
               const std::string& centreLine) {
    PresentFields(fields);
    SetClip(0, 0, 800, 600);
    for (size_t j = 0; j < fields.size(); ++j) {
        if ((markedSeats >> j) & 1) {
            MarkQuadrant(fields[j]->quadrant);
        }
        if (j < fieldLines.size() && !fieldLines[j].empty()) {
            const QuadrantOrigin origin = QuadrantOriginOf(fields[j]->quadrant);
            DrawBandedLine(origin.x + 200, origin.y + 150, 400, fieldLines[j]);
        }
    }
    if (!centreLine.empty()) {
        DrawBandedLine(400, 300, 800, centreLine);
    }
    PresentFrame(FrameKind::Play);
    GameAssets::framePrev = GameAssets::frameNow;
}

void PresentEndScreen(const PlayerFields& fields, int32_t winner) {
    StopGameSounds();
    for (size_t j = 0; j < fields.size(); ++j) {
        const QuadrantOrigin origin = QuadrantOriginOf(static_cast<int32_t>(j) + 1);
        SetClip(origin.x, origin.y, 400, 300);
        SDL_Rect to{static_cast<Sint16>(origin.x), static_cast<Sint16>(origin.y), 0, 0};
        SDL_Surface* picture =
            static_cast<int32_t>(j) == winner ? GameAssets::winnerImage : GameAssets::loserImage;
        SDL_UpperBlit(picture, nullptr, GameAssets::screen, &to);
    }
    SetClip(0, 0, 800, 600);
    DrawPressAnyKeyText();
    PresentScreen();
    if (GameAssets::audioEnabled) {
        Mix_PlayMusic(GameAssets::victoryMusic, -1);
    }
}
