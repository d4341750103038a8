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

// How far ENet may hold reliable messages past the next one due, and what it may hold of one
// peer's messages in all: an honest machine sends a few hundred a second, each a few dozen bytes,
// so neither is reached while a lost one is sent again.
constexpr enet_uint16 maxReliableAhead = 1024;
constexpr size_t maxWaitingBytes = 32 * 1024;

enum class DatagramVerdict : uint8_t { pass, connectRequest, stranger, refused };

enet_uint16 ReadU16(const enet_uint8* at) {
    return static_cast<enet_uint16>((at[0] << 8) | at[1]);
}

size_t CommandSize(enet_uint8 command) {
    switch (command) {
        case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE:
            return sizeof(ENetProtocolAcknowledge);
        case ENET_PROTOCOL_COMMAND_CONNECT:
            return sizeof(ENetProtocolConnect);
        case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
            return sizeof(ENetProtocolVerifyConnect);
        case ENET_PROTOCOL_COMMAND_DISCONNECT:
            return sizeof(ENetProtocolDisconnect);
        case ENET_PROTOCOL_COMMAND_PING:
            return sizeof(ENetProtocolPing);
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return sizeof(ENetProtocolSendReliable);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return sizeof(ENetProtocolSendUnsequenced);
        case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT:
            return sizeof(ENetProtocolBandwidthLimit);
        case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE:
            return sizeof(ENetProtocolThrottleConfigure);
        default:
            // Unreliable sends and fragments: no message of ours is either.
            return 0;
    }
}

// A send's message, which must be one of ours in length, sits right after its command; a
// reliable one may run no further ahead of the next due than maxReliableAhead.
bool SendOfOurs(const ENetPeer& peer, const enet_uint8* command, size_t commandSize,
                size_t& dataLength) {
    const enet_uint8 kind = command[0] & ENET_PROTOCOL_COMMAND_MASK;
    const enet_uint8 channel = command[1];
    dataLength = ReadU16(command + commandSize - 2);
    if (dataLength < messageHeaderBytes || dataLength > maxMessageBytes)
        return false;
    if (kind == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED)
        return channel == unreliableChannel;
    if (channel != reliableChannel || peer.channels == nullptr || peer.channelCount == 0)
        return false;
    const enet_uint16 ahead = static_cast<enet_uint16>(
        ReadU16(command + 2) - peer.channels[0].incomingReliableSequenceNumber);
    // Behind (a copy sent again) is ENet's to drop.
    return ahead <= maxReliableAhead || ahead >= 0x8000;
}

// The commands of a datagram to a known peer, from `at`: ENet's own few and sends of ours, at most
// as many as ENet puts in one datagram.
DatagramVerdict CheckCommands(const ENetPeer& peer, const enet_uint8* at, const enet_uint8* end) {
    int32_t commands = 0;
    while (at < end) {
        if (++commands > ENET_PROTOCOL_MAXIMUM_PACKET_COMMANDS ||
            end - at < static_cast<std::ptrdiff_t>(sizeof(ENetProtocolCommandHeader))) {
            return DatagramVerdict::refused;
        }
        const enet_uint8 kind = at[0] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size = CommandSize(kind);
        if (size == 0 || kind == ENET_PROTOCOL_COMMAND_CONNECT ||
            end - at < static_cast<std::ptrdiff_t>(size)) {
            return DatagramVerdict::refused;
        }
        size_t dataLength = 0;
        if ((kind == ENET_PROTOCOL_COMMAND_SEND_RELIABLE ||
             kind == ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED) &&
            !SendOfOurs(peer, at, size, dataLength)) {
            return DatagramVerdict::refused;
        }
        if (end - at < static_cast<std::ptrdiff_t>(size + dataLength))
            return DatagramVerdict::refused;
        at += size + dataLength;
    }
    return DatagramVerdict::pass;
}

