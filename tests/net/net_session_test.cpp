/*
 * Runs real sessions against each other over UDP on the loopback, all in one process, and checks
 * the events, texts and counters they end up with. Host, Join and JoinAndWait bring machines into
 * a lobby, and StartNetMatch on the host takes them into a match. ENet receives only while its
 * host is serviced, so each wait names the machines that have to talk and carries a time limit.
 * SendRaw, SendRawAlone and a plain socket go round the session's own sending to hand the host
 * bytes of the test's making.
 */
#include "net/net_session.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "net/host_address.h"
#include "net/net_texts.h"
#include "net_test_support.h"

namespace {

// Port 0 leaves the choice to the system, so tests do not collide on a fixed port; HostPort tells
// the joiners which one it became.
void Host(TestMachine& host, uint8_t seats = 1, NetIdentity identity = TestIdentity()) {
    std::string error;
    ASSERT_TRUE(HostSession(host.session, 0, identity, seats, People(), error)) << error;
}

// Only starts the attempt. Whether the host accepts or refuses shows later as an event, once both
// machines are serviced.
void Join(TestMachine& joiner, uint16_t port, uint8_t seats = 1,
          NetIdentity identity = TestIdentity()) {
    std::string error;
    ASSERT_TRUE(JoinSession(joiner.session, "127.0.0.1:" + std::to_string(port), identity, seats,
                            People(), error))
        << error;
}

// Joins and waits until the host let the machine in.
void JoinAndWait(TestMachine& host, TestMachine& joiner, uint8_t seats = 1) {
    Join(joiner, HostPort(host.session), seats);
    // Both events are awaited, since tests go on to read the lobby and being let in does not by
    // itself show that the lobby has arrived.
    ASSERT_TRUE(ServiceUntil({&host, &joiner}, 3000, [&] {
        return joiner.Saw(NetEventType::joined) && joiner.Saw(NetEventType::lobbyChanged);
    }));
}

TEST(NetSession, AJoinerGetsTheNextSeatsAndTheLobby) {
    TestMachine host, joiner;
    Host(host, 1);
    JoinAndWait(host, joiner, 2);
    EXPECT_TRUE(host.Saw(NetEventType::joined));
    EXPECT_EQ(joiner.session.localMachine, 1);
    // The host keeps seat 0, the joiner's two seats follow and the last stays free.
    const SeatMap expected{0, 1, 1, noMachine};
    EXPECT_EQ(joiner.session.lobby.seatMachine, expected);
    EXPECT_EQ(host.session.lobby.seatMachine, expected);
    // -1 is allowed because the round trip may not have been measured this early.
    EXPECT_GE(MatchRoundTripMs(host.session), -1);
}

TEST(NetSession, AnotherVersionOrDataIsRefusedOnBothSides) {
    struct Case {
        // What the joiner claims to be; the host keeps TestIdentity throughout. Each side words
        // the refusal from its own point of view, hence two texts.
        NetIdentity joiner;
        std::string joinerText, hostText;
    };
    const Case cases[] = {
        {{"v-other", TestIdentity().blockFileHash},
         "the host runs another version of Vorlith (v-test), this is v-other",
         "a machine with another version of Vorlith (v-other) was refused"},
        {{"v-test", 1},
         "the host plays with another data.cfl",
         "a machine with another data.cfl was refused"},
        // The same version text with another protocol: both protocols are named.
        {{"v-test", TestIdentity().blockFileHash, netProtocolVersion + 1},
         "the host runs another version of Vorlith (v-test with network protocol 3), this is "
         "v-test with network protocol 4",
         "a machine with another version of Vorlith (v-test with network protocol 4) was "
         "refused"},
        // A version text longer than a message holds is sent cut short, and answered.
        {{std::string(40, 'v'), TestIdentity().blockFileHash},
         "the host runs another version of Vorlith (v-test), this is " + std::string(40, 'v'),
         "a machine with another version of Vorlith (" + std::string(maxVersionTextBytes, 'v') +
             ") was refused"},
    };
    // A new pair for each case, so an event seen in one cannot satisfy the next.
    for (const Case& c : cases) {
        TestMachine host, joiner;
        Host(host);
        Join(joiner, HostPort(host.session), 1, c.joiner);
        // Waits for both sides, as the host's event and the joiner's need not come in the same
        // pass.
        ASSERT_TRUE(ServiceUntil({&host, &joiner}, 3000, [&] {
            return joiner.Saw(NetEventType::refused) && host.Saw(NetEventType::refused);
        }));
        EXPECT_EQ(joiner.Last(NetEventType::refused)->text, c.joinerText);
        EXPECT_EQ(host.Last(NetEventType::refused)->text, c.hostText);
        EXPECT_FALSE(joiner.Saw(NetEventType::joined));
        // The refusal is all the joiner hears: no "cannot reach" after it.
        ServiceUntil({&host, &joiner}, 300, [] { return false; });
        EXPECT_FALSE(joiner.Saw(NetEventType::unreachable));
    }
}

TEST(NetSession, AFullHostAndABegunMatchRefuseJoiners) {
    TestMachine host, a, b, c, d;
    Host(host);
    // Three joiners with a seat each fill the four seats together with the host's.
    for (TestMachine* joiner : {&a, &b, &c}) JoinAndWait(host, *joiner);
    EXPECT_EQ(c.session.localMachine, 3);
    Join(d, HostPort(host.session));
    ASSERT_TRUE(
        ServiceUntil({&host, &a, &b, &c, &d}, 3000, [&] { return d.Saw(NetEventType::refused); }));
    EXPECT_EQ(d.Last(NetEventType::refused)->text, "the host has no free seat");

    // Two seats asked where one is left.
    TestMachine host3, pair;
    // Three of the four seats are the host's. The pair is refused as a whole and not given the one
    // seat left.
    Host(host3, 3);
    Join(pair, HostPort(host3.session), 2);
    ASSERT_TRUE(
        ServiceUntil({&host3, &pair}, 3000, [&] { return pair.Saw(NetEventType::refused); }));
    EXPECT_EQ(pair.Last(NetEventType::refused)->text, "the host has no free seat");

    TestMachine host2, e, late;
    Host(host2);
    JoinAndWait(host2, e);
    // Two of four seats are taken here, so a free seat is not what late lacks: the begun match is
    // the reason.
    ASSERT_TRUE(StartNetMatch(host2.session, MatchStart{}));
    Join(late, HostPort(host2.session));
    ASSERT_TRUE(
        ServiceUntil({&host2, &e, &late}, 3000, [&] { return late.Saw(NetEventType::refused); }));
    EXPECT_EQ(late.Last(NetEventType::refused)->text, "the host's match has already begun");
    EXPECT_TRUE(e.Saw(NetEventType::matchStarted));
}

TEST(NetSession, NoHostToReachOrFindIsSaid) {
    TestMachine joiner;
    std::string error;
    // Names under .invalid are reserved never to exist, so the lookup fails on any network.
    EXPECT_FALSE(
        JoinSession(joiner.session, "no-such-host.invalid", TestIdentity(), 1, People(), error));
    EXPECT_EQ(error, "cannot find the host no-such-host.invalid");
    // Above 65535, the highest port there is.
    EXPECT_FALSE(
        JoinSession(joiner.session, "127.0.0.1:99999", TestIdentity(), 1, People(), error));
    uint16_t port = 0;
    std::string name;
    // Without a colon the whole text is the name and the port is the default one.
    EXPECT_TRUE(ParseHostAndPort("example", name, port));
    EXPECT_EQ(port, defaultNetPort);
    EXPECT_TRUE(ParseHostAndPort("10.0.0.2:7", name, port));
    EXPECT_EQ(name, "10.0.0.2");
    EXPECT_EQ(port, 7);
    // In turn: nothing at all, no name, no port, port zero, a port that is not a number and one
    // above 65535.
    for (const char* bad : {"", ":5", "a:", "a:0", "a:x1", "a:123456"}) {
        EXPECT_FALSE(ParseHostAndPort(bad, name, port)) << bad;
    }
}

TEST(NetSession, AMachineThatVanishesIsReportedWithinSixSeconds) {
    TestMachine host, joiner;
    Host(host);
    JoinAndWait(host, joiner);
    ASSERT_TRUE(StartNetMatch(host.session, MatchStart{}));
    ASSERT_TRUE(ServiceUntil({&host, &joiner}, 3000,
                             [&] { return joiner.Saw(NetEventType::matchStarted); }));
    // Gone without a word, as a crashed program.
    enet_host_destroy(joiner.session.host);
    // The ENet host is already freed, so the session must not keep a pointer to it.
    joiner.session.host = nullptr;
    const uint32_t start = TestNowMs();
    // Only the host is serviced, as the joiner has nothing left to service. The limit is longer
    // than the six seconds allowed, so a report that is merely late fails on its measured time
    // below.
    ASSERT_TRUE(ServiceUntil({&host}, 8000, [&] { return host.Saw(NetEventType::left); }));
    EXPECT_LE(TestNowMs() - start, 6000u);
    // The text counts players from one, while the event's machine counts from zero.
    EXPECT_EQ(host.Last(NetEventType::left)->text, "Player 2 left");
    EXPECT_EQ(host.Last(NetEventType::left)->machine, 1);
}

// Before the match a joiner's leaving frees its seats and sends no one away; the host's ends the
// lobby for everyone.
TEST(NetSession, AMachineThatLeavesIsReportedToEveryOther) {
    TestMachine host, a, b;
    Host(host);
    JoinAndWait(host, a);
    JoinAndWait(host, b);
    // Closed properly, unlike the machine that vanishes above, so the others hear of it soon.
    CloseSession(a.session);
    ASSERT_TRUE(ServiceUntil({&host, &b}, 3000, [&] {
        return host.Saw(NetEventType::leftLobby) && b.Saw(NetEventType::leftLobby);
    }));
    EXPECT_EQ(b.Last(NetEventType::leftLobby)->text, "Player 2 left");
    // The seats close up.
    ASSERT_TRUE(
        ServiceUntil({&host, &b}, 3000, [&] { return b.session.lobby.seatMachine[1] == 2; }));
    // b is still machine 2 although it now holds seat 1: machine numbers stay when seats move up.
    // Nobody sees the left event, which would mean the end for them.
    EXPECT_FALSE(b.Saw(NetEventType::left));
    EXPECT_FALSE(host.Saw(NetEventType::left));
    // A joiner's slot 0 is its link to the host, which has to outlast the departure of a.
    EXPECT_TRUE(b.session.peers[0].accepted);

    CloseSession(host.session);
    ASSERT_TRUE(ServiceUntil({&b}, 3000, [&] { return b.Saw(NetEventType::left); }));
    EXPECT_EQ(b.Last(NetEventType::left)->text, "Player 1 left");
}

void SendRaw(_ENetPeer* peer, const std::vector<uint8_t>& bytes) {
    // Without a flag to the contrary ENet copies the bytes into the packet, so the caller's vector
    // may go at once.
    enet_peer_send(peer, 0,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
}

// Unsequenced and in a datagram of its own: the host drops the whole datagram, and nothing of it
// is sent again.
void SendRawAlone(_ENetPeer* peer, const std::vector<uint8_t>& bytes) {
    // Sends what is already queued, which ENet could otherwise pack into the same datagram and
    // which would be dropped with it. The flush at the end does the same for whatever is queued
    // next.
    enet_host_flush(peer->host);
    enet_peer_send(peer, 1,
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED));
    enet_host_flush(peer->host);
}

std::vector<uint8_t> Bytes(const NetMessage& message) {
    const EncodedMessage encoded = EncodeMessage(message);
    return std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.begin() + encoded.size);
}

