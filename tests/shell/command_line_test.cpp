// The command line: which arguments give which settings, and which make it invalid.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs ParseCommandLine over argument lists, mostly from tables, and compares the settings it
// returns; the last test checks ReadDecimalInt by itself. Each call starts from a fresh list, so
// the tests share no state and can run in any order. For an invalid line the tables leave the
// number of players, port and address unchecked, since only the refusal matters, but showIntro is
// compared in both cases.
struct CommandLineCase {
    std::vector<std::string> args;
    bool valid;
    int numPlayers;
    bool showIntro;
};

TEST(CommandLine, SwitchesAndValues) {
    // A repeated switch takes its last value, a stray argument is passed over, and switches match
    // by exact case, so "-Players" leaves the default of 2. The accepted range is 2 to 4.
    // 4294967298 is 2^32 + 2 and -4294967294 is -2^32 + 2: cut to 32 bits both would become a
    // valid 2, so the range must be checked before narrowing. "-players -skiplogo" keeps the intro
    // because the switch is used up as the value.
    const CommandLineCase cases[] = {
        {{}, true, 2, true},
        {{"-players", "4", "-skiplogo"}, true, 4, false},
        {{"-players", "3", "save.dat", "-players", "2"}, true, 2, true},
        {{"-players", " +3xyz"}, true, 3, true},
        {{"-Players", "5", "-SKIPLOGO"}, true, 2, true},
        {{"-players"}, false, 0, true},
        {{"-players", "1"}, false, 0, true},
        {{"-players", "5"}, false, 0, true},
        {{"-players", "four"}, false, 0, true},
        {{"-players", "-skiplogo"}, false, 0, true},
        {{"-players", "4294967298"}, false, 0, true},
        {{"-players", "-4294967294"}, false, 0, true},
    };
    for (const CommandLineCase& c : cases) {
        const CommandLine result = ParseCommandLine(c.args);
        std::string joined;
        for (const std::string& a : c.args) {
            // The brackets keep empty arguments and leading spaces visible in a failure message.
            joined += "[" + a + "]";
        }
        SCOPED_TRACE(joined);
        EXPECT_EQ(result.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(result.numPlayers, c.numPlayers);
        }
        EXPECT_EQ(result.showIntro, c.showIntro);
    }
}

TEST(CommandLine, WindowSwitchChangesNothingElse) {
    EXPECT_FALSE(ParseCommandLine({}).window);
    const CommandLine windowed = ParseCommandLine({"-skiplogo", "-window", "-players", "3"});
    EXPECT_TRUE(windowed.valid);
    EXPECT_TRUE(windowed.window);
    EXPECT_EQ(windowed.numPlayers, 3);
    EXPECT_FALSE(windowed.showIntro);
    // Neither another case nor a longer word counts as the switch.
    EXPECT_FALSE(ParseCommandLine({"-Window", "-windowed"}).window);
    // Taken as the number of players, as any switch after "-players" is.
    const CommandLine consumed = ParseCommandLine({"-players", "-window"});
    EXPECT_FALSE(consumed.valid);
    EXPECT_FALSE(consumed.window);
}

TEST(CommandLine, ReplayTakesTheNextArgumentAsItsFile) {
    EXPECT_EQ(ParseCommandLine({}).replayPath, "");
    // The first "-players" is the file's name although it looks like a switch; the second is read
    // as a switch again and takes the 3.
    const CommandLine replay =
        ParseCommandLine({"-skiplogo", "-replay", "-players", "-players", "3"});
    EXPECT_TRUE(replay.valid);
    EXPECT_EQ(replay.replayPath, "-players");
    EXPECT_EQ(replay.numPlayers, 3);
    EXPECT_FALSE(ParseCommandLine({"-players", "3", "-replay"}).valid);
}

struct NetworkCase {
    std::vector<std::string> args;
    bool valid;
    // 0 when the line does not ask to host, which is why "-host 0" has to be refused.
    uint16_t hostPort;
    std::string joinAddress;
};

TEST(CommandLine, HostTakesAnOptionalPortAndJoinAHost) {
    // A following switch is not taken as the port, so "-host -skiplogo" keeps the default 24242.
    // 65536 would become 0 in 16 bits. Unlike the number of players, a port may have no trailing
    // text: "3000x" is refused.
    const NetworkCase cases[] = {
        {{}, true, 0, ""},
        {{"-host"}, true, 24242, ""},
        {{"-host", "-skiplogo"}, true, 24242, ""},
        {{"-host", "3000", "-window"}, true, 3000, ""},
        {{"-host", "65535"}, true, 65535, ""},
        {{"-host", "0"}, false, 0, ""},
        {{"-host", "65536"}, false, 0, ""},
        {{"-host", "99999999999"}, false, 0, ""},
        {{"-host", "3000x"}, false, 0, ""},
        {{"-join", "box.local"}, true, 0, "box.local"},
        {{"-join", "10.0.0.2:3000", "-skiplogo"}, true, 0, "10.0.0.2:3000"},
        {{"-join"}, false, 0, ""},
        {{"-join", ":3000"}, false, 0, ""},
        {{"-join", "box:0"}, false, 0, ""},
        {{"-join", "box:port"}, false, 0, ""},
    };
    for (const NetworkCase& c : cases) {
        const CommandLine result = ParseCommandLine(c.args);
        // back() may not be called on an empty list, so that case gets a name of its own.
        SCOPED_TRACE(c.args.empty() ? std::string("none") : c.args[0] + " " + c.args.back());
        EXPECT_EQ(result.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(result.hostPort, c.hostPort);
            EXPECT_EQ(result.joinAddress, c.joinAddress);
        }
    }
}

TEST(CommandLine, ALobbyServerAndInviteCodes) {
    const CommandLine code =
        ParseCommandLine({"-lobby", "lobby.example.org:24243", "-join-code", "k7pq2m"});
    EXPECT_TRUE(code.valid);
    EXPECT_EQ(code.lobbyServer, "lobby.example.org:24243");
    // The code comes back in capitals, however it was typed.
    EXPECT_EQ(code.joinCode, "K7PQ2M");
    EXPECT_FALSE(code.hostCode);
    EXPECT_TRUE(ParseCommandLine({"-host-code"}).hostCode);
    // The first list names its type so that the compiler can deduce the element type for the
    // others. The two bad codes are a 0 in place of the 2, and one character too few.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"-lobby"},
                                                {"-lobby", "box:0"},
                                                {"-join-code"},
                                                {"-join-code", "K7PQ0M"},
                                                {"-join-code", "K7PQ2"}}) {
        EXPECT_FALSE(ParseCommandLine(bad).valid) << bad.back();
    }
}

TEST(CommandLine, NumbersReadAsAtoiWithinIntRange) {
    const char* texts[] = {"0",   "7", "-12", "  42",       "\t+9",        "12ab",
                           "abc", "",  "-",   "2147483647", "-2147483648", "0002"};
    for (const char* text : texts) {
        // Starts at a value none of the texts gives, so a call that succeeds without writing is
        // caught; "abc", "" and "-" must read as 0.
        int value = -1;
        ASSERT_TRUE(ReadDecimalInt(text, &value)) << text;
        EXPECT_EQ(value, std::atoi(text)) << text;
    }
    int value = 0;
    // Kept apart from the table because atoi has no defined result outside the range of int; the
    // first two are one past each end.
    EXPECT_FALSE(ReadDecimalInt("2147483648", &value));
    EXPECT_FALSE(ReadDecimalInt("-2147483649", &value));
    EXPECT_FALSE(ReadDecimalInt("99999999999999999999999", &value));
}

}  // namespace
