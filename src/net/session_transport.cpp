// The session's ENet host and connections: sends, the slots connection requests hold, a peer's
// settings, silence, and the session's close.
#include "net/session_transport.h"

#include <enet/enet.h>

#include <cstdlib>

#include "net/datagram_filter.h"
#include "net/lobby_link.h"
#include "net/session_admission.h"
#include "net/session_drops.h"

namespace {

// What ENet may hold of one peer's messages in all: an honest machine sends a few hundred a
// second, each a few dozen bytes, so this is not reached while a lost one is sent again.
constexpr size_t maxWaitingBytes = 32 * 1024;

void SendEncoded(_ENetPeer* peer, const EncodedMessage& encoded, bool reliable) {
    if (peer == nullptr)
        return;
    if (IsRelayStandIn(peer)) {
        SendThroughServer(peer, encoded.bytes.data(), encoded.size, reliable);
        return;
    }
    SendBytes(peer, encoded.bytes.data(), encoded.size, reliable);
}

}  // namespace

void Send(_ENetPeer* peer, const NetMessage& message, bool reliable) {
    SendEncoded(peer, EncodeMessage(message), reliable);
}

void SendToOthers(NetSession& session, const NetMessage& message, bool reliable,
                  int8_t exceptMachine) {
    const EncodedMessage encoded = EncodeMessage(message);
    for (NetPeer& peer : session.peers) {
        if (peer.peer != nullptr && peer.accepted && peer.machine != exceptMachine) {
            SendEncoded(peer.peer, encoded, reliable);
        }
    }
}

bool SameAddress(const ENetAddress& a, const ENetAddress& b) {
    return a.host == b.host && a.port == b.port;
}

bool CreateHost(NetSession& session, const ENetAddress* address, size_t peers) {
    session.host = enet_host_create(address, peers, channelCount, 0, 0);
    if (session.host == nullptr)
        return false;
    session.host->intercept = FilterDatagram;
    // ENet would take a fragmented packet of up to 32 MiB and allocate all of it on the first
    // fragment; no message of ours is fragmented, and one that fits a datagram still reaches the
    // decoder, which counts it as too long.
    session.host->maximumPacketSize = ENET_HOST_DEFAULT_MTU;
    session.host->maximumWaitingData = maxWaitingBytes;
    return true;
}

void ConfigurePeer(_ENetPeer* peer) {
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, peerSilenceLimitMs, peerSilenceLimitMs);
    enet_peer_ping_interval(peer, pingEveryMs);
    // ENet's throttle drops unreliable datagrams when the round trip varies, which would leave a
    // jittery link only the reliable copies and their retransmissions' wait; the commands are few
    // and small, so every one goes out.
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
}

NetPeer* PeerOf(NetSession& session, _ENetPeer* peer) {
    for (NetPeer& known : session.peers) {
        if (known.peer == peer)
            return &known;
    }
    return nullptr;
}

void MakeRoomForConnect(NetSession& session, ENetHost& host) {
    ENetPeer* oldest = nullptr;
    uint32_t oldestSinceMs = 0;
    for (size_t i = 0; i < host.peerCount && i < session.answeringSeen.size(); ++i) {
        ENetPeer& peer = host.peers[i];
        if (peer.state == ENET_PEER_STATE_DISCONNECTED ||
            SameAddress(peer.address, host.receivedAddress)) {
            return;
        }
        if (peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT && session.answeringSeen[i] &&
            (oldest == nullptr ||
             static_cast<int32_t>(session.answeringSinceMs[i] - oldestSinceMs) < 0)) {
            oldest = &peer;
            oldestSinceMs = session.answeringSinceMs[i];
        }
    }
    if (oldest != nullptr) {
        session.answeringSeen[static_cast<size_t>(oldest - host.peers)] = false;
        enet_peer_reset(oldest);
    }
}

void LetGoOfSlowConnects(NetSession& session, uint32_t nowMs) {
    for (size_t i = 0; i < session.host->peerCount && i < session.answeringSeen.size(); ++i) {
        ENetPeer& peer = session.host->peers[i];
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT) {
            session.answeringSeen[i] = false;
        } else if (!session.answeringSeen[i]) {
            session.answeringSeen[i] = true;
            session.answeringSinceMs[i] = nowMs;
        } else if (nowMs - session.answeringSinceMs[i] >= connectLimitMs) {
            session.answeringSeen[i] = false;
            enet_peer_reset(&peer);
        }
    }
}

NetPeer* TakeFreeSlot(NetSession& session, _ENetPeer* peer, uint32_t nowMs) {
    for (NetPeer& free : session.peers) {
        if (free.peer != nullptr)
            continue;
        free = NetPeer{};
        free.heard = true;
        free.lastHeardMs = nowMs;
        free.peer = peer;
        return &free;
    }
    return nullptr;
}

void TakeConnect(NetSession& session, _ENetPeer* peer, uint32_t nowMs) {
    ConfigurePeer(peer);
    if (TakeFreeSlot(session, peer, nowMs) != nullptr)
        return;
    enet_peer_disconnect_now(peer, 0);
}

void FreeSlot(NetSession& session, NetPeer& peer) {
    AddDrops(session.pastDrops, peer.drops);
    peer = NetPeer{};
}

void DropSilentPeers(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events) {
    for (NetPeer& peer : session.peers) {
        if (peer.peer == nullptr)
            continue;
        if (!peer.heard) {
            peer.heard = true;
            peer.lastHeardMs = nowMs;
        } else if (nowMs - peer.lastHeardMs >= peerSilenceLimitMs) {
            // Told, so that a machine that was only slow to ask hears it was let go.
            enet_peer_disconnect_now(peer.peer, 0);
            PeerGone(session, peer, events);
        }
    }
}

bool InitNetwork() {
    static const bool ready = [] {
        if (enet_initialize() != 0)
            return false;
        std::atexit(enet_deinitialize);
        return true;
    }();
    return ready;
}

uint16_t HostPort(const NetSession& session) {
    return session.host != nullptr ? session.host->address.port : 0;
}

bool SessionSettled(const NetSession& session) {
    for (const NetPeer& peer : session.peers) {
        if (peer.peer != nullptr && peer.accepted &&
            (!enet_list_empty(&peer.peer->outgoingCommands) ||
             !enet_list_empty(&peer.peer->sentReliableCommands))) {
            return false;
        }
    }
    return LobbyLinkSettled(session);
}

uint64_t SessionBytesSent(const NetSession& session) {
    return session.host == nullptr ? 0 : session.host->totalSentData;
}

uint64_t SessionDatagramsSent(const NetSession& session) {
    return session.host != nullptr ? session.host->totalSentPackets : 0;
}

void CloseSession(NetSession& session) {
    if (session.host == nullptr)
        return;
    SendToOthers(session, Leave{session.localMachine}, true, noMachine);
    enet_host_flush(session.host);
    for (NetPeer& peer : session.peers) {
        if (peer.peer != nullptr)
            enet_peer_disconnect_now(peer.peer, 0);
        peer.peer = nullptr;
    }
    if (session.lobbyLink && session.lobbyLink->server != nullptr)
        enet_peer_disconnect_now(session.lobbyLink->server, 0);
    session.lobbyLink.reset();
    enet_host_destroy(session.host);
    session.host = nullptr;
}
