// lobby_load: relayed matches for the lobby server's figures. Each match is two machines of its
// own on the loopback that register and join by code and then send through the server's relay what
// a relayed two-player match sends (every 10 ms tick's commands twice, pings four times a second),
// for --seconds. Prints the round trip of a relayed ping and what was relayed.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net/host_address.h"
#include "net/lobby_message.h"

namespace {

// Opens one ENet host per machine and drives them all from a single loop in main. Each pass polls
// the hosts in index order, answers what arrived, sends what is due and flushes. Setup goes from
// connecting to RegisterMatch by an even machine, MatchCode back to it, JoinMatch by the odd
// machine after it, and Introduce to both. The timed part begins only when all machines are
// introduced; its relayed messages carry their sending time, so a ping returned by the odd machine
// gives the even one a round trip.
struct Machine {
    ENetHost* host = nullptr;
    ENetPeer* server = nullptr;
    bool connected = false;
    bool introduced = false;
    // An invite code that came before this machine was connected; empty when no join is waiting.
    std::string code;
    long received = 0;
};

// The steady clock does not jump when the system time is set; its zero is arbitrary, so only
// differences count.
double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reliable setup messages use channel 0, unsequenced ones channel 1, where they may be lost or
// overtaken. ENet copies the bytes into the packet, which then waits in a queue until the host is
// serviced or flushed.
void Send(Machine& machine, const LobbyMessage& message, bool reliable) {
    const EncodedLobbyMessage encoded = EncodeLobbyMessage(message);
    enet_peer_send(
        machine.server, reliable ? 0 : 1,
        enet_packet_create(encoded.bytes.data(), encoded.size,
                           reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED));
}

// A game message of a tick's commands' size; a ping carries its sending time.
Relay GameMessage(uint8_t partner, bool ping, double sentMs) {
    Relay relay;
    relay.partner = partner;
    // Byte 6 tells a ping (10) from commands (6) and the time fills bytes 7 to 14; main reads the
    // same offsets, so the two must change together.
    const uint8_t header[] = {'V', 'L', 'N', 'T', 2, 0, static_cast<uint8_t>(ping ? 10 : 6)};
    std::memcpy(relay.bytes.data(), header, sizeof header);
    std::memcpy(relay.bytes.data() + sizeof header, &sentMs, sizeof sentMs);
    relay.size = 23;
    return relay;
}

}  // namespace

