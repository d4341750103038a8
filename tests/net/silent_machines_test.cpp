// Machines that hold a slot, a seat or the match without taking part: only messages the host takes
// keep one heard, one that never asks to join is let go, and a due tick (or the next game) waits no
// longer than the limit for a machine's commands (or readiness) before that machine is named and
// let go.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "net/net_session.h"
#include "net_test_support.h"
#include "raw_client.h"

namespace {

void Host(TestMachine& host, uint8_t seats = 1) {
    std::string error;
    ASSERT_TRUE(HostSession(host.session, 0, TestIdentity(), seats, People(), error)) << error;
}

void Join(TestMachine& joiner, uint16_t port) {
    std::string error;
    ASSERT_TRUE(JoinSession(joiner.session, "127.0.0.1:" + std::to_string(port), TestIdentity(), 1,
                            People(), error))
        << error;
}

enum class Behaviour {
    // Connects and pings, never asks to join.
    pingsOnly,
    // Connects and sends what cannot be read.
    unreadable,
    // Joins, then only answers the host's pings, as a machine in the lobby does.
    joinsAndAnswers,
    // Joins, then only pings.
    joinsAndPings,
};

struct Stranger {
    Behaviour behaviour = Behaviour::pingsOnly;
    // Still connected after the silence limit.
    bool kept = false;
    RawClient client;
    bool asked = false;
    uint32_t lastSentMs = 0;
};

void Behave(Stranger& stranger, uint32_t nowMs) {
    RawClient& client = stranger.client;
    client.answersPings = stranger.behaviour == Behaviour::joinsAndAnswers;
    client.Service();
    if (!client.connected)
        return;
    const bool joins = stranger.behaviour == Behaviour::joinsAndAnswers ||
                       stranger.behaviour == Behaviour::joinsAndPings;
    if (joins && !stranger.asked) {
        client.Send(OneSeatRequest());
        stranger.asked = true;
    }
    if (nowMs - stranger.lastSentMs >= pingEveryMs) {
        stranger.lastSentMs = nowMs;
        if (stranger.behaviour == Behaviour::unreadable)
            client.SendBytes(std::vector<uint8_t>(10, 'W'));
        if (stranger.behaviour == Behaviour::pingsOnly ||
            stranger.behaviour == Behaviour::joinsAndPings)
            client.Send(Ping{nowMs}, false);
    }
}

// Three machines that only ping hold no seat and keep no one out: an honest machine joins at once,
// and they are let go after the silence limit, as is one that sends only what cannot be read and
// one that joined and then only pings; one in the lobby that answers pings stays.
TEST(SilentMachines, OnlyMessagesTheHostTakesKeepAMachineHeard) {
    TestMachine host, honest;
    Host(host);
    std::vector<std::unique_ptr<Stranger>> strangers;
    for (auto [behaviour, kept] :
         {std::pair{Behaviour::joinsAndAnswers, true}, std::pair{Behaviour::joinsAndPings, false},
          std::pair{Behaviour::pingsOnly, false}, std::pair{Behaviour::pingsOnly, false},
          std::pair{Behaviour::pingsOnly, false}, std::pair{Behaviour::unreadable, false}}) {
        strangers.push_back(std::make_unique<Stranger>());
        strangers.back()->behaviour = behaviour;
        strangers.back()->kept = kept;
    }
    auto behaveAll = [&] {
        for (auto& stranger : strangers) Behave(*stranger, TestNowMs());
    };
    // The first to join first, for the seats' order.
    ASSERT_TRUE(strangers[0]->client.Connect(HostPort(host.session)));
    ASSERT_TRUE(ServiceUntil({&host}, 3000, [&] {
        behaveAll();
        return host.session.lobby.seatMachine[1] != noMachine;
    }));
    for (size_t i = 1; i < strangers.size(); ++i) {
        ASSERT_TRUE(strangers[i]->client.Connect(HostPort(host.session)));
    }
    ASSERT_TRUE(ServiceUntil({&host}, 3000, [&] {
        behaveAll();
        return host.session.lobby.seatMachine[2] != noMachine;
    }));
    const uint32_t connectedMs = TestNowMs();

    Join(honest, HostPort(host.session));
    ASSERT_TRUE(ServiceUntil({&host, &honest}, 1000, [&] {
        behaveAll();
        return honest.Saw(NetEventType::joined);
    }));
    EXPECT_EQ(honest.session.localMachine, 3);

    ServiceUntil({&host, &honest}, peerSilenceLimitMs + 800, [&] {
        behaveAll();
        return TestNowMs() - connectedMs > peerSilenceLimitMs + 600;
    });
    for (const auto& stranger : strangers) {
        EXPECT_EQ(stranger->client.disconnected, !stranger->kept)
            << static_cast<int>(stranger->behaviour);
    }
    int32_t connected = 0;
    for (const NetPeer& peer : host.session.peers) connected += peer.peer != nullptr;
    EXPECT_EQ(connected, 2);
    ASSERT_TRUE(host.Saw(NetEventType::leftLobby));
    EXPECT_EQ(host.Last(NetEventType::leftLobby)->text, "Player 3 left");
    EXPECT_FALSE(honest.Saw(NetEventType::left));
    EXPECT_GE(SessionDrops(host.session).malformed[static_cast<size_t>(DecodeError::badMagic)],
              10u);
}

// Connection requests whose answers are never acknowledged keep no slot from an honest machine,
// and hold theirs no longer than the limit.
TEST(SilentMachines, UnansweredConnectionRequestsHoldNoSlot) {
    TestMachine host, honest;
    Host(host);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(HostPort(host.session));
    std::vector<int> sockets;
    for (int32_t i = 0; i < maxPeerSlots + 2; ++i) {
        sockets.push_back(socket(AF_INET, SOCK_DGRAM, 0));
        ASSERT_GE(sockets.back(), 0);
        const std::vector<uint8_t> request = ConnectDatagram(0x1000u + static_cast<uint32_t>(i));
        sendto(sockets.back(), request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to);
        ServiceUntil({&host}, 20, [] { return false; });
    }
    auto answering = [&] {
        int32_t count = 0;
        for (size_t i = 0; i < host.session.host->peerCount; ++i)
            count += host.session.host->peers[i].state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT;
        return count;
    };
    EXPECT_EQ(answering(), maxPeerSlots);

    const uint32_t joinedFromMs = TestNowMs();
    Join(honest, HostPort(host.session));
    ASSERT_TRUE(
        ServiceUntil({&host, &honest}, 2000, [&] { return honest.Saw(NetEventType::joined); }));
    EXPECT_LT(TestNowMs() - joinedFromMs, 1000u);
    ASSERT_TRUE(
        ServiceUntil({&host, &honest}, connectLimitMs + 500, [&] { return answering() == 0; }));
    EXPECT_LE(TestNowMs() - joinedFromMs, connectLimitMs + 100);
    for (int s : sockets) close(s);
}

// A join request too long for this version to read (a version text of 40 bytes) is still
// answered.
TEST(SilentMachines, AJoinRequestThatCannotBeReadIsRefused) {
    TestMachine host;
    Host(host);
    RawClient client;
    ASSERT_TRUE(client.Connect(HostPort(host.session)));
    ASSERT_TRUE(ServiceUntil({&host}, 2000, [&] {
        client.Service();
        return client.connected;
    }));
    std::vector<uint8_t> request = {
        'V', 'L', 'N', 'T', netProtocolVersion, 0, static_cast<uint8_t>(MessageType::joinRequest),
        40};
    request.insert(request.end(), 40, 'v');
    request.insert(request.end(), 8 + 1 + maxPlayers, 0);
    request[8 + 40 + 8] = 1;
    client.SendBytes(request);
    ASSERT_TRUE(ServiceUntil({&host}, 2000, [&] {
        client.Service();
        return client.Last<JoinRefuse>() != nullptr;
    }));
    EXPECT_EQ(client.Last<JoinRefuse>()->reason, RefuseReason::otherVersion);
    EXPECT_EQ(client.Last<JoinRefuse>()->hostVersionText, "v-test");
    ASSERT_TRUE(host.Saw(NetEventType::refused));
    EXPECT_EQ(host.Last(NetEventType::refused)->text,
              "a machine with another version of Vorlith was refused");
}

// Steps every tick that is ready, with the local seats' keys released.
void StepReady(TestMachine& machine) {
    Lockstep& lockstep = machine.session.lockstep;
    while (true) {
        while (SendLocalTick(machine.session, FrameCommand{})) {
        }
        if (!ReadyToStep(lockstep, lockstep.nextTick))
            return;
        StepTick(lockstep);
    }
}

// A match of the host, an honest joiner and a joined machine that answers pings and sends no
// commands; `hostSends`: the host sends its own seat's.
struct QuietMatch {
    TestMachine host, honest;
    RawClient quiet;

