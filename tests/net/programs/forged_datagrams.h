// Datagrams a bare ENet connection would never send, written by hand with the connection's own
// peer number and session, so that the host's ENet takes them for the connection's.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <vector>

// What a flood of one kind sent.
struct FloodCount {
    uint64_t datagrams = 0;
    uint64_t commands = 0;
};

enum class FloodKind {
    // Empty unreliable sends naming a reliable send still to come: ENet keeps each, uncounted.
    unreliableAhead,
    // Reliable sends far past the next one due, with a message's worth of bytes.
    reliableAhead,
    // Unsequenced sends of message size with bytes that are no message.
    unsequencedJunk,
    // Fragments of a packet of a megabyte.
    fragments,
};

// Sends forged datagrams of one kind over the connected peer for `milliseconds`, servicing the
// connection between bursts so that it stays up.
FloodCount Flood(ENetHost* host, ENetPeer* peer, FloodKind kind, uint32_t milliseconds);
