#include "net/lockstep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "net/tick_batch.h"
#include "net_test_support.h"

namespace {

constexpr uint32_t noTick = 0xffffffff;

// Seat s's controls in its k-th scheduled tick, the same on every machine that checks them.
FieldControls Planned(int32_t seat, uint32_t k) {
    // The unsigned product wraps, and the shift takes bits from its middle, so the controls change
    // irregularly with k and seat. For k 0, seat 2 gives 81006 >> 13 = 9, binary 1001: left held,
    // right not.
    const uint32_t bits = (k * 2654435761u + static_cast<uint32_t>(seat) * 40503u) >> 13;
    return FieldControls{(bits & 1) != 0, (bits & 2) != 0};
}

struct InFlight {
    int64_t dueMs;
    int32_t to;
    EncodedMessage bytes;
    int32_t from;
};

struct Link {
    double lossPercent;
    int32_t longestDelayMs;
    double duplicatePercent;
};

// Machines, one seat each, schedule their ticks on a shared simulated clock and exchange their
// commands in tick batches (every 25 ms to each other machine) and their fingerprints as encoded
// messages through queues that delay, reorder, drop and duplicate them; the fingerprints go
// without loss, as ENet's reliable channel would deliver them, late.
struct Simulation {
    std::vector<Lockstep> machines;
    // peers[m][o]: what machine m knows of machine o's holding.
    std::vector<std::vector<BatchPeer>> peers;
    std::vector<std::vector<FrameCommand>> stepped;
    std::vector<InFlight> queue;
    std::mt19937 random{7};
    Link link;

    Simulation(int32_t players, Link linkRates) : link(linkRates) {
        SeatMap seats{noMachine, noMachine, noMachine, noMachine};
        for (int8_t seat = 0; seat < players; ++seat) seats[seat] = seat;
        for (int8_t machine = 0; machine < players; ++machine) {
            machines.push_back(StartLockstep(0, players, seats, machine));
        }
        stepped.resize(players);
        peers.assign(players, std::vector<BatchPeer>(players));
    }

    void PostTo(int32_t from, int32_t to, int64_t now, const NetMessage& message, bool lossless) {
        std::uniform_real_distribution<double> percent(0, 100);
        std::uniform_int_distribution<int32_t> delay(0, link.longestDelayMs);
        if (to == from || (!lossless && percent(random) < link.lossPercent))
            return;
        const int32_t copies = percent(random) < link.duplicatePercent ? 2 : 1;
        for (int32_t copy = 0; copy < copies; ++copy) {
            const int64_t late = lossless ? link.longestDelayMs : 0;
            queue.push_back(InFlight{now + delay(random) + late, to, EncodeMessage(message), from});
        }
    }

    void Post(int32_t from, int64_t now, const NetMessage& message, bool lossless) {
        for (int32_t to = 0; to < static_cast<int32_t>(machines.size()); ++to) {
            PostTo(from, to, now, message, lossless);
        }
    }

    // A batch from machine m to each other: its own seat's ticks, and how many of theirs it holds.
    void PostBatches(int32_t m, int64_t now) {
        const int32_t players = static_cast<int32_t>(machines.size());
        const auto everyOther = static_cast<uint8_t>(((1 << players) - 1) & ~(1 << m));
        for (int32_t to = 0; to < players; ++to) {
            TickBatch batch;
            if (to != m && MakeTickBatch(machines[m], static_cast<uint8_t>(1 << m), everyOther,
                                         peers[m][to], batch)) {
                PostTo(m, to, now, batch, false);
            }
        }
    }