int main(int argc, char** argv) {
    std::string server;
    int matches = 1;
    double seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--server") == 0)
            server = argv[i + 1];
        else if (std::strcmp(argv[i], "--matches") == 0)
            matches = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
    }
    std::string name;
    uint16_t port = 0;
    ENetAddress address{};
    // The order matters: the parse fills name before it is used, and ENet is started before its
    // address call, which takes a numeric address and not a host name.
    if (server.empty() || matches < 1 || !ParseHostAndPort(server, name, port, defaultLobbyPort) ||
        enet_initialize() != 0 || enet_address_set_host_ip(&address, name.c_str()) != 0) {
        std::fprintf(stderr,
                     "usage: lobby_load --server ADDRESS[:PORT] [--matches N] [--seconds S]\n");
        return 2;
    }
    address.port = port;
    // Machine 2k hosts match k, machine 2k + 1 joins it; each from an address of the loopback's
    // own, as machines of different homes.
    std::vector<Machine> machines(static_cast<size_t>(matches) * 2);
    for (size_t i = 0; i < machines.size(); ++i) {
        ENetAddress own{};
        // The last part runs from 2 to 251: machine 249 ends in 0.251, machine 250 in 1.2.
        const std::string ip =
            "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 2);
        enet_address_set_host_ip(&own, ip.c_str());
        machines[i].host = enet_host_create(&own, 1, 2, 0, 0);
        if (machines[i].host == nullptr) {
            std::fprintf(stderr, "lobby_load: cannot open a socket on %s\n", ip.c_str());
            return 1;
        }
        machines[i].server = enet_host_connect(machines[i].host, &address, 2, 0);
    }
    std::vector<double> roundTrips;
    long relayed = 0;
    double startMs = -1;
    // Moved on by 10 a tick, not set to now, so late passes do not lower the rate: a pass 25 ms
    // after the last tick sends one tick and leaves a second for the next pass.
    double lastTickMs = NowMs();
    int tick = 0;
    const double setUpUntil = NowMs() + 20000;
    for (;;) {
        // Read once a pass for both sending and arrival, so a round trip includes the waits
        // between passes.
        const double now = NowMs();
        bool allIntroduced = true;
        for (size_t i = 0; i < machines.size(); ++i) {
            Machine& machine = machines[i];
            ENetEvent event;
            while (enet_host_service(machine.host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    machine.connected = true;
                    if (i % 2 == 0)
                        Send(machine, RegisterMatch{}, true);
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    const LobbyDecodeResult decoded =
                        DecodeLobbyMessage(event.packet->data, event.packet->dataLength);
                    if (const auto* code = std::get_if<MatchCode>(&decoded.message)) {
                        // Only even machines ask for a code, so i + 1 is the other half of the
                        // pair.
                        Machine& joiner = machines[i + 1];
                        if (joiner.connected)
                            Send(joiner, JoinMatch{code->code, {}}, true);
                        else
                            joiner.code = InviteCodeText(code->code);
                    } else if (std::holds_alternative<Introduce>(decoded.message)) {
                        machine.introduced = true;
                    } else if (const auto* relay = std::get_if<Relay>(&decoded.message)) {
                        ++machine.received;
                        if (relay->bytes[6] == 10) {
                            double sentMs = 0;
                            std::memcpy(&sentMs, relay->bytes.data() + 7, sizeof sentMs);
                            // The joiner returns the message as it came, so the host finds its own
                            // sending time in it.
                            if (i % 2 == 1)
                                Send(machine, *relay, false);  // answered as a pong
                            else
                                roundTrips.push_back(now - sentMs);
                        }
                    }
                }
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            }
            // Sends the join put off above, and clears the code so that the next pass does not
            // join again.
            if (i % 2 == 1 && machine.connected && !machine.code.empty()) {
                InviteCode code{};
                NormalizeInviteCode(machine.code, code);
                Send(machine, JoinMatch{code, {}}, true);
                machine.code.clear();
            }
            allIntroduced = allIntroduced && machine.introduced;
        }
        if (startMs < 0) {
            if (allIntroduced) {
                startMs = now;
                std::printf("introduced: %d matches\n", matches);
                std::fflush(stdout);
            } else if (now > setUpUntil) {
                std::fprintf(stderr, "lobby_load: not every match met\n");
                return 1;
            }
        } else if (now - startMs >= seconds * 1000) {
            break;
        } else if (now - lastTickMs >= 10) {
            // Every tick: each machine's commands and their copy; every 25th a ping from the host.
            lastTickMs += 10;
            ++tick;
            for (size_t i = 0; i < machines.size(); ++i) {
                const uint8_t partner = i % 2 == 0 ? 1 : lobbyHostPartner;
                for (int copy = 0; copy < 2; ++copy)
                    Send(machines[i], GameMessage(partner, false, now), false);
                relayed += 2;
                // 25 ticks of 10 ms make 250 ms, hence four pings a second.
                if (i % 2 == 0 && tick % 25 == 0) {
                    Send(machines[i], GameMessage(partner, true, now), false);
                    ++relayed;
                }
            }
        }
        // Sends what this pass queued before the sleep, which would otherwise delay it until the
        // next service call.
        for (Machine& machine : machines) enet_host_flush(machine.host);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    long received = 0;
    for (const Machine& machine : machines) received += machine.received;
    std::sort(roundTrips.begin(), roundTrips.end());
    // For an even count this is the upper of the two middle values: of 4 samples, the third
    // smallest. It is -1 when no ping came back.
    const double median = roundTrips.empty() ? -1 : roundTrips[roundTrips.size() / 2];
    std::printf("relayed: sent %ld, received %ld; relayed round trip median %.2f ms\n", relayed,
                received, median);
    for (Machine& machine : machines) enet_host_destroy(machine.host);
    enet_deinitialize();
    return 0;
}
