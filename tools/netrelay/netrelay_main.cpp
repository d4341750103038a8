// netrelay: a lossy link between two programs on the loopback, for the network tests. It listens on
// 127.0.0.1:LISTEN, takes the first sender there as its client, and passes the client's datagrams
// to 127.0.0.1:TARGET and the target's answers back, each direction delayed, jittered, dropped,
// duplicated and reordered by the given rates. It stops by itself after --seconds and prints what
// it did on the standard error stream.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

struct Options {
    int listenPort = 0;
    int targetPort = 0;
    int delayMs = 0;
    int jitterMs = 0;
    double lossPercent = 0;
    double duplicatePercent = 0;
    double reorderPercent = 0;
    unsigned seed = 1;
    double seconds = 30;
};

struct Held {
    bool toClient;
    std::vector<char> bytes;
};

struct Counts {
    long received = 0;
    long forwarded = 0;
    long dropped = 0;
    long duplicated = 0;
    long reordered = 0;
};

const char usage[] =
    "usage: netrelay --listen PORT --target PORT [--delay MS] [--jitter MS] [--loss PCT]\n"
    "                [--duplicate PCT] [--reorder PCT] [--seed N] [--seconds S]\n"
    "Relays UDP between 127.0.0.1:PORT (0: any free port, printed) and 127.0.0.1:TARGET.\n";

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        char* end = nullptr;
        const double value = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end != '\0' || value < 0)
            return false;
        if (name == "--listen")
            options.listenPort = static_cast<int>(value);
        else if (name == "--target")
            options.targetPort = static_cast<int>(value);
        else if (name == "--delay")
            options.delayMs = static_cast<int>(value);
        else if (name == "--jitter")
            options.jitterMs = static_cast<int>(value);
        else if (name == "--loss")
            options.lossPercent = value;
        else if (name == "--duplicate")
            options.duplicatePercent = value;
        else if (name == "--reorder")
            options.reorderPercent = value;
        else if (name == "--seed")
            options.seed = static_cast<unsigned>(value);
        else if (name == "--seconds")
            options.seconds = value;
        else
            return false;
    }
    return argc % 2 == 1 && options.targetPort > 0 && options.targetPort < 65536 &&
           options.listenPort < 65536 && options.seconds <= 3600;
}

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

int BoundSocket(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = Loopback(port);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Clients talk to `outer`; `inner` talks to the target from a port of its own.
    const int outer = BoundSocket(options.listenPort);
    const int inner = BoundSocket(0);
    if (outer < 0 || inner < 0) {
        std::fprintf(stderr, "netrelay: cannot open a socket on 127.0.0.1:%d\n",
                     options.listenPort);
        return 1;
    }
    sockaddr_in bound{};
    socklen_t boundSize = sizeof bound;
    getsockname(outer, reinterpret_cast<sockaddr*>(&bound), &boundSize);
    std::printf("listening on %d\n", ntohs(bound.sin_port));
    std::fflush(stdout);

    std::mt19937 random(options.seed);
    std::uniform_real_distribution<double> percent(0, 100);
    std::uniform_int_distribution<int> jitter(-options.jitterMs, options.jitterMs);
    const sockaddr_in target = Loopback(options.targetPort);
    sockaddr_in client{};
    bool haveClient = false;
    // By the time each is due.
    std::multimap<int64_t, Held> held;
    Counts counts;
    const int64_t start = NowMs();
    const int64_t stop = start + static_cast<int64_t>(options.seconds * 1000);
    char buffer[65536];

    auto hold = [&](bool toClient, const char* data, size_t size) {
        // Read now, not once a batch: a datagram that came while the batch was read would leave
        // early.
        const int64_t now = NowMs();
        ++counts.received;
        if (percent(random) < options.lossPercent) {
            ++counts.dropped;
            return;
        }
        const int copies = percent(random) < options.duplicatePercent ? 2 : 1;
        counts.duplicated += copies - 1;
        for (int copy = 0; copy < copies; ++copy) {
            int64_t due = now + std::max(0, options.delayMs + jitter(random));
            // A reordered datagram waits long enough for later ones to pass it.
            if (percent(random) < options.reorderPercent) {
                ++counts.reordered;
                due += options.jitterMs * 2 + 20;
            }
            held.emplace(due, Held{toClient, std::vector<char>(data, data + size)});
        }
    };

    // Takes every datagram waiting on a socket into `buffer`, one at a time.
    auto drain = [&](int fd, const auto& take) {
        for (;;) {
            sockaddr_in from{};
            socklen_t fromSize = sizeof from;
            const ssize_t size = recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT,
                                          reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (size < 0)
                return;
            take(from, static_cast<size_t>(size));
        }
    };

    for (int64_t now = NowMs(); now < stop; now = NowMs()) {
        int64_t wait = stop - now;
        if (!held.empty())
            wait = std::min(wait, held.begin()->first - now);
        pollfd polls[2] = {{outer, POLLIN, 0}, {inner, POLLIN, 0}};
        poll(polls, 2, static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(wait, 100))));
        // Everything waiting on both sockets, so that no buffer fills while datagrams are held.
        drain(outer, [&](const sockaddr_in& from, size_t size) {
            if (from.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
                return;
            if (!haveClient) {
                client = from;
                haveClient = true;
            }
            if (from.sin_port == client.sin_port)
                hold(false, buffer, size);
        });
        drain(inner, [&](const sockaddr_in& from, size_t size) {
            if (haveClient && from.sin_port == target.sin_port)
                hold(true, buffer, size);
        });
        now = NowMs();
        while (!held.empty() && held.begin()->first <= now) {
            const Held& datagram = held.begin()->second;
            if (datagram.toClient) {
                sendto(outer, datagram.bytes.data(), datagram.bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&client), sizeof client);
            } else {
                sendto(inner, datagram.bytes.data(), datagram.bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&target), sizeof target);
            }
            ++counts.forwarded;
            held.erase(held.begin());
        }
    }
    std::fprintf(stderr,
                 "netrelay: received %ld, forwarded %ld, dropped %ld, duplicated %ld, "
                 "reordered %ld\n",
                 counts.received, counts.forwarded, counts.dropped, counts.duplicated,
                 counts.reordered);
    close(outer);
    close(inner);
    return 0;
}
