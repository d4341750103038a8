// The filter ENet runs on every datagram it receives, before it reads one: what is no connection
// request and no datagram of a machine connected to us, or holds commands no machine of ours
// sends, is dropped and counted there.
#pragma once

struct _ENetHost;
struct _ENetEvent;
struct NetSession;

// The session whose counters the filter adds to while ENet services its host; nullptr after.
void SetFilteredSession(NetSession* session);

// ENet's intercept: 1 drops the datagram, 0 lets ENet read it.
int FilterDatagram(_ENetHost* host, _ENetEvent* event);
