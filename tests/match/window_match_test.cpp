// How a game in the window ends: Escape or a window close during play, a win with its end screen,
// and the frame time the fields are stepped with, as the match runner plays a one-game match with
// the window's feed and view. The clock is driven by hand.
#include "match/window_match.h"

#include <gtest/gtest.h>

#include "match/match_runner.h"
#include "platform/clock.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

std::vector<uint32_t> clockReadings;
size_t nextReading = 0;
uint32_t lastReading = 0;
bool keyOnEveryReading = false;
bool buttonOnEveryReading = false;

// Gives the readings in turn, then 200 ms more per call; can queue a tap of Space (down and up), or
// of the second pad's fourth button, with each reading, so that the one queued in the last frame is
// waiting when the end screen starts and later ones leave it once its first half second has passed.
uint32_t FakeClock() {
    lastReading =
        nextReading < clockReadings.size() ? clockReadings[nextReading++] : lastReading + 200;
    if (keyOnEveryReading) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_SPACE;
        SDL_PushEvent(&key);
        key.type = SDL_KEYUP;
        SDL_PushEvent(&key);
    }
    if (buttonOnEveryReading) {
        SDL_Event button{};
        button.type = SDL_JOYBUTTONDOWN;
        button.jbutton.which = 1;
        button.jbutton.button = 3;
        SDL_PushEvent(&button);
        button.type = SDL_JOYBUTTONUP;
        SDL_PushEvent(&button);
    }
    return lastReading;
}

class WindowGameTest : public testing::Test {
  protected:
    void SetUp() override {
        OpenTestScreen();
        clockReadings = {1000};
        nextReading = 0;
        keyOnEveryReading = false;
        buttonOnEveryReading = false;
        SetClockSource(FakeClock);
        GameAssets::winnerImage = MakeFilledSurface(400, 300, 0x00ff00);
        GameAssets::loserImage = MakeFilledSurface(400, 300, 0xff0000);
        MatchSettings settings;
        settings.seed = 3;
        run = StartMatchRun(settings, LocalSeatSources(settings));
        for (int32_t k = 1; k <= 2; ++k) {
            run.state.fields[static_cast<size_t>(k - 1)]->totalScore = 70 * k;
        }
    }

    // One game in theme through the window's feed (or the one given) and view.
    MatchEnd PlayGame(ThemeIndex theme, const MatchFeed& feed = KeysFeed()) {
        run.settings.themes = {theme};
        return RunMatch(run, feed, WindowView());
    }

    const PlayerField& Field(int32_t k) const {
        return *run.state.fields[static_cast<size_t>(k - 1)];
    }

    void TearDown() override {
        SDL_GetKeyState(nullptr)[SDLK_ESCAPE] = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_FreeSurface(GameAssets::winnerImage);
        SDL_FreeSurface(GameAssets::loserImage);
        GameAssets::winnerImage = GameAssets::loserImage = nullptr;
        SetClockSource(nullptr);
    }

    void UsePrototype(const std::vector<std::string>& rows) {
        std::vector<std::unique_ptr<Block>> prototypes;
        prototypes.push_back(MakeShape(rows, 1.0f, 1000.0f, 30.0f));
        GivePictures(*prototypes.back(), 0x2040a0);
        catalogue = std::make_unique<TestCatalogue>(std::move(prototypes));
    }

    std::unique_ptr<TestCatalogue> catalogue;
    MatchRun run;
};

TEST_F(WindowGameTest, EscapeInTheFirstFrameStepsEveryFieldOnceAndAborts) {
    UsePrototype({"##"});
    SDL_GetKeyState(nullptr)[SDLK_ESCAPE] = 1;
    clockReadings = {1000, 1016};
    EXPECT_EQ(PlayGame(0), MatchEnd::aborted);
    for (int32_t k = 1; k <= 2; ++k) {
        const PlayerField& field = Field(k);
        ASSERT_NE(field.fallingBlock, nullptr);
        EXPECT_EQ(field.fallTimer, 184);
        EXPECT_EQ(field.totalScore, 70 * k);
        EXPECT_EQ(field.wins, 0);
    }
    EXPECT_EQ(GameAssets::framePrev, 1016u);
    EXPECT_EQ(nextReading, 2u);
}

