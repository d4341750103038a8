// hostile_peer: a machine that attacks a host of a network match on the loopback, for the
// hostile-peer test. Each attack is what a hostile or broken machine of ours might do:
//   flood          connects (never joins) and floods forged datagrams ENet would keep
//   connect-flood  sends connection requests from many ports and never acknowledges the answers
//   pingers        three connections that ping and never ask to join
//   lobby-leave    joins the lobby, waits until another machine joined, and leaves
//   third          joins as a third machine whose seat holds no keys, and plays (--mode honest),
//                  goes quiet in the first game (--mode silent), or sends its ticks withheld and
//                  again with other keys (--mode withheld)
// It prints what it did and ends by itself after --seconds.
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/net_identity.h"
#include "net/net_session.h"
#include "programs/forged_datagrams.h"
#include "raw_client.h"
#include "shell/ground/game_version.h"

namespace {

struct Options {
    uint16_t port = 0;
    std::string attack;
    std::string mode = "honest";
    std::string datafilePath;
    uint32_t seconds = 60;
};

uint32_t NowMs() {
    return TestNowMs();
}

void Rest() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ServiceUntilConnected(RawClient& client, uint32_t limitMs) {
    const uint32_t end = NowMs() + limitMs;
    while (NowMs() < end && !client.connected && !client.disconnected) {
        client.Service();
        Rest();
    }
    return client.connected;
}

// Connects again and again (the host lets a machine that does not join go after its silence
// limit) and floods each kind in turn.
int FloodAttack(const Options& options) {
    const FloodKind kinds[] = {FloodKind::unreliableAhead, FloodKind::reliableAhead,
                               FloodKind::unsequencedJunk, FloodKind::fragments};
    const char* names[] = {"unreliable sends ahead", "reliable sends ahead", "unsequenced junk",
                           "fragments"};
    int32_t index = 0;
    for (FloodKind kind : kinds) {
        RawClient client;
        if (!client.Connect(options.port) || !ServiceUntilConnected(client, 3000)) {
            std::fprintf(stderr, "hostile_peer: cannot connect\n");
            return 1;
        }
        const FloodCount count = Flood(client.host, client.peer, kind, 600);
        std::printf("flood of %s: %llu commands in %llu datagrams\n", names[index++],
                    static_cast<unsigned long long>(count.commands),
                    static_cast<unsigned long long>(count.datagrams));
        std::fflush(stdout);
    }
    return 0;
}

// Connection requests from maxPeerSlots + 2 ports, sent again every two seconds, never
// acknowledged.
int ConnectFloodAttack(const Options& options) {
    ENetAddress to{};
    enet_address_set_host(&to, "127.0.0.1");
    to.port = options.port;
    std::vector<ENetSocket> sockets;
    for (int32_t i = 0; i < maxPeerSlots + 2; ++i) {
        sockets.push_back(enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM));
    }
    const uint32_t end = NowMs() + options.seconds * 1000;
    uint32_t rounds = 0;
    while (NowMs() < end) {
        for (size_t i = 0; i < sockets.size(); ++i) {
            const std::vector<uint8_t> request =
                ConnectDatagram(0x5000u + static_cast<uint32_t>(i));
            ENetBuffer buffer;
            buffer.data = const_cast<uint8_t*>(request.data());
            buffer.dataLength = request.size();
            enet_socket_send(sockets[i], &to, &buffer, 1);
        }
        if (++rounds == 1) {
            std::printf("connection requests sent from %zu ports\n", sockets.size());
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    for (ENetSocket socket : sockets) enet_socket_destroy(socket);
    return 0;
}

int PingersAttack(const Options& options) {
    std::vector<std::unique_ptr<RawClient>> pingers;
    for (int32_t i = 0; i < 3; ++i) {
        pingers.push_back(std::make_unique<RawClient>());
        if (!pingers.back()->Connect(options.port) ||
            !ServiceUntilConnected(*pingers.back(), 3000)) {
            std::fprintf(stderr, "hostile_peer: cannot connect\n");
            return 1;
        }
    }
    std::printf("three machines connected that only ping\n");
    std::fflush(stdout);
    const uint32_t end = NowMs() + options.seconds * 1000;
    uint32_t lastPingMs = 0;
    while (NowMs() < end) {
        for (auto& pinger : pingers) {
            pinger->Service();
            if (NowMs() - lastPingMs >= pingEveryMs)
                pinger->Send(Ping{NowMs()}, false);
        }
        if (NowMs() - lastPingMs >= pingEveryMs)
            lastPingMs = NowMs();
        Rest();
    }
    return 0;
}

bool OwnIdentity(const Options& options, NetIdentity& identity) {
    std::string error;
    if (!MakeNetIdentity(gameVersionText, options.datafilePath, "", identity, error)) {
        std::fprintf(stderr, "hostile_peer: %s\n", error.c_str());
        return false;
    }
    return true;
}

// Joins as a machine that never answers pings (so the host cannot measure it and start), and
// leaves once the lobby shows a machine after it.
int LobbyLeaveAttack(const Options& options) {
    NetIdentity identity;
    RawClient client;
    if (!OwnIdentity(options, identity) || !client.Connect(options.port) ||
        !ServiceUntilConnected(client, 3000)) {
        return 1;
    }
    JoinRequest request;
    request.versionText = identity.versionText;
    request.blockFileHash = identity.blockFileHash;
    client.Send(request);
    const uint32_t end = NowMs() + options.seconds * 1000;
    while (NowMs() < end) {
        client.Service();
        const JoinAccept* accept = client.Last<JoinAccept>();
        const LobbyState* lobby = client.Last<LobbyState>();
        if (accept != nullptr && lobby != nullptr && TakenSeats(*lobby) >= 3) {
            client.Send(Leave{accept->machine});
            enet_host_flush(client.host);
            enet_peer_disconnect_later(client.peer, 0);
            for (int32_t i = 0; i < 200; ++i) {
                client.Service();
                Rest();
            }
            std::printf("joined as machine %d and left the lobby\n", accept->machine);
            return 0;
        }
        Rest();
    }
    std::fprintf(stderr, "hostile_peer: no other machine joined\n");
    return 1;
}

// The keyless third machine: the game's own session, its seat's keys released on every tick.
struct Third {
    NetSession session;
    std::string mode;
    uint8_t game = 0;
    bool ready = false;
    // The withheld-ticks trick: where it starts, and how far it got.
    uint32_t trickTick = 0;
    int32_t trickStep = 0;
    uint32_t trickAtMs = 0;
    bool quiet = false;
};

// A batch of eight ticks of this machine's seat, sent over the session's connection as the session
// sends one: ticks this machine's lockstep never scheduled.
void SendOwnTicks(Third& third, uint32_t firstTick, uint32_t heldUpTo) {
    constexpr uint16_t ticks = 8;
    TickBatch batch;
    batch.game = third.game;
    batch.runMask = 1 << 2;
    TickCommands& commands = batch.runs[2];
    commands.firstTick = firstTick;
    commands.count = ticks;
    for (uint32_t i = 0; i < ticks; ++i) commands.controls[i].leftHeld = firstTick + i <= heldUpTo;
    const EncodedMessage encoded = EncodeMessage(batch);
    enet_peer_send(
        third.session.peers[0].peer, 1,
        enet_packet_create(encoded.bytes.data(), encoded.size, ENET_PACKET_FLAG_UNSEQUENCED));
}

// At tick 300 of the first game (when the tick after next is the next to schedule) the machine
// withholds its ticks; then sends ticks 3 to 10 after that, then 2 to 9 with 2 and 3 held; then its
// own again; and once stepped, 2 to 9 with 2 held again.
bool Withholds(Third& third, uint32_t nowMs) {
    const Lockstep& lockstep = third.session.lockstep;
    if (third.mode != "withheld" || third.game != 0)
        return false;
    if (third.trickStep == 0 && lockstep.nextLocalTick >= 300) {
        third.trickTick = lockstep.nextLocalTick - 2;
        third.trickStep = 1;
        third.trickAtMs = nowMs;
    }
    const uint32_t t = third.trickTick;
    if (third.trickStep == 1 && nowMs - third.trickAtMs >= 300) {
        SendOwnTicks(third, t + 3, 0);
        SendOwnTicks(third, t + 2, t + 3);
        third.trickStep = 2;
        third.trickAtMs = nowMs;
    }
    if (third.trickStep == 2 && nowMs - third.trickAtMs >= 300) {
        third.trickStep = 3;
    }
    if (third.trickStep == 3 && lockstep.nextTick > t + 20) {
        SendOwnTicks(third, t + 2, t + 2);
        third.trickStep = 4;
        std::printf("sent ticks %u to %u withheld, then with other keys\n", t + 2, t + 10);
        std::fflush(stdout);
    }
    return third.trickStep == 1 || third.trickStep == 2;
}

// Schedules and steps what it can; after a game, gets ready once another machine is.
void PlayRound(Third& third, uint32_t nowMs) {
    NetSession& session = third.session;
    if (third.mode == "silent" && third.game == 0 && session.lockstep.nextLocalTick >= 300) {
        if (!third.quiet) {
            std::printf("quiet from tick %u\n", session.lockstep.nextLocalTick);
            std::fflush(stdout);
        }
        third.quiet = true;
    }
    // Its seat runs a few ticks ahead of its state, as the honest machines' keyless seats could,
    // and its ticks come a few at a time.
    constexpr uint32_t leadTicks = 5;
    if (!third.quiet && !Withholds(third, nowMs)) {
        while (session.lockstep.nextLocalTick < session.lockstep.nextTick + leadTicks &&
               SendLocalTick(session, FrameCommand{})) {
        }
    }
    while (ReadyToStep(session.lockstep, session.lockstep.nextTick)) StepTick(session.lockstep);
    const uint8_t next = static_cast<uint8_t>(third.game + 1);
    if (!third.ready && (session.readyMachines[next] & ~(1 << session.localMachine))) {
        SendReadyForNextGame(session, next);
        third.ready = true;
    }
    if (third.ready && AllReadyFor(session, next) && next < session.match.settings.games) {
        StartNextGame(session, next);
        third.game = next;
        third.ready = false;
    }
}

int ThirdMachine(const Options& options) {
    Third third;
    third.mode = options.mode;
    NetIdentity identity;
    std::string error;
    std::array<SeatKind, maxPlayers> kinds{};
    if (!OwnIdentity(options, identity) ||
        !JoinSession(third.session, "127.0.0.1:" + std::to_string(options.port), identity, 1, kinds,
                     error)) {
        return 1;
    }
    const uint32_t end = NowMs() + options.seconds * 1000;
    std::vector<NetEvent> events;
    while (NowMs() < end) {
        events.clear();
        ServiceSession(third.session, NowMs(), events);
        for (const NetEvent& event : events) {
            if (event.type == NetEventType::refused || event.type == NetEventType::unreachable ||
                event.type == NetEventType::left || event.type == NetEventType::desync) {
                std::printf("%s\n", event.text.c_str());
                CloseSession(third.session);
                return 0;
            }
        }
        if (third.session.matchBegun)
            PlayRound(third, NowMs());
        if (third.session.matchBegun &&
            AllReadyFor(third.session, third.session.match.settings.games)) {
            std::printf("match over\n");
            std::fflush(stdout);
            for (int32_t i = 0; i < 2000 && !SessionSettled(third.session); ++i) {
                ServiceSession(third.session, NowMs(), events);
                Rest();
            }
            CloseSession(third.session);
            return 0;
        }
        Rest();
    }
    CloseSession(third.session);
    return 1;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--port")
            options.port = static_cast<uint16_t>(std::atoi(value.c_str()));
        else if (name == "--attack")
            options.attack = value;
        else if (name == "--mode")
            options.mode = value;
        else if (name == "--data")
            options.datafilePath = value;
        else if (name == "--seconds")
            options.seconds = static_cast<uint32_t>(std::atoi(value.c_str()));
        else
            return false;
    }
    return argc % 2 == 1 && options.port != 0 && !options.attack.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options) || !InitNetwork()) {
        std::fprintf(stderr,
                     "usage: hostile_peer --port PORT --attack flood|connect-flood|pingers|"
                     "lobby-leave|third [--mode honest|silent|withheld] [--data ARCHIVE] "
                     "[--seconds S]\n");
        return 2;
    }
    if (options.attack == "flood")
        return FloodAttack(options);
    if (options.attack == "connect-flood")
        return ConnectFloodAttack(options);
    if (options.attack == "pingers")
        return PingersAttack(options);
    if (options.attack == "lobby-leave")
        return LobbyLeaveAttack(options);
    if (options.attack == "third")
        return ThirdMachine(options);
    std::fprintf(stderr, "hostile_peer: no attack %s\n", options.attack.c_str());
    return 2;
}
