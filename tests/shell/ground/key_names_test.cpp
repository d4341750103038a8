// The key names of the settings file are SDL 1.2's own, whichever SDL library runs the game.
#include "shell/ground/key_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/ground/sdl2_beneath.h"
#include "support/play_fixtures.h"

namespace {

TEST(KeyNames, AreTheNamesSdlGivesEveryKey) {
    OpenTestScreen();
    for (int32_t k = 0; k < SDLK_LAST; ++k) {
        const auto key = static_cast<SDLKey>(k);
        const char* sdlName = SDL_GetKeyName(key);
        // SDL 1.2 on SDL 2 names the semicolon ");"; the file keeps the classic name.
        if (key == SDLK_SEMICOLON && RunningOnSdl2()) {
            sdlName = ";";
        }
        EXPECT_EQ(KeyName(key), std::strcmp(sdlName, "unknown key") == 0 ? "" : sdlName) << k;
        SDLKey back = SDLK_UNKNOWN;
        if (!KeyName(key).empty()) {
            EXPECT_TRUE(KeyFromName(KeyName(key), back));
            EXPECT_EQ(back, key);
        }
    }
    SDLKey none = SDLK_UNKNOWN;
    for (const char* name : {"", "unknown key", "Left", "[10]", "world 96", "left "}) {
        EXPECT_FALSE(KeyFromName(name, none)) << name;
    }
}

TEST(KeyNames, AsTheSettingsScreenShowsThem) {
    const std::pair<SDLKey, const char*> shown[] = {
        {SDLK_LEFT, "Left"},      {SDLK_a, "A"},
        {SDLK_KP4, "keypad 4"},   {SDLK_KP_PLUS, "keypad +"},
        {SDLK_KP_ENTER, "Enter"}, {SDLK_RSHIFT, "Right shift"},
        {SDLK_SEMICOLON, ";"},    {SDLK_F12, "F12"},
        {SDLK_UNKNOWN, ""}};
    for (const auto& [key, text] : shown) {
        EXPECT_EQ(ShownKeyName(key), text) << key;
    }
}

}  // namespace
