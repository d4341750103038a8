// Making and taking the batches of ticks.
#include "net/tick_batch.h"

#include <algorithm>

// Two counts kept for each peer steer the batches: hasTicks, what it said it holds, sets where the
// runs begin, and toldHeld, what it was last told, shows whether there is news. TakeTickBatch
// raises hasTicks and sets owesAnswer, and the next MakeTickBatch reads both. Sending does not
// move hasTicks, so the same ticks go out again until the peer's own count covers them.
bool MakeTickBatch(const Lockstep& lockstep, uint8_t carriedSeats, uint8_t answeredSeats,
                   BatchPeer& peer, TickBatch& batch) {
    batch = TickBatch{};
    batch.game = lockstep.game;
    for (int32_t seat = 0; seat < lockstep.players; ++seat) {
        const uint8_t bit = static_cast<uint8_t>(1 << seat);
        if ((carriedSeats & bit) &&
            HeldTicksFrom(lockstep, seat, peer.hasTicks[seat], batch.runs[seat])) {
            batch.runMask = static_cast<uint8_t>(batch.runMask | bit);
        }
        if (answeredSeats & bit) {
            batch.held[seat] = HeldTicks(lockstep, seat);
            batch.heldMask = static_cast<uint8_t>(batch.heldMask | bit);
        }
    }
    // An owed answer is sent even when the counts are unchanged, since the batch that told them
    // may have been lost.
    if (batch.runMask == 0 && !peer.owesAnswer && batch.held == peer.toldHeld)
        return false;
    peer.toldHeld = batch.held;
    peer.owesAnswer = false;
    return true;
}

BatchDrops TakeTickBatch(Lockstep& lockstep, const TickBatch& batch, uint8_t takenSeats,
                         BatchPeer& peer) {
    BatchDrops drops;
    // An earlier game's late copies, or a game this machine has not begun: its sender sends the
    // ticks again until this machine says it holds them.
    if (batch.game != lockstep.game)
        return drops;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        const uint8_t bit = static_cast<uint8_t>(1 << seat);
        // The larger count wins because batches can arrive out of order: with 12 known, a late
        // batch that says 9 leaves 12.
        if (batch.heldMask & bit)
            peer.hasTicks[seat] = std::max(peer.hasTicks[seat], batch.held[seat]);
        if (!(batch.runMask & bit))
            continue;
        // Set even for a run that proves repeated or refused: a peer that still sends ticks may
        // not have heard what is held here.
        peer.owesAnswer = true;
        if (!(takenSeats & bit)) {
            ++drops.notItsSeat;
            continue;
        }
        switch (ReceiveCommands(lockstep, batch.runs[seat])) {
            case CommandVerdict::accepted:
            case CommandVerdict::repeated:
            case CommandVerdict::otherGame:
                break;
            case CommandVerdict::notRemoteSeat:
                ++drops.notItsSeat;
                break;
            case CommandVerdict::beyondWindow:
            case CommandVerdict::conflicting:
                ++drops.outOfOrder;
                break;
        }
    }
    return drops;
}
