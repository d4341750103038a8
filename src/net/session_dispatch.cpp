// Each ENet event and each message by its kind: pings answered, pongs timed, join requests and
// answers before a machine is in, then commands, fingerprints, readiness, leaving and what only
// the host sends; what was taken keeps its sender heard.
#include "net/session_dispatch.h"

#include <enet/enet.h>

#include "net/lobby_link.h"
#include "net/session_admission.h"
#include "net/session_carriage.h"
#include "net/session_lobby.h"
#include "net/session_readiness.h"
#include "net/session_round_trip.h"
#include "net/session_transport.h"

namespace {

// A message from a machine this side knows (on the host a joiner, on a joiner the host); true
// when it was taken (a ping, which anyone may send, is answered but not taken).
bool TakeMessage(NetSession& session, NetPeer& peer, const NetMessage& message, uint32_t nowMs,
                 std::vector<NetEvent>& events) {
    if (const auto* ping = std::get_if<Ping>(&message)) {
        Send(peer.peer, Pong{ping->sentMs}, false);
        return false;
    }
    if (const auto* pong = std::get_if<Pong>(&message))
        return TakePong(peer, *pong, nowMs);
    if (!peer.accepted) {
        return session.hosting ? TakeBeforeJoin(session, peer, message, events)
                               : TakeJoinAnswer(session, peer, message, events);
    }
    if (const auto* batch = std::get_if<TickBatch>(&message))
        return TakeTickBatch(session, peer, *batch);
    if (const auto* print = std::get_if<PileFingerprint>(&message))
        return TakeFingerprint(session, peer, *print);
    if (const auto* ready = std::get_if<ReadyForNextGame>(&message))
        return TakeReady(session, peer, *ready, events);
    if (const auto* leave = std::get_if<Leave>(&message))
        return TakeLeave(session, peer, *leave, events);
    return TakeFromHost(session, peer, message, events);
}

// Host: a machine whose join request could not be read still hears that it was refused (its
// version text may be longer than this version reads).
void TakeUnreadable(NetSession& session, NetPeer& peer, const DecodeResult& decoded,
                    std::vector<NetEvent>& events) {
    ++peer.drops.malformed[static_cast<size_t>(decoded.error)];
    if (session.hosting && !peer.accepted &&
        decoded.headerType == static_cast<uint8_t>(MessageType::joinRequest)) {
        Refuse(session, peer.peer, RefuseReason::otherVersion,
               VersionNames{"", session.identity.protocolVersion}, events);
    }
}

void TakeReceived(NetSession& session, NetPeer& peer, ENetPacket* packet, uint32_t nowMs,
                  std::vector<NetEvent>& events) {
    const DecodeResult decoded = DecodeMessage(packet->data, packet->dataLength);
    enet_packet_destroy(packet);
    if (decoded.error != DecodeError::none) {
        TakeUnreadable(session, peer, decoded, events);
        return;
    }
    _ENetPeer* const enetPeer = peer.peer;
    if (TakeMessage(session, peer, decoded.message, nowMs, events) && peer.peer == enetPeer &&
        (peer.accepted || !session.hosting)) {
        peer.lastHeardMs = nowMs;
    }
}

}  // namespace

void TakeEvent(NetSession& session, const ENetEvent& event, uint32_t nowMs,
               std::vector<NetEvent>& events) {
    if (TakeLobbyEvent(session, event, nowMs, events))
        return;
    NetPeer* peer = PeerOf(session, event.peer);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (session.hosting) {
                TakeConnect(session, event.peer, nowMs);
            } else if (peer != nullptr) {
                ConfigurePeer(event.peer);
                SendJoinRequest(session, event.peer);
            }
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            if (peer == nullptr) {
                // A machine already let go, still talking.
                enet_packet_destroy(event.packet);
                return;
            }
            TakeReceived(session, *peer, event.packet, nowMs, events);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (peer != nullptr)
                PeerGone(session, *peer, events);
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}
