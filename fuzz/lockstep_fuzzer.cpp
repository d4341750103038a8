// Feeds the host's lockstep a stream of tick batches of player 3's seat from a hostile or broken
// machine. The host passes on every run it takes (accepted or repeated) to the machine of player
// 2; the two honest machines send each other their own seats' ticks and step whatever is ready.
// Beyond what the sanitizers see, four things must hold after every batch: one whose verdict is
// not "accepted" leaves the seat's ticks as they were, and one that is changes only ticks that were
// not there; both machines step the same commands; every tick the host stepped, the other machine
// has too, or can still step once it gets that far; and the host's batch back to the hostile
// machine, whatever that said it holds, carries only ticks the host holds, from where it said.
//
// Input: records of 12 bytes: a byte whose low bit asks for a
// step only and whose second bit says the batch also claims to hold the first tick's number of
// the others' ticks, the first tick (16 bits, little-endian), a count (1 to 8) and eight bytes of
// controls (bit 0 left, bit 1 right).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/lockstep.h"
#include "net/tick_batch.h"

namespace {

constexpr uint8_t hostileSeat = 2;
constexpr size_t recordBytes = 12;
constexpr int32_t recordTicks = 8;
// A run steps no further, so that every input stays quick.
constexpr uint32_t lastTick = 2000;

struct Machine {
    Lockstep lockstep;
    std::vector<FrameCommand> stepped;
};

bool SameControls(const FieldControls& a, const FieldControls& b) {
    return a.leftHeld == b.leftHeld && a.rightHeld == b.rightHeld;
}

void Check(bool holds) {
    if (!holds)
        std::abort();
}

// Schedules the machine's own seat (its keys released) as far as its lead lets it and sends each
// new tick to the other, then steps what is ready; true when anything moved.
bool Advance(Machine& machine, Machine& other, uint8_t ownSeat) {
    bool moved = false;
    while (machine.lockstep.nextTick < lastTick &&
           ScheduleLocalCommands(machine.lockstep, FrameCommand{})) {
        TickCommands newest;
        if (HeldTicksFrom(machine.lockstep, ownSeat, machine.lockstep.nextLocalTick - 1, newest)) {
            const CommandVerdict verdict = ReceiveCommands(other.lockstep, newest);
            Check(verdict == CommandVerdict::accepted || verdict == CommandVerdict::repeated);
        }
        moved = true;
    }
    while (machine.lockstep.nextTick < lastTick &&
           ReadyToStep(machine.lockstep, machine.lockstep.nextTick)) {
        machine.stepped.push_back(StepTick(machine.lockstep));
        moved = true;
    }
    return moved;
}

// Both advance in every round, until neither moves.
void StepBoth(Machine& host, Machine& onward) {
    bool moved = true;
    while (moved) {
        const bool hostMoved = Advance(host, onward, 0);
        const bool onwardMoved = Advance(onward, host, 1);
        moved = hostMoved || onwardMoved;
    }
}

void CheckKept(const SeatTicks& before, const SeatTicks& after, CommandVerdict verdict) {
    for (int32_t slot = 0; slot < lockstepWindowTicks; ++slot) {
        if (before.present[slot] || verdict != CommandVerdict::accepted) {
            Check(before.present[slot] == after.present[slot]);
            Check(SameControls(before.controls[slot], after.controls[slot]));
        }
    }
}

void CheckSameSteps(const Machine& a, const Machine& b) {
    const size_t common = std::min(a.stepped.size(), b.stepped.size());
    for (size_t tick = 0; tick < common; ++tick) {
        for (int32_t seat = 0; seat < a.lockstep.players; ++seat) {
            Check(SameControls(a.stepped[tick].controls[seat], b.stepped[tick].controls[seat]));
        }
    }
}

// The other machine has the hostile seat's command of every tick the host stepped before it.
void CheckPassedOn(const Machine& host, const Machine& onward) {
    for (uint32_t tick = onward.lockstep.nextTick; tick < host.lockstep.nextTick; ++tick) {
        Check(onward.lockstep.seats[hostileSeat].present[tick % lockstepWindowTicks]);
    }
}

TickBatch ReadBatch(const uint8_t* record) {
    TickBatch batch;
    batch.runMask = 1 << hostileSeat;
    TickCommands& commands = batch.runs[hostileSeat];
    commands.seat = hostileSeat;
    commands.firstTick = static_cast<uint32_t>(record[1] | (record[2] << 8));
    commands.count = static_cast<uint16_t>(1 + record[3] % recordTicks);
    for (int32_t i = 0; i < recordTicks; ++i) {
        commands.controls[i] = FieldControls{(record[4 + i] & 1) != 0, (record[4 + i] & 2) != 0};
    }
    if (record[0] & 2) {
        batch.heldMask = 0b011;
        batch.held = {commands.firstTick, commands.firstTick * 7u, 0, 0};
    }
    return batch;
}

// The host's batch to the hostile machine carries the honest seats' ticks it holds, from where
// the hostile one said it holds them.
void CheckBatchBack(const Machine& host, BatchPeer& hostile) {
    TickBatch back;
    if (!MakeTickBatch(host.lockstep, 0b011, 1 << hostileSeat, hostile, back))
        return;
    for (int32_t seat = 0; seat < 2; ++seat) {
        if (!((back.runMask >> seat) & 1))
            continue;
        const TickCommands& run = back.runs[seat];
        Check(run.count >= 1 && run.count <= maxTicksPerMessage);
        Check(run.firstTick >= hostile.hasTicks[seat]);
        Check(run.firstTick + run.count <= HeldTicks(host.lockstep, seat));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SeatMap seats{0, 1, 2, noMachine};
    Machine host{StartLockstep(0, 3, seats, 0), {}};
    Machine onward{StartLockstep(0, 3, seats, 1), {}};
    StepBoth(host, onward);
    BatchPeer hostile;
    for (size_t at = 0; at + recordBytes <= size; at += recordBytes) {
        const uint8_t* record = data + at;
        if ((record[0] & 1) == 0) {
            const TickBatch batch = ReadBatch(record);
            const SeatTicks before = host.lockstep.seats[hostileSeat];
            const uint32_t heldBefore = HeldTicks(host.lockstep, hostileSeat);
            // The verdict the run gets, as the batch's drops show it.
            Lockstep probe = host.lockstep;
            const CommandVerdict verdict = ReceiveCommands(probe, batch.runs[hostileSeat]);
            const BatchDrops drops = TakeTickBatch(host.lockstep, batch, 1 << hostileSeat, hostile);
            Check((drops.outOfOrder == 0) == (verdict != CommandVerdict::beyondWindow &&
                                              verdict != CommandVerdict::conflicting));
            CheckKept(before, host.lockstep.seats[hostileSeat], verdict);
            Check(HeldTicks(host.lockstep, hostileSeat) >= heldBefore);
            if (verdict == CommandVerdict::accepted || verdict == CommandVerdict::repeated) {
                ReceiveCommands(onward.lockstep, batch.runs[hostileSeat]);
            }
        }
        StepBoth(host, onward);
        CheckSameSteps(host, onward);
        CheckPassedOn(host, onward);
        CheckBatchBack(host, hostile);
    }
    return 0;
}
