// The round trip and its jitter to each machine, measured by the session's own pings.
#pragma once

#include <cstdint>

#include "net/net_session.h"

// A ping to every connected machine every pingEveryMs.
void SendPings(NetSession& session, uint32_t nowMs);
// A pong answers one of this machine's pings of the last peerSilenceLimitMs, or it is not taken.
bool TakePong(NetPeer& peer, const Pong& pong, uint32_t nowMs);