// Which peer a datagram is for, as ENet reads its header, and whether it may pass: ENet stores what
// a connected peer sends without a bound of its own when it is no message of ours (an unreliable
// send naming a reliable one still to come waits for it, and an empty one is counted nowhere).
DatagramVerdict CheckDatagram(const ENetHost& host) {
    const enet_uint8* data = host.receivedData;
    const size_t size = host.receivedDataLength;
    if (size < 2)
        return DatagramVerdict::stranger;
    const enet_uint16 header = ReadU16(data);
    const size_t headerSize = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? 4 : 2;
    const enet_uint16 peerId =
        header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        const bool connect =
            !(header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) &&
            size == headerSize + sizeof(ENetProtocolConnect) &&
            (data[headerSize] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
        return connect ? DatagramVerdict::connectRequest : DatagramVerdict::stranger;
    }
    if (peerId >= host.peerCount || size < headerSize)
        return DatagramVerdict::stranger;
    const ENetPeer& peer = host.peers[peerId];
    const enet_uint8 sessionId = static_cast<enet_uint8>(
        (header & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
    if (peer.state == ENET_PEER_STATE_DISCONNECTED || peer.state == ENET_PEER_STATE_ZOMBIE ||
        !SameAddress(peer.address, host.receivedAddress) ||
        (peer.outgoingPeerID < ENET_PROTOCOL_MAXIMUM_PEER_ID &&
         sessionId != peer.incomingSessionID)) {
        return DatagramVerdict::stranger;
    }
    // ENet sends no datagram longer than its MTU, and nothing of ours is compressed.
    if (size > ENET_HOST_DEFAULT_MTU || (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED))
        return DatagramVerdict::refused;
    return CheckCommands(peer, data + headerSize, data + size);
}

// When every slot is taken, a new connection request lets go of the oldest one still waiting for
// the acknowledgement of its answer: requests that are never acknowledged then keep an honest
// machine out only by coming faster than it answers. A request from an address that holds a slot
// already is ENet's to ignore.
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

// Drops and counts before ENet reads them the datagrams CheckDatagram does not let pass.
int FilterDatagram(ENetHost* host, ENetEvent*) {
    switch (CheckDatagram(*host)) {
        case DatagramVerdict::pass:
            return 0;
        case DatagramVerdict::connectRequest:
            if (servicedSession != nullptr)
                MakeRoomForConnect(*servicedSession, *host);
            return 0;
        case DatagramVerdict::stranger:
            if (servicedSession != nullptr)
                ++servicedSession->strangerDatagrams;
            return 1;
        case DatagramVerdict::refused:
            if (servicedSession != nullptr)
                ++servicedSession->refusedDatagrams;
            return 1;
    }
    return 1;
}

// ENet lets a connection request whose answer is never acknowledged hold its slot for half a
// minute: the session lets it go after connectLimitMs.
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

// The lowest machine number no machine that joined holds.
int8_t FreeMachine(const NetSession& session) {
    for (int8_t machine = 1; machine <= maxJoiners; ++machine) {
        const bool taken = std::any_of(
            session.peers.begin(), session.peers.end(),
            [machine](const NetPeer& peer) { return peer.accepted && peer.machine == machine; });
        if (!taken)
            return machine;
    }
    return noMachine;
}

void AddDrops(NetDrops& into, const NetDrops& drops) {
    for (size_t i = 0; i < drops.malformed.size(); ++i) into.malformed[i] += drops.malformed[i];
    into.outOfOrder += drops.outOfOrder;
    into.notItsSeat += drops.notItsSeat;
}

// Empties a machine's slot; what it had dropped stays counted.
void FreeSlot(NetSession& session, NetPeer& peer) {
    AddDrops(session.pastDrops, peer.drops);
    peer = NetPeer{};
}

void SendLobby(NetSession& session) {
    SendToOthers(session, session.lobby, true, noMachine);
}

void Refuse(NetSession& session, _ENetPeer* peer, RefuseReason reason, const VersionNames& joiner,
            std::vector<NetEvent>& events) {
    Send(peer, JoinRefuse{session.identity.protocolVersion, reason, session.identity.versionText},
         true);
    enet_peer_disconnect_later(peer, 0);
    NetEvent event;
    event.type = NetEventType::refused;
    event.text = RefusedJoinerText(reason, joiner, session.identity.protocolVersion);
    events.push_back(event);
}

void HostTakesJoin(NetSession& session, NetPeer& peer, const JoinRequest& request,
                   std::vector<NetEvent>& events) {
    const VersionNames joiner{request.versionText, request.protocolVersion};
    if (request.protocolVersion != session.identity.protocolVersion ||
        request.versionText != session.identity.versionText) {
        Refuse(session, peer.peer, RefuseReason::otherVersion, joiner, events);
    } else if (request.blockFileHash != session.identity.blockFileHash) {
        Refuse(session, peer.peer, RefuseReason::otherData, joiner, events);
    } else if (session.matchBegun) {
        Refuse(session, peer.peer, RefuseReason::matchBegun, joiner, events);
    } else if (maxPlayers - TakenSeats(session.lobby) < request.seatCount ||
               FreeMachine(session) == noMachine) {
        Refuse(session, peer.peer, RefuseReason::hostFull, joiner, events);
    } else {
        peer.accepted = true;
        peer.machine = FreeMachine(session);
        TakeSeats(session.lobby, peer.machine, request.seatCount, request.seatKinds);
        Send(peer.peer, JoinAccept{peer.machine, SeatMaskOf(session.lobby, peer.machine)}, true);
        SendLobby(session);
        NetEvent event;
        event.type = NetEventType::joined;
        event.machine = peer.machine;
        events.push_back(event);
    }
}

// Before the match only the host's leaving ends anything for the others: one that joined leaves
// its seats to whoever comes next.
void MachineLeft(NetSession& session, int8_t machine, std::vector<NetEvent>& events) {
    NetEvent event;
    event.type = session.matchBegun || machine == 0 ? NetEventType::left : NetEventType::leftLobby;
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

// A pong answers one of this machine's pings of the last peerSilenceLimitMs, or it is not taken.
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

void StartLockstepOf(NetSession& session, uint8_t game) {
    session.lockstep =
        StartLockstep(game, session.match.settings.players, session.match.seatMachine,
                      session.localMachine, session.match.inputDelayTicks);
}

// Host: what a machine that has not joined may send is a join request.
bool TakeBeforeJoin(NetSession& session, NetPeer& peer, const NetMessage& message,
                    std::vector<NetEvent>& events) {
    if (TypeOf(message) != MessageType::joinRequest) {
        ++peer.drops.outOfOrder;
        return false;
    }
    HostTakesJoin(session, peer, std::get<JoinRequest>(message), events);
    return true;
}

// Joiner: the host's answer to the join request.
bool TakeJoinAnswer(NetSession& session, NetPeer& peer, const NetMessage& message,
                    std::vector<NetEvent>& events) {
    if (const auto* accept = std::get_if<JoinAccept>(&message)) {
        peer.accepted = true;
        session.localMachine = accept->machine;
        NetEvent event;
        event.type = NetEventType::joined;
        event.machine = accept->machine;
        events.push_back(event);
        return true;
    }
    if (const auto* refusal = std::get_if<JoinRefuse>(&message)) {
        session.refused = true;
        NetEvent event;
        event.type = NetEventType::refused;
        event.text = RefusalText(
            refusal->reason, VersionNames{refusal->hostVersionText, refusal->protocolVersion},
            VersionNames{session.identity.versionText, session.identity.protocolVersion});
        events.push_back(event);
        return true;
    }
    ++peer.drops.outOfOrder;
    return false;
}

bool TakeTickCommands(NetSession& session, NetPeer& peer, const TickCommands& commands,
                      bool reliable) {
    if (!session.matchBegun) {
        ++peer.drops.outOfOrder;
        return false;
    }
    if (session.hosting &&
        (commands.seat >= maxPlayers || session.match.seatMachine[commands.seat] != peer.machine)) {
        ++peer.drops.notItsSeat;
        return false;
    }
    switch (ReceiveCommands(session.lockstep, commands)) {
        case CommandVerdict::accepted:
        case CommandVerdict::repeated:
            // Only what agrees with every tick this machine has or stepped goes on, so the others
            // step what the host steps.
            if (session.hosting)
                SendToOthers(session, commands, reliable, peer.machine);
            return true;
        case CommandVerdict::otherGame:
            return true;
        case CommandVerdict::notRemoteSeat:
            ++peer.drops.notItsSeat;
            return false;
        case CommandVerdict::beyondWindow:
        case CommandVerdict::conflicting:
            break;
    }
    ++peer.drops.outOfOrder;
    return false;
}

bool TakeFingerprint(NetSession& session, NetPeer& peer, const PileFingerprint& print) {
    if (session.hosting && print.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (!session.matchBegun || print.game != session.lockstep.game) {
        // An earlier game's late fingerprint is no fault.
        if (!session.matchBegun || print.game > session.lockstep.game) {
            ++peer.drops.outOfOrder;
            return false;
        }
        return true;
    }
    if (!RecordFingerprint(session.lockstep, print.machine, print.tick, print.fingerprint)) {
        ++peer.drops.outOfOrder;
        return false;
    }
    if (session.hosting)
        SendToOthers(session, print, true, peer.machine);
    return true;
}

bool TakeReady(NetSession& session, NetPeer& peer, const ReadyForNextGame& ready,
               std::vector<NetEvent>& events) {
    if (session.hosting && ready.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (!session.matchBegun) {
        ++peer.drops.outOfOrder;
        return false;
    }
    MarkReady(session, ready.machine, ready.game, events);
    if (session.hosting)
        SendToOthers(session, ready, true, peer.machine);
    return true;
}

bool TakeLeave(NetSession& session, NetPeer& peer, const Leave& leave,
               std::vector<NetEvent>& events) {
    if (session.hosting && leave.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (session.hosting) {
        enet_peer_disconnect_later(peer.peer, 0);
        FreeSlot(session, peer);
    }
    MachineLeft(session, leave.machine, events);
    return true;
}

// Joiner: the lobby and the start, which only the host sends.
bool TakeFromHost(NetSession& session, NetPeer& peer, const NetMessage& message,
                  std::vector<NetEvent>& events) {
    if (const auto* lobby = std::get_if<LobbyState>(&message); lobby && !session.hosting) {
        session.lobby = *lobby;
        events.push_back(NetEvent{NetEventType::lobbyChanged, noMachine, 0, 0, {}});
        return true;
    }
    if (const auto* start = std::get_if<MatchStart>(&message);
        start && !session.hosting && !session.matchBegun) {
        session.match = *start;
        session.matchBegun = true;
        StartLockstepOf(session, 0);
        events.push_back(NetEvent{NetEventType::matchStarted, noMachine, 0, 0, {}});
        return true;
    }
    ++peer.drops.outOfOrder;
    return false;
}

// A message from a machine this side knows (on the host a joiner, on a joiner the host); true
// when it was taken (a ping, which anyone may send, is answered but not taken).
bool TakeMessage(NetSession& session, NetPeer& peer, const NetMessage& message, bool reliable,
                 uint32_t nowMs, std::vector<NetEvent>& events) {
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
    if (const auto* commands = std::get_if<TickCommands>(&message))
        return TakeTickCommands(session, peer, *commands, reliable);
    if (const auto* print = std::get_if<PileFingerprint>(&message))
        return TakeFingerprint(session, peer, *print);
    if (const auto* ready = std::get_if<ReadyForNextGame>(&message))
        return TakeReady(session, peer, *ready, events);
    if (const auto* leave = std::get_if<Leave>(&message))
        return TakeLeave(session, peer, *leave, events);
    return TakeFromHost(session, peer, message, events);
}

// A machine disconnected, went silent or could not be reached.
void PeerGone(NetSession& session, NetPeer& peer, std::vector<NetEvent>& events) {
    const bool wasAccepted = peer.accepted;
    const int8_t machine = peer.machine;
    FreeSlot(session, peer);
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
// is kept here, from the last message each machine sent that was taken (pings and what was dropped
// keep no machine heard, and on the host a machine that has not joined is never heard).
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
    const bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    enet_packet_destroy(packet);
    if (decoded.error != DecodeError::none) {
        TakeUnreadable(session, peer, decoded, events);
        return;
    }
    _ENetPeer* const enetPeer = peer.peer;
    if (TakeMessage(session, peer, decoded.message, reliable, nowMs, events) &&
        peer.peer == enetPeer && (peer.accepted || !session.hosting)) {
        peer.lastHeardMs = nowMs;
    }
}

void SendJoinRequest(NetSession& session, _ENetPeer* peer) {
    JoinRequest request;
    request.protocolVersion = session.identity.protocolVersion;
    request.versionText = session.identity.versionText;
    request.blockFileHash = session.identity.blockFileHash;
    request.seatCount = session.localSeatCount;
    request.seatKinds = session.localSeatKinds;
    Send(peer, request, true);
}

// Host: a machine connected; it has a slot (ENet connects no more than there are) until it joins,
// leaves or is let go.
void TakeConnect(NetSession& session, _ENetPeer* peer, uint32_t nowMs) {
    ConfigurePeer(peer);
    for (NetPeer& free : session.peers) {
        if (free.peer != nullptr)
            continue;
        free = NetPeer{};
        free.heard = true;
        free.lastHeardMs = nowMs;
        free.peer = peer;
        return;
    }
    enet_peer_disconnect_now(peer, 0);
}

void TakeEvent(NetSession& session, const ENetEvent& event, uint32_t nowMs,
               std::vector<NetEvent>& events) {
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
    if (!CreateHost(session, &address, maxPeerSlots)) {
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
                // their answers keep a quiet machine heard.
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
    LetGoOfSlowConnects(session, nowMs);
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

int32_t MatchJitterMs(const NetSession& session) {
    int32_t jitter = 0;
    for (const NetPeer& peer : session.peers) {
        if (peer.peer != nullptr && peer.accepted)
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

void CheckTickWait(NetSession& session, uint32_t waitingSinceMs, uint32_t nowMs,
                   std::vector<NetEvent>& events) {
    if (!session.matchBegun)
        return;
    // Another joiner's commands reach a joiner through the host, which waits for them no later and
    // tells every machine when it lets that one go: a joiner acts itself only a second after.
    constexpr uint32_t joinerGraceMs = 1000;
    const uint32_t waitedMs = nowMs - waitingSinceMs;
    const uint8_t lacking = MachinesLacking(session.lockstep, session.lockstep.nextTick);
    for (int8_t machine = 0; machine < maxMachines; ++machine) {
        const bool direct = session.hosting || machine == 0;
        if (!(lacking & (1 << machine)) ||
            waitedMs < tickWaitLimitMs + (direct ? 0 : joinerGraceMs)) {
            continue;
        }
        NetPeer* peer = nullptr;
        for (NetPeer& known : session.peers) {
            if (known.peer != nullptr && known.accepted && known.machine == machine)
                peer = &known;
        }
        if (peer != nullptr) {
            enet_peer_disconnect_now(peer->peer, 0);
            PeerGone(session, *peer, events);
        } else {
            MachineLeft(session, machine, events);
        }
    }
}

std::string WaitingForText(const NetSession& session) {
    const uint8_t lacking = MachinesLacking(session.lockstep, session.lockstep.nextTick);
    std::vector<int32_t> players;
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        const int8_t machine = session.lockstep.seatMachine[seat];
        const bool lowestOfItsMachine =
            std::find(session.lockstep.seatMachine.begin(),
                      session.lockstep.seatMachine.begin() + seat,
                      machine) == session.lockstep.seatMachine.begin() + seat;
        if (machine >= 0 && (lacking & (1 << machine)) && lowestOfItsMachine)
            players.push_back(seat + 1);
    }
    return WaitingForText(players);
}

NetDrops SessionDrops(const NetSession& session) {
    NetDrops drops = session.pastDrops;
    for (const NetPeer& peer : session.peers) AddDrops(drops, peer.drops);
    return drops;
}

std::vector<std::string> SessionDropsText(const NetSession& session) {
    const NetDrops drops = SessionDrops(session);
    uint32_t malformed = 0;
    for (uint32_t count : drops.malformed) malformed += count;
    return DroppedText(session.strangerDatagrams, session.refusedDatagrams, malformed,
                       drops.outOfOrder, drops.notItsSeat);
}
