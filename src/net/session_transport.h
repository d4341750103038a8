// The session's transport: its ENet host and channels, sending to one machine or to all, the
// slots of machines that connect, and the silence after which a machine has left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/enet_send.h"
#include "net/net_session.h"

struct _ENetAddress;

void Send(_ENetPeer* peer, const NetMessage& message, bool reliable);
// To every accepted machine but one (noMachine: to all), encoded once.
void SendToOthers(NetSession& session, const NetMessage& message, bool reliable,
                  int8_t exceptMachine);

bool SameAddress(const _ENetAddress& a, const _ENetAddress& b);

// The session's ENet host on an address (nullptr: a joiner's, on any port) with room for `peers`,
// with the datagram filter and ENet's bounds set; false when it cannot be made.
bool CreateHost(NetSession& session, const _ENetAddress* address, size_t peers);
// A connected machine's silence limit, pings and throttle.
void ConfigurePeer(_ENetPeer* peer);
NetPeer* PeerOf(NetSession& session, _ENetPeer* peer);

// When every slot is taken, a new connection request lets go of the oldest one still waiting for
// the acknowledgement of its answer: requests that are never acknowledged then keep an honest
// machine out only by coming faster than it answers. A request from an address that holds a slot
// already is ENet's to ignore.
void MakeRoomForConnect(NetSession& session, _ENetHost& host);
// ENet lets a connection request whose answer is never acknowledged hold its slot for half a
// minute: the session lets it go after connectLimitMs.
void LetGoOfSlowConnects(NetSession& session, uint32_t nowMs);
// A free slot of the session's for the peer, heard now; null when every slot is taken.
NetPeer* TakeFreeSlot(NetSession& session, _ENetPeer* peer, uint32_t nowMs);
// Host: a machine connected; it has a slot (ENet connects no more than there are) until it joins,
// leaves or is let go.
void TakeConnect(NetSession& session, _ENetPeer* peer, uint32_t nowMs);
// Empties a machine's slot; what it had dropped stays counted.
void FreeSlot(NetSession& session, NetPeer& peer);

// ENet notices silence only when a retransmission's timer runs out, and those double: the limit
// is kept here, from the last message each machine sent that was taken (pings and what was dropped
// keep no machine heard, and on the host a machine that has not joined is never heard).
void DropSilentPeers(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events);
