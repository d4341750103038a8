// The session over ENet: hosting and joining, admission to the seats, the dispatch and relay of
// every message, the round trip and input delay, and readiness between games.
#include "net/net_session.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "net/net_texts.h"

namespace {

constexpr enet_uint8 reliableChannel = 0;
constexpr enet_uint8 unreliableChannel = 1;
constexpr size_t channelCount = 2;
constexpr int32_t unmeasuredRoundTripMs = 200;
// Events taken in one service: the rest waits for the next frame.
constexpr int32_t maxEventsPerService = 512;

// The session being serviced, for the datagram filter ENet calls from inside its service.
NetSession* servicedSession = nullptr;

void SendEncoded(_ENetPeer* peer, const EncodedMessage& encoded, bool reliable) {
    if (peer == nullptr)
        return;
    // Unreliable datagrams unsequenced: ENet would drop one that a later one overtook, and a tick
    // sent again is as good late as early.
    ENetPacket* packet =
        enet_packet_create(encoded.bytes.data(), encoded.size,
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet != nullptr &&
        enet_peer_send(peer, reliable ? reliableChannel : unreliableChannel, packet) < 0) {
        enet_packet_destroy(packet);
    }
}

void Send(_ENetPeer* peer, const NetMessage& message, bool reliable) {
    SendEncoded(peer, EncodeMessage(message), reliable);
}

// To every accepted machine but one (noMachine: to all), encoded once.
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

// Lets through datagrams from a peer's address and connection requests; drops and counts the rest
// before ENet reads them.
int FilterDatagram(ENetHost* host, ENetEvent*) {
    for (size_t i = 0; i < host->peerCount; ++i) {
        const ENetPeer& peer = host->peers[i];
        if (peer.state != ENET_PEER_STATE_DISCONNECTED &&
            SameAddress(peer.address, host->receivedAddress)) {
            return 0;
        }
    }
    const enet_uint8* data = host->receivedData;
    const size_t size = host->receivedDataLength;
    if (size >= 2) {
        const enet_uint16 peerId = static_cast<enet_uint16>((data[0] << 8) | data[1]);
        const size_t header = (peerId & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
        const bool toNoPeer =
            (peerId & ENET_PROTOCOL_MAXIMUM_PEER_ID) == ENET_PROTOCOL_MAXIMUM_PEER_ID;
        if (toNoPeer && size >= header + sizeof(ENetProtocolConnect) &&
            (data[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT &&
            !(peerId & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)) {
            return 0;
        }
    }
    if (servicedSession != nullptr)
        ++servicedSession->strangerDatagrams;
    return 1;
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

uint8_t SeatMaskOf(const LobbyState& lobby, int8_t machine) {
    uint8_t mask = 0;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (lobby.seatMachine[seat] == machine)
            mask = static_cast<uint8_t>(mask | (1 << seat));
    }
    return mask;
}

// Seats in the lobby's order: the host's first, each machine's after those before it; a leaving
// machine's seats are freed and the later ones close up.
void TakeSeats(LobbyState& lobby, int8_t machine, uint8_t count,
               const std::array<SeatKind, maxPlayers>& kinds) {
    int32_t taken = 0;
    for (int32_t seat = 0; seat < maxPlayers && taken < count; ++seat) {
        if (lobby.seatMachine[seat] != noMachine)
            continue;
        lobby.seatMachine[seat] = machine;
        lobby.settings.seats[seat] = kinds[taken++];
    }
}

void FreeSeats(LobbyState& lobby, int8_t machine) {
    LobbyState closed;
    closed.settings = lobby.settings;
    closed.settings.seats = {};
    int32_t next = 0;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (lobby.seatMachine[seat] == noMachine || lobby.seatMachine[seat] == machine)
            continue;
        closed.seatMachine[next] = lobby.seatMachine[seat];
        closed.settings.seats[next++] = lobby.settings.seats[seat];
    }
    lobby = closed;
}

int8_t MachineOfPeerSlot(size_t slot) {
    return static_cast<int8_t>(slot + 1);
}

void SendLobby(NetSession& session) {
    SendToOthers(session, session.lobby, true, noMachine);
}

void Refuse(NetSession& session, _ENetPeer* peer, RefuseReason reason,
            const std::string& joinerVersion, std::vector<NetEvent>& events) {
    Send(peer, JoinRefuse{netProtocolVersion, reason, session.identity.versionText}, true);
    enet_peer_disconnect_later(peer, 0);
    NetEvent event;
    event.type = NetEventType::refused;
    event.text = RefusedJoinerText(reason, joinerVersion);
    events.push_back(event);
}

void HostTakesJoin(NetSession& session, NetPeer& peer, const JoinRequest& request,
                   std::vector<NetEvent>& events) {
    if (request.protocolVersion != netProtocolVersion ||
        request.versionText != session.identity.versionText) {
        Refuse(session, peer.peer, RefuseReason::otherVersion, request.versionText, events);
    } else if (request.blockFileHash != session.identity.blockFileHash) {
        Refuse(session, peer.peer, RefuseReason::otherData, request.versionText, events);
    } else if (session.matchBegun) {
        Refuse(session, peer.peer, RefuseReason::matchBegun, request.versionText, events);
    } else if (maxPlayers - TakenSeats(session.lobby) < request.seatCount) {
        Refuse(session, peer.peer, RefuseReason::hostFull, request.versionText, events);
    } else {
        peer.accepted = true;
        TakeSeats(session.lobby, peer.machine, request.seatCount, request.seatKinds);
        Send(peer.peer, JoinAccept{peer.machine, SeatMaskOf(session.lobby, peer.machine)}, true);
        SendLobby(session);
        NetEvent event;
        event.type = NetEventType::joined;
        event.machine = peer.machine;
        events.push_back(event);
    }
}

void MachineLeft(NetSession& session, int8_t machine, std::vector<NetEvent>& events) {
    NetEvent event;
    event.type = NetEventType::left;
    event.machine = machine;
    event.text = MachineLeftText(session, machine);
    events.push_back(event);
    if (session.hosting) {
        SendToOthers(session, Leave{machine}, true, machine);
        if (!session.matchBegun) {
            FreeSeats(session.lobby, machine);
            SendLobby(session);
        }
    }
}

void ReportDesync(NetSession& session, std::vector<NetEvent>& events) {
    if (session.lockstep.desyncTick < 0 || session.desyncReported)
        return;
    session.desyncReported = true;
    NetEvent event;
    event.type = NetEventType::desync;
    event.tick = static_cast<uint32_t>(session.lockstep.desyncTick);
    event.text = OutOfStepText(event.tick);
    events.push_back(event);
}

void MarkReady(NetSession& session, int8_t machine, uint8_t game, std::vector<NetEvent>& events) {
    session.readyMachines[game] =
        static_cast<uint8_t>(session.readyMachines[game] | (1 << machine));
    NetEvent event;
    event.type = NetEventType::readyForNextGame;
    event.machine = machine;
    event.game = game;
    events.push_back(event);
}

void TakePong(NetPeer& peer, const Pong& pong, uint32_t nowMs) {
    const int32_t sample = static_cast<int32_t>(nowMs - pong.pingSentMs);
    if (sample < 0 || sample > 60000)
        return;
    if (peer.roundTripMs < 0) {
        peer.roundTripMs = sample;
        return;
    }
    peer.jitterMs = (3 * peer.jitterMs + std::abs(sample - peer.roundTripMs)) / 4;
    peer.roundTripMs = (7 * peer.roundTripMs + sample) / 8;
}

void StartLockstepOf(NetSession& session, uint8_t game) {
    session.lockstep =
        StartLockstep(game, session.match.settings.players, session.match.seatMachine,
                      session.localMachine, session.match.inputDelayTicks);
}

// A message from a machine this side knows (on the host a joiner, on a joiner the host).
void TakeMessage(NetSession& session, NetPeer& peer, const NetMessage& message, bool reliable,
                 uint32_t nowMs, std::vector<NetEvent>& events) {
    const MessageType type = TypeOf(message);
    if (type == MessageType::ping) {
        Send(peer.peer, Pong{std::get<Ping>(message).sentMs}, false);
        return;
    }
    if (type == MessageType::pong) {
        TakePong(peer, std::get<Pong>(message), nowMs);
        return;
    }
    if (session.hosting && !peer.accepted) {
        if (type == MessageType::joinRequest) {
            HostTakesJoin(session, peer, std::get<JoinRequest>(message), events);
        } else {
            ++peer.drops.outOfOrder;
        }
        return;
    }
    if (!session.hosting && !peer.accepted) {
        if (type == MessageType::joinAccept) {
            const auto& accept = std::get<JoinAccept>(message);
            peer.accepted = true;
            session.localMachine = accept.machine;
            NetEvent event;
            event.type = NetEventType::joined;
            event.machine = accept.machine;
            events.push_back(event);
        } else if (type == MessageType::joinRefuse) {
            const auto& refusal = std::get<JoinRefuse>(message);
            session.refused = true;
            NetEvent event;
            event.type = NetEventType::refused;
            event.text =
                RefusalText(refusal.reason, refusal.hostVersionText, session.identity.versionText);
            events.push_back(event);
        } else {
            ++peer.drops.outOfOrder;
        }
        return;
    }
    switch (type) {
        case MessageType::tickCommands: {
            const auto& commands = std::get<TickCommands>(message);
            if (!session.matchBegun) {
                ++peer.drops.outOfOrder;
                return;
            }
            if (session.hosting && (commands.seat >= maxPlayers ||
                                    session.match.seatMachine[commands.seat] != peer.machine)) {
                ++peer.drops.notItsSeat;
                return;
            }
            switch (ReceiveCommands(session.lockstep, commands)) {
                case CommandVerdict::accepted:
                case CommandVerdict::repeated:
                    if (session.hosting)
                        SendToOthers(session, message, reliable, peer.machine);
                    break;
                case CommandVerdict::otherGame:
                    break;
                case CommandVerdict::notRemoteSeat:
                    ++peer.drops.notItsSeat;
                    break;
                case CommandVerdict::beyondWindow:
                case CommandVerdict::conflicting:
                    ++peer.drops.outOfOrder;
                    break;
            }
            return;
        }
        case MessageType::pileFingerprint: {
            const auto& print = std::get<PileFingerprint>(message);
            if (session.hosting && print.machine != peer.machine) {
                ++peer.drops.notItsSeat;
                return;
            }
            if (!session.matchBegun || print.game != session.lockstep.game) {
                if (!session.matchBegun || print.game > session.lockstep.game)
                    ++peer.drops.outOfOrder;
                return;
            }
            if (!RecordFingerprint(session.lockstep, print.machine, print.tick,
                                   print.fingerprint)) {
                ++peer.drops.outOfOrder;
                return;
            }
            if (session.hosting)
                SendToOthers(session, message, true, peer.machine);
            return;
        }
        case MessageType::readyForNextGame: {
            const auto& ready = std::get<ReadyForNextGame>(message);
            if (session.hosting && ready.machine != peer.machine) {
                ++peer.drops.notItsSeat;
                return;
            }
            if (!session.matchBegun) {
                ++peer.drops.outOfOrder;
                return;
            }
            MarkReady(session, ready.machine, ready.game, events);
            if (session.hosting)
                SendToOthers(session, message, true, peer.machine);
            return;
        }
        case MessageType::leave: {
            const auto& leave = std::get<Leave>(message);
            if (session.hosting && leave.machine != peer.machine) {
                ++peer.drops.notItsSeat;
                return;
            }
            if (session.hosting) {
                enet_peer_disconnect_later(peer.peer, 0);
                peer.accepted = false;
                peer.peer = nullptr;
            }
            MachineLeft(session, leave.machine, events);
            return;
        }
        case MessageType::lobbyState:
            if (session.hosting)
                break;
            session.lobby = std::get<LobbyState>(message);
            events.push_back(NetEvent{NetEventType::lobbyChanged, noMachine, 0, 0, {}});
            return;
        case MessageType::matchStart:
            if (session.hosting || session.matchBegun)
                break;
            session.match = std::get<MatchStart>(message);
            session.matchBegun = true;
            StartLockstepOf(session, 0);
            events.push_back(NetEvent{NetEventType::matchStarted, noMachine, 0, 0, {}});
            return;
        default:
            break;
    }
    ++peer.drops.outOfOrder;
}

// A machine disconnected, went silent or could not be reached.
void PeerGone(NetSession& session, NetPeer& peer, std::vector<NetEvent>& events) {
    const bool wasAccepted = peer.accepted;
    const int8_t machine = peer.machine;
    peer.peer = nullptr;
    peer.accepted = false;
    if (!session.hosting && !wasAccepted) {
        if (!session.refused) {
            events.push_back(NetEvent{NetEventType::unreachable, noMachine, 0, 0,
                                      UnreachableHostText(session.hostAndPort)});
        }
        return;
    }
    if (wasAccepted)
        MachineLeft(session, machine, events);
}

// ENet notices silence only when a retransmission's timer runs out, and those double: the limit
// is kept here, from the last datagram each machine sent (pings keep a quiet one heard).
void DropSilentPeers(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events) {
    for (NetPeer& peer : session.peers) {
        if (peer.peer == nullptr)
            continue;
        if (!peer.heard) {
            peer.heard = true;
            peer.lastHeardMs = nowMs;
        } else if (nowMs - peer.lastHeardMs >= peerSilenceLimitMs) {
            enet_peer_reset(peer.peer);
            PeerGone(session, peer, events);
        }
    }
}

void TakeEvent(NetSession& session, const ENetEvent& event, uint32_t nowMs,
               std::vector<NetEvent>& events) {
    NetPeer* peer = PeerOf(session, event.peer);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            if (!session.hosting) {
                if (peer == nullptr)
                    return;
                ConfigurePeer(event.peer);
                JoinRequest request;
                request.versionText = session.identity.versionText;
                request.blockFileHash = session.identity.blockFileHash;
                request.seatCount = session.localSeatCount;
                request.seatKinds = session.localSeatKinds;
                Send(peer->peer, request, true);
                return;
            }
            ConfigurePeer(event.peer);
            for (size_t slot = 0; slot < session.peers.size(); ++slot) {
                NetPeer& free = session.peers[slot];
                if (free.peer != nullptr)
                    continue;
                free = NetPeer{};
                free.heard = true;
                free.lastHeardMs = nowMs;
                free.peer = event.peer;
                free.machine = MachineOfPeerSlot(slot);
                return;
            }
            // Every slot busy: the fourth machine still hears why.
            Refuse(session, event.peer, RefuseReason::hostFull, "", events);
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            if (peer == nullptr) {
                // A refused fourth machine still talking, or one already let go.
                enet_packet_destroy(event.packet);
                return;
            }
            peer->lastHeardMs = nowMs;
            const DecodeResult decoded =
                DecodeMessage(event.packet->data, event.packet->dataLength);
            const bool reliable = (event.packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
            enet_packet_destroy(event.packet);
            if (decoded.error != DecodeError::none) {
                ++peer->drops.malformed[static_cast<size_t>(decoded.error)];
                return;
            }
            TakeMessage(session, *peer, decoded.message, reliable, nowMs, events);
            return;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
            if (peer != nullptr)
                PeerGone(session, *peer, events);
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
    }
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
    return true;
}

// Some scheduled ticks of every local seat, from a tick on, to every machine.
void SendTicksFrom(NetSession& session, uint32_t fromTick) {
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        TickCommands ticks;
        if (LocalCommandsToSend(session.lockstep, seat, fromTick, ticks))
            SendToOthers(session, ticks, false, noMachine);
    }
}

}  // namespace

int32_t TakenSeats(const LobbyState& lobby) {
    return static_cast<int32_t>(
        maxPlayers - std::count(lobby.seatMachine.begin(), lobby.seatMachine.end(), noMachine));
}

uint32_t NetDrops::Total() const {
    uint32_t total = outOfOrder + notItsSeat;
    for (uint32_t count : malformed) total += count;
    return total;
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

bool HostSession(NetSession& session, uint16_t port, const NetIdentity& identity, uint8_t seatCount,
                 const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error) {
    CloseSession(session);
    session = NetSession{};
    if (!InitNetwork()) {
        error = HostPortText(port);
        return false;
    }
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    // One peer more than may join, so that a machine too many hears that the host is full.
    if (!CreateHost(session, &address, maxJoiners + 1)) {
        error = HostPortText(port);
        return false;
    }
    session.hosting = true;
    session.identity = identity;
    session.localMachine = 0;
    session.localSeatCount = static_cast<uint8_t>(std::clamp<int32_t>(seatCount, 1, maxPlayers));
    session.localSeatKinds = seatKinds;
    TakeSeats(session.lobby, 0, session.localSeatCount, seatKinds);
    return true;
}

uint16_t HostPort(const NetSession& session) {
    return session.host != nullptr ? session.host->address.port : 0;
}

bool JoinSession(NetSession& session, const std::string& hostAndPort, const NetIdentity& identity,
                 uint8_t seatCount, const std::array<SeatKind, maxPlayers>& seatKinds,
                 std::string& error) {
    CloseSession(session);
    session = NetSession{};
    std::string name;
    uint16_t port = 0;
    ENetAddress address{};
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
    session.localMachine = noMachine;
    session.localSeatCount = static_cast<uint8_t>(std::clamp<int32_t>(seatCount, 1, maxPlayers));
    session.localSeatKinds = seatKinds;
    NetPeer& hostPeer = session.peers[0];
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

bool SessionSettled(const NetSession& session) {
    for (const NetPeer& peer : session.peers) {
        if (peer.peer != nullptr && peer.accepted &&
            (!enet_list_empty(&peer.peer->outgoingCommands) ||
             !enet_list_empty(&peer.peer->sentReliableCommands))) {
            return false;
        }
    }
    return true;
}

uint64_t SessionBytesSent(const NetSession& session) {
    return session.host == nullptr ? 0 : session.host->totalSentData;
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
    enet_host_destroy(session.host);
    session.host = nullptr;
}

void ServiceSession(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events) {
    if (session.host == nullptr)
        return;
    if (nowMs - session.lastPingMs >= pingEveryMs) {
        session.lastPingMs = nowMs;
        for (NetPeer& peer : session.peers) {
            if (peer.peer != nullptr && peer.peer->state == ENET_PEER_STATE_CONNECTED) {
                // Unreliable, so that a lost one's retransmission never counts as a round trip;
                // they also keep a quiet machine heard.
                Send(peer.peer, Ping{nowMs}, false);
            }
        }
    }
    servicedSession = &session;
    ENetEvent event;
    for (int32_t i = 0; i < maxEventsPerService; ++i) {
        if (enet_host_service(session.host, &event, 0) <= 0)
            break;
        TakeEvent(session, event, nowMs, events);
    }
    servicedSession = nullptr;
    DropSilentPeers(session, nowMs, events);
    ReportDesync(session, events);
    // A machine waiting for a tick schedules and sends nothing new, while another may wait for
    // one of its ticks whose datagrams were lost: every tick another may lack goes out again, a
    // few at a time in turn.
    if (session.matchBegun && nowMs - session.lastResendMs >= static_cast<uint32_t>(tickMs)) {
        session.lastResendMs = nowMs;
        const uint32_t oldest = OldestTickOthersMayLack(session.lockstep);
        if (session.resendFrom < oldest || session.resendFrom >= session.lockstep.nextLocalTick) {
            session.resendFrom = oldest;
        }
        SendTicksFrom(session, session.resendFrom);
        session.resendFrom += maxTicksPerMessage;
    }
    enet_host_flush(session.host);
}

void SetLobbySetup(NetSession& session, const MatchSettings& setup) {
    MatchSettings& lobby = session.lobby.settings;
    if (!session.hosting || session.matchBegun ||
        (lobby.themeChoice == setup.themeChoice && lobby.games == setup.games &&
         lobby.winBy == setup.winBy))
        return;
    lobby.themeChoice = setup.themeChoice;
    lobby.games = setup.games;
    lobby.winBy = setup.winBy;
    SendLobby(session);
    enet_host_flush(session.host);
}

bool StartNetMatch(NetSession& session, MatchStart start) {
    if (!session.hosting || session.matchBegun)
        return false;
    const int32_t players = TakenSeats(session.lobby);
    if (players < 2)
        return false;
    start.settings.players = players;
    start.seatMachine = session.lobby.seatMachine;
    start.blockFileHash = session.identity.blockFileHash;
    if (start.inputDelayTicks == 0) {
        // Nothing measured yet (a match begun the moment the last machine joined): a round trip
        // of a long way.
        const int32_t roundTrip = MatchRoundTripMs(session);
        start.inputDelayTicks = static_cast<uint8_t>(ChooseInputDelay(
            roundTrip < 0 ? unmeasuredRoundTripMs : roundTrip, MatchJitterMs(session)));
    }
    start.inputDelayTicks =
        static_cast<uint8_t>(std::clamp<int32_t>(start.inputDelayTicks, 1, maxInputDelayTicks));
    session.match = start;
    session.matchBegun = true;
    StartLockstepOf(session, 0);
    SendToOthers(session, start, true, noMachine);
    enet_host_flush(session.host);
    return true;
}

bool SendLocalTick(NetSession& session, const FrameCommand& local) {
    if (!session.matchBegun || !ScheduleLocalCommands(session.lockstep, local))
        return false;
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        if (!IsLocalSeat(session.lockstep, seat))
            continue;
        SendToOthers(session, NewestLocalCommand(session.lockstep, seat), true, noMachine);
    }
    // The newest ticks again in every datagram: each covers the ones lost before it without a
    // retransmission's wait (the reliable copy is the last resort).
    SendTicksFrom(session, NewestTicksFrom(session.lockstep));
    return true;
}

void SendFingerprint(NetSession& session, uint32_t tick, uint64_t fingerprint) {
    if (!session.matchBegun)
        return;
    const PileFingerprint print{session.localMachine, session.lockstep.game, tick, fingerprint};
    RecordFingerprint(session.lockstep, session.localMachine, tick, fingerprint);
    SendToOthers(session, print, true, noMachine);
}

void SendReadyForNextGame(NetSession& session, uint8_t game) {
    std::vector<NetEvent> ignored;
    MarkReady(session, session.localMachine, game, ignored);
    SendToOthers(session, ReadyForNextGame{session.localMachine, game}, true, noMachine);
}

bool AllReadyFor(const NetSession& session, uint8_t game) {
    for (int32_t seat = 0; seat < session.match.settings.players; ++seat) {
        const int8_t machine = session.match.seatMachine[seat];
        if (machine >= 0 && !(session.readyMachines[game] & (1 << machine)))
            return false;
    }
    return true;
}

void StartNextGame(NetSession& session, uint8_t game) {
    StartLockstepOf(session, game);
    session.desyncReported = false;
}

int32_t MatchRoundTripMs(const NetSession& session) {
    // Two joiners talk through the host: their path is both their round trips.
    int32_t longest = -1, second = -1;
    for (const NetPeer& peer : session.peers) {
        if (peer.peer == nullptr || peer.roundTripMs < 0)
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

int32_t MatchJitterMs(const NetSession& session) {
    int32_t jitter = 0;
    for (const NetPeer& peer : session.peers) {
        if (peer.peer != nullptr)
            jitter = std::max(jitter, peer.jitterMs);
    }
    return jitter;
}

std::string MachineLeftText(const NetSession& session, int8_t machine) {
    const SeatMap& seats =
        session.matchBegun ? session.match.seatMachine : session.lobby.seatMachine;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (seats[seat] == machine)
            return PlayerLeftText(seat + 1);
    }
    return PlayerLeftText(machine + 1);
}