    void Deliver(int64_t now) {
        for (size_t i = 0; i < queue.size();) {
            if (queue[i].dueMs > now) {
                ++i;
                continue;
            }
            Lockstep& lockstep = machines[queue[i].to];
            const DecodeResult decoded =
                DecodeMessage(queue[i].bytes.bytes.data(), queue[i].bytes.size);
            EXPECT_EQ(decoded.error, DecodeError::none);
            const int32_t from = queue[i].from;
            if (const auto* batch = std::get_if<TickBatch>(&decoded.message)) {
                const BatchDrops drops = TakeTickBatch(
                    lockstep, *batch, static_cast<uint8_t>(1 << from), peers[queue[i].to][from]);
                EXPECT_EQ(drops.notItsSeat + drops.outOfOrder, 0u);
            } else if (const auto* print = std::get_if<PileFingerprint>(&decoded.message)) {
                EXPECT_TRUE(
                    RecordFingerprint(lockstep, print->machine, print->tick, print->fingerprint));
            }
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Each machine schedules a tick every 10 ms of its own, with its clock a little off the
    // others', sends its batches every 25 ms and steps every tick whose commands are all in.
    void Run(uint32_t ticks, int64_t limitMs) {
        for (int64_t now = 0; now < limitMs; ++now) {
            Deliver(now);
            bool done = true;
            for (int32_t m = 0; m < static_cast<int32_t>(machines.size()); ++m) {
                Lockstep& lockstep = machines[m];
                done = done && lockstep.nextTick >= ticks;
                if ((now + m * 3) % tickMs == 0 && lockstep.nextLocalTick < ticks + 10) {
                    FrameCommand local;
                    local.controls[m] = Planned(m, lockstep.nextLocalTick);
                    ScheduleLocalCommands(lockstep, local);
                }
                if ((now + m * 7) % 25 == 0)
                    PostBatches(m, now);
                if (lockstep.nextTick >= ticks || !ReadyToStep(lockstep, lockstep.nextTick))
                    continue;
                stepped[m].push_back(StepTick(lockstep));
                if (IsFingerprintTick(lockstep.nextTick)) {
                    const uint64_t print = CommandStreamFingerprint(stepped[m]);
                    RecordFingerprint(lockstep, static_cast<int8_t>(m), lockstep.nextTick, print);
                    Post(m, now,
                         PileFingerprint{static_cast<int8_t>(m), 0, lockstep.nextTick, print},
                         true);
                }
            }
            if (done)
                return;
        }
    }
};

void ExpectPlannedStreams(const Simulation& simulation, uint32_t ticks) {
    const int32_t players = static_cast<int32_t>(simulation.machines.size());
    for (int32_t m = 0; m < players; ++m) {
        ASSERT_EQ(simulation.stepped[m].size(), ticks) << "machine " << m;
        for (uint32_t tick = 0; tick < ticks; ++tick) {
            const FrameCommand& command = simulation.stepped[m][tick];
            ASSERT_EQ(command.elapsedMs, tickMs);
            for (int32_t seat = 0; seat < players; ++seat) {
                const FieldControls want = Planned(seat, tick);
                ASSERT_EQ(command.controls[seat].leftHeld, want.leftHeld) << m << " " << tick;
                ASSERT_EQ(command.controls[seat].rightHeld, want.rightHeld) << m << " " << tick;
            }
        }
        EXPECT_LT(simulation.machines[m].desyncTick, 0);
    }
}

TEST(Lockstep, MachinesOnABadLinkStepTheSameCommands) {
    struct Case {
        int32_t players;
        Link link;
    };
    for (const Case& c : {Case{2, {0, 0, 0}}, Case{2, {20, 60, 10}}, Case{4, {10, 40, 5}},
                          Case{4, {30, 120, 20}}}) {
        Simulation simulation(c.players, c.link);
        simulation.Run(600, 60000);
        ExpectPlannedStreams(simulation, 600);
    }
}

TEST(Lockstep, AMissingSeatBlocksTheTick) {
    const SeatMap seats{0, 1, 2, noMachine};
    Lockstep lockstep = StartLockstep(0, 3, seats, 0);
    // The game's first tick waits for every seat too: none of it is taken for granted.
    EXPECT_FALSE(ReadyToStep(lockstep, 0));
    ASSERT_TRUE(ScheduleLocalCommands(lockstep, FrameCommand{}));
    EXPECT_FALSE(ReadyToStep(lockstep, 0));
    TickCommands one;
    one.seat = 1;
    one.firstTick = 0;
    EXPECT_EQ(ReceiveCommands(lockstep, one), CommandVerdict::accepted);
    EXPECT_FALSE(ReadyToStep(lockstep, 0));
    one.seat = 2;
    EXPECT_EQ(ReceiveCommands(lockstep, one), CommandVerdict::accepted);
    EXPECT_TRUE(ReadyToStep(lockstep, 0));
    // The local seat runs on while others' commands are missing, as far as its lead allows.
    while (ScheduleLocalCommands(lockstep, FrameCommand{})) {
    }
    EXPECT_EQ(lockstep.nextLocalTick, lockstep.nextTick + ownLeadTicks);
    StepTick(lockstep);
    EXPECT_TRUE(ScheduleLocalCommands(lockstep, FrameCommand{}));
    EXPECT_FALSE(ScheduleLocalCommands(lockstep, FrameCommand{}));
}

TEST(Lockstep, CommandsOutsideTheWindowOrTheSeatsAreRefused) {
    const SeatMap seats{0, 1, noMachine, noMachine};
    // Every machine takes its whole window: another's own seats run ahead of this one's state.
    struct Case {
        int8_t local;
        uint8_t remoteSeat;
        uint32_t lastInReach;
    };
    for (const Case& c :
         {Case{1, 0, lockstepWindowTicks - 1}, Case{0, 1, lockstepWindowTicks - 1}}) {
        Lockstep lockstep = StartLockstep(3, 2, seats, c.local);
        TickCommands commands;
        commands.game = 3;
        commands.seat = c.remoteSeat;
        commands.count = 2;
        commands.firstTick = c.lastInReach - 1;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::accepted) << c.lastInReach;
        commands.firstTick = c.lastInReach;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::beyondWindow);
        commands.firstTick = 0xfffffffe;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::beyondWindow);
        commands.firstTick = c.lastInReach - 1;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::repeated);
        commands.controls[0].leftHeld = true;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::conflicting);
        commands.seat = static_cast<uint8_t>(c.local);
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::notRemoteSeat);
        commands.seat = 2;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::notRemoteSeat);
        commands.game = 2;
        EXPECT_EQ(ReceiveCommands(lockstep, commands), CommandVerdict::otherGame);
    }
}

