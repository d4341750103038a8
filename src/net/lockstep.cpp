// The lockstep's window of commands by tick and seat, the local seats' commands as their fields
// step them, and the fingerprints compared tick by tick.
#include "net/lockstep.h"

#include <algorithm>

namespace {

// Keeps each seat's commands in rings of 1408 slots and hands them out tick by tick.
// ScheduleLocalCommands fills the local seats' slots and ReceiveCommands the others'; once
// ReadyToStep holds for nextTick, StepTick takes that tick's controls, copies them to the stepped
// ring, frees the slots and moves nextTick on. Ticks 0 and 1408 share slot 0, so a slot means
// something only together with a check of the tick against nextTick. HeldTicksFrom reads both
// rings to build messages, and RecordFingerprint compares checkpoints in a ring of its own.
size_t Slot(uint32_t tick) {
    return tick % lockstepWindowTicks;
}

bool SameControls(const FieldControls& a, const FieldControls& b) {
    return a.leftHeld == b.leftHeld && a.rightHeld == b.rightHeld;
}

bool MachineInMatch(const Lockstep& lockstep, int8_t machine) {
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        if (lockstep.seatMachine[seat] == machine)
            return true;
    }
    return false;
}

}  // namespace

Lockstep StartLockstep(uint8_t game, int32_t players, const SeatMap& seatMachine,
                       int8_t localMachine) {
    Lockstep lockstep;
    lockstep.game = game;
    // The loops over seats index arrays of maxPlayers, so the count must stay within them.
    lockstep.players = std::clamp(players, 1, maxPlayers);
    lockstep.seatMachine = seatMachine;
    lockstep.localMachine = localMachine;
    return lockstep;
}

bool IsLocalSeat(const Lockstep& lockstep, int32_t seat) {
    return seat >= 0 && seat < lockstep.players &&
           lockstep.seatMachine[seat] == lockstep.localMachine;
}

bool ScheduleLocalCommands(Lockstep& lockstep, const FrameCommand& local) {
    // With nextTick at 100, ticks up to 799 are taken; after that the call keeps nothing until
    // StepTick moves nextTick on.
    if (lockstep.nextLocalTick >= lockstep.nextTick + ownLeadTicks)
        return false;
    const size_t slot = Slot(lockstep.nextLocalTick);
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        if (!IsLocalSeat(lockstep, seat))
            continue;
        lockstep.seats[seat].controls[slot] = local.controls[seat];
        lockstep.seats[seat].present[slot] = true;
    }
    ++lockstep.nextLocalTick;
    return true;
}

uint32_t HeldTicks(const Lockstep& lockstep, int32_t seat) {
    if (seat < 0 || seat >= lockstep.players)
        return 0;
    // Local seats answer from nextLocalTick because held is raised only in ReceiveCommands, which
    // refuses them.
    return IsLocalSeat(lockstep, seat) ? lockstep.nextLocalTick : lockstep.held[seat];
}

bool HeldTicksFrom(const Lockstep& lockstep, int32_t seat, uint32_t fromTick, TickCommands& out) {
    // The slots of ticks stepped longer ago than the window came round again (no machine can lack
    // them: it stepped past them to send its own).
    const uint32_t oldest =
        lockstep.nextTick > lockstepWindowTicks ? lockstep.nextTick - lockstepWindowTicks + 1 : 0;
    // With nextTick at 2000 the oldest tick offered is 593, so out.firstTick can be later than the
    // caller asked for. A seat outside the match holds 0 ticks and leaves at the next test, before
    // it is used as an index.
    const uint32_t from = std::max(fromTick, oldest);
    const uint32_t held = HeldTicks(lockstep, seat);
    if (from >= held)
        return false;
    out = TickCommands{};
    out.game = lockstep.game;
    out.seat = static_cast<uint8_t>(seat);
    out.firstTick = from;
    out.count = static_cast<uint16_t>(std::min<uint32_t>(maxTicksPerMessage, held - from));
    const SeatTicks& ticks = lockstep.seats[seat];
    for (uint32_t i = 0; i < out.count; ++i) {
        const uint32_t tick = from + i;
        // A stepped tick's slot in controls may already hold the command for 1408 ticks later, so
        // stepped ticks come from their own ring.
        out.controls[i] =
            tick < lockstep.nextTick ? ticks.stepped[Slot(tick)] : ticks.controls[Slot(tick)];
    }
    return true;
}

