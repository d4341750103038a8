// The lockstep's window of commands by tick and seat, the local seats' commands as their fields
// step them, and the fingerprints compared tick by tick.
#include "net/lockstep.h"

#include <algorithm>

namespace {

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
                       int8_t localMachine, int32_t inputDelayTicks) {
    Lockstep lockstep;
    lockstep.game = game;
    lockstep.players = std::clamp(players, 1, maxPlayers);
    lockstep.seatMachine = seatMachine;
    lockstep.localMachine = localMachine;
    lockstep.inputDelayTicks = std::clamp(inputDelayTicks, 1, maxInputDelayTicks);
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        for (int32_t tick = 0; tick < lockstep.inputDelayTicks; ++tick) {
            lockstep.seats[seat].present[Slot(tick)] = true;
        }
    }
    lockstep.nextLocalTick = static_cast<uint32_t>(lockstep.inputDelayTicks);
    return lockstep;
}

bool IsLocalSeat(const Lockstep& lockstep, int32_t seat) {
    return seat >= 0 && seat < lockstep.players &&
           lockstep.seatMachine[seat] == lockstep.localMachine;
}

bool ScheduleLocalCommands(Lockstep& lockstep, const FrameCommand& local) {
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

bool LocalCommandsToSend(const Lockstep& lockstep, int32_t seat, uint32_t fromTick,
                         TickCommands& out) {
    const uint32_t from = std::max(fromTick, static_cast<uint32_t>(lockstep.inputDelayTicks));
    if (!IsLocalSeat(lockstep, seat) || from >= lockstep.nextLocalTick)
        return false;
    // Stepped ticks stay in their slots until the window comes round again, further off than
    // any machine can lag.
    out = TickCommands{};
    out.game = lockstep.game;
    out.seat = static_cast<uint8_t>(seat);
    out.firstTick = from;
    out.count =
        static_cast<uint8_t>(std::min<uint32_t>(maxTicksPerMessage, lockstep.nextLocalTick - from));
    for (uint32_t i = 0; i < out.count; ++i) {
        out.controls[i] = lockstep.seats[seat].controls[Slot(from + i)];
    }
    return true;
}

uint32_t NewestTicksFrom(const Lockstep& lockstep) {
    return lockstep.nextLocalTick > maxTicksPerMessage ? lockstep.nextLocalTick - maxTicksPerMessage
                                                       : 0;
}

uint32_t OldestTickOthersMayLack(const Lockstep&) {
    return 0;
}

TickCommands NewestLocalCommand(const Lockstep& lockstep, int32_t seat) {
    TickCommands out;
    out.game = lockstep.game;
    out.seat = static_cast<uint8_t>(seat);
    out.firstTick = lockstep.nextLocalTick - 1;
    out.count = 1;
    out.controls[0] = lockstep.seats[seat].controls[Slot(out.firstTick)];
    return out;
}

CommandVerdict ReceiveCommands(Lockstep& lockstep, const TickCommands& commands) {
    if (commands.game != lockstep.game)
        return CommandVerdict::otherGame;
    if (commands.seat >= lockstep.players || IsLocalSeat(lockstep, commands.seat)) {
        return CommandVerdict::notRemoteSeat;
    }
    const int32_t count = std::clamp<int32_t>(commands.count, 0, maxTicksPerMessage);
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
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t tick = commands.firstTick + static_cast<uint32_t>(i);
        const size_t slot = Slot(tick);
        if (tick >= lockstep.nextTick && !seat.present[slot]) {
            seat.controls[slot] = commands.controls[i];
            seat.present[slot] = true;
        }
    }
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

FrameCommand StepTick(Lockstep& lockstep) {
    FrameCommand command;
    command.elapsedMs = tickMs;
    const size_t slot = Slot(lockstep.nextTick);
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        SeatTicks& ticks = lockstep.seats[seat];
        command.controls[seat] = ticks.controls[slot];
        ticks.stepped[slot] = ticks.controls[slot];
        ticks.present[slot] = false;
    }
    ++lockstep.nextTick;
    return command;
}

bool IsFingerprintTick(uint32_t tick) {
    return tick > 0 && tick % fingerprintEveryTicks == 0;
}

bool RecordFingerprint(Lockstep& lockstep, int8_t machine, uint32_t tick, uint64_t fingerprint) {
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
        if (other == machine || !theirs.present || theirs.tick != tick)
            continue;
        if (theirs.fingerprint != fingerprint &&
            (lockstep.desyncTick < 0 || tick < lockstep.desyncTick)) {
            lockstep.desyncTick = tick;
        }
    }
    return true;
}

int32_t ChooseInputDelay(int32_t roundTripMs, int32_t jitterMs) {
    const int32_t margin = std::max(tickMs, std::max(jitterMs, 0));
    const int32_t wait = std::max(roundTripMs, 0) / 2 + margin;
    return std::clamp((wait + tickMs - 1) / tickMs, 1, maxInputDelayTicks);
}
