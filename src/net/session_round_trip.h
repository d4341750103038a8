// The round trip and its jitter to each machine, measured by the session's own pings, and the
// input delay chosen from them.
#pragma once

#include <cstdint>

#include "net/net_session.h"

// A ping to every connected machine every pingEveryMs.
void SendPings(NetSession& session, uint32_t nowMs);
// A pong answers one of this machine's pings of the last peerSilenceLimitMs, or it is not taken.
bool TakePong(NetPeer& peer, const Pong& pong, uint32_t nowMs);
// The input delay the round trips measured so far call for.
uint8_t MeasuredInputDelay(const NetSession& session);
