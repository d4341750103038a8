// The line under a replay being watched: where it stands, at which speed, and the keys; and how
// long the game's time takes at each speed.
#include <gtest/gtest.h>

#include <string>

#include "match/replay_seek.h"

namespace {

std::string Joined(const std::vector<std::string>& parts) {
    std::string line;
    for (const std::string& part : parts) {
        line += (line.empty() ? "" : " \xC2\xB7 ") + part;
    }
    return line;
}

TEST(WatchingLine, TellsTheGameItsTimeTheSpeedAndTheKeys) {
    const std::string keys =
        " \xC2\xB7 Space: pause \xC2\xB7 Left/Right: 10 s \xC2\xB7 Up/Down: speed \xC2\xB7 Page "
        "Down: next game \xC2\xB7 Escape: leave";
    const struct {
        int32_t game;
        int32_t games;
        int64_t elapsedMs;
        int64_t lengthMs;
        int32_t speed;
        std::string line;
    } cases[] = {
        {2, 3, 83000, 250000, 3, "Replay \xC2\xB7 game 2 of 3 \xC2\xB7 1:23 / 4:10 \xC2\xB7 x2"},
        // The seconds rounded down, the minutes as many as there are.
        {1, 1, 999, 59999, 2, "Replay \xC2\xB7 game 1 of 1 \xC2\xB7 0:00 / 0:59 \xC2\xB7 x1"},
        {9, 9, 3600000, 3725000, 5,
         "Replay \xC2\xB7 game 9 of 9 \xC2\xB7 60:00 / 62:05 \xC2\xB7 x8"},
        {1, 2, 0, 10000, 0, "Replay \xC2\xB7 game 1 of 2 \xC2\xB7 0:00 / 0:10 \xC2\xB7 x1/4"},
        {1, 2, 10000, 10000, 1, "Replay \xC2\xB7 game 1 of 2 \xC2\xB7 0:10 / 0:10 \xC2\xB7 x1/2"},
        {1, 2, 61000, 70000, 4, "Replay \xC2\xB7 game 1 of 2 \xC2\xB7 1:01 / 1:10 \xC2\xB7 x4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(WatchingLineParts(c.game, c.games, c.elapsedMs, c.lengthMs, c.speed)),
                  c.line + keys);
    }
}

TEST(WatchingLine, EachSpeedTakesTheGamesTimeTwiceAsFastAsTheOneBefore) {
    const int64_t wallMs[watchSpeeds] = {4000, 2000, 1000, 500, 250, 125};
    for (int32_t speed = 0; speed < watchSpeeds; ++speed) {
        EXPECT_EQ(WallMsAtSpeed(1000, speed), wallMs[speed]) << WatchSpeedText(speed);
    }
    EXPECT_EQ(std::string(WatchSpeedText(normalWatchSpeed)), "x1");
}

}  // namespace
