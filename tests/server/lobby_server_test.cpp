// The lobby server on the loopback, with bare ENet clients of the test's own: each binds an
// address of 127.0.0.0/8, so that the server sees them as machines of different homes.
#include "server/lobby_server.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

uint32_t NowMs() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
}

struct Client {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool disconnected = false;
    bool quiet = false;  // stops servicing: the server hears nothing more
    std::vector<LobbyMessage> received;

    ~Client() {
        if (host != nullptr)
            enet_host_destroy(host);
    }
    void Send(const LobbyMessage& message, bool reliable = true) {
        const EncodedLobbyMessage encoded = EncodeLobbyMessage(message);
        SendBytes(encoded.bytes.data(), encoded.size, reliable);
    }
    void SendBytes(const uint8_t* bytes, size_t size, bool reliable = true) {
        ENetPacket* packet = enet_packet_create(
            bytes, size, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        enet_peer_send(peer, reliable ? 0 : 1, packet);
    }
    template <typename T>
    const T* Last() const {
        for (auto it = received.rbegin(); it != received.rend(); ++it) {
            if (const T* found = std::get_if<T>(&*it))
                return found;
        }
        return nullptr;
    }
    template <typename T>
    int Count() const {
        int count = 0;
        for (const LobbyMessage& message : received) count += std::holds_alternative<T>(message);
        return count;
    }
    uint16_t Port() const { return host->address.port; }
};

struct LobbyServerTest : ::testing::Test {
    LobbyServer server;
    std::vector<std::string> logLines;
    std::vector<std::unique_ptr<Client>> clients;

    void Start(LobbyServerLimits limits = {}) {
        std::string error;
        ASSERT_TRUE(StartLobbyServer(server, 0, limits, error)) << error;
        server.log = [this](const std::string& line) { logLines.push_back(line); };
    }
    ~LobbyServerTest() override {
        clients.clear();
        StopLobbyServer(server);
    }

