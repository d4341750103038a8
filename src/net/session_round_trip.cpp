// Pings out and pongs in: each machine's round trip and jitter as running averages, the slowest
// path of the match through the host.
#include "net/session_round_trip.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>

#include "net/lobby_link.h"
#include "net/session_transport.h"

void SendPings(NetSession& session, uint32_t nowMs) {
    if (nowMs - session.lastPingMs < pingEveryMs)
        return;
    session.lastPingMs = nowMs;
    for (NetPeer& peer : session.peers) {
        // A machine relayed by the lobby server is pinged through it.
        if (peer.peer != nullptr &&
            (peer.peer->state == ENET_PEER_STATE_CONNECTED || IsRelayStandIn(peer.peer))) {
            // Unreliable, so that a lost one's retransmission never counts as a round trip;
            // their answers keep a quiet machine heard.
            Send(peer.peer, Ping{nowMs}, false);
        }
    }
}

bool TakePong(NetPeer& peer, const Pong& pong, uint32_t nowMs) {
    const uint32_t sample = nowMs - pong.pingSentMs;
    if (sample > peerSilenceLimitMs)
        return false;
    const int32_t sampleMs = static_cast<int32_t>(sample);
    if (peer.roundTripMs < 0) {
        peer.roundTripMs = sampleMs;
        return true;
    }
    peer.jitterMs = (3 * peer.jitterMs + std::abs(sampleMs - peer.roundTripMs)) / 4;
    peer.roundTripMs = (7 * peer.roundTripMs + sampleMs) / 8;
    return true;
}

int32_t MatchRoundTripMs(const NetSession& session) {
    // Two joiners talk through the host: their path is both their round trips.
    int32_t longest = -1, second = -1;
    for (const NetPeer& peer : session.peers) {
        if (peer.peer == nullptr || !peer.accepted || peer.roundTripMs < 0)
            continue;
        if (peer.roundTripMs > longest) {
            second = longest;
            longest = peer.roundTripMs;
        } else if (peer.roundTripMs > second) {
            second = peer.roundTripMs;
        }
    }
    return second < 0 ? longest : longest + second;
}
