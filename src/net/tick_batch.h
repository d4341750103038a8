// The batches that carry the seats' ticks between two machines: each repeats every tick its
// receiver has not said it holds, and says how many of the receiver's seats' ticks its sender
// holds, so that a lost datagram costs no wait for a retransmission and nothing is sent twice once
// it is known to be in. Pure: the session sends the batches.
#pragma once

#include <array>
#include <cstdint>

#include "net/lockstep.h"
#include "net/net_message.h"

// What a machine knows of another's holding in the game its lockstep plays.
struct BatchPeer {
    // How many of each seat's first ticks the other said it holds.
    std::array<uint32_t, maxPlayers> hasTicks{};
    // What this machine last told it that it holds of each seat.
    std::array<uint32_t, maxPlayers> toldHeld{};
    // It sent ticks since this machine's last batch to it: the next one answers them.
    bool owesAnswer = false;
};

// The batch for another machine: the ticks held of each seat in carriedSeats (bit k: seat k) that
// it lacks, and how many of each seat in answeredSeats this machine holds. False, and nothing
// changed, when there is nothing to tell it; otherwise the peer's record notes what was told.
bool MakeTickBatch(const Lockstep& lockstep, uint8_t carriedSeats, uint8_t answeredSeats,
                   BatchPeer& peer, TickBatch& batch);

// What of a batch was dropped.
struct BatchDrops {
    // Runs of seats the sender does not carry here.
    uint32_t notItsSeat = 0;
    // Runs beyond the window or that disagree with ticks held or stepped (none of such a run is
    // kept).
    uint32_t outOfOrder = 0;
};

// Takes a batch of the lockstep's game (another game's is no fault, and changes nothing): what it
// says the sender holds, and its runs of the seats in takenSeats that agree with the lockstep.
BatchDrops TakeTickBatch(Lockstep& lockstep, const TickBatch& batch, uint8_t takenSeats,
                         BatchPeer& peer);
