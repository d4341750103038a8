// What each display choice asks of each SDL library, and what -window makes of it.
#include "shell/ground/video_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoRequest, EachChoiceOnEachLibrary) {
    struct Case {
        DisplayChoice display;
        bool onSdl2;
        Uint32 flags;
        int32_t windowScale;
    };
    // The classic library has no scaling: its windows are the picture's size and cannot grow.
    const Case cases[] = {
        {DisplayChoice::FullScreen, true, SDL_FULLSCREEN, 1},
        {DisplayChoice::Window, true, SDL_RESIZABLE, 1},
        {DisplayChoice::WindowX2, true, SDL_RESIZABLE, 2},
        {DisplayChoice::WindowX3, true, SDL_RESIZABLE, 3},
        {DisplayChoice::FullScreen, false, SDL_FULLSCREEN, 1},
        {DisplayChoice::Window, false, 0, 1},
        {DisplayChoice::WindowX3, false, 0, 1},
    };
    for (const Case& c : cases) {
        const VideoRequest request = VideoRequestFor(c.display, c.onSdl2);
        EXPECT_EQ(request.flags, c.flags) << static_cast<int>(c.display) << c.onSdl2;
        EXPECT_EQ(request.windowScale, c.windowScale) << static_cast<int>(c.display) << c.onSdl2;
    }
}

TEST(VideoRequest, CommandLineWindowKeepsAChosenWindowSize) {
    EXPECT_EQ(DisplayForRun(DisplayChoice::FullScreen, true), DisplayChoice::Window);
    EXPECT_EQ(DisplayForRun(DisplayChoice::WindowX2, true), DisplayChoice::WindowX2);
    EXPECT_EQ(DisplayForRun(DisplayChoice::FullScreen, false), DisplayChoice::FullScreen);
}

}  // namespace