TickCommands TicksOf(uint8_t seat, uint32_t firstTick, uint8_t count, uint32_t heldTick) {
    TickCommands commands;
    commands.seat = seat;
    commands.firstTick = firstTick;
    commands.count = count;
    for (uint32_t i = 0; i < count; ++i) commands.controls[i].leftHeld = firstTick + i == heldTick;
    return commands;
}

// Steps every tick whose commands are all in, with the local seats' released.
std::vector<FrameCommand> StepAllReady(Lockstep& lockstep) {
    std::vector<FrameCommand> stepped;
    while (true) {
        while (ScheduleLocalCommands(lockstep, FrameCommand{})) {
        }
        if (!ReadyToStep(lockstep, lockstep.nextTick))
            return stepped;
        stepped.push_back(StepTick(lockstep));
    }
}

// Player 3's machine sends its ticks 3 to 10, then 2 to 9 with tick 3 held: the second message
// conflicts and must leave nothing behind, since it is passed on to no one (a machine that kept
// its tick 2 would step a tick the others never get). Sent again once stepped, tick 2 with other
// keys conflicts too: passed on as a mere repetition, it would make a machine that still lacked it
// step other keys.
TEST(Lockstep, AConflictingMessageKeepsNoneOfItsTicks) {
    const SeatMap seats{0, 1, 2, noMachine};
    Lockstep lockstep = StartLockstep(0, 3, seats, 1);
    ASSERT_EQ(ReceiveCommands(lockstep, TicksOf(0, 2, 8, noTick)), CommandVerdict::accepted);
    EXPECT_EQ(ReceiveCommands(lockstep, TicksOf(2, 3, 8, noTick)), CommandVerdict::accepted);
    EXPECT_EQ(ReceiveCommands(lockstep, TicksOf(2, 2, 8, 3)), CommandVerdict::conflicting);
    ASSERT_EQ(ReceiveCommands(lockstep, TicksOf(0, 0, 2, noTick)), CommandVerdict::accepted);
    ASSERT_EQ(ReceiveCommands(lockstep, TicksOf(2, 0, 2, noTick)), CommandVerdict::accepted);
    EXPECT_EQ(StepAllReady(lockstep).size(), 2u);
    EXPECT_EQ(MachinesLacking(lockstep, 2), 0b100);

    EXPECT_EQ(ReceiveCommands(lockstep, TicksOf(2, 2, 1, noTick)), CommandVerdict::accepted);
    EXPECT_EQ(StepAllReady(lockstep).size(), 8u);
    EXPECT_EQ(ReceiveCommands(lockstep, TicksOf(2, 2, 8, 2)), CommandVerdict::conflicting);
    EXPECT_EQ(ReceiveCommands(lockstep, TicksOf(2, 2, 8, noTick)), CommandVerdict::repeated);
    // Stepped longer ago than the window: past comparing.
    lockstep.nextTick = 2 + lockstepWindowTicks + 1;
    EXPECT_EQ(ReceiveCommands(lockstep, TicksOf(2, 2, 1, 2)), CommandVerdict::repeated);
}

