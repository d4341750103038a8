// Whole network matches on the loopback, directly and through the lossy relay: every machine steps
// the same commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "net/net_session.h"
#include "net_test_support.h"
#include "relay_process.h"

namespace {

// The keys a seat holds at a tick, worked out from these two numbers alone, so that PlayTicks can
// send them and ExpectSameStreams can work them out again. Dividing by 7 keeps each choice for
// seven ticks. In ticks 0 to 6 seat 2 gives 81006 >> 13 = 9, binary 1001, which is left held and
// right not; seat 3 gives 14, binary 1110, which is right only.
FieldControls Planned(int32_t seat, uint32_t tick) {
    // The arithmetic is unsigned, so a large product wraps round by the rules of the language.
    const uint32_t bits = (tick / 7 * 2654435761u + static_cast<uint32_t>(seat) * 40503u) >> 13;
    return FieldControls{(bits & 1) != 0, (bits & 2) != 0};
}

// At a tick every 10 ms this is the first half second of play, which longestWaitMs leaves out.
constexpr uint32_t warmUpTicks = 50;

struct Played {
    // Indexed by machine, then by tick; each command holds the keys of all seats.
    std::vector<std::vector<FrameCommand>> streams;
    // The longest time any machine was due a tick it could not step yet, after the warm-up.
    uint32_t longestWaitMs = 0;
};

// Every machine steps a tick every 10 ms of the real clock as far as the lockstep lets it.
Played PlayTicks(const std::vector<TestMachine*>& machines, uint32_t ticks, uint32_t limitMs) {
    Played played;
    played.streams.resize(machines.size());
    // The time at which each machine was first refused its next tick, or zero while it is not
    // waiting.
    std::vector<uint32_t> waitingSince(machines.size(), 0);
    const uint32_t start = TestNowMs();
    ServiceUntil(machines, limitMs, [&] {
        const uint32_t now = TestNowMs();
        // How many ticks should have been stepped by now: 57 ms after the start this is 5, so
        // ticks 0 to 4 may go. A machine that fell behind catches up in the loop below.
        const uint32_t due = (now - start) / tickMs;
        bool done = true;
        for (size_t m = 0; m < machines.size(); ++m) {
            NetSession& session = machines[m]->session;
            Lockstep& lockstep = session.lockstep;
            while (lockstep.nextTick < std::min(due, ticks)) {
                FrameCommand local;
                for (int32_t seat = 0; seat < lockstep.players; ++seat) {
                    // Planned for nextLocalTick, the tick this command goes out under, and not for
                    // nextTick, which is the one to be stepped. Every seat is filled in, whichever
                    // of them belong to this machine.
                    local.controls[seat] = Planned(seat, lockstep.nextLocalTick);
                }
                SendLocalTick(session, local);
                // A tick that is not ready ends this machine's turn only. The next pass of
                // ServiceUntil tries it again, after more messages have had a chance to arrive.
                if (!ReadyToStep(lockstep, lockstep.nextTick)) {
                    if (waitingSince[m] == 0)
                        waitingSince[m] = now;
                    // The first ticks wait for the machines that heard of the start later.
                    if (lockstep.nextTick >= warmUpTicks) {
                        // Updated while the wait lasts: refused first at 1200 and still refused at
                        // 1230 counts as 30.
                        played.longestWaitMs =
                            std::max(played.longestWaitMs, now - waitingSince[m]);
                    }
                    break;
                }
                // Cleared at each step, so a wait is that for a single tick and waits do not add
                // up.
                waitingSince[m] = 0;
                played.streams[m].push_back(StepTick(lockstep));
                // StepTick has already moved nextTick on, so it equals the length of the stream,
                // and the fingerprint covers the ticks before it.
                if (IsFingerprintTick(lockstep.nextTick)) {
                    SendFingerprint(session, lockstep.nextTick,
                                    CommandStreamFingerprint(played.streams[m]));
                }
            }
            // The run goes on until the slowest machine is through, as that one still needs
            // messages from the others.
            done = done && lockstep.nextTick >= ticks;
        }
        return done;
    });
    // A run that hit limitMs returns here as well, with a stream shorter than ticks;
    // ExpectSameStreams finds it by its size.
    return played;
}

// Holds each stream against Planned and not against another machine's stream, so commands that are
// wrong in the same way everywhere fail too.
void ExpectSameStreams(const std::vector<TestMachine*>& machines, const Played& played,
                       uint32_t ticks) {
    for (size_t m = 0; m < machines.size(); ++m) {
        // Comes first because the loops below index the stream up to ticks.
        ASSERT_EQ(played.streams[m].size(), ticks) << "machine " << m;
        EXPECT_FALSE(machines[m]->Saw(NetEventType::desync));
        EXPECT_FALSE(machines[m]->Saw(NetEventType::left));
        for (uint32_t tick = 0; tick < ticks; ++tick) {
            for (int32_t seat = 0; seat < machines[m]->session.match.settings.players; ++seat) {
                const FieldControls got = played.streams[m][tick].controls[seat];
                const FieldControls want = Planned(seat, tick);
                ASSERT_EQ(got.leftHeld, want.leftHeld) << m << " " << tick << " " << seat;
                ASSERT_EQ(got.rightHeld, want.rightHeld) << m << " " << tick << " " << seat;
            }
        }
    }
}

// Hosts with one seat, lets each joiner in through its own port (the host's or a relay's), waits
// for a measured round trip and starts the match.
void StartMatch(TestMachine& host, const std::vector<TestMachine*>& joiners,
                const std::vector<uint16_t>& ports) {
    std::string error;
    ASSERT_TRUE(HostSession(host.session, 0, TestIdentity(), 1, People(), error)) << error;
    std::vector<TestMachine*> all = {&host};
    for (size_t j = 0; j < joiners.size(); ++j) {
        // With an empty list every joiner goes straight to the host; otherwise ports needs one
        // entry for each joiner.
        const uint16_t port = ports.empty() ? HostPort(host.session) : ports[j];
        ASSERT_TRUE(JoinSession(joiners[j]->session, "127.0.0.1:" + std::to_string(port),
                                TestIdentity(), 1, People(), error))
            << error;
        all.push_back(joiners[j]);
        // Each joiner is let in before the next one asks, so seats are given out in the order of
        // the list.
        ASSERT_TRUE(ServiceUntil(all, 5000, [&] { return joiners[j]->Saw(NetEventType::joined); }));
    }
    ASSERT_TRUE(ServiceUntil(all, 5000, [&] {
        // A slot without a peer is passed over, and a negative round trip has not been measured
        // yet.
        for (const NetPeer& peer : host.session.peers) {
            if (peer.peer != nullptr && peer.roundTripMs < 0)
                return false;
        }
        return true;
    }));
    MatchStart start;
    start.settings.seed = 99;
    ASSERT_TRUE(StartNetMatch(host.session, start));
    ASSERT_TRUE(ServiceUntil(all, 5000, [&] {
        return std::all_of(joiners.begin(), joiners.end(),
                           [](TestMachine* j) { return j->Saw(NetEventType::matchStarted); });
    }));
}

// One seat on each machine makes four players. 400 ticks take about four seconds at 10 ms each,
// well within the limit of 20 seconds.
TEST(NetMatch, FourMachinesOnTheLoopbackStepTheSameCommands) {
    TestMachine host, a, b, c;
    StartMatch(host, {&a, &b, &c}, {});
    ASSERT_EQ(a.session.match.settings.players, 4);
    const std::vector<TestMachine*> all = {&host, &a, &b, &c};
    const Played played = PlayTicks(all, 400, 20000);
    ExpectSameStreams(all, played, 400);

    // A fingerprint that differs is a desync on every machine, at its tick.
    SendFingerprint(b.session, 300, 1);
    // Only b sent the false fingerprint, yet all four machines, b among them, have to report the
    // desync.
    ASSERT_TRUE(ServiceUntil(all, 3000, [&] {
        return std::all_of(all.begin(), all.end(),
                           [](TestMachine* m) { return m->Saw(NetEventType::desync); });
    }));
    for (TestMachine* machine : all) {
        EXPECT_EQ(machine->Last(NetEventType::desync)->text,
                  "the game went out of step at tick 300");
    }
}

TEST(NetMatch, MachinesAgreeToStartTheNextGame) {
    TestMachine host, a, b;
    StartMatch(host, {&a, &b}, {});
    const std::vector<TestMachine*> all = {&host, &a, &b};
    for (TestMachine* machine : all) {
        EXPECT_FALSE(AllReadyFor(machine->session, 1));
        // b holds back its word, so the game may not count as agreed on the host.
        if (machine != &b)
            SendReadyForNextGame(machine->session, 1);
    }
    // The condition never holds, so the network runs for the whole 300 ms and an agreement reached
    // too early has time to show.
    ServiceUntil(all, 300, [] { return false; });
    EXPECT_FALSE(AllReadyFor(host.session, 1));
    SendReadyForNextGame(b.session, 1);
    ASSERT_TRUE(ServiceUntil(all, 3000, [&] {
        return std::all_of(all.begin(), all.end(),
                           [](TestMachine* m) { return AllReadyFor(m->session, 1); });
    }));
    // No tick of the game before was stepped here. Every machine has to be moved to game 1 before
    // PlayTicks sends its first commands.
    for (TestMachine* machine : all) StartNextGame(machine->session, 1);
    const Played played = PlayTicks(all, 150, 10000);
    ExpectSameStreams(all, played, 150);
}

#ifdef NETRELAY_PATH
// The rates are words for the relay's command line, handed over as they stand with a seed added.
struct LossyLink {
    int32_t joiners;
    std::vector<std::string> rates;
};

// Each joiner reaches the host through a relay of its own; the delay is each way.
TEST(NetMatch, ThroughALossyLinkTheMachinesStillAgree) {
    // With 80 ms each way a round trip to the host takes about 160 ms before jitter. The second
    // link has one joiner, so two machines play.
    const LossyLink links[] = {
        {2,
         {"--delay", "80", "--jitter", "20", "--loss", "2", "--duplicate", "1", "--reorder", "1"}},
        {1, {"--delay", "30", "--loss", "2"}},
    };
    for (const LossyLink& link : links) {
        TestMachine host;
        // Held by pointer because all keeps the machines' addresses, which must stay the same
        // while this vector grows.
        std::vector<std::unique_ptr<TestMachine>> joiners;
        std::vector<std::unique_ptr<RelayProcess>> relays;
        std::string error;
        ASSERT_TRUE(HostSession(host.session, 0, TestIdentity(), 1, People(), error)) << error;
        std::vector<TestMachine*> all = {&host};
        for (int32_t j = 0; j < link.joiners; ++j) {
            relays.push_back(std::make_unique<RelayProcess>());
            std::vector<std::string> rates = link.rates;
            // The seeds are 5 for the first joiner and 6 for the second, the same on every run.
            rates.insert(rates.end(), {"--seed", std::to_string(j + 5)});
            ASSERT_TRUE(relays.back()->Start(HostPort(host.session), rates));
            joiners.push_back(std::make_unique<TestMachine>());
            TestMachine& joiner = *joiners.back();
            ASSERT_TRUE(JoinSession(joiner.session,
                                    "127.0.0.1:" + std::to_string(relays.back()->port),
                                    TestIdentity(), 1, People(), error));
            all.push_back(&joiner);
            ASSERT_TRUE(ServiceUntil(all, 8000, [&] { return joiner.Saw(NetEventType::joined); }));
        }
        ASSERT_TRUE(ServiceUntil(all, 5000, [&] {
            // Joiner j is found in slot j because the joiners were let in one at a time.
            for (int32_t j = 0; j < link.joiners; ++j) {
                if (host.session.peers[j].roundTripMs < 0)
                    return false;
            }
            return true;
        }));
        ASSERT_TRUE(StartNetMatch(host.session, MatchStart{}));
        ASSERT_TRUE(ServiceUntil(all, 8000, [&] {
            return std::all_of(all.begin() + 1, all.end(),
                               [](TestMachine* m) { return m->Saw(NetEventType::matchStarted); });
        }));
        const Played played = PlayTicks(all, 300, 30000);
        ExpectSameStreams(all, played, 300);
        // These figures are printed and not checked: a long wait alone does not fail the test as
        // long as the match ends within its limit.
        std::printf("%d machines, each joiner's link", link.joiners + 1);
        for (const std::string& word : link.rates) std::printf(" %s", word.c_str());
        std::printf(": match round trip %d ms, longest wait for a tick %u ms\n",
                    MatchRoundTripMs(host.session), played.longestWaitMs);
    }
}
#endif

}  // namespace
