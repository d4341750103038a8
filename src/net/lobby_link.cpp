// The session's side of the lobby server: registering or joining by code, the introduction, the
// direct attempts and the sends that open the routers, and the relay's stand-ins.
#include "net/lobby_link.h"

#include <algorithm>
#include <cstring>

#include "net/host_address.h"
#include "net/net_texts.h"
#include "net/session_admission.h"
#include "net/session_dispatch.h"
#include "net/session_transport.h"

namespace {

// What marks the server's ENet peer (its data).
char lobbyServerMark = 0;
// What the host sends towards a joiner to open its router: no message of anyone's.
constexpr uint8_t punchByte = 0;

// Holds just for the link's relayPeers, whose data OpenLink points at the link; the server's peer
// carries a mark there instead.
LobbyLink* LinkOf(const ENetPeer* standIn) {
    return static_cast<LobbyLink*>(standIn->data);
}

uint8_t PartnerOf(const ENetPeer* standIn) {
    return static_cast<uint8_t>(standIn - LinkOf(standIn)->relayPeers.data());
}

// The four octets are copied as they stand, since ENet keeps the host in network byte order; the
// port is a plain number in both.
ENetAddress EnetAddressOf(const LobbyAddress& address) {
    ENetAddress out{};
    std::memcpy(&out.host, address.octets.data(), 4);
    out.port = address.port;
    return out;
}

// The port is asked of the socket because the system may have picked it. Without a usable
// interface the address stays 0, which TakeIntroduce and the router-opening sends read as no local
// address.
LobbyAddress OwnAddress(const NetSession& session) {
    ENetAddress bound{};
    enet_socket_get_address(session.host->socket, &bound);
    LobbyAddress own;
    const uint32_t host = FirstInterfaceAddress();
    std::memcpy(own.octets.data(), &host, 4);
    own.port = bound.port;
    return own;
}

// Before the server has connected and after it has gone, the message is dropped without a word and
// nothing is kept for later.
void SendToServer(LobbyLink& link, const LobbyMessage& message, bool reliable) {
    if (link.server == nullptr || !link.serverConnected)
        return;
    const EncodedLobbyMessage encoded = EncodeLobbyMessage(message);
    SendBytes(link.server, encoded.bytes.data(), encoded.size, reliable);
}

// The session's ENet host, the server's connection and the link; false with a message.
bool OpenLink(NetSession& session, const std::string& lobbyServer, size_t peers,
              const ENetAddress* bind, std::string& error) {
    std::string name;
    uint16_t port = 0;
    ENetAddress address{};
    // The order counts: the network has to be up before the name is looked up, and the lookup
    // needs the name that ParseHostAndPort splits off.
    if (!InitNetwork() || !ParseHostAndPort(lobbyServer, name, port, defaultLobbyPort) ||
        enet_address_set_host(&address, name.c_str()) != 0) {
        error = UnknownHostText(lobbyServer);
        return false;
    }
    address.port = port;
    if (!CreateHost(session, bind, peers)) {
        error = UnreachableHostText(lobbyServer);
        return false;
    }
    session.lobbyLink = std::make_shared<LobbyLink>();
    LobbyLink& link = *session.lobbyLink;
    link.serverText = lobbyServer;
    for (ENetPeer& standIn : link.relayPeers) {
        // LinkOf follows this pointer back. The link sits behind a shared pointer, so its address
        // holds even if the session itself is moved.
        standIn.data = &link;
        // Empty lists, so that the session's checks of what is queued read them as ENet would.
        for (ENetList* list : {&standIn.acknowledgements, &standIn.sentReliableCommands,
                               &standIn.sentUnreliableCommands, &standIn.outgoingCommands,
                               &standIn.dispatchedCommands}) {
            enet_list_clear(list);
        }
    }
    link.server = enet_host_connect(session.host, &address, channelCount, 0);
    if (link.server == nullptr) {
        CloseSession(session);
        error = UnreachableHostText(lobbyServer);
        return false;
    }
    // The address of the mark is what counts, not its value; IsLobbyServerPeer compares against
    // it.
    link.server->data = &lobbyServerMark;
    // The first 0 keeps ENet's own retry limit. With the least and the longest wait equal,
    // unanswered reliable data ends the connection after that one span, however the retries went.
    enet_peer_timeout(link.server, 0, lobbyServerSilenceMs, lobbyServerSilenceMs);
    return true;
}

void Report(std::vector<NetEvent>& events, NetEventType type, const std::string& text) {
    NetEvent event;
    event.type = type;
    event.text = text;
    events.push_back(event);
}

// The relayed partner's slot on the host, taken when its first message comes.
NetPeer* RelayedSlot(NetSession& session, uint8_t partner, uint32_t nowMs) {
    LobbyLink& link = *session.lobbyLink;
    ENetPeer* standIn = &link.relayPeers[partner];
    // A partner already seated is found first, so its later messages do not take a second slot. A
    // joiner takes none here: ServiceLobbyLink fills its slot 0 when it settles on the relay.
    if (NetPeer* known = PeerOf(session, standIn))
        return known;
    if (!session.hosting || !link.partners[partner].introduced)
        return nullptr;
    return TakeFreeSlot(session, standIn, nowMs);
}

// A relayed game message, handed to the session as ENet would hand it a machine's.
void TakeRelay(NetSession& session, const Relay& relay, bool reliable, uint32_t nowMs,
               std::vector<NetEvent>& events) {
    if (RelayedSlot(session, relay.partner, nowMs) == nullptr)
        return;
    ENetEvent event{};
    event.type = ENET_EVENT_TYPE_RECEIVE;
    event.peer = &session.lobbyLink->relayPeers[relay.partner];
    // ENet copies the bytes into the packet, so it outlives the decoded message. The flag passes
    // on how the server's own message came, reliable or not.
    event.packet = enet_packet_create(relay.bytes.data(), relay.size,
                                      reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (event.packet != nullptr)
        TakeEvent(session, event, nowMs, events);
}

// On the host this just records where the partner is, and ServiceLobbyLink does the sending; on a
// joiner it starts the connection attempts.
void TakeIntroduce(NetSession& session, const Introduce& introduce, uint32_t nowMs) {
    LobbyLink& link = *session.lobbyLink;
    const uint8_t partner = session.hosting ? introduce.partner : lobbyHostPartner;
    // A host accepts partners other than lobbyHostPartner, a joiner accepts that one alone; an
    // introduction that does not fit the side is ignored.
    if (session.hosting == (introduce.partner == lobbyHostPartner))
        return;
    LobbyPartner& known = link.partners[partner];
    // Starting afresh means that a repeated introduction also restarts the wait counted from
    // introducedMs.
    known = LobbyPartner{};
    known.introduced = true;
    known.introducedMs = nowMs;
    known.seen = EnetAddressOf(introduce.seen);
    known.local = EnetAddressOf(introduce.local);
    if (session.hosting || link.decided)
        return;
    // Both of the host's addresses at once: the one the server saw, and its own when the two
    // machines share a home.
    link.attempts[0] = enet_host_connect(session.host, &known.seen, channelCount, 0);
    // When both addresses are the same, a second attempt would only knock at the same door. An
    // attempt ENet cannot start stays null and is skipped later.
    if (known.local.host != 0 && !SameAddress(known.local, known.seen))
        link.attempts[1] = enet_host_connect(session.host, &known.local, channelCount, 0);
}

void TakeServerMessage(NetSession& session, ENetPacket* packet, uint32_t nowMs,
                       std::vector<NetEvent>& events) {
    const LobbyDecodeResult decoded = DecodeLobbyMessage(packet->data, packet->dataLength);
    // The flag is read while the packet still exists; from the destroy on, only the decoded
    // message is used.
    const bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    enet_packet_destroy(packet);
    LobbyLink& link = *session.lobbyLink;
    if (decoded.error != DecodeError::none) {
        ++session.refusedDatagrams;
        return;
    }
    const LobbyMessage& message = decoded.message;
    if (const auto* relay = std::get_if<Relay>(&message)) {
        TakeRelay(session, *relay, reliable, nowMs, events);
    } else if (const auto* code = std::get_if<MatchCode>(&message)) {
        // The first code stands: a second one neither replaces it nor is reported again.
        if (session.hosting && link.code.empty()) {
            link.code = InviteCodeText(code->code);
            Report(events, NetEventType::inviteCode, link.code);
        }
    } else if (const auto* introduce = std::get_if<Introduce>(&message)) {
        TakeIntroduce(session, *introduce, nowMs);
    } else if (const auto* refuse = std::get_if<LobbyRefuse>(&message)) {
        // A refused host reports the server as gone and its session is not marked refused, whereas
        // a joiner has no way in without the server and is marked so.
        if (session.hosting) {
            Report(events, NetEventType::lobbyServerGone, LobbyRefusalText(refuse->reason));
        } else {
            session.refused = true;
            Report(events, NetEventType::refused, LobbyRefusalText(refuse->reason));
        }
    }
}

void TakeServerConnect(NetSession& session) {
    LobbyLink& link = *session.lobbyLink;
    // This has to come before the sends below, since SendToServer drops what it is given while the
    // flag is false.
    link.serverConnected = true;
    enet_peer_ping_interval(link.server, pingEveryMs);
    // With a deceleration of 0 ENet does not lower its throttle when round trips grow longer, so
    // it does not start dropping unreliable messages on its own.
    enet_peer_throttle_configure(link.server, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
    if (session.hosting)
        SendToServer(link, RegisterMatch{OwnAddress(session)}, true);
    else
        SendToServer(link, JoinMatch{link.joinCode, OwnAddress(session)}, true);
}

// The server went away: the machines it relayed are gone with it.
void TakeServerGone(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events) {
    LobbyLink& link = *session.lobbyLink;
    const bool wasConnected = link.serverConnected;
    // Cleared before the relayed machines are taken out, so that anything sent meanwhile is
    // dropped by SendToServer and does not reach a dead peer.
    link.server = nullptr;
    link.serverConnected = false;
    const std::string text =
        wasConnected ? "The lobby server went away" : UnreachableHostText(link.serverText);
    // A joiner that has no path to the host yet cannot go on.
    if (!session.hosting && session.peers[0].peer == nullptr) {
        Report(events, NetEventType::unreachable, text);
        return;
    }
    Report(events, NetEventType::lobbyServerGone, text);
    for (ENetPeer& standIn : link.relayPeers) {
        if (PeerOf(session, &standIn) == nullptr)
            continue;
        ENetEvent event{};
        event.type = ENET_EVENT_TYPE_DISCONNECT;
        event.peer = &standIn;
        TakeEvent(session, event, nowMs, events);
    }
}

// Setting decided ends the joiner's search: later introductions start no attempts and
// ServiceLobbyLink no longer turns to the relay. The server hears of the path if it is still
// connected.
void Choose(NetSession& session, bool direct, std::vector<NetEvent>& events) {
    LobbyLink& link = *session.lobbyLink;
    link.decided = true;
    SendToServer(
        link, PathReport{lobbyHostPartner, direct ? LobbyPath::direct : LobbyPath::relayed}, true);
    Report(events, NetEventType::pathChosen, direct ? "direct" : "relayed");
}

// Joiner: an attempt connected first; it is the host's connection from now on, and the other is
// let go.
void TakeAttemptConnect(NetSession& session, ENetPeer* attempt, std::vector<NetEvent>& events) {
    LobbyLink& link = *session.lobbyLink;
    for (ENetPeer*& other : link.attempts) {
        if (other != nullptr && other != attempt)
            enet_peer_reset(other);
        // The winner's entry is cleared too. Otherwise TakeLobbyEvent would go on taking the
        // host's messages for those of an attempt and destroy them.
        other = nullptr;
    }
    // A joiner keeps the host in slot 0, as machine 0, whichever path is chosen.
    NetPeer& hostPeer = session.peers[0];
    hostPeer = NetPeer{};
    hostPeer.peer = attempt;
    hostPeer.machine = 0;
    Choose(session, true, events);
}

// Host: whether the partner's direct connection stands, so that the sends towards it can stop.
bool ConnectedFrom(const NetSession& session, const LobbyPartner& partner) {
    for (const NetPeer& peer : session.peers) {
        if (peer.peer != nullptr && !IsRelayStandIn(peer.peer) &&
            peer.peer->state == ENET_PEER_STATE_CONNECTED &&
            (SameAddress(peer.peer->address, partner.seen) ||
             SameAddress(peer.peer->address, partner.local))) {
            return true;
        }
    }
    return false;
}

bool Relaying(NetSession& session) {
    return std::any_of(session.lobbyLink->relayPeers.begin(), session.lobbyLink->relayPeers.end(),
                       [&](ENetPeer& standIn) { return PeerOf(session, &standIn) != nullptr; });
}

}  // namespace

bool HostSessionWithCode(NetSession& session, const std::string& lobbyServer,
                         const NetIdentity& identity, uint8_t seatCount,
                         const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error) {
    CloseSession(session);
    session = NetSession{};
    ENetAddress any{};
    any.host = ENET_HOST_ANY;
    // Port 0 lets the system choose: joiners learn the port from the server, and OwnAddress reads
    // it back from the socket.
    any.port = 0;
    // The joiners' slots and the server's connection.
    if (!OpenLink(session, lobbyServer, maxPeerSlots + 1, &any, error))
        return false;
    TakeHostSeats(session, identity, seatCount, seatKinds);
    return true;
}

bool JoinSessionByCode(NetSession& session, const std::string& lobbyServer, const std::string& code,
                       const NetIdentity& identity, uint8_t seatCount,
                       const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error) {
    CloseSession(session);
    session = NetSession{};
    InviteCode joinCode{};
    // Checked before OpenLink, so a mistyped code opens no socket and contacts no server.
    if (!NormalizeInviteCode(code, joinCode)) {
        error = "An invite code is six letters and digits";
        return false;
    }
    // The server's connection and the two attempts at the host.
    if (!OpenLink(session, lobbyServer, 3, nullptr, error))
        return false;
    // OpenLink creates the link, so the code can be stored only now; that is still in time, since
    // TakeServerConnect reads it when the connect event is handled.
    session.lobbyLink->joinCode = joinCode;
    session.hostAndPort = "code " + InviteCodeText(joinCode);
    session.identity = identity;
    session.localMachine = noMachine;
    // At least one seat is asked for: 0 becomes 1, and anything above maxPlayers becomes
    // maxPlayers.
    session.localSeatCount = static_cast<uint8_t>(std::clamp<int32_t>(seatCount, 1, maxPlayers));
    session.localSeatKinds = seatKinds;
    return true;
}

bool IsLobbyServerPeer(const ENetPeer* peer) {
    return peer != nullptr && peer->data == &lobbyServerMark;
}

bool IsRelayStandIn(const ENetPeer* peer) {
    return peer != nullptr && peer->host == nullptr && peer->data != nullptr;
}

// The counterpart of TakeRelay: the bytes are wrapped with the partner's number and go over the
// server's connection. What exceeds the relay's buffer is cut off, and without a connected server
// nothing is sent.
void SendThroughServer(ENetPeer* standIn, const uint8_t* bytes, size_t size, bool reliable) {
    LobbyLink& link = *LinkOf(standIn);
    Relay relay;
    relay.partner = PartnerOf(standIn);
    relay.size = static_cast<uint16_t>(std::min(size, relay.bytes.size()));
    std::memcpy(relay.bytes.data(), bytes, relay.size);
    SendToServer(link, relay, reliable);
}

// True means the event is dealt with here; false leaves it to the session, as for a direct
// machine's messages.
bool TakeLobbyEvent(NetSession& session, const ENetEvent& event, uint32_t nowMs,
                    std::vector<NetEvent>& events) {
    if (!session.lobbyLink)
        return false;
    LobbyLink& link = *session.lobbyLink;
    // With the server gone link.server is null, and an event without a peer would match it but for
    // the second test.
    if (event.peer == link.server && link.server != nullptr) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                TakeServerConnect(session);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                TakeServerMessage(session, event.packet, nowMs, events);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                TakeServerGone(session, nowMs, events);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        return true;
    }
    const auto attempt = std::find(link.attempts.begin(), link.attempts.end(), event.peer);
    // Emptied attempts are null as well, so an event without a peer would be found among them.
    if (event.peer == nullptr || attempt == link.attempts.end())
        return false;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        // The session goes on to ask the host to be let in.
        TakeAttemptConnect(session, event.peer, events);
        return false;
    }
    // An attempt that failed: the other, or the relay, may still come.
    if (event.type == ENET_EVENT_TYPE_RECEIVE)
        enet_packet_destroy(event.packet);
    *attempt = nullptr;
    return true;
}

