// A network match end to end: a headless host (vorlith-sim --host, normal computers) and a joiner
// in this process, on the game's own session and lockstep loop. When the joiner's field is changed
// on purpose, both machines find the game out of step at the first fingerprint after it; after the
// last game each machine waits until the others are done with their end screens, and a machine
// that is never done with one is let go.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <string>

#include "match/net_match.h"
#include "net/net_identity.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "play/computer_player.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/game_version.h"
#include "sim_assets.h"

namespace {

const std::string archive = VORLITH_RUN_DIR "/data.cfl";
// Small blocks: no game ends before its tick limit.
const std::string blockFile = VORLITH_SOURCE_DIR "/tests/sim/small-blocks.txt";
constexpr uint32_t tickLimit = 400;

// vorlith-sim hosting a two-player match of two games on this machine's loopback.
struct HostProcess {
    FILE* output = nullptr;
    uint16_t port = 0;

    bool Start() {
        const std::string command = std::string("'") + VORLITH_RUN_DIR + "/vorlith-sim' --data '" +
                                    archive + "' --blocks '" + blockFile +
                                    "' --host 0 --players 2 --games 2 --seed 5 --wait 20" +
                                    " --max-ticks " + std::to_string(tickLimit) + " 2>&1";
        output = popen(command.c_str(), "r");
        char line[256];
        return output != nullptr && std::fgets(line, sizeof line, output) != nullptr &&
               std::sscanf(line, "hosting on port %hu", &port) == 1;
    }
    // The rest of what it printed, once it has ended; status its exit status.
    std::string Finish(int& status) {
        std::string text;
        char line[256];
        while (std::fgets(line, sizeof line, output) != nullptr) {
            text += line;
        }
        const int waited = pclose(output);
        output = nullptr;
        status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
        return text;
    }
    ~HostProcess() {
        if (output != nullptr) {
            pclose(output);
        }
    }
};

class Netplay : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(OpenSimAssets(archive, blockFile, error)) << error;
        ASSERT_TRUE(MakeNetIdentity(gameVersionText, archive, blockFile, identity, error)) << error;
        ASSERT_TRUE(InitNetwork());
        ASSERT_TRUE(host.Start()) << "the host did not start";
        std::array<SeatKind, maxPlayers> kinds{};
        kinds.fill(SeatKind::ComputerNormal);
        ASSERT_TRUE(JoinSession(session, "127.0.0.1:" + std::to_string(host.port), identity, 1,
                                kinds, error))
            << error;
        std::vector<NetEvent> events;
        const uint32_t endMs = timeGetTime() + 10000;
        bool started = false;
        while (!started && timeGetTime() < endMs) {
            events.clear();
            ServiceSession(session, timeGetTime(), events);
            for (const NetEvent& event : events) {
                started = started || event.type == NetEventType::matchStarted;
            }
        }
        ASSERT_TRUE(started) << "the host did not start the match";
    }
    void TearDown() override {
        CloseSession(session);
        CloseSimAssets();
    }

    // Plays the match as the simulator's joiner does, a normal computer at its seat; atTick runs
    // on the first field after each tick's rules (the game's ticks so far), readyForNext as the
    // machine's readiness after each game.
    NetMatchResult Play(const std::function<void(uint32_t tick, PlayerField& first)>& atTick,
                        const std::function<NetReadiness()>& readyForNext) {
        NetMatchHooks hooks;
        hooks.nowMs = timeGetTime;
        hooks.paced = false;
        hooks.tickLimit = tickLimit;
        hooks.tickStepped = [&atTick](MatchRun& run) {
            atTick(static_cast<uint32_t>(run.state.tick), *run.state.fields[0]);
        };
        if (readyForNext) {
            hooks.readyForNext = [&readyForNext](const MatchRun&) { return readyForNext(); };
        }
        return PlayNetMatch(session, hooks, MatchView{});
    }

    NetIdentity identity;
    HostProcess host;
    NetSession session;
};

TEST_F(Netplay, AFieldChangedOnOneMachineIsOutOfStepAtTheNextFingerprint) {
    const NetMatchResult result = Play(
        [](uint32_t tick, PlayerField& first) {
            if (tick == 250) {
                first.wins += 1;
            }
        },
        nullptr);
    EXPECT_EQ(result.end, NetMatchEnd::outOfStep);
    EXPECT_EQ(result.message, "the game went out of step at tick 300");
    int status = 0;
    const std::string hostSaid = host.Finish(status);
    EXPECT_EQ(status, 1) << hostSaid;
    EXPECT_NE(hostSaid.find("the game went out of step at tick 300\n"), std::string::npos)
        << hostSaid;
}

TEST_F(Netplay, AfterTheLastGameEachMachineWaitsForTheOthers) {
    // The joiner's player takes half a second to leave each end screen; the host is ready at once
    // and must neither go on nor close before.
    int32_t asked = 0;
    int32_t readies = 0;
    uint32_t firstAskedMs = 0;
    const NetMatchResult result = Play([](uint32_t, PlayerField&) {},
                                       [&] {
                                           if (asked++ == 0) {
                                               firstAskedMs = timeGetTime();
                                           }
                                           if (timeGetTime() - firstAskedMs < 500) {
                                               return NetReadiness::waiting;
                                           }
                                           asked = 0;
                                           ++readies;
                                           return NetReadiness::ready;
                                       });
    // Asked after both games: the last end screen is waited for too.
    EXPECT_EQ(readies, 2);
    EXPECT_EQ(result.end, NetMatchEnd::completed) << result.message;
    EXPECT_EQ(result.winners.size(), 2u);
    int status = 0;
    const std::string hostSaid = host.Finish(status);
    EXPECT_EQ(status, 0) << hostSaid;
    EXPECT_NE(hostSaid.find("game 2: "), std::string::npos) << hostSaid;
    EXPECT_NE(hostSaid.find("match over\n"), std::string::npos) << hostSaid;
    EXPECT_EQ(hostSaid.find("left"), std::string::npos) << hostSaid;
}

TEST_F(Netplay, AMachineNotReadyForTheNextGameIsNamedWhileTheOthersWait) {
    const uint32_t startMs = timeGetTime();
    // Its player leaves the end screen after a few seconds (the limit itself is the silent
    // machines' test's, on a clock of their own).
    const NetMatchResult result = Play(
        [](uint32_t, PlayerField&) {},
        [startMs] {
            return timeGetTime() - startMs < 4000 ? NetReadiness::waiting : NetReadiness::leaving;
        });
    // The host was ready at once: it named whom it waited for, saw this machine leave and never
    // began the second game.
    EXPECT_EQ(result.end, NetMatchEnd::leftByUs);
    int status = 0;
    const std::string hostSaid = host.Finish(status);
    EXPECT_EQ(status, 0) << hostSaid;
    const size_t waited = hostSaid.find("Waiting for Player 2\n");
    ASSERT_NE(waited, std::string::npos) << hostSaid;
    EXPECT_NE(hostSaid.find("Player 2 left\n", waited), std::string::npos) << hostSaid;
    EXPECT_EQ(hostSaid.find("game 2: "), std::string::npos) << hostSaid;
}

}  // namespace
