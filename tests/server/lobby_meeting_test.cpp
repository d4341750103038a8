// Sessions that meet through the lobby server on the loopback: by code, directly or through the
// server's relay when the direct attempts come to nothing, and what the server's going away does
// to each.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include "net/lobby_link.h"
#include "net/net_test_support.h"
#include "server/lobby_server.h"

namespace {

struct Meeting {
    LobbyServer server;
    TestMachine host;
    std::vector<std::unique_ptr<TestMachine>> joiners;

    Meeting() {
        std::string error;
        EXPECT_TRUE(StartLobbyServer(server, 0, LobbyServerLimits{}, error)) << error;
    }
    ~Meeting() {
        host.events.clear();
        joiners.clear();
        CloseSession(host.session);
        StopLobbyServer(server);
    }
    std::string Lobby() const { return "127.0.0.1:" + std::to_string(LobbyServerPort(server)); }

    std::vector<TestMachine*> Machines() {
        std::vector<TestMachine*> machines = {&host};
        for (auto& joiner : joiners) machines.push_back(joiner.get());
        return machines;
    }
    // Services the server with the machines.
    bool Until(uint32_t limitMs, const std::function<bool()>& done) {
        return ServiceUntil(Machines(), limitMs, [&] {
            ServiceLobbyServer(server, TestNowMs(), 0);
            return done();
        });
    }
    std::string Code() {
        const NetEvent* code = host.Last(NetEventType::inviteCode);
        return code != nullptr ? code->text : std::string();
    }
    TestMachine& Join(const std::string& code) {
        joiners.push_back(std::make_unique<TestMachine>());
        std::string error;
        EXPECT_TRUE(JoinSessionByCode(joiners.back()->session, Lobby(), code, TestIdentity(), 1,
                                      People(), error))
            << error;
        return *joiners.back();
    }
};

// The joiner's direct attempts at the host given up at once, as where its router maps each
// destination to a port of its own.
void NoDirectPath(Meeting& meeting, TestMachine& joiner) {
    ASSERT_TRUE(meeting.Until(
        3000, [&] { return joiner.session.lobbyLink->partners[lobbyHostPartner].introduced; }));
    for (ENetPeer*& attempt : joiner.session.lobbyLink->attempts) {
        if (attempt != nullptr)
            enet_peer_reset(attempt);
        attempt = nullptr;
    }
}

TEST(LobbyMeeting, ByCodeDirectlyOrThroughTheServerAndTheMatchBegins) {
    Meeting meeting;
    std::string error;
    ASSERT_TRUE(HostSessionWithCode(meeting.host.session, meeting.Lobby(), TestIdentity(), 1,
                                    People(), error))
        << error;
    ASSERT_TRUE(meeting.Until(3000, [&] { return !meeting.Code().empty(); }));
    const std::string code = meeting.Code();

    TestMachine& direct = meeting.Join(code);
    ASSERT_TRUE(meeting.Until(3000, [&] { return direct.Saw(NetEventType::joined); }));
    EXPECT_EQ(direct.Last(NetEventType::pathChosen)->text, "direct");
    EXPECT_FALSE(MachineRelayed(meeting.host.session, 1));

    // Typed in small letters; no direct path opens, so after its wait the server carries it.
    std::string typed = code;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    TestMachine& relayed = meeting.Join(typed);
    NoDirectPath(meeting, relayed);
    ASSERT_TRUE(meeting.Until(6000, [&] { return relayed.Saw(NetEventType::joined); }));
    EXPECT_EQ(relayed.Last(NetEventType::pathChosen)->text, "relayed");
    EXPECT_TRUE(MachineRelayed(meeting.host.session, 2));
    EXPECT_TRUE(MachineRelayed(relayed.session, 0));
    EXPECT_EQ(TakenSeats(meeting.host.session.lobby), 3);
    // The relayed machine hears the lobby and is pinged through the server.
    ASSERT_TRUE(meeting.Until(3000, [&] {
        return TakenSeats(relayed.session.lobby) == 3 && relayed.session.peers[0].roundTripMs >= 0;
    }));

    ASSERT_TRUE(StartNetMatch(meeting.host.session, MatchStart{}));
    ASSERT_TRUE(meeting.Until(3000, [&] {
        return direct.Saw(NetEventType::matchStarted) && relayed.Saw(NetEventType::matchStarted);
    }));
    // Every machine steps the same ticks, the relayed one's commands through the server.
    std::vector<uint32_t> ticks(3, 0);
    ASSERT_TRUE(meeting.Until(8000, [&] {
        const std::vector<TestMachine*> machines = meeting.Machines();
        for (size_t i = 0; i < machines.size(); ++i) {
            NetSession& session = machines[i]->session;
            SendLocalTick(session, FrameCommand{});
            while (ReadyToStep(session.lockstep, session.lockstep.nextTick)) {
                StepTick(session.lockstep);
                ++ticks[i];
            }
        }
        return *std::min_element(ticks.begin(), ticks.end()) >= 100;
    }));
    // Its batches of ticks, a few dozen a second, went through the server.
    EXPECT_GT(meeting.server.counts.relayed, 0u);
    // The code ended with the match's beginning.
    TestMachine& late = meeting.Join(code);
    ASSERT_TRUE(meeting.Until(3000, [&] { return late.Saw(NetEventType::refused); }));
    EXPECT_EQ(late.Last(NetEventType::refused)->text, "No match has that code");

    // The server goes away unannounced: the relayed machine leaves the match on both sides, the
    // direct one plays on.
    StopLobbyServer(meeting.server);
    ASSERT_TRUE(ServiceUntil(meeting.Machines(), 15000, [&] {
        return relayed.Saw(NetEventType::left) && meeting.host.Saw(NetEventType::left);
    }));
    for (const NetEvent& event : direct.events) {
        EXPECT_FALSE(event.type == NetEventType::left && event.machine != 2) << event.text;
    }
    EXPECT_EQ(meeting.host.Last(NetEventType::left)->machine, 2);
}

TEST(LobbyMeeting, AWrongCodeOrNoServerIsSaid) {
    Meeting meeting;
    TestMachine& wrong = meeting.Join("ABCDEF");
    ASSERT_TRUE(meeting.Until(3000, [&] { return wrong.Saw(NetEventType::refused); }));
    EXPECT_EQ(wrong.Last(NetEventType::refused)->text, "No match has that code");

    std::string error;
    TestMachine bad;
    EXPECT_FALSE(JoinSessionByCode(bad.session, meeting.Lobby(), "ABC0EF", TestIdentity(), 1,
                                   People(), error));
    EXPECT_EQ(error, "An invite code is six letters and digits");
}

}  // namespace
