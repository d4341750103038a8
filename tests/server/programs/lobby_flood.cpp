// lobby_flood: a hostile machine for the lobby server's tests. From one address it opens as many
// connections as it can, registers matches on each, guesses codes, sends lobby messages that do not
// decode and UDP datagrams of junk, for --seconds; then prints what the server answered.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "net/host_address.h"
#include "net/lobby_message.h"

namespace {

constexpr size_t connections = 64;

void SendLobby(ENetPeer* peer, const LobbyMessage& message) {
    const EncodedLobbyMessage encoded = EncodeLobbyMessage(message);
    enet_peer_send(
        peer, 0, enet_packet_create(encoded.bytes.data(), encoded.size, ENET_PACKET_FLAG_RELIABLE));
}

}  // namespace

int main(int argc, char** argv) {
    std::string server;
    double seconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--server") == 0)
            server = argv[i + 1];
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }
    std::string name;
    uint16_t port = 0;
    ENetAddress address{};
    if (server.empty() || !ParseHostAndPort(server, name, port, defaultLobbyPort) ||
        enet_initialize() != 0 || enet_address_set_host_ip(&address, name.c_str()) != 0) {
        std::fprintf(stderr, "usage: lobby_flood --server ADDRESS[:PORT] [--seconds S]\n");
        return 2;
    }
    address.port = port;
    ENetHost* host = enet_host_create(nullptr, connections, 2, 0, 0);
    if (host == nullptr)
        return 1;
    for (size_t i = 0; i < connections; ++i) enet_host_connect(host, &address, 2, 0);
    const int junk = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, name.c_str(), &to.sin_addr);

    std::mt19937 random(7);
    std::map<std::string, long> answers;
    long connected = 0, junkSent = 0, guesses = 0, registrations = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> bytes(2000);
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
           seconds) {
        ENetEvent event;
        while (enet_host_service(host, &event, 1) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                ++connected;
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const LobbyDecodeResult decoded =
                    DecodeLobbyMessage(event.packet->data, event.packet->dataLength);
                if (const auto* refuse = std::get_if<LobbyRefuse>(&decoded.message))
                    ++answers[LobbyRefusalText(refuse->reason)];
                else if (std::holds_alternative<MatchCode>(decoded.message))
                    ++answers["a code"];
                enet_packet_destroy(event.packet);
            }
        }
        for (size_t i = 0; i < host->peerCount; ++i) {
            ENetPeer* peer = &host->peers[i];
            if (peer->state != ENET_PEER_STATE_CONNECTED)
                continue;
            SendLobby(peer, RegisterMatch{});
            ++registrations;
            JoinMatch join;
            for (char& c : join.code) c = inviteAlphabet[random() % inviteAlphabetSize];
            SendLobby(peer, join);
            ++guesses;
            Relay relay;
            relay.partner = 1;
            relay.size = 20;
            SendLobby(peer, relay);
            const uint8_t notOurs[] = {'X', 'X', 'X', 'X', 1, 0, 1};
            enet_peer_send(peer, 1, enet_packet_create(notOurs, sizeof notOurs, 0));
        }
        for (int i = 0; i < 50; ++i) {
            for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
            sendto(junk, bytes.data(), 1 + random() % bytes.size(), 0,
                   reinterpret_cast<sockaddr*>(&to), sizeof to);
            ++junkSent;
        }
        enet_host_flush(host);
    }
    std::printf("flood: %ld connections, %ld registrations, %ld guesses, %ld junk datagrams\n",
                connected, registrations, guesses, junkSent);
    for (const auto& [answer, count] : answers)
        std::printf("answered: %s x%ld\n", answer.c_str(), count);
    close(junk);
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}