    void ServiceAll(uint32_t forMs) {
        const uint32_t end = NowMs() + forMs;
        do {
            ServiceOnce();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (NowMs() < end);
    }
    bool ServiceUntil(const std::function<bool()>& done, uint32_t limitMs = 3000) {
        const uint32_t end = NowMs() + limitMs;
        while (NowMs() < end) {
            ServiceOnce();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void ServiceOnce() {
        ServiceLobbyServer(server, NowMs(), 0);
        for (auto& client : clients) {
            if (client->quiet)
                continue;
            ENetEvent event;
            while (enet_host_service(client->host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT)
                    client->connected = true;
                if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                    client->disconnected = true;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    const LobbyDecodeResult decoded =
                        DecodeLobbyMessage(event.packet->data, event.packet->dataLength);
                    EXPECT_EQ(decoded.error, DecodeError::none);
                    client->received.push_back(decoded.message);
                    enet_packet_destroy(event.packet);
                }
            }
        }
    }

    // A connected client on 127.0.0.HOME.
    Client& Connect(uint8_t home = 1) {
        clients.push_back(std::make_unique<Client>());
        Client& client = *clients.back();
        ENetAddress bind{};
        enet_address_set_host_ip(&bind, ("127.0.0." + std::to_string(home)).c_str());
        bind.port = 0;
        client.host = enet_host_create(&bind, 1, 2, 0, 0);
        EXPECT_NE(client.host, nullptr);
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = LobbyServerPort(server);
        client.peer = enet_host_connect(client.host, &to, 2, 0);
        EXPECT_TRUE(ServiceUntil([&] { return client.connected; }));
        return client;
    }

    // A registered host on 127.0.0.HOME and its code.
    Client& Host(uint8_t home, InviteCode& code) {
        Client& host = Connect(home);
        host.Send(RegisterMatch{{{192, 168, 0, home}, 1000}});
        EXPECT_TRUE(ServiceUntil([&] { return !host.received.empty(); }));
        const MatchCode* given = host.Last<MatchCode>();
        EXPECT_NE(given, nullptr);
        if (given != nullptr)
            code = given->code;
        return host;
    }

    LobbyRefusal Refusal(Client& client, size_t before) {
        EXPECT_TRUE(ServiceUntil([&] { return client.received.size() > before; }));
        const LobbyRefuse* refuse = client.Last<LobbyRefuse>();
        return refuse != nullptr ? refuse->reason : LobbyRefusal{};
    }

    bool Logged(const std::string& part) const {
        for (const std::string& line : logLines) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

InviteCode Code(const char* text) {
    InviteCode code{};
    std::copy(text, text + inviteCodeLength, code.begin());
    return code;
}

Relay GameMessage(uint8_t partner, uint8_t tag) {
    Relay relay;
    relay.partner = partner;
    const uint8_t ping[] = {'V', 'L', 'N', 'T', 2, 0, 10, tag, 0, 0, 0};
    relay.size = sizeof ping;
    std::copy(ping, ping + sizeof ping, relay.bytes.begin());
    return relay;
}

TEST_F(LobbyServerTest, AJoinerByCodeAndTheHostLearnEachOthersAddresses) {
    Start();
    InviteCode code{};
    Client& host = Host(2, code);
    for (char c : code) EXPECT_NE(std::strchr(inviteAlphabet, c), nullptr) << c;
    EXPECT_TRUE(Logged("match " + InviteCodeText(code) + " registered by 127.0.0.2:"));

    // Typed in small letters.
    InviteCode typed = code;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Client& joiner = Connect(3);
    joiner.Send(JoinMatch{typed, {{10, 0, 0, 7}, 2000}});
    ASSERT_TRUE(ServiceUntil([&] { return host.Last<Introduce>() && joiner.Last<Introduce>(); }));
    const Introduce& toHost = *host.Last<Introduce>();
    const Introduce& toJoiner = *joiner.Last<Introduce>();
    EXPECT_EQ(toHost.partner, 1);
    EXPECT_EQ(toHost.seen.octets, (std::array<uint8_t, 4>{127, 0, 0, 3}));
    EXPECT_EQ(toHost.seen.port, joiner.Port());
    // From two homes, neither learns the other's own address.
    EXPECT_EQ(toHost.local.octets, (std::array<uint8_t, 4>{}));
    EXPECT_EQ(toJoiner.local.port, 0);
    EXPECT_EQ(toJoiner.partner, lobbyHostPartner);
    EXPECT_EQ(toJoiner.seen.octets, (std::array<uint8_t, 4>{127, 0, 0, 2}));
    EXPECT_EQ(toJoiner.seen.port, host.Port());
    EXPECT_TRUE(Logged(" joined by 127.0.0.3:"));
    // From one home, both do.
    Client& sameHome = Connect(2);
    sameHome.Send(JoinMatch{code, {{10, 0, 0, 8}, 2001}});
    ASSERT_TRUE(ServiceUntil([&] { return sameHome.Last<Introduce>() != nullptr; }));
    EXPECT_EQ(sameHome.Last<Introduce>()->local.port, 1000);
    EXPECT_EQ(host.Last<Introduce>()->local.octets, (std::array<uint8_t, 4>{10, 0, 0, 8}));

    // Three may join; a fourth is told the match is full.
    Connect(4).Send(JoinMatch{code, {}});
    ASSERT_TRUE(ServiceUntil([&] { return host.Count<Introduce>() == 3; }));
    Client& fourth = Connect(6);
    fourth.Send(JoinMatch{code, {}});
    EXPECT_EQ(Refusal(fourth, 0), LobbyRefusal::matchFull);
    // A machine in a match can neither register nor join again.
    joiner.Send(RegisterMatch{});
    EXPECT_EQ(Refusal(joiner, joiner.received.size()), LobbyRefusal::alreadyInMatch);
}

// The code ends when the match begins or its host leaves; both are logged.
TEST_F(LobbyServerTest, ACodeEndsWhenItsMatchBeginsOrItsHostLeaves) {
    Start();
    InviteCode begun{}, left{};
    Client& first = Host(2, begun);
    Client& second = Host(3, left);
    first.Send(MatchBegins{});
    ServiceAll(50);
    enet_peer_disconnect(second.peer, 0);
    ASSERT_TRUE(ServiceUntil([&] { return Logged(InviteCodeText(left) + " ended"); }));
    EXPECT_TRUE(Logged(InviteCodeText(begun) + " begun"));
    Client& joiner = Connect(4);
    joiner.Send(JoinMatch{begun, {}});
    EXPECT_EQ(Refusal(joiner, 0), LobbyRefusal::unknownCode);
    joiner.Send(JoinMatch{left, {}});
    EXPECT_EQ(Refusal(joiner, 1), LobbyRefusal::unknownCode);
}

// Messages pass only between the two machines of one match that the server introduced, only game
// messages, and with the sender's partner number; everything else is dropped and counted.
TEST_F(LobbyServerTest, TheRelayForwardsOnlyBetweenIntroducedMachines) {
    Start();
    InviteCode code{}, otherCode{};
    Client& host = Host(2, code);
    Client& otherHost = Host(5, otherCode);
    Client& joiner = Connect(3);
    Client& secondJoiner = Connect(4);
    Client& stranger = Connect(6);
    joiner.Send(JoinMatch{code, {}});
    ASSERT_TRUE(ServiceUntil([&] { return joiner.Last<Introduce>() != nullptr; }));
    secondJoiner.Send(JoinMatch{code, {}});
    ASSERT_TRUE(ServiceUntil([&] { return host.Count<Introduce>() == 2; }));

    host.Send(GameMessage(1, 11));
    joiner.Send(GameMessage(lobbyHostPartner, 22), false);
    ASSERT_TRUE(ServiceUntil([&] { return host.Last<Relay>() && joiner.Last<Relay>(); }));
    EXPECT_EQ(joiner.Last<Relay>()->partner, lobbyHostPartner);
    EXPECT_EQ(joiner.Last<Relay>()->bytes[7], 11);
    EXPECT_EQ(host.Last<Relay>()->partner, 1);
    EXPECT_EQ(host.Last<Relay>()->bytes[7], 22);
    EXPECT_TRUE(Logged(InviteCodeText(code) + " machine 1 relayed"));

    const uint32_t droppedBefore = server.counts.outOfPlace;
    joiner.Send(GameMessage(2, 1));     // joiner to joiner
    joiner.Send(GameMessage(1, 1));     // to itself
    stranger.Send(GameMessage(0, 1));   // in no match
    otherHost.Send(GameMessage(1, 1));  // its match has no machine 1
    Relay notOurs = GameMessage(0, 1);
    notOurs.bytes[2] = 'X';
    joiner.Send(notOurs);  // no game message
    Relay headerOnly = GameMessage(0, 1);
    headerOnly.size = messageHeaderBytes - 1;
    joiner.Send(headerOnly);
    ServiceAll(200);
    EXPECT_EQ(server.counts.outOfPlace - droppedBefore, 6u);
    EXPECT_EQ(secondJoiner.Count<Relay>(), 0);
    EXPECT_EQ(host.Count<Relay>(), 1);
    EXPECT_EQ(joiner.Count<Relay>(), 1);

    // The path each pair reports is logged once.
    host.Send(PathReport{2, LobbyPath::direct});
    secondJoiner.Send(PathReport{lobbyHostPartner, LobbyPath::direct});
    ServiceAll(100);
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) {
                                return line.find("machine 2 direct") != std::string::npos;
                            }),
              1);
}

TEST_F(LobbyServerTest, TheRelayKeepsToItsRateAMatch) {
    LobbyServerLimits limits;
    limits.relayBurst = 50;
    limits.relayPerSecond = 100;
    Start(limits);
    InviteCode code{};
    Client& host = Host(2, code);
    Client& joiner = Connect(3);
    joiner.Send(JoinMatch{code, {}});
    ASSERT_TRUE(ServiceUntil([&] { return host.Last<Introduce>() != nullptr; }));
    const uint32_t startMs = NowMs();
    for (int i = 0; i < 400; ++i) host.Send(GameMessage(1, 1), false);
    ServiceAll(300);
    const uint32_t elapsedMs = NowMs() - startMs;
    const int forwarded = joiner.Count<Relay>();
    EXPECT_GE(forwarded, 50);
    EXPECT_LE(forwarded, 50 + 100 * static_cast<int>(elapsedMs + 999) / 1000);
    EXPECT_EQ(server.counts.overRate + static_cast<uint32_t>(forwarded), 400u);
}

// Every cap refuses with its reason, and a wrong code costs the address that gave it: once its
// allowance is spent, the right code is refused to it too, while the host and others go on.
TEST_F(LobbyServerTest, TheCapsRefuseWithTheirReasons) {
    LobbyServerLimits limits;
    limits.maxMatches = 3;
    limits.codesPerAddress = 2;
    limits.wrongCodeAllowance = 3;
    limits.wrongCodeRefillMs = 60000;
    Start(limits);
    InviteCode code{}, ignored{};
    Client& host = Host(2, code);
    Host(2, ignored);
    Client& third = Connect(2);
    third.Send(RegisterMatch{});
    EXPECT_EQ(Refusal(third, 0), LobbyRefusal::tooManyCodes);
    Host(3, ignored);
    Client& fourth = Connect(4);
    fourth.Send(RegisterMatch{});
    EXPECT_EQ(Refusal(fourth, 0), LobbyRefusal::serverFull);

    Client& guesser = Connect(5);
    const InviteCode wrong = Code(code[0] == 'A' ? "BBBBBB" : "AAAAAA");
    for (size_t i = 0; i < 3; ++i) {
        guesser.Send(JoinMatch{wrong, {}});
        EXPECT_EQ(Refusal(guesser, i), LobbyRefusal::unknownCode);
    }
    guesser.Send(JoinMatch{code, {}});
    EXPECT_EQ(Refusal(guesser, 3), LobbyRefusal::tooManyGuesses);
    // So is another connection from the same address.
    Client& again = Connect(5);
    again.Send(JoinMatch{code, {}});
    EXPECT_EQ(Refusal(again, 0), LobbyRefusal::tooManyGuesses);
    Client& friendly = Connect(6);
    friendly.Send(JoinMatch{code, {}});
    ASSERT_TRUE(ServiceUntil([&] { return host.Last<Introduce>() != nullptr; }));
}

// A machine that goes quiet is forgotten, and with it its match; one that connects and never
// registers or joins is let go.
TEST_F(LobbyServerTest, SilentAndIdleMachinesAreForgotten) {
    LobbyServerLimits limits;
    limits.silenceLimitMs = 1000;
    Start(limits);
    InviteCode code{};
    Client& host = Host(2, code);
    Client& idle = Connect(3);
    host.quiet = true;
    ASSERT_TRUE(ServiceUntil([&] { return Logged(InviteCodeText(code) + " ended"); }, 8000));
    ASSERT_TRUE(ServiceUntil([&] { return idle.disconnected; }, 3000));
    EXPECT_EQ(server.openMatches, 0);
    EXPECT_EQ(LobbyServerStatsText(server).rfind("connections 0, matches 0", 0), 0u);
}

TEST_F(LobbyServerTest, BadBytesAreCountedAndDropped) {
    Start();
    Client& client = Connect(2);
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    client.SendBytes(junk, sizeof junk);
    EncodedLobbyMessage future = EncodeLobbyMessage(MatchBegins{});
    future.bytes[4] = 9;
    client.SendBytes(future.bytes.data(), future.size);
    ASSERT_TRUE(ServiceUntil([&] { return client.Last<LobbyRefuse>() != nullptr; }));
    EXPECT_EQ(client.Last<LobbyRefuse>()->reason, LobbyRefusal::otherVersion);
    EXPECT_EQ(server.counts.malformed[static_cast<size_t>(DecodeError::badMagic)], 1u);
    // Longer than any message of ours: ENet refuses it before the decoder.
    const std::vector<uint8_t> large(600, 'V');
    client.SendBytes(large.data(), large.size(), false);
    // Raw datagrams that are no ENet, from a plain socket.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(LobbyServerPort(server));
    const std::vector<uint8_t> huge(2000, 0xff);
    for (int i = 0; i < 20; ++i)
        sendto(fd, huge.data(), huge.size() - i, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(fd);
    ServiceAll(200);
    EXPECT_GE(server.counts.badDatagrams, 20u);
    // The client is still served.
    client.Send(RegisterMatch{});
    ASSERT_TRUE(ServiceUntil([&] { return client.Last<MatchCode>() != nullptr; }));
}

TEST(LobbyLog, BytesFromTheWireAreEscaped) {
    EXPECT_EQ(EscapeForLog("K7PQ2M"), "K7PQ2M");
    EXPECT_EQ(EscapeForLog(std::string("a\nb\0\\\x7f\xc3", 7)), "a\\x0ab\\x00\\x5c\\x7f\\xc3");
}

}  // namespace