    void Start(bool hostSends) {
        Host(host);
        Join(honest, HostPort(host.session));
        ASSERT_TRUE(
            ServiceUntil({&host, &honest}, 2000, [&] { return honest.Saw(NetEventType::joined); }));
        quiet.answersPings = true;
        ASSERT_TRUE(quiet.Connect(HostPort(host.session)));
        bool asked = false;
        ASSERT_TRUE(ServiceUntil({&host, &honest}, 2000, [&] {
            quiet.Service();
            if (quiet.connected && !asked) {
                quiet.Send(OneSeatRequest());
                asked = true;
            }
            return TakenSeats(host.session.lobby) == 3;
        }));
        ASSERT_TRUE(StartNetMatch(host.session, MatchStart{}));
        ServiceUntil({&host, &honest}, 300, [&] {
            quiet.Service();
            if (hostSends)
                StepReady(host);
            StepReady(honest);
            return false;
        });
        ASSERT_TRUE(honest.Saw(NetEventType::matchStarted));
    }
};

// How a wait in a quiet match goes: whether the host keeps up (sends its commands, is ready),
// which machine checks, whom it names, how long it waits and whom it lets go.
struct WaitCase {
    bool hostKeepsUp;
    bool honestChecks;
    const char* waitingFor;
    uint32_t limitMs;
    const char* left;
};
const WaitCase waitCases[] = {
    {true, false, "Waiting for Player 3", tickWaitLimitMs, "Player 3 left"},
    {false, true, "Waiting for Player 1 and Player 3", tickWaitLimitMs, "Player 1 left"},
    {true, true, "Waiting for Player 3", tickWaitLimitMs + 1000, "Player 3 left"},
};

// The checking machine names whom it waits for, lets no one go a millisecond before the limit and
// the case's machine at it; check(sinceMs, nowMs) is the wait's check.
void ExpectLetGoAtTheLimit(TestMachine& checking, const WaitCase& c, const std::string& waitingFor,
                           const std::function<void(uint32_t sinceMs, uint32_t nowMs)>& check) {
    EXPECT_EQ(waitingFor, c.waitingFor);
    const uint32_t now = TestNowMs();
    check(now - c.limitMs + 1, now);
    EXPECT_FALSE(checking.Saw(NetEventType::left)) << c.left;
    check(now - c.limitMs, now);
    EXPECT_TRUE(std::any_of(checking.events.begin(), checking.events.end(),
                            [&](const NetEvent& event) {
                                return event.type == NetEventType::left && event.text == c.left;
                            }))
        << c.left;
}

// The machines whose commands a due tick lacks are named while it waits and let go once it waited
// tickWaitLimitMs, whoever notices: the host tells the others, a joiner lets the host go itself and
// leaves another joiner to the host for a second more.
TEST(SilentMachines, ATickWaitsNoLongerThanTheLimit) {
    for (const WaitCase& c : waitCases) {
        QuietMatch match;
        match.Start(c.hostKeepsUp);
        TestMachine& checking = c.honestChecks ? match.honest : match.host;
        ExpectLetGoAtTheLimit(checking, c, WaitingForText(checking.session),
                              [&](uint32_t sinceMs, uint32_t nowMs) {
                                  CheckTickWait(checking.session, sinceMs, nowMs, checking.events);
                              });
        if (!c.honestChecks) {
            ASSERT_TRUE(ServiceUntil({&match.host, &match.honest}, 2000, [&] {
                match.quiet.Service();
                return match.honest.Saw(NetEventType::left) && match.quiet.disconnected;
            }));
            EXPECT_EQ(match.honest.Last(NetEventType::left)->text, "Player 3 left");
        }
    }
}

// Between games the machines not ready yet are named and let go in the same way, after a person's
// time to read the end screen counted from when the checking machine was ready: the joined machine
// that answers pings never says it is.
TEST(SilentMachines, TheNextGameWaitsForReadinessNoLongerThanItsLimit) {
    for (WaitCase c : waitCases) {
        c.limitMs += readyWaitLimitMs - tickWaitLimitMs;
        QuietMatch match;
        match.Start(true);
        if (c.hostKeepsUp)
            SendReadyForNextGame(match.host.session, 1);
        SendReadyForNextGame(match.honest.session, 1);
        ServiceUntil({&match.host, &match.honest}, 300, [&] {
            match.quiet.Service();
            return false;
        });
        TestMachine& checking = c.honestChecks ? match.honest : match.host;
        ExpectLetGoAtTheLimit(checking, c, WaitingForReadyText(checking.session, 1),
                              [&](uint32_t sinceMs, uint32_t nowMs) {
                                  CheckReadyWait(checking.session, 1, sinceMs, nowMs,
                                                 checking.events);
                              });
    }
}

}  // namespace
