// The network menu's key rules and typing, and the lobby's seat lines.
#include "match/net_menus.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/gamepad_fixtures.h"

namespace {

NetworkMenuAction Press(NetworkMenu& menu, std::initializer_list<SDLKey> held,
                        const std::string& typed = "", int32_t ms = 100) {
    return UpdateNetworkMenu(menu, HeldKeys(held).data(), typed, ms);
}

// Marks Return as already let go, so that a Return in the first Press can act. Escape gets no such
// help and must first be seen up.
NetworkMenu OnLine(int32_t line) {
    NetworkMenu menu;
    menu.selectedLine = line;
    menu.returnLetGo = true;
    return menu;
}

TEST(NetworkMenu, TypingGoesToTheSelectedTextLineOnly) {
    NetworkMenu menu = OnLine(1);
    Press(menu, {}, "12");
    EXPECT_EQ(menu.portText, "24242");
    EXPECT_EQ(menu.joinText, "");
    menu.selectedLine = 2;
    // Four backspaces leave the 2 of 24242, then only the digits of x7-1 are taken, giving 271.
    Press(menu, {}, "\b\b\b\bx7-1");
    EXPECT_EQ(menu.portText, "271");
    // A port holds five characters, so only two of the five nines fit.
    Press(menu, {}, "99999");
    EXPECT_EQ(menu.portText, "27199");
    menu.selectedLine = 3;
    // The space, slash and backslash are dropped, and the last 0 joins on to 300.
    Press(menu, {}, "my-box.local:300 /\\0");
    EXPECT_EQ(menu.joinText, "my-box.local:3000");
    Press(menu, {}, std::string(100, 'a'));
    EXPECT_EQ(menu.joinText.size(), maxHostNameChars);
    Press(menu, {}, std::string(100, '\b'));
    EXPECT_EQ(menu.joinText, "");
    // Typed characters arrive as events: they count in the key delay too.
    menu.menuKeyDelay = 50;
    Press(menu, {}, "a", 0);
    EXPECT_EQ(menu.joinText, "a");
}

TEST(NetworkMenu, ReturnActsOnlyOnWhatCanBeDone) {
    struct Case {
        int32_t line;
        std::string port;
        std::string join;
        NetworkMenuAction action;
    };
    // 0 and 65536 lie just outside the valid ports. A join address may leave out the port, as box
    // does, but a colon with nothing after it is refused.
    const Case cases[] = {
        {1, "24242", "", NetworkMenuAction::None},
        {2, "24242", "", NetworkMenuAction::Host},
        {2, "0", "", NetworkMenuAction::None},
        {2, "65536", "", NetworkMenuAction::None},
        {2, "", "", NetworkMenuAction::None},
        {3, "24242", "", NetworkMenuAction::None},
        {3, "24242", "box", NetworkMenuAction::Join},
        {3, "24242", "10.1.2.3:4000", NetworkMenuAction::Join},
        {3, "24242", "box:", NetworkMenuAction::None},
        {6, "24242", "", NetworkMenuAction::Back},
    };
    for (const Case& c : cases) {
        NetworkMenu menu = OnLine(c.line);
        menu.portText = c.port;
        menu.joinText = c.join;
        EXPECT_EQ(Press(menu, {SDLK_RETURN}), c.action) << c.line << " " << c.port << " " << c.join;
    }
}

TEST(NetworkMenu, AReturnStillDownFromBeforeDoesNotAct) {
    // Unlike OnLine, this leaves returnLetGo at its default. The second call shows that holding
    // Return longer does not help; only a call with it up lets the next one act.
    NetworkMenu menu;
    menu.selectedLine = 6;
    EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::None);
    EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::None);
    Press(menu, {});
    EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::Back);
}

TEST(NetworkMenu, PlayersStayWithinOneToThreeAndTheHighlightMoves) {
    NetworkMenu menu = OnLine(1);
    Press(menu, {SDLK_LEFT});
    EXPECT_EQ(menu.localPlayers, 1);
    // Four steps from 1 would end on 2 if the count wrapped round, so 3 shows that it stops at the
    // top.
    for (int i = 0; i < 4; ++i) {
        Press(menu, {SDLK_RIGHT});
    }
    EXPECT_EQ(menu.localPlayers, 3);
    EXPECT_EQ(NetworkMenuLineText(menu, 1), "> Players on this machine: 3");
    Press(menu, {SDLK_DOWN});
    Press(menu, {SDLK_DOWN});
    EXPECT_EQ(menu.selectedLine, 3);
    EXPECT_EQ(NetworkMenuLineText(menu, 2), "Host a match on port 24242");
    // The selected text line ends in an underscore even while it is empty.
    EXPECT_EQ(NetworkMenuLineText(menu, 3), "> Join a match at _");
}

