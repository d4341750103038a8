// Deterministic lockstep: every machine steps the match's state through the same ticks of 10 ms
// with the same commands. Each seat's commands wait in a bounded window by tick until the match's
// state steps them; a machine's own seats' commands are scheduled for the ticks its own fields step
// at once, from the game's first tick, so its own seats run ahead of the match's state by as much
// as the others' commands take to arrive. No tick of the match's state is stepped before every
// seat's command for it is in. Pure: the session carries the commands and fingerprints between
// machines.
#pragma once

#include <array>
#include <cstdint>

#include "net/net_message.h"
#include "play/frame_command.h"

constexpr int32_t tickMs = 10;
// How far a machine's own seats may run ahead of its match state's next tick: longer than a
// machine may stay silent before it is let go, so that no field of a match that goes on waits.
constexpr int32_t ownLeadTicks = 700;
// Ticks a seat's window holds from the next tick to step: a command further ahead is refused. A
// machine's own seats run at most ownLeadTicks ahead of its next tick, which trails no other
// machine's own seats, so no honest machine's tick lies beyond another's window. The same number
// of stepped ticks is kept, to compare a tick sent again with what was stepped.
constexpr int32_t lockstepWindowTicks = 2 * ownLeadTicks + 8;
constexpr int32_t fingerprintEveryTicks = 100;
// Fingerprints kept per machine, the newest checkpoints: more than a machine's lead spans.
constexpr int32_t fingerprintSlots = 16;

struct SeatTicks {
    std::array<FieldControls, lockstepWindowTicks> controls{};
    std::array<bool, lockstepWindowTicks> present{};
    // The controls the last lockstepWindowTicks ticks were stepped with, by the same slots.
    std::array<FieldControls, lockstepWindowTicks> stepped{};
};

struct FingerprintSlot {
    bool present = false;
    uint32_t tick = 0;
    uint64_t fingerprint = 0;
};

struct Lockstep {
    uint8_t game = 0;
    int32_t players = 2;
    SeatMap seatMachine{noMachine, noMachine, noMachine, noMachine};
    int8_t localMachine = 0;
    // The next tick to step.
    uint32_t nextTick = 0;
    // The tick the local seats' next command is for.
    uint32_t nextLocalTick = 0;
    // By seat, how many of its first ticks this machine holds (HeldTicks), for the others' seats.
    std::array<uint32_t, maxPlayers> held{};
    std::array<SeatTicks, maxPlayers> seats{};
    std::array<std::array<FingerprintSlot, fingerprintSlots>, maxMachines> fingerprints{};
    // The first tick whose fingerprints differed between two machines, or -1.
    int64_t desyncTick = -1;
};

// A game's lockstep, no seat's command in yet: a machine's own seats steer from the first tick.
Lockstep StartLockstep(uint8_t game, int32_t players, const SeatMap& seatMachine,
                       int8_t localMachine);

bool IsLocalSeat(const Lockstep& lockstep, int32_t seat);

// Schedules the local seats' controls (from `local`, by seat) for the tick nextLocalTick when that
// tick is less than ownLeadTicks ahead of the next tick to step; returns whether it did.
bool ScheduleLocalCommands(Lockstep& lockstep, const FrameCommand& local);

// How many of the seat's first ticks of the game this machine holds (has, or stepped): a local
// seat's scheduled ones, another's as far as they came without a gap.
uint32_t HeldTicks(const Lockstep& lockstep, int32_t seat);

// Up to maxTicksPerMessage of the ticks this machine holds of a seat, from `fromTick` (or the first
// tick anyone sends), to send (again); false when it holds none from there.
bool HeldTicksFrom(const Lockstep& lockstep, int32_t seat, uint32_t fromTick, TickCommands& out);

enum class CommandVerdict : uint8_t {
    // At least one tick was new.
    accepted,
    // Every tick was already in or already stepped: the normal fate of a sent-again command.
    repeated,
    // Another game's: an earlier game's late copies, or a game this machine has not begun.
    otherGame,
    // A seat outside the match or one of this machine's own.
    notRemoteSeat,
    // A tick beyond the window, further ahead than its machine can have scheduled it.
    beyondWindow,
    // A tick already in, or already stepped, with other controls.
    conflicting,
};

// Keeps a message's new ticks, unless any tick of it is out of reach or differs from one already
// in or stepped: then none is kept, so that this machine never steps ticks it could not pass on.
// Ticks stepped longer ago than the window are past comparing and past mattering to any machine.
CommandVerdict ReceiveCommands(Lockstep& lockstep, const TickCommands& commands);

// The seat's controls for a tick the match's state has not stepped yet, when they are in: what a
// field shown ahead of the match's state steps with.
bool SeatCommandAt(const Lockstep& lockstep, int32_t seat, uint32_t tick, FieldControls& controls);

// Every seat's command for the tick is in (and the tick is the next or within the window).
bool ReadyToStep(const Lockstep& lockstep, uint32_t tick);

// The other machines (bit m: machine m) that hold a seat whose command for the tick is not in: the
// ones a machine that cannot step it waits for.
uint8_t MachinesLacking(const Lockstep& lockstep, uint32_t tick);

// The next tick's command (elapsedMs tickMs, every seat's controls), which must be ready; the tick
// is then stepped.
FrameCommand StepTick(Lockstep& lockstep);

// Whether a fingerprint belongs after the tick just stepped: every fingerprintEveryTicks ticks.
bool IsFingerprintTick(uint32_t tick);

// Keeps one machine's fingerprint of the piles at a tick and compares it with every other
// machine's for that tick; a difference sets desyncTick. False (and nothing kept) for a machine
// outside the match, a tick that is no checkpoint, or one too far from the next tick.
bool RecordFingerprint(Lockstep& lockstep, int8_t machine, uint32_t tick, uint64_t fingerprint);
