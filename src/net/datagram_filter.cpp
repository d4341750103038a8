// The datagram filter: each datagram's header names the peer it is for, and the commands after
// it are checked to be ENet's own few and sends of ours, within bounds, before ENet stores any.
#include "net/datagram_filter.h"

#include <enet/enet.h>

#include "net/lobby_link.h"
#include "net/session_transport.h"

namespace {

// How far ENet may hold reliable messages past the next one due: an honest machine sends a few
// hundred a second, so this is not reached while a lost one is sent again.
constexpr enet_uint16 maxReliableAhead = 1024;

// The session being serviced, for the datagram filter ENet calls from inside its service.
NetSession* servicedSession = nullptr;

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
    // The lobby server's messages carry a relayed game message and a few bytes more.
    const size_t longest = IsLobbyServerPeer(&peer) ? maxLobbyMessageBytes : maxMessageBytes;
    if (dataLength < messageHeaderBytes || dataLength > longest)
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

}  // namespace

void SetFilteredSession(NetSession* session) {
    servicedSession = session;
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
