// The start every screen's frame shares: it empties the event queue, reports a close request
// wherever it stands among the events, and then leaves the keys and the clock in GameAssets.
#include "shell/ground/frame_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "shell/ground/game_assets.h"
#include "support/play_fixtures.h"

namespace {

uint32_t FakeClock() {
    return 0xfffffff0u;
}

struct EventsCase {
    std::vector<Uint8> events;
    bool closeRequested;
};

class FrameInputTest : public testing::TestWithParam<EventsCase> {
  protected:
    void SetUp() override {
        OpenTestScreen();
        SetClockSource(FakeClock);
        GameAssets::keyState = nullptr;
        GameAssets::frameNow = 0;
    }

    void TearDown() override { SetClockSource(nullptr); }
};

TEST_P(FrameInputTest, TakesEveryEventAndReportsAClose) {
    for (Uint8 type : GetParam().events) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_SPACE;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
    EXPECT_EQ(ReadFrameInput(), GetParam().closeRequested);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0);
    EXPECT_EQ(GameAssets::keyState, SDL_GetKeyState(nullptr));
    EXPECT_EQ(GameAssets::frameNow, 0xfffffff0u);
    // The request was taken with the frame that saw it.
    EXPECT_FALSE(ReadFrameInput());
}

INSTANTIATE_TEST_SUITE_P(Events, FrameInputTest,
                         testing::Values(EventsCase{{}, false},
                                         EventsCase{{SDL_KEYDOWN, SDL_KEYUP}, false},
                                         EventsCase{{SDL_QUIT}, true},
                                         EventsCase{{SDL_QUIT, SDL_KEYDOWN, SDL_MOUSEMOTION}, true},
                                         EventsCase{{SDL_KEYDOWN, SDL_KEYUP, SDL_QUIT}, true}));

}  // namespace
