// Which events leave a "Press any key to continue..." screen: keys and gamepad buttons held from
// the game, their repeats, taps in the first half second and fresh presses after it.
#include "play/press_any_key.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using In = PressAnyKeyInput;

// One input with the time in milliseconds since the screen started, and whether the screen must
// end on it. The key is an SDL key or a GamepadButtonKey value, as both share one number space.
struct Event {
    In input;
    int32_t key;
    int32_t elapsedMs;
    bool leaves;
};

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The pads default to none, which lets keyboard cases leave them out.
struct KeyCase {
    std::string name;
    std::vector<int32_t> downAtEntry;
    std::vector<Event> events;
    std::vector<GamepadSnapshot> padsAtEntry = {};
};

// The second pad's fourth button, and the same button number on the first pad.
constexpr int32_t button = GamepadButtonKey(1, 3);
// Pads and buttons are counted from 0, so this differs from the other constant in the pad alone.
constexpr int32_t otherPadsButton = GamepadButtonKey(0, 3);
// Only index 3 is down, the button that GamepadButtonKey(1, 3) names when this is the second
// snapshot in the list.
const GamepadSnapshot buttonFourDown = {{}, {}, {0, 0, 0, 1}};
const GamepadSnapshot noButtonDown = {{}, {}, {0, 0, 0, 0}};

// A press leaves only if it comes at 500 ms or later and its key was up: 499 stays, 500 leaves. A
// press in the grace time is not forgotten but marks the key as held, so its repeats at 800 and
// 830 stay too until a release. A release followed by a press less than 50 ms later counts as key
// repeat: 1700 then 1749 stays, 2000 then 2050 leaves. Buttons follow the same rules, with the pad
// as part of their identity.
std::vector<KeyCase> KeyCases() {
    return {
        {"HeldAtEntryAndItsRepeats",
         {SDLK_a},
         {{In::Press, SDLK_a, 520, false},
          {In::Press, SDLK_a, 550, false},
          {In::Press, SDLK_a, 9000, false}}},
        {"HighestKeyHeldAtEntryAndItsRepeat",
         {SDLK_LAST - 1},
         {{In::Press, SDLK_LAST - 1, 600, false}}},
        {"HeldAtEntryReleasedThenPressed",
         {SDLK_a},
         {{In::Release, SDLK_a, 700, false}, {In::Press, SDLK_a, 900, true}}},
        // The X server's key repeat: a release and a press of the held key at once.
        {"HeldAtEntryAndTheServersRepeatPairs",
         {SDLK_a},
         {{In::Release, SDLK_a, 1060, false},
          {In::Press, SDLK_a, 1060, false},
          {In::Press, SDLK_a, 1090, false},
          {In::Release, SDLK_a, 1700, false},
          {In::Press, SDLK_a, 1749, false},
          {In::Release, SDLK_a, 2000, false},
          {In::Press, SDLK_a, 2050, true}}},
        {"ReleasedInsideTheGraceTimeThenPressedAfterIt",
         {SDLK_a},
         {{In::Release, SDLK_a, 100, false}, {In::Press, SDLK_a, 500, true}}},
        {"OtherKeyWhileOneIsHeld",
         {SDLK_a, SDLK_LEFT},
         {{In::Press, SDLK_a, 600, false}, {In::Press, SDLK_SPACE, 630, true}}},
        {"PressInsideTheGraceTime", {}, {{In::Press, SDLK_SPACE, 0, false}}},
        {"PressAtTheEndOfTheGraceTime", {}, {{In::Press, SDLK_SPACE, 499, false}}},
        {"PressAfterTheGraceTime", {}, {{In::Press, SDLK_SPACE, 500, true}}},
        {"TapInsideTheGraceTimeThenPressAfterIt",
         {},
         {{In::Press, SDLK_d, 100, false},
          {In::Release, SDLK_d, 130, false},
          {In::Press, SDLK_d, 510, true}}},
        {"PressedInsideTheGraceTimeAndHeldPastIt",
         {},
         {{In::Press, SDLK_d, 300, false},
          {In::Press, SDLK_d, 800, false},
          {In::Press, SDLK_d, 830, false},
          {In::Release, SDLK_d, 900, false},
          {In::Press, SDLK_d, 950, true}}},
        {"ReleaseOfAKeyNeverHeldThenItsPress",
         {},
         {{In::Release, SDLK_b, 499, false}, {In::Press, SDLK_b, 500, true}}},
        {"ReleasesAndOtherEventsNeverLeave",
         {},
         {{In::Release, SDLK_SPACE, 600, false},
          {In::Release, SDLK_a, 700, false},
          {In::Other, 0, 800, false},
          {In::Other, SDLK_SPACE, 900, false}}},
        {"ButtonHeldAtEntryAndPressedAgainOnlyAfterItsRelease",
         {},
         {{In::Press, button, 600, false},
          {In::Release, button, 700, false},
          {In::Press, button, 800, true}},
         {noButtonDown, buttonFourDown}},
        {"SameButtonOfAnotherPadIsAnotherKey",
         {},
         {{In::Press, otherPadsButton, 600, true}},
         {noButtonDown, buttonFourDown}},
        {"ButtonIsNoKeyboardKey", {SDLK_LAST - 1}, {{In::Press, button, 600, true}}},
        {"ButtonPressedInsideTheGraceTimeAndHeldPastIt",
         {},
         {{In::Press, button, 499, false}, {In::Press, SDLK_RETURN, 550, true}}},
        {"ButtonPressedInsideTheGraceTimeThenAgainAfterIt",
         {},
         {{In::Press, button, 100, false},
          {In::Press, button, 600, false},
          {In::Release, button, 650, false},
          {In::Press, button, 700, true}}},
        {"FreshButtonAfterTheGraceTime", {}, {{In::Press, button, 500, true}}, {noButtonDown}},
    };
}

class PressAnyKeyTest : public testing::TestWithParam<KeyCase> {};

// The events of a case run in order through one state, because whether a press is fresh depends on
// the presses and releases before it.
TEST_P(PressAnyKeyTest, OnlyAFreshPressAfterTheGraceTimeLeaves) {
    // The array covers every index below SDLK_LAST, so the case with SDLK_LAST - 1 held reads its
    // last element.
    std::vector<Uint8> keyState(SDLK_LAST, 0);
    for (int32_t key : GetParam().downAtEntry) {
        keyState[key] = 1;
    }
    // The keys and pads down at entry are given only here. The key array is not updated
    // afterwards, so later changes reach the state through the events alone.
    PressAnyKeyState state = StartPressAnyKey(keyState.data(), SDLK_LAST, GetParam().padsAtEntry);
    const std::vector<Event>& events = GetParam().events;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        // The event's index is printed because one case can expect the same key to stay several
        // times and then to leave.
        EXPECT_EQ(PressAnyKeyLeaves(state, e.input, e.key, e.elapsedMs), e.leaves) << "event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, PressAnyKeyTest, testing::ValuesIn(KeyCases()),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             // Without this function the cases would be listed by number instead
                             // of by name.
                             return info.param.name;
                         });

}  // namespace
