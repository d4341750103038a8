// Our two ENet channels and one send on them, for the game's machines and the lobby server alike.
#pragma once

#include <cstddef>
#include <cstdint>

struct _ENetPeer;

// Reliable messages on one channel, unreliable ones (ticks sent again, pings) on the other.
constexpr uint8_t reliableChannel = 0;
constexpr uint8_t unreliableChannel = 1;
constexpr size_t channelCount = 2;

// Queues the bytes for the peer; unreliable ones go unsequenced, since ENet would drop one that a
// later one overtook and a tick sent again is as good late as early. A send ENet refuses is let
// go, as a lost datagram would be.
void SendBytes(_ENetPeer* peer, const uint8_t* bytes, size_t size, bool reliable);
