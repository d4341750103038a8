// The lossy relay honours its rates, roughly, both ways.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "net_test_support.h"
#include "relay_process.h"

#ifdef NETRELAY_PATH
namespace {

// A client and a target socket on the loopback exchange 2000 numbered, timestamped datagrams
// through a relay process with known rates, and the counts of what arrives are held against those
// rates. One thread plays both ends: each pass sends a burst, polls briefly, then empties both
// sockets, and the target echoes some datagrams back. The target is bound before the relay starts,
// because its port is one of the relay's arguments.
sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

int BoundSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the system pick a free port, which PortOf reads back afterwards.
    sockaddr_in address = Loopback(0);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

uint16_t PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Both ends live in this process, so the fields travel in host byte order and sentMs can be
// compared directly with TestNowMs on arrival.
struct Datagram {
    uint32_t number;
    uint32_t sentMs;
};

TEST(NetRelay, DropsDuplicatesReordersAndDelaysByItsRates) {
    const int client = BoundSocket();
    const int target = BoundSocket();
    ASSERT_GE(client, 0);
    ASSERT_GE(target, 0);
    RelayProcess relay;
    ASSERT_TRUE(relay.Start(PortOf(target), {"--delay", "30", "--jitter", "10", "--loss", "10",
                                             "--duplicate", "5", "--reorder", "5", "--seed", "9"}));
    const sockaddr_in toRelay = Loopback(relay.port);
    constexpr uint32_t sent = 2000;
    uint32_t next = 0;
    std::set<uint32_t> distinct;
    uint32_t received = 0, overtaken = 0, highest = 0, shortestMs = 1000, echoed = 0,
             echoesSent = 0, quietSince = TestNowMs();
    sockaddr_in relayInner{};
    socklen_t innerSize = sizeof relayInner;
    // Sends four datagrams every millisecond or so while taking what arrives (the sockets' buffers
    // hold a few hundred), until all are sent and nothing came for 300 ms.
    for (const uint32_t end = TestNowMs() + 5000; TestNowMs() < end;) {
        for (uint32_t burst = 0; burst < 4 && next < sent; ++burst, ++next) {
            const Datagram datagram{next, TestNowMs()};
            sendto(client, &datagram, sizeof datagram, 0,
                   reinterpret_cast<const sockaddr*>(&toRelay), sizeof toRelay);
        }
        pollfd polls[2] = {{target, POLLIN, 0}, {client, POLLIN, 0}};
        if (poll(polls, 2, 1) <= 0) {
            if (next == sent && TestNowMs() - quietSince > 300)
                break;
            continue;
        }
        quietSince = TestNowMs();
        Datagram datagram{};
        while (recvfrom(target, &datagram, sizeof datagram, MSG_DONTWAIT,
                        reinterpret_cast<sockaddr*>(&relayInner), &innerSize) == sizeof datagram) {
            ++received;
            distinct.insert(datagram.number);
            // A late copy counts as well as a reordered datagram: arrivals 5, 7, 6 add one, but a
            // second 7 right after the first adds none.
            if (datagram.number < highest)
                ++overtaken;
            highest = std::max(highest, datagram.number);
            shortestMs = std::min(shortestMs, TestNowMs() - datagram.sentMs);
            // The way back goes through the relay too.
            if (datagram.number % 10 == 0) {
                // Counts arrivals, so a doubled datagram is echoed twice: about 2000 * 0.9 * 1.05
                // / 10 = 189 echoes go out, and about 179 should come back, give or take 19.
                ++echoesSent;
                sendto(target, &datagram, sizeof datagram, 0,
                       reinterpret_cast<const sockaddr*>(&relayInner), innerSize);
            }
        }
        while (recv(client, &datagram, sizeof datagram, MSG_DONTWAIT) > 0) ++echoed;
    }
    close(client);
    close(target);
    const double kept = static_cast<double>(distinct.size()) / sent;
    const double doubled = static_cast<double>(received - distinct.size()) / distinct.size();
    EXPECT_NEAR(kept, 0.90, 0.03);
    EXPECT_NEAR(doubled, 0.05, 0.025);
    EXPECT_GT(overtaken, 20u);
    // 30 ms less 10 ms of jitter is 20; the bound leaves one millisecond of slack.
    EXPECT_GE(shortestMs, 19u);
    // The way back loses and doubles by the same rates.
    EXPECT_NEAR(echoed, echoesSent * 0.9 * 1.05, echoesSent * 0.1);
}

}  // namespace
#endif