// A batch of one run of a seat's ticks.
TickBatch RunOf(uint8_t seat, uint32_t firstTick, bool leftHeld = false) {
    TickBatch batch;
    // Marks the one seat whose run is sent; the other runs stay out of the message.
    batch.runMask = static_cast<uint8_t>(1 << seat);
    batch.runs[seat].firstTick = firstTick;
    batch.runs[seat].controls[0].leftHeld = leftHeld;
    return batch;
}

TEST(NetSession, BadMessagesAndStrangeDatagramsAreCountedAndDropped) {
    TestMachine host, joiner;
    Host(host);
    JoinAndWait(host, joiner);
    ASSERT_TRUE(StartNetMatch(host.session, MatchStart{}));
    ASSERT_TRUE(ServiceUntil({&host, &joiner}, 3000,
                             [&] { return joiner.Saw(NetEventType::matchStarted); }));

    // Everything below goes out over the joiner's accepted link, so the host counts it against
    // that machine.
    _ENetPeer* toHost = joiner.session.peers[0].peer;
    // No message of ours is this short or this long: ENet never gets to keep them.
    SendRawAlone(toHost, {1, 2, 3});
    SendRawAlone(toHost, std::vector<uint8_t>(maxMessageBytes + 100, 'V'));
    SendRaw(toHost, std::vector<uint8_t>(10, 'W'));
    // A valid batch for the joiner's own seat, short of its last byte: only the length is wrong,
    // and it counts under badLength.
    std::vector<uint8_t> cut = Bytes(RunOf(1, 3));
    cut.pop_back();
    SendRaw(toHost, cut);
    SendRaw(toHost, Bytes(RunOf(0, 3)));  // the host's seat
    // The joiner's own seat but a tick far ahead of the match. Together with the join request from
    // a machine already in, it makes the two out of turn.
    SendRaw(toHost, Bytes(RunOf(1, 100000)));
    SendRaw(toHost, Bytes(JoinRequest{}));
    SendRaw(toHost, Bytes(Leave{0}));  // leaving for the host

    // Random datagrams at the host's port, from a socket that is no peer.
    const int stranger = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(stranger, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(HostPort(host.session));
    // A fixed seed makes the same 200 datagrams on every run, each 1 to 300 bytes long.
    std::mt19937 random(3);
    for (int32_t i = 0; i < 200; ++i) {
        std::vector<uint8_t> datagram(1 + random() % 300);
        for (uint8_t& byte : datagram) byte = static_cast<uint8_t>(random());
        datagram[0] = 0x12;  // never the "no peer yet" of a connection request
        sendto(stranger, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
               sizeof to);
    }
    close(stranger);

    // A reference, so the wait below sees the counters move.
    const NetDrops& drops = host.session.peers[0].drops;
    // Waits for at least the expected numbers; the exact checks after it then catch anything
    // counted twice. The six messages are two malformed, two out of turn and two for another's
    // seat.
    ASSERT_TRUE(ServiceUntil({&host, &joiner}, 3000, [&] {
        return drops.Total() >= 6 && host.session.strangerDatagrams >= 200 &&
               host.session.refusedDatagrams >= 2;
    }));
    EXPECT_EQ(host.session.refusedDatagrams, 2u);
    EXPECT_EQ(drops.malformed[static_cast<size_t>(DecodeError::badMagic)], 1u);
    EXPECT_EQ(drops.malformed[static_cast<size_t>(DecodeError::badLength)], 1u);
    EXPECT_EQ(drops.notItsSeat, 2u);
    EXPECT_EQ(drops.outOfOrder, 2u);
    EXPECT_EQ(host.session.strangerDatagrams, 200u);
    // Bad messages are counted but do not cost the joiner its place.
    EXPECT_FALSE(host.Saw(NetEventType::left));
    const std::vector<std::string> dropped = {
        "dropped datagrams: 200 from strangers, 2 of kinds never sent",
        "dropped messages: 2 malformed, 2 out of turn, 2 for others' seats"};
    EXPECT_EQ(SessionDropsText(host.session), dropped);

    // The match goes on: both step ticks together.
    uint32_t hostTicks = 0, joinerTicks = 0;
    ASSERT_TRUE(ServiceUntil({&host, &joiner}, 5000, [&] {
        for (TestMachine* machine : {&host, &joiner}) {
            // Sent on every pass, with no key held, so each machine keeps supplying the commands
            // the other waits for.
            SendLocalTick(machine->session, FrameCommand{});
            uint32_t& ticks = machine == &host ? hostTicks : joinerTicks;
            // Several ticks may have become ready in one pass, and all of them are stepped.
            while (ReadyToStep(machine->session.lockstep, machine->session.lockstep.nextTick)) {
                StepTick(machine->session.lockstep);
                ++ticks;
            }
        }
        return hostTicks >= 100 && joinerTicks >= 100;
    }));
}

// A joiner's commands for a seat another joiner owns: the host neither takes them nor passes them
// on, so the owner never hears another machine's keys for its own seat.
TEST(NetSession, CommandsForAnotherMachinesSeatAreNotPassedOn) {
    TestMachine host, a, b;
    Host(host);
    JoinAndWait(host, a);
    JoinAndWait(host, b);
    ASSERT_TRUE(StartNetMatch(host.session, MatchStart{}));
    ASSERT_TRUE(ServiceUntil({&host, &a, &b}, 3000, [&] {
        return a.Saw(NetEventType::matchStarted) && b.Saw(NetEventType::matchStarted);
    }));
    // Makes sure that the seat used below is b's: the host has seat 0 and a has seat 1.
    ASSERT_EQ(host.session.match.seatMachine[2], b.session.localMachine);
    SendRaw(a.session.peers[0].peer, Bytes(RunOf(2, 5, true)));
    // Slot 0 on the host is a, the first to join.
    const NetDrops& atHost = host.session.peers[0].drops;
    ASSERT_TRUE(ServiceUntil({&host, &a, &b}, 3000, [&] { return atHost.notItsSeat >= 1; }));
    // The host has dropped the batch by now. The further 300 ms give a copy time to reach b, in
    // case one had been passed on.
    ServiceUntil({&host, &a, &b}, 300, [] { return false; });
    EXPECT_EQ(atHost.notItsSeat, 1u);
    // Counts what b dropped from its link to the host; a batch for b's own seat arriving there
    // would not be one b could take.
    EXPECT_EQ(b.session.peers[0].drops.Total(), 0u);
}

}  // namespace
