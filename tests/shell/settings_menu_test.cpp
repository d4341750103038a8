// The Settings screen's key rules and texts.
#include "shell/settings_menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "support/gamepad_fixtures.h"

namespace {

// Steps the Settings screen frame by frame and checks its settings, highlight, delay and line
// texts. Two views of the keyboard go in: the held keys move the highlight and change values,
// paced by the key delay, while the list of fresh presses feeds the choice of a seat's keys. The
// menu keeps its state between calls, so a test is a sequence in which each frame's time and
// released keys matter.
SettingsMenuAction Press(SettingsMenu& menu, std::initializer_list<SDLKey> held, int32_t ms = 0,
                         const std::vector<SDLKey>& pressed = {}) {
    return UpdateSettingsMenu(menu, HeldKeys(held).data(), ms, pressed);
}

// Starts on the wanted line without walking there, so no key delay is running and a first press
// acts even at 0 ms.
SettingsMenu OnLine(int32_t line) {
    SettingsMenu menu;
    menu.selectedLine = line;
    return menu;
}

TEST(SettingsMenuKeys, HighlightAndDelayAsInTheSetUpMenu) {
    SettingsMenu menu;
    Press(menu, {SDLK_UP});
    EXPECT_EQ(menu.selectedLine, 1);
    EXPECT_EQ(menu.menuKeyDelay, 100);
    // The Up above could not move the highlight but still started the delay, so this Down comes 1
    // ms too early and is ignored.
    Press(menu, {SDLK_DOWN}, 99);
    EXPECT_EQ(menu.selectedLine, 1);
    Press(menu, {SDLK_DOWN}, 1);
    EXPECT_EQ(menu.selectedLine, 2);
    for (int i = 0; i < 11; ++i) {
        Press(menu, {SDLK_DOWN}, 100);
    }
    EXPECT_EQ(menu.selectedLine, 12);
    // A clock that runs back counts as no time.
    Press(menu, {SDLK_UP}, -500);
    // The last Down left a full delay of 100 ms, and -500 uses up none of it, so Up is still held
    // back.
    EXPECT_EQ(menu.selectedLine, 12);
}

TEST(SettingsMenuKeys, SeatsGoRoundPersonEasyNormalHard) {
    SettingsMenu menu = OnLine(2);
    // A person's line shows the seat's keys instead of a kind, so the fourth text means the round
    // has come back to person.
    const char* const right[] = {"> Player 2: computer: easy", "> Player 2: computer: normal",
                                 "> Player 2: computer: hard", "> Player 2: keys: A / D"};
    for (const char* text : right) {
        Press(menu, {SDLK_RIGHT}, 100);
        EXPECT_EQ(SettingsMenuLineText(menu, 2), text);
    }
    // Left from person goes round the other way, to the last kind.
    Press(menu, {SDLK_LEFT}, 100);
    EXPECT_EQ(menu.settings.seats[1], SeatKind::ComputerHard);
    for (int32_t seat : {0, 2, 3}) {
        EXPECT_EQ(menu.settings.seats[seat], SeatKind::Person);
    }
}

TEST(SettingsMenuKeys, EverySeatsLineChangesItsOwnSeatOnly) {
    for (int32_t line = 1; line <= seatCount; ++line) {
        SCOPED_TRACE(line);
        SettingsMenu menu = OnLine(line);
        Press(menu, {SDLK_RIGHT});
        for (int32_t seat = 0; seat < seatCount; ++seat) {
            // Lines count from 1 and seats from 0. One Right from person gives the easy computer,
            // and the other three seats must stay persons.
            EXPECT_EQ(menu.settings.seats[seat],
                      seat == line - 1 ? SeatKind::ComputerEasy : SeatKind::Person);
        }
    }
}

TEST(SettingsMenuKeys, DisplayScalingAndFrameRateGoRound) {
    SettingsMenu display = OnLine(6);
    const char* const right[] = {"> Display: window", "> Display: window x2",
                                 "> Display: window x3", "> Display: full screen"};
    for (const char* text : right) {
        Press(display, {SDLK_RIGHT}, 100);
        EXPECT_EQ(SettingsMenuLineText(display, 6), text);
    }
    // Right has just come back to full screen, the first value, so Left wraps to the last.
    Press(display, {SDLK_LEFT}, 100);
    EXPECT_EQ(display.settings.display, DisplayChoice::WindowX3);
    // Both at once step back and forth, as "Win by" does.
    Press(display, {SDLK_LEFT, SDLK_RIGHT}, 100);
    EXPECT_EQ(display.settings.display, DisplayChoice::WindowX3);

    SettingsMenu scaling = OnLine(7);
    // With only two values Left and Right come to the same, and two presses lead back to the
    // start.
    Press(scaling, {SDLK_LEFT});
    EXPECT_EQ(SettingsMenuLineText(scaling, 7), "> Scaling: smooth");
    Press(scaling, {SDLK_LEFT}, 100);
    EXPECT_EQ(SettingsMenuLineText(scaling, 7), "> Scaling: sharp");

    SettingsMenu rate = OnLine(8);
    const char* const rates[] = {"> Frame rate: 60", "> Frame rate: 120", "> Frame rate: 240",
                                 "> Frame rate: unlimited", "> Frame rate: as the display"};
    for (const char* text : rates) {
        Press(rate, {SDLK_RIGHT}, 100);
        EXPECT_EQ(SettingsMenuLineText(rate, 8), text);
    }
    // Five steps go once round the five rates. Comparing the whole settings also shows that
    // nothing else was changed on the way.
    EXPECT_EQ(rate.settings, Settings());
}

TEST(SettingsMenuKeys, VolumesStopAtTheEnds) {
    SettingsMenu music = OnLine(9);
    // The volume is already at its top, so this press changes nothing, yet it starts the delay
    // like one that does.
    Press(music, {SDLK_RIGHT});
    EXPECT_EQ(music.settings.musicVolume, 10);
    EXPECT_EQ(music.menuKeyDelay, 100);
    // Ten presses bring 10 down to 0, and two more must neither go below it nor wrap.
    for (int i = 0; i < 12; ++i) {
        Press(music, {SDLK_LEFT}, 100);
    }
    EXPECT_EQ(music.settings.musicVolume, 0);
    EXPECT_EQ(music.settings.effectsVolume, 10);
    SettingsMenu effects = OnLine(10);
    Press(effects, {SDLK_LEFT});
    EXPECT_EQ(effects.settings.effectsVolume, 9);
    EXPECT_EQ(effects.settings.musicVolume, 10);
}

TEST(SettingsMenuKeys, ReturnLeavesOnlyFromBack) {
    for (int32_t line = 1; line <= 12; ++line) {
        SettingsMenu menu = OnLine(line);
        const SettingsMenuAction action = Press(menu, {SDLK_RETURN});
        EXPECT_EQ(action, line == 12 ? SettingsMenuAction::Back : SettingsMenuAction::None) << line;
        // This holds even on the lines where Return does something: "Reset keys" puts back keys
        // that are still the defaults, and a seat's keys change only once both new ones are taken.
        EXPECT_EQ(menu.settings, Settings()) << line;
    }
    // Left and Right on "Back" change nothing but start the delay; Escape does nothing.
    SettingsMenu back = OnLine(12);
    // Left is what starts the delay here; Escape on its own leaves it at 0, as the last check
    // shows.
    Press(back, {SDLK_LEFT, SDLK_ESCAPE});
    EXPECT_EQ(back.settings, Settings());
    EXPECT_EQ(back.menuKeyDelay, 100);
    SettingsMenu escape;
    EXPECT_EQ(Press(escape, {SDLK_ESCAPE}), SettingsMenuAction::None);
    EXPECT_EQ(escape.menuKeyDelay, 0);
}

// The lobby server's line takes what is typed while it is selected, and only a host's characters.
TEST(SettingsMenuKeys, TheLobbyServerIsTypedOnItsLine) {
    SettingsMenu menu = OnLine(11);
    EXPECT_EQ(SettingsMenuLineText(menu, 11), "> Lobby server: _");
    // Calls the update directly because Press passes no typed text. The x is accepted and then
    // removed by the backspace, and the space and slash are dropped. Had the x been refused, the
    // backspace would have eaten the last 3 of the port.
    UpdateSettingsMenu(menu, HeldKeys({}).data(), 0, {}, "lobby.example.org:24243x\b /");
    EXPECT_EQ(menu.settings.lobbyServer, "lobby.example.org:24243");
    menu.selectedLine = 10;
    EXPECT_EQ(SettingsMenuLineText(menu, 11), "Lobby server: lobby.example.org:24243");
    UpdateSettingsMenu(menu, HeldKeys({}).data(), 0, {}, "\b\b");
    EXPECT_EQ(menu.settings.lobbyServer, "lobby.example.org:24243");
    EXPECT_EQ(SettingsMenuLineText(OnLine(1), 11), "Lobby server: none");
}

// One frame of the key screen: the keys down at its end and the key presses it took.
struct KeyFrame {
    std::vector<SDLKey> held;
    std::vector<SDLKey> pressed;
};

// One run of the key choice: the line it starts on, its frames, and what the menu must hold and
// show afterwards.
struct KeyChoiceCase {
    const char* what;
    int32_t line;
    std::vector<KeyFrame> frames;
    SeatKeys seatKeys;     // the seat's keys after the frames
    const char* lineText;  // the seat line's text after them
    const char* refusal;   // the refusal shown after them
};

// Return on a person's seat line starts the choice (its own Return does not count), then each
// fresh press is the left key, then the right one, unless refused or Escape.
TEST(SettingsMenuKeyChoice, Rules) {
    // Return is both down and freshly pressed in this frame, as in a real key press. The choice
    // must not take that same press as its first key.
    const KeyFrame start = {{SDLK_RETURN}, {SDLK_RETURN}};
    // A frame with nothing down, which lets the starting Return go, so that a later Return counts
    // as a new press.
    const KeyFrame none = {{}, {}};
    // A key pressed and let go within one frame: it is in the list of presses but no longer down
    // at the frame's end.
    auto tap = [](SDLKey key) { return KeyFrame{{}, {key}}; };
    // The expected keys are the seat's stored ones, which stay as they were until the right key is
    // taken. So after one good tap the line asks for RIGHT while the keys are still A and D, and
    // Escape at that point loses nothing. A refusal text goes away with the next key that is
    // accepted. In the last case SDLK_UNKNOWN is skipped without a refusal and F13 becomes the
    // left key, which is why the line asks for RIGHT.
    const KeyChoiceCase cases[] = {
        {"a good pair",
         2,
         {start, tap(SDLK_w), tap(SDLK_s)},
         {SDLK_w, SDLK_s},
         "> Player 2: keys: W / S",
         ""},
        {"asking for the right key",
         2,
         {start, tap(SDLK_w)},
         {SDLK_a, SDLK_d},
         "> Player 2: press the key for RIGHT",
         ""},
        {"the seat keeps its own keys, swapped",
         2,
         {start, tap(SDLK_d), tap(SDLK_a)},
         {SDLK_d, SDLK_a},
         "> Player 2: keys: D / A",
         ""},
        {"another seat's key is refused and the seat keeps asking",
         1,
         {start, tap(SDLK_a)},
         {SDLK_LEFT, SDLK_RIGHT},
         "> Player 1: press the key for LEFT",
         "A is player 2's left key"},
        {"a key of a computer's seat is taken too",
         4,
         {start, tap(SDLK_l), tap(SDLK_KP8), tap(SDLK_KP2)},
         {SDLK_KP8, SDLK_KP2},
         "> Player 4: keys: keypad 8 / 2",
         ""},
        {"the seat's own left key cannot be its right key",
         3,
         {start, tap(SDLK_u), tap(SDLK_u)},
         {SDLK_j, SDLK_l},
         "> Player 3: press the key for RIGHT",
         "U is player 3's left key"},
        {"a menu key is refused once the Return that began is up",
         2,
         {start, none, tap(SDLK_RETURN)},
         {SDLK_a, SDLK_d},
         "> Player 2: press the key for LEFT",
         "Return is a menu key"},
        {"a refused key, then a free one",
         2,
         {start, tap(SDLK_j), tap(SDLK_UP), tap(SDLK_DOWN)},
         {SDLK_UP, SDLK_DOWN},
         "> Player 2: keys: Up / Down",
         ""},
        {"Escape keeps the seat's keys",
         2,
         {start, tap(SDLK_w), tap(SDLK_ESCAPE)},
         {SDLK_a, SDLK_d},
         "> Player 2: keys: A / D",
         ""},
        {"the Return that began, held and repeating, is no key",
         2,
         {start, {{SDLK_RETURN}, {SDLK_RETURN}}, {{SDLK_RETURN}, {SDLK_RETURN}}},
         {SDLK_a, SDLK_d},
         "> Player 2: press the key for LEFT",
         ""},
        {"a held key's repeats after it was taken are no second key",
         2,
         {start, {{SDLK_w}, {SDLK_w}}, {{SDLK_w}, {SDLK_w}}, {{}, {SDLK_s}}},
         {SDLK_w, SDLK_s},
         "> Player 2: keys: W / S",
         ""},
        {"a key without a name is passed over",
         2,
         {start, tap(SDLK_UNKNOWN), tap(SDLK_F13)},
         {SDLK_a, SDLK_d},
         "> Player 2: press the key for RIGHT",
         ""},
    };
    for (const KeyChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsMenu menu = OnLine(c.line);
        menu.settings.seats[3] = SeatKind::ComputerEasy;
        if (c.line == 4) {
            menu.settings.seats[3] = SeatKind::Person;
            menu.settings.seats[2] = SeatKind::ComputerHard;
        }
        for (const KeyFrame& frame : c.frames) {
            // Built by hand because Press takes an initializer_list, and a frame's keys are in a
            // vector. The braces start the array with no key down.
            const KeyArray keys = [&] {
                KeyArray held{};
                for (SDLKey key : frame.held) {
                    held[key] = 1;
                }
                return held;
            }();
            // At 16 ms a frame, start and two taps take 48 ms, less than the menu's 100 ms key
            // delay, and both taps must still count.
            EXPECT_EQ(UpdateSettingsMenu(menu, keys.data(), 16, frame.pressed),
                      SettingsMenuAction::None);
        }
        EXPECT_EQ(menu.settings.keys[c.line - 1], c.seatKeys);
        EXPECT_EQ(SettingsMenuLineText(menu, c.line), c.lineText);
        EXPECT_EQ(menu.choice.refusal, c.refusal);
        // What was chosen is what the settings file keeps.
        std::vector<std::string> warnings;
        // The screen and the parser have to agree on which keys are allowed. A pair that the
        // screen took but the parser refuses would come back here as defaults with a warning.
        EXPECT_EQ(ParseSettings(SettingsText(menu.settings), "f", warnings), menu.settings);
        EXPECT_TRUE(warnings.empty());
    }
}

// The Return that chose "Settings" on the main menu is still down when the screen opens.
TEST(SettingsMenuKeyChoice, TheReturnThatOpenedTheScreenChoosesNothing) {
    // The menu is told which keys are down as it opens, so it can tell this old Return from a new
    // one.
    SettingsMenu menu = OpenSettingsMenu(Settings(), HeldKeys({SDLK_RETURN}).data());
    // Ten frames of 100 ms outlast any key delay, so it is the Return still being down, and not
    // the delay, that holds the choice back.
    for (int i = 0; i < 10; ++i) {
        Press(menu, {SDLK_RETURN}, 100, {SDLK_RETURN});
    }
    // -1 means that no seat is choosing its keys.
    EXPECT_EQ(menu.choice.seat, -1);
    // One frame without Return ends the wait, and the next press begins the choice as usual.
    Press(menu, {}, 100);
    Press(menu, {SDLK_RETURN}, 100, {SDLK_RETURN});
    EXPECT_EQ(SettingsMenuLineText(menu, 1), "> Player 1: press the key for LEFT");
}

TEST(SettingsMenuKeyChoice, MenuWaitsForTheChosenKeysAndResetRestoresTheDefaults) {
    SettingsMenu menu = OnLine(1);
    Press(menu, {SDLK_RETURN}, 0, {SDLK_RETURN});
    // Up is free to be a seat's key although it also moves the highlight; during a choice it is
    // only the former.
    Press(menu, {}, 16, {SDLK_UP});
    // The right key is Down, still held: the highlight stays until it is let go.
    Press(menu, {SDLK_DOWN}, 16, {SDLK_DOWN});
    // The extra brackets keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(menu.settings.keys[0], (SeatKeys{SDLK_UP, SDLK_DOWN}));
    // 500 ms is far beyond the key delay, so the highlight stays for another reason: Down has not
    // been up since it was chosen.
    for (int i = 0; i < 5; ++i) {
        Press(menu, {SDLK_DOWN}, 100, {SDLK_DOWN});
    }
    EXPECT_EQ(menu.selectedLine, 1);
    // Letting go of Down in one frame frees the menu, and the same key then moves the highlight
    // again.
    Press(menu, {}, 100);
    Press(menu, {SDLK_DOWN}, 100);
    EXPECT_EQ(menu.selectedLine, 2);
    // Return on a computer's seat chooses nothing.
    menu.settings.seats[1] = SeatKind::ComputerNormal;
    Press(menu, {SDLK_RETURN}, 100);
    EXPECT_EQ(menu.choice.seat, -1);
    EXPECT_EQ(SettingsMenuLineText(menu, 2), "> Player 2: computer: normal");

    Press(menu, {SDLK_DOWN}, 100);
    Press(menu, {SDLK_DOWN}, 100);
    Press(menu, {SDLK_DOWN}, 100);
    Press(menu, {SDLK_RETURN}, 100);
    EXPECT_EQ(SettingsMenuLineText(menu, 5), "> Reset keys");
    // Up and Down, chosen earlier in this test, are gone again, so the reset is seen to undo a
    // real change.
    EXPECT_EQ(menu.settings.keys[0], (SeatKeys{SDLK_LEFT, SDLK_RIGHT}));
    EXPECT_EQ(menu.menuKeyDelay, 100);
}

TEST(SettingsMenuText, EveryLineOfTheDefaults) {
    SettingsMenu menu;
    const char* const expected[] = {"> Player 1: keys: Left / Right",
                                    "Player 2: keys: A / D",
                                    "Player 3: keys: J / L",
                                    "Player 4: keys: keypad 4 / 6",
                                    "Reset keys",
                                    "Display: full screen",
                                    "Scaling: sharp",
                                    "Frame rate: as the display",
                                    "Music volume: 10",
                                    "Effects volume: 10",
                                    "Lobby server: none",
                                    "Back"};
    for (int32_t line = 1; line <= 12; ++line) {
        EXPECT_EQ(SettingsMenuLineText(menu, line), expected[line - 1]);
    }
    menu.selectedLine = 12;
    // One keypad key and one other, so "keypad" names the left key alone; in the default "keypad 4
    // / 6" the word is written once for both.
    menu.settings.keys[0] = SeatKeys{SDLK_KP4, SDLK_RSHIFT};
    menu.settings.effectsVolume = 0;
    EXPECT_EQ(SettingsMenuLineText(menu, 1), "Player 1: keys: keypad 4 / Right shift");
    EXPECT_EQ(SettingsMenuLineText(menu, 10), "Effects volume: 0");
    EXPECT_EQ(SettingsMenuLineText(menu, 12), "> Back");
}

}  // namespace