TEST_F(WindowGameTest, WindowCloseDuringPlayEndsAfterTheFrame) {
    UsePrototype({"##"});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(PlayGame(1), MatchEnd::aborted);
    EXPECT_NE(Field(1).fallingBlock, nullptr);
    EXPECT_NE(Field(2).fallingBlock, nullptr);
    EXPECT_EQ(Field(2).totalScore, 140);
}

struct ClockCase {
    uint32_t first;
    uint32_t second;
    int32_t fallTimer;
};

class FrameTimeTest : public WindowGameTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(FrameTimeTest, FieldsAreSteppedWithTheSignedDifference) {
    UsePrototype({"##"});
    SDL_GetKeyState(nullptr)[SDLK_ESCAPE] = 1;
    clockReadings = {GetParam().first, GetParam().second};
    PlayGame(0);
    EXPECT_EQ(Field(1).fallTimer, GetParam().fallTimer);
}

INSTANTIATE_TEST_SUITE_P(Clock, FrameTimeTest,
                         testing::Values(ClockCase{1000, 900, 200}, ClockCase{1000, 1000, 200},
                                         ClockCase{0xfffffff0u, 0x10u, 168},
                                         // A machine that slept for an hour: a minute's frame.
                                         ClockCase{1000, 61000, -59800},
                                         ClockCase{1000, 3601000, -59800}));

TEST_F(WindowGameTest, WinShowsTheEndScreenAndAddsTheScores) {
    // Towers of 12-row pieces reach the top; both fields win in the same frame.
    UsePrototype({"#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#"});
    SDL_Rect lowerHalf{0, 300, 800, 300};
    SDL_FillRect(GameAssets::screen, &lowerHalf, 0x010203);
    keyOnEveryReading = true;
    EXPECT_EQ(PlayGame(2), MatchEnd::completed);
    for (int32_t k = 1; k <= 2; ++k) {
        const PlayerField& field = Field(k);
        EXPECT_EQ(field.wins, 1);
        EXPECT_GT(field.score, 0);
        EXPECT_EQ(field.totalScore, 70 * k + field.score);
    }
    EXPECT_EQ(ScreenPixel(200, 150), 0xff0000u);  // player 1: loser
    EXPECT_EQ(ScreenPixel(600, 150), 0x00ff00u);  // player 2, the later winner
    EXPECT_EQ(ScreenPixel(200, 450), 0x010203u);  // no field there
    EXPECT_EQ(ScreenPixel(799, 599), 0x010203u);
    SDL_Rect clip;
    SDL_GetClipRect(GameAssets::screen, &clip);
    EXPECT_EQ(clip.w, 800);
    EXPECT_EQ(clip.h, 600);
}

TEST_F(WindowGameTest, AGamepadButtonLeavesTheEndScreen) {
    UsePrototype({"#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#"});
    buttonOnEveryReading = true;
    EXPECT_EQ(PlayGame(0), MatchEnd::completed);
}

// A feed that changes the keys' command (player 2 holds left, the game ends in the third frame)
// steers the rules; its frameStepped sees every frame's command after its rules ran.
TEST_F(WindowGameTest, TheFeedsCommandSteersEveryFrameAndIsSeenAfterTheRules) {
    UsePrototype({"##"});
    clockReadings = {1000, 1016, 1032, 1048};
    int32_t frames = 0;
    std::vector<int32_t> seenElapsed;
    std::vector<int32_t> seenColumns;
    const MatchFeed keys = KeysFeed();
    MatchFeed feed = keys;
    feed.nextFrame = [&frames, &keys](MatchRun& played, FrameCommand& command) {
        const FeedAnswer answer = keys.nextFrame(played, command);
        ++frames;
        command.controls[1].leftHeld = true;
        command.aborted = frames == 3;
        return answer;
    };
    feed.frameStepped = [&](MatchRun& played, const FrameCommand& command) {
        const PlayerFields& fields = played.state.fields;
        EXPECT_TRUE(fields[1]->leftHeld);
        seenElapsed.push_back(command.elapsedMs);
        seenColumns.push_back(fields[1]->fallingBlock->column);
        return FrameVerdict::goesOn;
    };
    EXPECT_EQ(PlayGame(0, feed), MatchEnd::aborted);
    EXPECT_EQ(seenElapsed, (std::vector<int32_t>{16, 16, 16}));
    // The first frame spawns the block; it then moves left once every 50 ms at most.
    EXPECT_EQ(seenColumns, (std::vector<int32_t>{29, 28, 28}));
    EXPECT_EQ(Field(1).fallingBlock->column, 29);
}

}  // namespace
