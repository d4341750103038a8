#include "programs/forged_datagrams.h"

#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>

namespace {

// Datagrams as large as ENet reads, as large as it sends, and of no more commands than it puts in
// one, in turn: each meets another of the host's checks first.
constexpr size_t datagramSizes[] = {ENET_PROTOCOL_MAXIMUM_MTU, ENET_HOST_DEFAULT_MTU, 260};

struct Datagram {
    std::vector<uint8_t> bytes;
    uint64_t commands = 0;

    void U8(uint32_t value) { bytes.push_back(static_cast<uint8_t>(value)); }
    void U16(uint32_t value) {
        U8(value >> 8);
        U8(value);
    }
    void U32(uint32_t value) {
        U16(value >> 16);
        U16(value & 0xffff);
    }
    void Command(uint8_t command, uint8_t channel, uint16_t reliableSequence) {
        U8(command);
        U8(channel);
        U16(reliableSequence);
        ++commands;
    }
};

Datagram Header(const ENetPeer& peer) {
    Datagram datagram;
    datagram.U16(peer.outgoingPeerID | (static_cast<uint32_t>(peer.outgoingSessionID)
                                        << ENET_PROTOCOL_HEADER_SESSION_SHIFT));
    return datagram;
}

// One datagram of the kind, of up to `size` bytes; `serial` numbers what it carries.
Datagram Forge(const ENetPeer& peer, FloodKind kind, size_t size, uint32_t& serial) {
    Datagram datagram = Header(peer);
    const uint16_t nextDue = peer.channels[0].outgoingReliableSequenceNumber;
    while (true) {
        const size_t room = size - datagram.bytes.size();
        switch (kind) {
            case FloodKind::unreliableAhead:
                if (room < 8)
                    return datagram;
                // ENet keeps one of each unreliable number a reliable one waits for: the reliable
                // numbers move on as those run out.
                ++serial;
                datagram.Command(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE, 0,
                                 static_cast<uint16_t>(nextDue + 2 + (serial >> 16) % 28000));
                datagram.U16(serial & 0xffff);
                datagram.U16(0);
                break;
            case FloodKind::reliableAhead:
                if (room < 6 + 60)
                    return datagram;
                datagram.Command(
                    ENET_PROTOCOL_COMMAND_SEND_RELIABLE | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE, 0,
                    static_cast<uint16_t>(nextDue + 2 + ++serial % 28000));
                datagram.U16(60);
                datagram.bytes.insert(datagram.bytes.end(), 60, 'V');
                break;
            case FloodKind::unsequencedJunk:
                if (room < 8 + 60)
                    return datagram;
                datagram.Command(
                    ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED | ENET_PROTOCOL_COMMAND_FLAG_UNSEQUENCED,
                    1, 0);
                datagram.U16(++serial);
                datagram.U16(60);
                datagram.bytes.insert(datagram.bytes.end(), 60, 'J');
                break;
            case FloodKind::fragments:
                if (room < 24 + 60)
                    return datagram;
                datagram.Command(
                    ENET_PROTOCOL_COMMAND_SEND_FRAGMENT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE, 0,
                    static_cast<uint16_t>(nextDue + 2 + serial % 28000));
                datagram.U16(static_cast<uint16_t>(nextDue + 2 + serial % 28000));
                datagram.U16(60);
                datagram.U32(1024 * 1024 / 60 + 1);
                datagram.U32(++serial % 1000);
                datagram.U32(1024 * 1024);
                datagram.U32((serial % 1000) * 60);
                datagram.bytes.insert(datagram.bytes.end(), 60, 'F');
                break;
        }
    }
}

}  // namespace

FloodCount Flood(ENetHost* host, ENetPeer* peer, FloodKind kind, uint32_t milliseconds) {
    FloodCount count;
    uint32_t serial = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end && peer->state == ENET_PEER_STATE_CONNECTED) {
        for (int32_t burst = 0; burst < 64; ++burst) {
            const size_t size = datagramSizes[count.datagrams % std::size(datagramSizes)];
            const Datagram datagram = Forge(*peer, kind, size, serial);
            ENetBuffer buffer;
            buffer.data = const_cast<uint8_t*>(datagram.bytes.data());
            buffer.dataLength = datagram.bytes.size();
            if (enet_socket_send(host->socket, &peer->address, &buffer, 1) > 0) {
                ++count.datagrams;
                count.commands += datagram.commands;
            }
        }
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        // The host's socket holds a few hundred datagrams: a pause lets it read them.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return count;
}