CommandVerdict ReceiveCommands(Lockstep& lockstep, const TickCommands& commands) {
    if (commands.game != lockstep.game)
        return CommandVerdict::otherGame;
    if (commands.seat >= lockstep.players || IsLocalSeat(lockstep, commands.seat)) {
        return CommandVerdict::notRemoteSeat;
    }
    const int32_t count = std::clamp<int32_t>(commands.count, 0, maxTicksPerMessage);
    // Summed in 64 bits, so a firstTick near the 32-bit limit cannot wrap round to a small number.
    // It is one past the last tick: with nextTick at 100, tick 1507 is the furthest accepted.
    const uint64_t last = static_cast<uint64_t>(commands.firstTick) + count;
    if (last > static_cast<uint64_t>(lockstep.nextTick) + lockstepWindowTicks) {
        return CommandVerdict::beyondWindow;
    }
    SeatTicks& seat = lockstep.seats[commands.seat];
    bool anyNew = false;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t tick = commands.firstTick + static_cast<uint32_t>(i);
        const size_t slot = Slot(tick);
        if (tick < lockstep.nextTick) {
            // Older ticks have lost their slot to later ones and are passed over without
            // comparing.
            if (lockstep.nextTick - tick <= lockstepWindowTicks &&
                !SameControls(seat.stepped[slot], commands.controls[i])) {
                return CommandVerdict::conflicting;
            }
        } else if (!seat.present[slot]) {
            anyNew = true;
        } else if (!SameControls(seat.controls[slot], commands.controls[i])) {
            return CommandVerdict::conflicting;
        }
    }
    // Storing waits until the loop above has passed every tick, so a conflict in the last one
    // leaves the seat untouched.
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t tick = commands.firstTick + static_cast<uint32_t>(i);
        const size_t slot = Slot(tick);
        if (tick >= lockstep.nextTick && !seat.present[slot]) {
            seat.controls[slot] = commands.controls[i];
            seat.present[slot] = true;
        }
    }
    uint32_t& held = lockstep.held[commands.seat];
    // Ticks before nextTick were stepped and their flags cleared, so the count resumes at nextTick
    // at the earliest and runs to the first gap: with tick 12 in and held at 10, the arrival of 10
    // and 11 raises it to 13.
    held = std::max(held, lockstep.nextTick);
    while (held < lockstep.nextTick + lockstepWindowTicks && seat.present[Slot(held)]) ++held;
    return anyNew ? CommandVerdict::accepted : CommandVerdict::repeated;
}

bool SeatCommandAt(const Lockstep& lockstep, int32_t seat, uint32_t tick, FieldControls& controls) {
    if (seat < 0 || seat >= lockstep.players || tick < lockstep.nextTick ||
        tick >= lockstep.nextTick + lockstepWindowTicks) {
        return false;
    }
    const SeatTicks& ticks = lockstep.seats[seat];
    if (!ticks.present[Slot(tick)])
        return false;
    controls = ticks.controls[Slot(tick)];
    return true;
}

bool ReadyToStep(const Lockstep& lockstep, uint32_t tick) {
    if (tick < lockstep.nextTick || tick >= lockstep.nextTick + lockstepWindowTicks)
        return false;
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        if (!lockstep.seats[seat].present[Slot(tick)])
            return false;
    }
    return true;
}

// A machine with several seats lacking still sets one bit: machines 1 and 2 lacking give 6. The
// tick must lie in the window, as only its slot is looked up.
uint8_t MachinesLacking(const Lockstep& lockstep, uint32_t tick) {
    uint8_t machines = 0;
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        const int8_t machine = lockstep.seatMachine[seat];
        if (machine >= 0 && machine < maxMachines && machine != lockstep.localMachine &&
            !lockstep.seats[seat].present[Slot(tick)]) {
            machines = static_cast<uint8_t>(machines | (1 << machine));
        }
    }
    return machines;
}

// Does not test readiness itself: a seat whose command is not in would be stepped with whatever
// its slot last held.
FrameCommand StepTick(Lockstep& lockstep) {
    FrameCommand command;
    command.elapsedMs = tickMs;
    const size_t slot = Slot(lockstep.nextTick);
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        SeatTicks& ticks = lockstep.seats[seat];
        command.controls[seat] = ticks.controls[slot];
        ticks.stepped[slot] = ticks.controls[slot];
        // Without this, the tick 1408 later would seem to be in already.
        ticks.present[slot] = false;
    }
    ++lockstep.nextTick;
    return command;
}

bool IsFingerprintTick(uint32_t tick) {
    return tick > 0 && tick % fingerprintEveryTicks == 0;
}

bool RecordFingerprint(Lockstep& lockstep, int8_t machine, uint32_t tick, uint64_t fingerprint) {
    // Reaches back 1500 ticks: with nextTick at 2050 the limit is 550, so checkpoint 600 is taken
    // and 500 refused.
    const uint64_t oldest = lockstep.nextTick > (fingerprintSlots - 1) * fingerprintEveryTicks
                                ? lockstep.nextTick - (fingerprintSlots - 1) * fingerprintEveryTicks
                                : 0;
    if (machine < 0 || machine >= maxMachines || !MachineInMatch(lockstep, machine) ||
        !IsFingerprintTick(tick) || tick < oldest ||
        tick > static_cast<uint64_t>(lockstep.nextTick) + lockstepWindowTicks) {
        return false;
    }
    const size_t slot = (tick / fingerprintEveryTicks) % fingerprintSlots;
    lockstep.fingerprints[machine][slot] = FingerprintSlot{true, tick, fingerprint};
    for (int8_t other = 0; other < maxMachines; ++other) {
        const FingerprintSlot& theirs = lockstep.fingerprints[other][slot];
        // Ticks 100 and 1700 share slot 1, so another machine's entry counts only when its tick is
        // the same.
        if (other == machine || !theirs.present || theirs.tick != tick)
            continue;
        // Fingerprints may come in out of tick order, so an earlier difference replaces a later
        // one.
        if (theirs.fingerprint != fingerprint &&
            (lockstep.desyncTick < 0 || tick < lockstep.desyncTick)) {
            lockstep.desyncTick = tick;
        }
    }
    return true;
}
