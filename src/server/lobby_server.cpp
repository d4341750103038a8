// The lobby server over ENet: one ENet host, a fixed record per ENet peer and per match.
#include "server/lobby_server.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "net/enet_send.h"

namespace {

// Runs the lobby over one ENet host: ServiceLobbyServer pulls events, TakeEvent sorts them, and
// TakeReceive decodes a packet and hands it to the Take function for its kind. Records refer to
// each other by index: a connection has its ENet peer's index, a match's partners hold connection
// indexes, and codes and connections hold match indexes, so these must change together.
// TakeDisconnect undoes what TakeRegister and TakeJoin set up, and a match lives from its
// registration until its host's connection ends. Times are 32-bit milliseconds that may wrap, so
// they are compared by difference. Servicing does nothing until StartLobbyServer has succeeded.
constexpr uint32_t pingEveryMs = 1000;
// Bounds one service call, so that a steady stream of events cannot keep LetGoOfIdle, the flush
// and the caller's own loop waiting.
constexpr int32_t maxEventsPerService = 4096;
// The few kilobytes a machine may have waiting: its messages are a few dozen bytes each.
constexpr size_t maxWaitingBytes = 16 * 1024;

// The server being serviced, for the datagram filter ENet calls from inside its service.
LobbyServer* servicedServer = nullptr;

// Datagrams longer than ENet sends or compressed (nothing of ours is) never reach ENet.
int FilterDatagram(ENetHost* host, ENetEvent*) {
    // The length test for 2 stands before the read of the first byte, which needs it. ENet keeps
    // its header flags in the top bits of the first 16-bit word, sent high byte first, so that
    // byte alone, shifted up, shows the compressed flag.
    const bool bad = host->receivedDataLength > ENET_HOST_DEFAULT_MTU ||
                     host->receivedDataLength < 2 ||
                     ((host->receivedData[0] << 8) & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0;
    if (bad && servicedServer != nullptr)
        ++servicedServer->counts.badDatagrams;
    // ENet takes 1 as "already handled" and skips the datagram; 0 lets it go on to the protocol.
    return bad ? 1 : 0;
}

LobbyAddress AddressOf(const ENetAddress& address) {
    LobbyAddress out;
    // ENet holds the IPv4 address in network byte order, so copying its bytes gives the octets in
    // the order they are written, whatever the machine's own order. The port is already an
    // ordinary number.
    std::memcpy(out.octets.data(), &address.host, 4);
    out.port = address.port;
    return out;
}

std::string AddressText(const ENetAddress& address) {
    const LobbyAddress a = AddressOf(address);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", a.octets[0], a.octets[1], a.octets[2],
                  a.octets[3], a.port);
    return text;
}

void Send(ENetPeer* peer, const LobbyMessage& message, bool reliable) {
    const EncodedLobbyMessage encoded = EncodeLobbyMessage(message);
    SendBytes(peer, encoded.bytes.data(), encoded.size, reliable);
}

void Refuse(LobbyServer& server, ENetPeer* peer, LobbyRefusal reason) {
    ++server.counts.refusals[static_cast<size_t>(reason)];
    Send(peer, LobbyRefuse{reason}, true);
}

void Log(LobbyServer& server, const std::string& line) {
    if (server.log)
        server.log(line);
}

std::string MatchName(const LobbyMatch& match) {
    return "match " + EscapeForLog(InviteCodeText(match.code));
}

// The connection records run parallel to ENet's peer array, so the peer's offset in that array is
// its index in both.
size_t IndexOf(const LobbyServer& server, const ENetPeer* peer) {
    return static_cast<size_t>(peer - server.host->peers);
}

// The address's record, made when missing; when the table is full, the least recently used
// record that holds no code gives way.
LobbyAddressRecord& RecordOf(LobbyServer& server, uint32_t address, uint32_t nowMs) {
    auto found = server.addresses.find(address);
    if (found == server.addresses.end()) {
        // Such a record is there to be found: a record holds codes only while a connection from
        // its address hosts a match, so at most connections.size() records are kept from eviction,
        // half of the table. An evicted address that returns starts again with the full allowance.
        if (server.addresses.size() >= 2 * server.connections.size()) {
            auto oldest = server.addresses.end();
            for (auto it = server.addresses.begin(); it != server.addresses.end(); ++it) {
                // The signed difference keeps the order right when the clock wraps: a record used
                // at 0xFFFFFFF0 against one used at 0x10 gives -32, so it counts as the older.
                if (it->second.codes == 0 &&
                    (oldest == server.addresses.end() ||
                     static_cast<int32_t>(it->second.lastUsedMs - oldest->second.lastUsedMs) < 0)) {
                    oldest = it;
                }
            }
            if (oldest != server.addresses.end())
                server.addresses.erase(oldest);
        }
        LobbyAddressRecord record;
        record.wrongCodeTokens = server.limits.wrongCodeAllowance;
        record.refillMs = nowMs;
        found = server.addresses.emplace(address, record).first;
    }
    LobbyAddressRecord& record = found->second;
    record.lastUsedMs = nowMs;
    // At least 1, so that a limit of zero does not divide by zero.
    const uint32_t refill = std::max<uint32_t>(1, server.limits.wrongCodeRefillMs);
    const uint32_t earned = (nowMs - record.refillMs) / refill;
    if (earned > 0) {
        // The sum is made in 64 bits, since a long absence may earn far more than the allowance
        // before it is capped. The token count is not negative here: TakeJoin takes one only after
        // seeing that one is left.
        record.wrongCodeTokens = static_cast<int32_t>(
            std::min<uint64_t>(static_cast<uint64_t>(record.wrongCodeTokens) + earned,
                               static_cast<uint64_t>(server.limits.wrongCodeAllowance)));
        // Moves on by whole refills only, so the remainder still counts: with 6000 ms a refill,
        // 13000 ms earn 2 tokens, move the time by 12000 and leave 1000 ms towards the next.
        record.refillMs += earned * refill;
    }
    return record;
}

// Draws until the code is none of the open ones, because codes maps a text to a single match. The
// caller must enter the code there before asking for another, or the two could be equal.
InviteCode NewCode(LobbyServer& server) {
    std::mt19937_64 random(server.codeSeed);
    for (;;) {
        InviteCode code{};
        for (char& c : code) c = inviteAlphabet[random() % inviteAlphabetSize];
        if (server.codes.count(InviteCodeText(code)) == 0) {
            server.codeSeed = random();
            return code;
        }
    }
}

// Ends a match its host left: its code, its relay and its record.
void EndMatch(LobbyServer& server, int32_t index, const char* why) {
    LobbyMatch& match = server.matches[static_cast<size_t>(index)];
    // Only an open code is erased. TakeBegins has already removed a closed one, and NewCode may
    // since have given the same code to another match, whose entry must stay.
    if (match.codeOpen)
        server.codes.erase(InviteCodeText(match.code));
    for (int32_t connection : match.partners) {
        // The joiners stay connected but belong to no match. Their connectedMs is left as it was,
        // so one that connected longer ago than the silence limit goes at the next LetGoOfIdle.
        if (connection >= 0)
            server.connections[static_cast<size_t>(connection)].match = -1;
    }
    // Logged before the record is reset, since the name is made from its code.
    Log(server, MatchName(match) + " ended (" + why + ")");
    match = LobbyMatch{};
    --server.openMatches;
}

// Makes the sender the host of a new match and answers with its code. Every refusal comes before
// the first change to the match, the counts or the connection, so a refused request leaves nothing
// to undo.
void TakeRegister(LobbyServer& server, ENetPeer* peer, const RegisterMatch& message,
                  uint32_t nowMs) {
    LobbyConnection& connection = server.connections[IndexOf(server, peer)];
    if (connection.match >= 0) {
        Refuse(server, peer, LobbyRefusal::alreadyInMatch);
        return;
    }
    LobbyAddressRecord& record = RecordOf(server, peer->address.host, nowMs);
    // Counts the matches the address hosts at present, begun ones too; TakeDisconnect gives the
    // place back when the host goes.
    if (record.codes >= server.limits.codesPerAddress) {
        Refuse(server, peer, LobbyRefusal::tooManyCodes);
        return;
    }
    auto free = std::find_if(server.matches.begin(), server.matches.end(),
                             [](const LobbyMatch& match) { return !match.used; });
    if (free == server.matches.end()) {
        Refuse(server, peer, LobbyRefusal::serverFull);
        return;
    }
    LobbyMatch& match = *free;
    // Starts from a clean record, in which all partner slots are -1 and nothing is marked as
    // logged.
    match = LobbyMatch{};
    match.used = true;
    match.codeOpen = true;
    match.code = NewCode(server);
    match.partners[lobbyHostPartner] = static_cast<int32_t>(IndexOf(server, peer));
    match.relayTokens = server.limits.relayBurst;
    match.relayRefillMs = nowMs;
    const int32_t index = static_cast<int32_t>(free - server.matches.begin());
    server.codes.emplace(InviteCodeText(match.code), index);
    ++server.openMatches;
    ++record.codes;
    connection.match = index;
    connection.partner = lobbyHostPartner;
    // Kept for later: TakeJoin shows it to a joiner that comes from the same public address.
    connection.local = message.local;
    Send(peer, MatchCode{match.code}, true);
    Log(server, MatchName(match) + " registered by " + AddressText(peer->address));
}

// Seats the sender in the match of its code and introduces it and the host to each other. Joiners
// are not introduced among themselves, which is why RelayTarget refuses a relay between two of
// them.
void TakeJoin(LobbyServer& server, ENetPeer* peer, const JoinMatch& message, uint32_t nowMs) {
    LobbyConnection& connection = server.connections[IndexOf(server, peer)];
    if (connection.match >= 0) {
        Refuse(server, peer, LobbyRefusal::alreadyInMatch);
        return;
    }
    // A wrong code costs the address that gave it, before the code is looked at.
    LobbyAddressRecord& record = RecordOf(server, peer->address.host, nowMs);
    // With no tokens left even a right code is refused, so the answer tells nothing about the
    // code. A right code costs no token, not even when its match is full.
    if (record.wrongCodeTokens <= 0) {
        Refuse(server, peer, LobbyRefusal::tooManyGuesses);
        return;
    }
    InviteCode code{};
    // A text that cannot be normalized is treated as an unknown code and costs a token as well.
    const auto found = NormalizeInviteCode(InviteCodeText(message.code), code)
                           ? server.codes.find(InviteCodeText(code))
                           : server.codes.end();
    if (found == server.codes.end()) {
        --record.wrongCodeTokens;
        Refuse(server, peer, LobbyRefusal::unknownCode);
        return;
    }
    LobbyMatch& match = server.matches[static_cast<size_t>(found->second)];
    // The search skips the first slot, the host's, and so relies on lobbyHostPartner being 0. A
    // slot is -1 when it was never taken or when its machine has left, so the lowest free number
    // is given out again.
    auto seat = std::find(match.partners.begin() + 1, match.partners.end(), -1);
    if (seat == match.partners.end()) {
        Refuse(server, peer, LobbyRefusal::matchFull);
        return;
    }
    const uint8_t partner = static_cast<uint8_t>(seat - match.partners.begin());
    *seat = static_cast<int32_t>(IndexOf(server, peer));
    connection.match = found->second;
    connection.partner = partner;
    connection.local = message.local;
    // The host's slot holds a valid index as long as the match can be found by its code, because
    // the host's leaving ends the match and erases the code.
    ENetPeer* hostPeer = &server.host->peers[match.partners[lobbyHostPartner]];
    const LobbyConnection& hostConnection =
        server.connections[static_cast<size_t>(match.partners[lobbyHostPartner])];
    // Each learns the other's own address only when both come from one public address (one
    // home): elsewhere it would name a stranger's machine.
    const bool oneHome = peer->address.host == hostPeer->address.host;
    Send(hostPeer,
         Introduce{partner, AddressOf(peer->address), oneHome ? message.local : LobbyAddress{}},
         true);
    Send(peer,
         Introduce{lobbyHostPartner, AddressOf(hostPeer->address),
                   oneHome ? hostConnection.local : LobbyAddress{}},
         true);
    Log(server, MatchName(match) + " joined by " + AddressText(peer->address) + " as machine " +
                    std::to_string(partner));
}

// The connection a relayed message of `from` goes to, or null when the two were not introduced.
ENetPeer* RelayTarget(LobbyServer& server, const LobbyConnection& from, uint8_t partner) {
    // Pairs run only between the host and a joiner: machine 2 may reach the host and the host may
    // reach machine 2, but machine 2 may not reach machine 3, nor a machine itself.
    if (from.match < 0 || partner == from.partner ||
        (from.partner != lobbyHostPartner && partner != lobbyHostPartner)) {
        return nullptr;
    }
    const int32_t target = server.matches[static_cast<size_t>(from.match)].partners[partner];
    return target < 0 ? nullptr : &server.host->peers[target];
}

// Takes one message from the allowance the whole match shares, after adding what the time since
// the last refill has earned, up to relayBurst. False when nothing is left.
bool TakeRelayToken(LobbyServer& server, LobbyMatch& match, uint32_t nowMs) {
    const int32_t perSecond = std::max(1, server.limits.relayPerSecond);
    const uint32_t elapsed = nowMs - match.relayRefillMs;
    // Worked out in 64 bits, since a long pause times the rate would overflow 32. At the default
    // 6000 a second, 7 ms earn 42 messages, and the refill time moves on by those same 7 ms.
    const int64_t earned = static_cast<int64_t>(elapsed) * perSecond / 1000;
    if (earned > 0) {
        match.relayTokens = static_cast<int32_t>(
            std::min<int64_t>(match.relayTokens + earned, server.limits.relayBurst));
        match.relayRefillMs += static_cast<uint32_t>(earned * 1000 / perSecond);
    }
    if (match.relayTokens <= 0)
        return false;
    --match.relayTokens;
    return true;
}

// Forwards one game message to the partner it names. The target and the payload are checked before
// a token is taken, so a message out of place does not use up the match's allowance.
void TakeRelay(LobbyServer& server, ENetPeer* peer, const Relay& relay, bool reliable,
               uint32_t nowMs) {
    const LobbyConnection& from = server.connections[IndexOf(server, peer)];
    ENetPeer* target = RelayTarget(server, from, relay.partner);
    // Only game messages: their magic and at least their header.
    static constexpr uint8_t gameMagic[4] = {'V', 'L', 'N', 'T'};
    if (target == nullptr || relay.size < messageHeaderBytes ||
        !std::equal(gameMagic, gameMagic + 4, relay.bytes.data())) {
        ++server.counts.outOfPlace;
        return;
    }
    LobbyMatch& match = server.matches[static_cast<size_t>(from.match)];
    if (!TakeRelayToken(server, match, nowMs)) {
        ++server.counts.overRate;
        return;
    }
    // One log line for each sending machine, not one for each message.
    if (!match.relayLogged[from.partner]) {
        match.relayLogged[from.partner] = true;
        Log(server, MatchName(match) + " machine " + std::to_string(from.partner) + " relayed");
    }
    Relay forwarded = relay;
    // On the way in the field names the receiver, on the way out the sender, so that the receiver
    // knows whose message it is.
    forwarded.partner = from.partner;
    // Goes on with the same reliability it arrived with.
    Send(target, forwarded, reliable);
    ++server.counts.relayed;
}

// Logs how a pair of machines came to talk, once for each pair and path. RelayTarget serves here
// only to test that the two were introduced; nothing is sent.
void TakePath(LobbyServer& server, ENetPeer* peer, const PathReport& report) {
    const LobbyConnection& from = server.connections[IndexOf(server, peer)];
    if (RelayTarget(server, from, report.partner) == nullptr) {
        ++server.counts.outOfPlace;
        return;
    }
    LobbyMatch& match = server.matches[static_cast<size_t>(from.match)];
    // The joiner's number names the pair on both sides.
    const uint8_t joiner = from.partner == lobbyHostPartner ? report.partner : from.partner;
    auto& logged = report.path == LobbyPath::direct ? match.directLogged : match.relayLogged;
    if (logged[joiner])
        return;
    logged[joiner] = true;
    Log(server, MatchName(match) + " machine " + std::to_string(joiner) +
                    (report.path == LobbyPath::direct ? " direct" : " relayed"));
}

void TakeBegins(LobbyServer& server, ENetPeer* peer) {
    const LobbyConnection& from = server.connections[IndexOf(server, peer)];
    if (from.match < 0 || from.partner != lobbyHostPartner) {
        ++server.counts.outOfPlace;
        return;
    }
    LobbyMatch& match = server.matches[static_cast<size_t>(from.match)];
    // Closes the code once; a repeated message changes nothing. A join with the old code is from
    // then on answered as unknownCode, while the relay and the connections go on.
    if (match.codeOpen) {
        match.codeOpen = false;
        match.begun = true;
        server.codes.erase(InviteCodeText(match.code));
        Log(server, MatchName(match) + " begun");
    }
}

// Decodes a packet and passes the message on by its type. Kinds that only the server sends, such
// as MatchCode or Introduce, fall through to the last branch and count as out of place.
void TakeReceive(LobbyServer& server, ENetPeer* peer, ENetPacket* packet, uint32_t nowMs) {
    const LobbyDecodeResult decoded = DecodeLobbyMessage(packet->data, packet->dataLength);
    const bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    // A received packet is ours to free. Both the decoding and the flag read it, so this comes
    // after them and before the first return.
    enet_packet_destroy(packet);
    if (decoded.error != DecodeError::none) {
        ++server.counts.malformed[static_cast<size_t>(decoded.error)];
        // Of the malformed messages only this one gets an answer, so that a machine with another
        // protocol learns why it fails; the rest are just counted.
        if (decoded.error == DecodeError::otherProtocol)
            Refuse(server, peer, LobbyRefusal::otherVersion);
        return;
    }
    const LobbyMessage& message = decoded.message;
    if (const auto* relay = std::get_if<Relay>(&message))
        TakeRelay(server, peer, *relay, reliable, nowMs);
    else if (const auto* reg = std::get_if<RegisterMatch>(&message))
        TakeRegister(server, peer, *reg, nowMs);
    else if (const auto* join = std::get_if<JoinMatch>(&message))
        TakeJoin(server, peer, *join, nowMs);
    else if (const auto* path = std::get_if<PathReport>(&message))
        TakePath(server, peer, *path);
    else if (std::holds_alternative<MatchBegins>(message))
        TakeBegins(server, peer);
    else
        ++server.counts.outOfPlace;
}

// Undoes whatever the connection had taken part in, then clears its record. Called for ENet's
// disconnect event and by LetGoOfIdle; a record no longer present is left alone, so a second call
// does no harm.
void TakeDisconnect(LobbyServer& server, ENetPeer* peer, uint32_t nowMs) {
    LobbyConnection& connection = server.connections[IndexOf(server, peer)];
    if (!connection.present)
        return;
    if (connection.match >= 0) {
        LobbyMatch& match = server.matches[static_cast<size_t>(connection.match)];
        if (connection.partner == lobbyHostPartner) {
            // The record still has its count, because RecordOf does not evict one that holds
            // codes.
            LobbyAddressRecord& record = RecordOf(server, peer->address.host, nowMs);
            record.codes = std::max(0, record.codes - 1);
            EndMatch(server, connection.match, "its host left");
        } else {
            // Frees the slot, which another joiner may take while the code is open. The logged
            // flags go with it, so that the newcomer's path is logged anew.
            match.partners[connection.partner] = -1;
            match.relayLogged[connection.partner] = false;
            match.directLogged[connection.partner] = false;
            Log(server,
                MatchName(match) + " machine " + std::to_string(connection.partner) + " left");
        }
    }
    connection = LobbyConnection{};
}

void TakeEvent(LobbyServer& server, const ENetEvent& event, uint32_t nowMs) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            LobbyConnection& connection = server.connections[IndexOf(server, event.peer)];
            connection = LobbyConnection{};
            connection.present = true;
            connection.connectedMs = nowMs;
            // Minimum and maximum are the same, so the silence limit alone decides when ENet gives
            // the peer up; 0 leaves ENet's default for the retry factor.
            enet_peer_timeout(event.peer, 0, server.limits.silenceLimitMs,
                              server.limits.silenceLimitMs);
            // At one ping a second, a quiet but living machine answers several times within the
            // default limit of 10 seconds.
            enet_peer_ping_interval(event.peer, pingEveryMs);
            // With no acceleration or deceleration the throttle stays where it starts, at its full
            // value, so ENet does not drop unreliable messages when the round trip grows. ENet
            // sends the same setting to the other end.
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
            return;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (server.connections[IndexOf(server, event.peer)].present)
                TakeReceive(server, event.peer, event.packet, nowMs);
            else
                enet_packet_destroy(event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT:
            TakeDisconnect(server, event.peer, nowMs);
            return;
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

// A connection that neither registered nor joined within the silence limit is let go; so is one
// whose match ended under it.
void LetGoOfIdle(LobbyServer& server, uint32_t nowMs) {
    for (size_t i = 0; i < server.connections.size(); ++i) {
        LobbyConnection& connection = server.connections[i];
        if (connection.present && connection.match < 0 &&
            nowMs - connection.connectedMs >= server.limits.silenceLimitMs) {
            enet_peer_disconnect_now(&server.host->peers[i], 0);
            // enet_peer_disconnect_now raises no disconnect event, so the record has to be cleared
            // here.
            TakeDisconnect(server, &server.host->peers[i], nowMs);
        }
    }
}

}  // namespace

bool StartLobbyServer(LobbyServer& server, uint16_t port, const LobbyServerLimits& limits,
                      std::string& error) {
    // Frees the host of an earlier start; resetting the record below would otherwise lose its
    // pointer.
    StopLobbyServer(server);
    auto log = std::move(server.log);
    server = LobbyServer{};
    server.log = std::move(log);
    server.limits = limits;
    server.limits.maxMatches = std::clamp(limits.maxMatches, 1, 100000);
    if (enet_initialize() != 0) {
        error = "cannot start ENet";
        return false;
    }
    // Each match holds at most four machines; a few more may be connecting.
    const size_t peers = static_cast<size_t>(std::min<int64_t>(
        ENET_PROTOCOL_MAXIMUM_PEER_ID, int64_t{server.limits.maxMatches} * maxMachines + 64));
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    server.host = enet_host_create(&address, peers, channelCount, 0, 0);
    if (server.host == nullptr) {
        error = "cannot listen on port " + std::to_string(port);
        return false;
    }
    server.host->intercept = FilterDatagram;
    server.host->maximumPacketSize = maxLobbyMessageBytes;
    server.host->maximumWaitingData = maxWaitingBytes;
    // ENet's limit on connections from one IP address; at least 1, or nobody could connect.
    server.host->duplicatePeers = static_cast<size_t>(std::max(1, limits.connectionsPerAddress));
    // As long as ENet's peer array, so that what IndexOf returns is a valid index here.
    server.connections.assign(peers, LobbyConnection{});
    server.matches.assign(static_cast<size_t>(server.limits.maxMatches), LobbyMatch{});
    server.codes.reserve(static_cast<size_t>(server.limits.maxMatches));
    server.codeSeed = std::random_device{}();
    server.codeSeed = (server.codeSeed << 32) ^ std::random_device{}();
    return true;
}

uint16_t LobbyServerPort(const LobbyServer& server) {
    return server.host != nullptr ? server.host->address.port : 0;
}

void ServiceLobbyServer(LobbyServer& server, uint32_t nowMs, uint32_t waitMs) {
    if (server.host == nullptr)
        return;
    // ENet hands the filter only its host, so the server is passed through this variable while
    // events are taken.
    servicedServer = &server;
    ENetEvent event;
    for (int32_t i = 0; i < maxEventsPerService; ++i) {
        // Only the first call waits; the others take what is already there and end the loop when
        // nothing is left or ENet fails.
        if (enet_host_service(server.host, &event, i == 0 ? waitMs : 0) <= 0)
            break;
        TakeEvent(server, event, nowMs);
    }
    servicedServer = nullptr;
    LetGoOfIdle(server, nowMs);
    // Sends the answers queued above now, not at the next call.
    enet_host_flush(server.host);
}

// May be called when nothing runs. The machines are not told; they notice by the silence. The
// records and counts stay readable until the next start.
void StopLobbyServer(LobbyServer& server) {
    if (server.host == nullptr)
        return;
    enet_host_destroy(server.host);
    server.host = nullptr;
    enet_deinitialize();
}

std::string LobbyServerStatsText(const LobbyServer& server) {
    int32_t peers = 0;
    for (const LobbyConnection& connection : server.connections) peers += connection.present;
    uint64_t malformed = 0;
    for (uint32_t count : server.counts.malformed) malformed += count;
    uint64_t refusals = 0;
    for (uint32_t count : server.counts.refusals) refusals += count;
    return "connections " + std::to_string(peers) + ", matches " +
           std::to_string(server.openMatches) + ", relayed " +
           std::to_string(server.counts.relayed) + ", malformed " + std::to_string(malformed) +
           ", out of place " + std::to_string(server.counts.outOfPlace) + ", over the rate " +
           std::to_string(server.counts.overRate) + ", bad datagrams " +
           std::to_string(server.counts.badDatagrams) + ", refusals " + std::to_string(refusals);
}

std::string EscapeForLog(const std::string& text) {
    std::string out;
    // Unsigned, so that a byte such as 0x80 prints as \x80 and is not widened to a negative
    // number. A newline becomes \x0a, which keeps an entry on one line, and a backslash becomes
    // \x5c, so that an escape cannot be mistaken for text that looks like one.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}
