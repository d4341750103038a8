// The session's life: hosting, joining and each frame's service, which takes what ENet received
// (through the datagram filter) and hands it on by concept: transport and silence, admission and
// seats, the lobby, the lockstep's carriage, the round trip and readiness (the session_*.cpp
// files).
#include "net/net_session.h"

#include <enet/enet.h>

#include <algorithm>

#include "net/datagram_filter.h"
#include "net/host_address.h"
#include "net/lobby_link.h"
#include "net/net_texts.h"
#include "net/session_admission.h"
#include "net/session_carriage.h"
#include "net/session_dispatch.h"
#include "net/session_round_trip.h"
#include "net/session_transport.h"

namespace {

// Events taken in one service: the rest waits for the next frame.
constexpr int32_t maxEventsPerService = 512;

}  // namespace

// Sets up the session fields and the lobby's first seats without opening a connection, so it must
// follow the reset of the session, which would wipe them.
void TakeHostSeats(NetSession& session, const NetIdentity& identity, uint8_t seatCount,
                   const std::array<SeatKind, maxPlayers>& seatKinds) {
    session.hosting = true;
    session.identity = identity;
    session.localMachine = 0;
    // Clamped as int32_t before narrowing: a count of 0 becomes 1, one above maxPlayers becomes
    // maxPlayers. The lobby is given this clamped count, so both agree.
    session.localSeatCount = static_cast<uint8_t>(std::clamp<int32_t>(seatCount, 1, maxPlayers));
    session.localSeatKinds = seatKinds;
    TakeSeats(session.lobby, 0, session.localSeatCount, seatKinds);
}

bool HostSession(NetSession& session, uint16_t port, const NetIdentity& identity, uint8_t seatCount,
                 const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error) {
    // Closing comes before the reset: the assignment overwrites the raw host pointer, and an ENet
    // host still open would be lost.
    CloseSession(session);
    session = NetSession{};
    if (!InitNetwork()) {
        error = HostPortText(port);
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    if (!CreateHost(session, &address, maxPeerSlots)) {
        error = HostPortText(port);
        return false;
    }
    TakeHostSeats(session, identity, seatCount, seatKinds);
    return true;
}

bool JoinSession(NetSession& session, const std::string& hostAndPort, const NetIdentity& identity,
                 uint8_t seatCount, const std::array<SeatKind, maxPlayers>& seatKinds,
                 std::string& error) {
    CloseSession(session);
    session = NetSession{};
    std::string name;
    uint16_t port = 0;
    ENetAddress address{};
    // The order matters: ENet must be started before it resolves a name, and the name comes from
    // the parse. The lookup can block, unlike the servicing later. It fills only the address's
    // host, so the port is set separately.
    if (!InitNetwork() || !ParseHostAndPort(hostAndPort, name, port) ||
        enet_address_set_host(&address, name.c_str()) != 0) {
        error = UnknownHostText(hostAndPort);
        return false;
    }
    address.port = port;
    if (!CreateHost(session, nullptr, 1)) {
        error = UnreachableHostText(hostAndPort);
        return false;
    }
    session.hostAndPort = hostAndPort;
    session.identity = identity;
    // This machine has no number until the host's acceptance brings one.
    session.localMachine = noMachine;
    session.localSeatCount = static_cast<uint8_t>(std::clamp<int32_t>(seatCount, 1, maxPlayers));
    session.localSeatKinds = seatKinds;
    NetPeer& hostPeer = session.peers[0];
    // This only starts the handshake; a null peer means it could not even begin, and the ENet host
    // just created has to be closed again.
    hostPeer.peer = enet_host_connect(session.host, &address, channelCount, 0);
    hostPeer.machine = 0;
    if (hostPeer.peer == nullptr) {
        CloseSession(session);
        error = UnreachableHostText(hostAndPort);
        return false;
    }
    // The throttle is set once connected; until then only the silence limit.
    enet_peer_timeout(hostPeer.peer, ENET_PEER_TIMEOUT_LIMIT, peerSilenceLimitMs,
                      peerSilenceLimitMs);
    return true;
}

// Received events are taken before the silence checks, so a message that was already waiting
// counts for its sender, and before the tick batches, so these can reflect what just arrived.
void ServiceSession(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events) {
    if (session.host == nullptr)
        return;
    SendPings(session, nowMs);
    SetFilteredSession(&session);
    ENetEvent event;
    for (int32_t i = 0; i < maxEventsPerService; ++i) {
        // The timeout of 0 returns at once; 0 (nothing left) and a negative result (failure) both
        // end the loop.
        if (enet_host_service(session.host, &event, 0) <= 0)
            break;
        TakeEvent(session, event, nowMs, events);
    }
    SetFilteredSession(nullptr);
    ServiceLobbyLink(session, nowMs, events);
    LetGoOfSlowConnects(session, nowMs);
    DropSilentPeers(session, nowMs, events);
    ReportDesync(session, events);
    SendTickBatches(session, nowMs);
    // Sends what was queued above now, not at the next frame's service.
    enet_host_flush(session.host);
}
