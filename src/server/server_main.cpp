// vorlith-server: the lobby where friends meet with an invite code. It logs one line per event of
// a match on the standard output, and its counts on SIGUSR1 and when it stops (SIGINT, SIGTERM).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "server/lobby_server.h"

namespace {

// Reads the switches, starts the lobby server and services it in a loop until a signal asks it to
// stop. The signal handlers only set these two flags, since little else may be done inside a
// handler; the loop looks at them after each service call, which waits at most 50 ms for a first
// event. The exit code is 0 after a normal stop or --help, 1 when the server cannot start and 2
// for a bad command line.
volatile std::sig_atomic_t stopAsked = 0;
volatile std::sig_atomic_t statsAsked = 0;

void AskStop(int) {
    stopAsked = 1;
}
void AskStats(int) {
    statsAsked = 1;
}

const char usage[] =
    "usage: vorlith-server [--port PORT] [--max-matches N]\n"
    "The lobby server of Vorlith: invite codes, introductions and the relay (UDP port 24243 when\n"
    "none is given; 0 takes any free port).\n";

// Takes the whole text or nothing: an empty text leaves end at the start and "24x" leaves it at
// the x. A number too large for a long comes back as the largest long, which the range then
// refuses. The value is written even on failure.
bool ReadNumber(const char* text, long lowest, long highest, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= lowest && value <= highest;
}

void WriteLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe or a file is buffered in blocks, and lines would otherwise show up late.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    long port = defaultLobbyPort;
    LobbyServerLimits limits;
    for (int i = 1; i < argc; ++i) {
        // Read into a variable of its own, so that a refused number does not reach the settings.
        long value = 0;
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--port") == 0 && hasValue &&
            ReadNumber(argv[i + 1], 0, 65535, value)) {
            port = value;
            ++i;
        } else if (std::strcmp(argv[i], "--max-matches") == 0 && hasValue &&
                   ReadNumber(argv[i + 1], 1, 100000, value)) {
            limits.maxMatches = static_cast<int32_t>(value);
            ++i;
        } else {
            // A missing or refused value ends up here too: "--port 70000" prints the usage and
            // exits with 2.
            std::fputs(usage, std::strcmp(argv[i], "--help") == 0 ? stdout : stderr);
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }
    LobbyServer server;
    server.log = WriteLine;
    std::string error;
    if (!StartLobbyServer(server, static_cast<uint16_t>(port), limits, error)) {
        std::fprintf(stderr, "vorlith-server: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, AskStop);
    std::signal(SIGTERM, AskStop);
    std::signal(SIGUSR1, AskStats);
    WriteLine("listening on port " + std::to_string(LobbyServerPort(server)) + ", at most " +
              std::to_string(limits.maxMatches) + " matches");
    while (!stopAsked) {
        ServiceLobbyServer(server, timeGetTime(), 50);
        if (statsAsked) {
            // Cleared before the line is written, so a request that arrives during the writing
            // gets a line of its own.
            statsAsked = 0;
            WriteLine(LobbyServerStatsText(server));
        }
    }
    WriteLine(LobbyServerStatsText(server));
    StopLobbyServer(server);
    return 0;
}
