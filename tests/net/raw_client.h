// A machine of the network tests that speaks the messages by hand over a bare ENet connection, to
// behave as no session of ours would: never ask to join, only ping, answer pings and nothing more.
#pragma once

#include <enet/enet.h>

#include <string>
#include <vector>

#include "net/net_message.h"
#include "net_test_support.h"

struct RawClient {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnected = false;
    // Answer the host's pings with pongs.
    bool answersPings = false;
    std::vector<DecodeResult> received;

    RawClient() = default;
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;
    ~RawClient() {
        if (host != nullptr)
            enet_host_destroy(host);
    }

    bool Connect(uint16_t port) {
        host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer = host != nullptr ? enet_host_connect(host, &address, 2, 0) : nullptr;
        return peer != nullptr;
    }

    void SendBytes(const std::vector<uint8_t>& bytes, bool reliable = true) {
        if (!connected || disconnected)
            return;
        enet_peer_send(peer, reliable ? 0 : 1,
                       enet_packet_create(
                           bytes.data(), bytes.size(),
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED));
    }

    void Send(const NetMessage& message, bool reliable = true) {
        const EncodedMessage encoded = EncodeMessage(message);
        SendBytes(std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.begin() + encoded.size),
                  reliable);
    }

    void Service() {
        ENetEvent event;
        while (host != nullptr && enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                connected = true;
            } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                disconnected = true;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                received.push_back(DecodeMessage(event.packet->data, event.packet->dataLength));
                enet_packet_destroy(event.packet);
                const auto* ping = std::get_if<Ping>(&received.back().message);
                if (answersPings && received.back().error == DecodeError::none && ping)
                    Send(Pong{ping->sentMs}, false);
            }
        }
        if (host != nullptr)
            enet_host_flush(host);
    }

    template <typename Message>
    const Message* Last() const {
        for (auto result = received.rbegin(); result != received.rend(); ++result) {
            if (const auto* message = std::get_if<Message>(&result->message);
                message && result->error == DecodeError::none) {
                return message;
            }
        }
        return nullptr;
    }
};

inline std::vector<uint8_t> MessageBytes(const NetMessage& message) {
    const EncodedMessage encoded = EncodeMessage(message);
    return std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.begin() + encoded.size);
}

inline JoinRequest OneSeatRequest() {
    JoinRequest request;
    request.versionText = TestIdentity().versionText;
    request.blockFileHash = TestIdentity().blockFileHash;
    request.seatCount = 1;
    return request;
}

// A connection request as ENet's first datagram, from a machine that will never acknowledge the
// host's answer.
inline std::vector<uint8_t> ConnectDatagram(uint32_t connectId) {
    std::vector<uint8_t> bytes;
    auto u8 = [&bytes](uint32_t value) { bytes.push_back(static_cast<uint8_t>(value)); };
    auto u16 = [&u8](uint32_t value) {
        u8(value >> 8);
        u8(value);
    };
    auto u32 = [&u16](uint32_t value) {
        u16(value >> 16);
        u16(value & 0xffff);
    };
    u16(ENET_PROTOCOL_MAXIMUM_PEER_ID);
    u8(ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE);
    u8(0xff);
    u16(1);
    u16(0);
    u8(0xff);
    u8(0xff);
    for (uint32_t value : {1400u, 65536u, 2u, 0u, 0u, 5000u, 2u, 2u, connectId, 0u}) u32(value);
    return bytes;
}