void ServiceLobbyLink(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events) {
    if (!session.lobbyLink)
        return;
    LobbyLink& link = *session.lobbyLink;
    // Both times come from ENet's clock, which nowMs need not share. This limit applies while
    // someone is relayed; otherwise the timeout set in OpenLink decides.
    if (link.serverConnected && Relaying(session) &&
        session.host->serviceTime - link.server->lastReceiveTime > relayingServerSilenceMs) {
        // A reset raises no disconnect event, so TakeServerGone is called by hand, and after the
        // reset, because it clears link.server.
        enet_peer_reset(link.server);
        TakeServerGone(session, nowMs, events);
        return;
    }
    if (session.hosting) {
        for (LobbyPartner& partner : link.partners) {
            // The sends run from the introduction until directWaitMs has passed or the partner is
            // connected, spaced by punchEveryMs. The unsigned differences stay right when the
            // clock wraps.
            if (!partner.introduced || nowMs - partner.introducedMs > directWaitMs ||
                nowMs - partner.lastPunchMs < punchEveryMs || ConnectedFrom(session, partner)) {
                continue;
            }
            partner.lastPunchMs = nowMs;
            ENetBuffer buffer;
            uint8_t punch = punchByte;
            buffer.data = &punch;
            buffer.dataLength = 1;
            // Sent from ENet's own socket, since the router has to open the very port the joiner
            // will connect to. A single byte is too short for an ENet header, so CheckDatagram
            // rates it a stranger's.
            enet_socket_send(session.host->socket, &partner.seen, &buffer, 1);
            if (partner.local.host != 0)
                enet_socket_send(session.host->socket, &partner.local, &buffer, 1);
        }
        return;
    }
    const LobbyPartner& host = link.partners[lobbyHostPartner];
    // The joiner gives the direct attempts directWaitMs before it settles for the relay, and the
    // relay is of use only while the server is connected.
    if (link.decided || !host.introduced || nowMs - host.introducedMs < directWaitMs ||
        !link.serverConnected) {
        return;
    }
    // Dropped before the relay is chosen: TakeAttemptConnect does not look at decided, so a late
    // connect would overwrite slot 0.
    for (ENetPeer*& attempt : link.attempts) {
        if (attempt != nullptr)
            enet_peer_reset(attempt);
        attempt = nullptr;
    }
    NetPeer& hostPeer = session.peers[0];
    hostPeer = NetPeer{};
    hostPeer.peer = &link.relayPeers[lobbyHostPartner];
    hostPeer.machine = 0;
    hostPeer.heard = true;
    hostPeer.lastHeardMs = nowMs;
    Choose(session, false, events);
    // Also for want of a connect event, the request to be let in is sent here, after Choose has
    // queued the path report.
    SendJoinRequest(session, hostPeer.peer);
}

void TellLobbyMatchBegins(NetSession& session) {
    if (session.lobbyLink && session.hosting)
        SendToServer(*session.lobbyLink, MatchBegins{}, true);
}

// Settled means that nothing for the server is still waiting to be sent or acknowledged. Without a
// link or a server it is true at once, so a caller waiting on it is not held up.
bool LobbyLinkSettled(const NetSession& session) {
    if (!session.lobbyLink || session.lobbyLink->server == nullptr)
        return true;
    const ENetPeer* server = session.lobbyLink->server;
    return enet_list_empty(&server->outgoingCommands) &&
           enet_list_empty(&server->sentReliableCommands);
}

bool MachineRelayed(const NetSession& session, int8_t machine) {
    if (!session.lobbyLink)
        return false;
    for (const NetPeer& peer : session.peers) {
        // On the host a slot counts once its machine is accepted; a joiner's slot 0 counts as soon
        // as it is filled. A machine found in no slot is reported as not relayed.
        if (peer.peer != nullptr && peer.machine == machine && (peer.accepted || !session.hosting))
            return IsRelayStandIn(peer.peer);
    }
    return false;
}