// A machine that cannot step a tick waits for the others whose seats' commands for it are not in;
// its own seats never count, and neither do seats no machine holds.
TEST(Lockstep, TheMachinesATickWaitsForAreThoseLackingIt) {
    struct Case {
        SeatMap seats;
        int32_t players;
        int8_t local;
        std::vector<uint8_t> sentSeats;
        uint8_t lacking;
    };
    const Case cases[] = {
        {{0, 1, 2, noMachine}, 3, 0, {}, 0b110}, {{0, 1, 2, noMachine}, 3, 0, {1}, 0b100},
        {{0, 1, 2, noMachine}, 3, 0, {1, 2}, 0}, {{0, 1, 1, 2}, 4, 2, {0, 1}, 0b010},
        {{0, 1, 1, 2}, 4, 1, {3}, 0b001},
    };
    for (const Case& c : cases) {
        Lockstep lockstep = StartLockstep(0, c.players, c.seats, c.local);
        ASSERT_TRUE(ScheduleLocalCommands(lockstep, FrameCommand{}));
        for (uint8_t seat : c.sentSeats) {
            ASSERT_EQ(ReceiveCommands(lockstep, TicksOf(seat, 0, 1, noTick)),
                      CommandVerdict::accepted);
        }
        EXPECT_EQ(MachinesLacking(lockstep, 0), c.lacking) << static_cast<int>(c.local);
    }
}

TEST(Lockstep, DifferingFingerprintsAreADesyncAtTheirTick) {
    const SeatMap seats{0, 1, 2, noMachine};
    Lockstep lockstep = StartLockstep(0, 3, seats, 0);
    lockstep.nextTick = 90;  // as if stepped: only the fingerprints' range depends on it
    EXPECT_TRUE(RecordFingerprint(lockstep, 1, 100, 42));
    EXPECT_TRUE(RecordFingerprint(lockstep, 0, 100, 42));
    EXPECT_TRUE(RecordFingerprint(lockstep, 2, 100, 42));
    EXPECT_LT(lockstep.desyncTick, 0);
    // Not checkpoints, not machines of the match, too far ahead.
    EXPECT_FALSE(RecordFingerprint(lockstep, 1, 150, 1));
    EXPECT_FALSE(RecordFingerprint(lockstep, 3, 100, 1));
    EXPECT_FALSE(RecordFingerprint(lockstep, 1, 2000, 1));
    EXPECT_LT(lockstep.desyncTick, 0);

    lockstep.nextTick = 200;
    EXPECT_TRUE(RecordFingerprint(lockstep, 2, 200, 7));
    EXPECT_TRUE(RecordFingerprint(lockstep, 0, 200, 8));
    EXPECT_EQ(lockstep.desyncTick, 200);
    // The first tick that differed is the one named: not a later one, and an earlier one that
    // arrives late takes its place.
    lockstep.nextTick = 300;
    EXPECT_TRUE(RecordFingerprint(lockstep, 2, 300, 7));
    EXPECT_TRUE(RecordFingerprint(lockstep, 0, 300, 8));
    EXPECT_EQ(lockstep.desyncTick, 200);
    EXPECT_TRUE(RecordFingerprint(lockstep, 1, 100, 43));
    EXPECT_EQ(lockstep.desyncTick, 100);
}

}  // namespace