// A Return that cannot act says why; Escape goes back, once the one that may have been down from
// before was let go.
TEST(NetworkMenu, EscapeGoesBackAndAReturnThatCannotActSaysWhy) {
    const struct {
        int32_t line;
        const char* problem;
    } cases[] = {
        {2, "A port is a number from 1 to 65535"},
        {3, "Type the host's name or address, and :PORT after it when the port is not 24242"},
        {4, "Set Lobby server in Settings first"},
        {5, "Set Lobby server in Settings first"},
    };
    for (const auto& c : cases) {
        NetworkMenu menu = OnLine(c.line);
        menu.portText = "0";
        menu.joinText = "box:x";
        EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::None);
        EXPECT_EQ(menu.problem, c.problem);
    }
    NetworkMenu code = OnLine(5);
    code.lobbyServer = "lobby.example.org";
    // Five characters are one short; the M typed below completes the code, and the old problem is
    // gone once Return is accepted.
    code.codeText = "K7PQ2";
    Press(code, {SDLK_RETURN});
    EXPECT_EQ(code.problem, "An invite code is six letters and digits");
    Press(code, {}, "M");
    EXPECT_EQ(Press(code, {SDLK_RETURN}), NetworkMenuAction::JoinCode);
    EXPECT_EQ(code.problem, "");

    NetworkMenu menu = OnLine(1);
    EXPECT_EQ(Press(menu, {SDLK_ESCAPE}), NetworkMenuAction::None);
    Press(menu, {});
    EXPECT_EQ(Press(menu, {SDLK_ESCAPE}), NetworkMenuAction::Back);
}

// The code's lines meet through the lobby server, and say where to set one when there is none.
TEST(NetworkMenu, CodesNeedALobbyServerAndAWholeCode) {
    NetworkMenu menu = OnLine(5);
    // Letters become capitals, while the dash, the space, 0 and O are dropped. K7PQ2M is then full
    // at six characters, so the two Zs are ignored.
    Press(menu, {}, "k7-pq 0O2mZZ");
    EXPECT_EQ(menu.codeText, "K7PQ2M");
    EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::None);
    EXPECT_EQ(NetworkMenuLineText(menu, 5),
              "> Join a match with a code: set Lobby server in Settings first");
    EXPECT_EQ(NetworkMenuLineText(menu, 4),
              "Host a match with a code: set Lobby server in Settings first");
    menu.lobbyServer = "lobby.example.org";
    EXPECT_EQ(NetworkMenuLineText(menu, 5), "> Join a match with a code K7PQ2M_");
    EXPECT_EQ(NetworkMenuLineText(menu, 4), "Host a match with a code");
    // Return was refused above and has not been up since. A refused Return need not be let go
    // before it can act.
    EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::JoinCode);
    Press(menu, {}, "\b");
    EXPECT_EQ(Press(menu, {SDLK_RETURN}), NetworkMenuAction::None);
    NetworkMenu host = OnLine(4);
    EXPECT_EQ(Press(host, {SDLK_RETURN}), NetworkMenuAction::None);
    host.lobbyServer = "lobby.example.org";
    EXPECT_EQ(Press(host, {SDLK_RETURN}), NetworkMenuAction::HostCode);
}

TEST(LobbySeatLines, NameWhoHoldsEachSeat) {
    LobbyState lobby;
    // Gives the machine holding each seat, 0 being the host. The last seat reads as free although
    // its kind is Person, since no machine holds it.
    lobby.seatMachine = {0, 1, 1, noMachine};
    lobby.settings.seats = {SeatKind::Person, SeatKind::Person, SeatKind::ComputerHard,
                            SeatKind::Person};
    const std::vector<std::string> expected = {"Player 1: host", "Player 2: here",
                                               "Player 3: here, computer", "Player 4: free"};
    // The second argument is the machine that reads the lines: its own seats say here, so machine
    // 0 sees here where machine 1 sees host.
    EXPECT_EQ(LobbySeatLines(lobby, 1), expected);
    EXPECT_EQ(LobbySeatLines(lobby, 0)[0], "Player 1: here");
    // Tells how a machine is reached; its text ends the line of a seat held elsewhere, after any
    // mention of a computer.
    const auto path = [](int8_t machine) {
        return std::string(machine == 1 ? ", through the server" : ", direct");
    };
    EXPECT_EQ(LobbySeatLines(lobby, 0, path)[2],
              "Player 3: machine 1, computer, through the server");
    EXPECT_EQ(LobbySeatLines(lobby, 1, path)[0], "Player 1: host, direct");
}

}  // namespace
