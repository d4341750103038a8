/*
 * Runs one machine of a network match without a window, from command-line options to exit status.
 * ParseNetPeerArguments fills the options; RunNetPeer opens the assets, builds the identity,
 * starts the network and hosts or joins a session. OpenMatch or AwaitMatch then services that
 * session until the match starts, after which PlayMatchOf takes the settings from session.match.
 * PlayMatchOf hands its hooks to PlayNetMatch, which runs the games, and turns the result into the
 * status. Once a session has been tried, it and the assets are closed at the end whether or not a
 * match was played.
 */
#include "sim_netplay.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "match/net_match.h"
#include "match/setup_menu.h"
#include "net/host_address.h"
#include "net/lobby_link.h"
#include "net/net_identity.h"
#include "platform/clock.h"
#include "play/computer_player.h"
#include "play/field_fingerprint.h"
#include "play/match_state.h"
#include "play/player_field.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/game_version.h"
#include "sim_assets.h"

namespace {

// A stand-in version and network protocol for the refusal tests: only the simulator reads them.
std::string VersionText() {
    const char* claimed = std::getenv("VORLITH_SIM_CLAIM_VERSION");
    return claimed != nullptr ? claimed : gameVersionText;
}

// A stand-in for a machine whose rules differ, for the out-of-step tests: after this tick of a
// game the machine's first field is a millisecond off. Only the simulator reads it.
uint32_t MisstepTick() {
    const char* tick = std::getenv("VORLITH_SIM_MISSTEP_TICK");
    // 0 stands for no misstep, so an unset variable and text that strtoul cannot read as a number
    // both leave the fields alone.
    return tick != nullptr ? static_cast<uint32_t>(std::strtoul(tick, nullptr, 10)) : 0;
}

// Unlike the version text, this is not given to MakeNetIdentity: RunNetPeer writes it over
// identity.protocolVersion afterwards. The cast keeps the low 16 bits, so a claim of 65537 becomes
// 1.
uint16_t ProtocolVersion() {
    const char* claimed = std::getenv("VORLITH_SIM_CLAIM_PROTOCOL");
    return claimed != nullptr ? static_cast<uint16_t>(std::strtoul(claimed, nullptr, 10))
                              : netProtocolVersion;
}

// A negative roundTripMs marks a peer not measured yet. Slots without a connection and peers not
// accepted are passed over, so they cannot hold up the start, and a session with no accepted peers
// counts as measured.
bool RoundTripsMeasured(const NetSession& session) {
    for (const NetPeer& peer : session.peers) {
        if (peer.peer != nullptr && peer.accepted && peer.roundTripMs < 0) {
            return false;
        }
    }
    return true;
}

// The pause between two polls of the session in OpenMatch and AwaitMatch; without it those loops
// would keep a processor core busy for the whole wait.
void Rest() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The most memory this process has held, in KiB (VmHWM), or -1.
long PeakMemoryKiB() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // A space in the scanf format matches any run of blanks, so the padding before the number
        // does not matter. Lines with another label convert nothing and leave peak at -1, which is
        // also the answer when no line matches.
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) {
            break;
        }
    }
    std::fclose(status);
    return peak;
}

// Host: waits for the seats and a measured round trip, then starts the match.
bool OpenMatch(NetSession& session, const NetPeerOptions& options) {
    // The deadline is in milliseconds of the same clock the loop reads: a wait of 60 seconds ends
    // 60000 ms from now.
    const uint32_t endMs = timeGetTime() + static_cast<uint32_t>(options.waitSeconds) * 1000;
    std::vector<NetEvent> events;
    while (timeGetTime() < endMs) {
        // The list is reused from pass to pass and emptied first, so an event already reported is
        // not handled a second time.
        events.clear();
        ServiceSession(session, timeGetTime(), events);
        for (const NetEvent& event : events) {
            // A refusal here concerns a machine that wanted in, so the host prints it and goes on
            // waiting. In AwaitMatch the same event is about this machine and ends the attempt.
            if (event.type == NetEventType::refused) {
                std::printf("%s\n", event.text.c_str());
            } else if (event.type == NetEventType::joined) {
                std::printf("machine %d joined\n", event.machine);
                if (session.lobbyLink) {
                    std::printf("machine %d path: %s\n", event.machine,
                                MachineRelayed(session, event.machine) ? "relayed" : "direct");
                }
            } else if (event.type == NetEventType::inviteCode) {
                std::printf("code %s\n", event.text.c_str());
            } else if (event.type == NetEventType::lobbyServerGone) {
                std::printf("%s\n", event.text.c_str());
                // Without a code no one can join.
                if (session.lobbyLink && session.lobbyLink->code.empty()) {
                    std::fflush(stdout);
                    return false;
                }
            } else if (event.type == NetEventType::leftLobby) {
                std::printf("%s\n", event.text.c_str());
            }
            // Output to a pipe or file is normally held back in a buffer. The flush lets a script
            // that drives several machines read the code or a join while this one is still
            // waiting.
            std::fflush(stdout);
        }
        // Checked after the events of each pass, so a machine that has just joined counts at once.
        // Full seats alone are not enough: the match waits until each accepted peer has a measured
        // round trip.
        if (TakenSeats(session.lobby) >= options.match.players && RoundTripsMeasured(session)) {
            MatchStart start;
            start.settings = options.match;
            // The result of StartNetMatch is passed on, so a failed start ends the attempt in
            // RunNetPeer just as a timeout does.
            return StartNetMatch(session, start);
        }
        Rest();
    }
    std::fprintf(stderr, "vorlith-sim: only %d of %d seats were taken\n", TakenSeats(session.lobby),
                 options.match.players);
    return false;
}

// Joiner: waits for the host's start; false (with the reason printed) when it never comes.
bool AwaitMatch(NetSession& session, const NetPeerOptions& options) {
    // The time spent in the join call itself is not counted: the wait begins when that call has
    // returned.
    const uint32_t endMs = timeGetTime() + static_cast<uint32_t>(options.waitSeconds) * 1000;
    std::vector<NetEvent> events;
    while (timeGetTime() < endMs) {
        events.clear();
        ServiceSession(session, timeGetTime(), events);
        for (const NetEvent& event : events) {
            switch (event.type) {
                case NetEventType::joined:
                    std::printf("joined as machine %d\n", event.machine);
                    std::fflush(stdout);
                    break;
                case NetEventType::pathChosen:
                    std::printf("path: %s\n", event.text.c_str());
                    std::fflush(stdout);
                    break;
                case NetEventType::lobbyServerGone:
                    std::printf("%s\n", event.text.c_str());
                    std::fflush(stdout);
                    break;
                case NetEventType::matchStarted:
                    // Returns at once and leaves the rest of this batch unread; from here
                    // PlayNetMatch drives the session.
                    return true;
                case NetEventType::leftLobby:
                    // Another joiner left: its seats are free again and this machine stays.
                    std::printf("%s\n", event.text.c_str());
                    std::fflush(stdout);
                    break;
                // These three end the attempt, since no match can follow for this machine. The
                // reason goes to stderr, apart from the progress lines on stdout.
                case NetEventType::refused:
                case NetEventType::unreachable:
                case NetEventType::left:
                    std::fprintf(stderr, "vorlith-sim: %s\n", event.text.c_str());
                    return false;
                default:
                    break;
            }
        }
        Rest();
    }
    std::fprintf(stderr, "vorlith-sim: the host did not start the match\n");
    return false;
}

// The game just ended: its winner, its ticks, each field's score and fingerprint.
void PrintGame(const MatchRun& run) {
    // Game and winner count from 0 and are printed from 1, so game 0 won by field 1 reads "game 1:
    // winner P2". A negative winner means that nobody won, as when the tick limit ends a game.
    const int32_t game = run.game;
    const int32_t winner = run.winner;
    const auto ticks = static_cast<uint32_t>(run.state.tick);
    if (winner >= 0) {
        std::printf("game %d: winner P%d ticks %u scores", game + 1, winner + 1, ticks);
    } else {
        std::printf("game %d: winner none ticks %u scores", game + 1, ticks);
    }
    for (const auto& field : run.state.fields) {
        std::printf(" %d", field->score);
    }
    std::printf(" fingerprints");
    for (const auto& field : run.state.fields) {
        // Sixteen hex digits with leading zeros show the whole 64-bit value, so lines printed by
        // two machines can be compared as text.
        std::printf(" %016" PRIx64, FieldFingerprint(*field));
    }
    std::printf("\n");
    std::fflush(stdout);
}

int PlayMatchOf(NetSession& session, const NetPeerOptions& options) {
    const MatchStart& start = session.match;
    const MatchSettings& match = start.settings;
    std::printf("match: players %d games %d seed %u round trip %d ms\n", match.players, match.games,
                match.seed, MatchRoundTripMs(session));
    std::fflush(stdout);
    NetMatchHooks hooks;
    hooks.nowMs = timeGetTime;
    hooks.paced = options.realTime;
    hooks.tickLimit = options.maxTicks;
    MatchView view;
    // Prints from the run as it stands when the game ends; the GameEnd reason is not used.
    view.gameEnds = [](const MatchRun& run, GameEnd) { PrintGame(run); };
    const uint32_t misstepTick = MisstepTick();
    if (misstepTick > 0) {
        // This machine's first field goes a millisecond off after that tick of the first game, as
        // if its rules differed.
        hooks.tickStepped = [misstepTick](MatchRun& run) {
            // Games count from 0, so this picks the first one. With a misstep tick of 500 the hook
            // changes nothing until tick 500 has been stepped, then adds 1 to the first field's
            // timer.
            if (run.game == 0 && run.state.tick == misstepTick) {
                run.state.fields[0]->fallTimer += 1;
            }
        };
    }
    // The line over each late field, printed as it appears or changes.
    hooks.showWaiting = [](const FieldLines& lines) {
        for (const std::string& line : lines) {
            if (!line.empty()) {
                std::printf("%s\n", line.c_str());
            }
        }
        std::fflush(stdout);
    };
    // Whom the next game waits for, printed once each time it changes.
    std::string readyWaitShown;
    // The text shown last is captured by reference, so it is remembered between calls. It lives in
    // this function and therefore outlasts PlayNetMatch, which calls the hook.
    hooks.showWaitingForReady = [&readyWaitShown](const std::string& waitingFor) {
        if (waitingFor != readyWaitShown) {
            std::printf("%s\n", waitingFor.c_str());
            std::fflush(stdout);
            readyWaitShown = waitingFor;
        }
    };
    const uint32_t startMs = timeGetTime();
    // The counters belong to the session and already include the traffic of joining. Taking them
    // here lets the figures below cover the match alone.
    const uint64_t bytesBefore = SessionBytesSent(session);
    const uint64_t datagramsBefore = SessionDatagramsSent(session);
    const NetMatchResult result = PlayNetMatch(session, hooks, view);
    if (options.realTime) {
        // At least 1 ms, because the time is the divisor of the rate below. Bytes are multiplied
        // by 1000 before dividing to keep precision: 12000 bytes in 60000 ms give 200 bytes/s.
        const uint32_t playedMs = std::max<uint32_t>(timeGetTime() - startMs, 1);
        std::printf("sent %" PRIu64 " bytes in %u ms (%" PRIu64
                    " bytes/s); longest wait for a tick: %u ms\n"
                    "longest own-field wait: %u ms\n",
                    SessionBytesSent(session) - bytesBefore, playedMs,
                    (SessionBytesSent(session) - bytesBefore) * 1000 / playedMs,
                    result.longestTickWaitMs, result.longestOwnWaitMs);
        const BehindFigures behind = OthersBehind(result);
        std::printf("datagrams sent: %" PRIu64
                    "\n"
                    "others' fields behind the own: median %u ticks, worst %u ticks\n",
                    SessionDatagramsSent(session) - datagramsBefore, behind.medianTicks,
                    behind.worstTicks);
    }
    if (!result.replayPath.empty()) {
        std::printf("replay kept in %s\n", result.replayPath.c_str());
    }
    // Another machine leaving is a normal end with status 0, while machines out of step give 1, so
    // a script can tell a rules difference from a departure.
    switch (result.end) {
        case NetMatchEnd::completed:
            std::printf("match over\n");
            return 0;
        case NetMatchEnd::otherLeft:
            std::printf("%s\n", result.message.c_str());
            return 0;
        case NetMatchEnd::outOfStep:
            std::printf("%s\n", result.message.c_str());
            return 1;
        case NetMatchEnd::leftByUs:
            return 0;
    }
    return 0;
}

}  // namespace

// Compares whole arguments in any position after the program name, so the option that chooses
// hosting or joining need not come first.
bool IsNetPeerCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--host" || name == "--join" || name == "--host-code" ||
            name == "--join-code") {
            return true;
        }
    }
    return false;
}

// Works in two passes: the loop stores each option as it comes, and the checks after it judge the
// combination, so the order of options does not matter. On false the options may be partly filled
// and should not be used.
bool ParseNetPeerArguments(int argc, char** argv, const std::string& defaultDatafilePath,
                           NetPeerOptions& options) {
    options.datafilePath = defaultDatafilePath;
    bool hostOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--real-time") {
            options.realTime = true;
            continue;
        }
        if (name == "--host-code") {
            options.hosting = true;
            options.hostCode = true;
            continue;
        }
        // Options from here on take a value. The two flags above must be handled first, or they
        // would swallow the next argument or fail as the last one.
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++i];
        // Text that is not a number gives 0, which the range check at the end refuses for seats,
        // games and wait.
        const int number = std::atoi(value.c_str());
        if (name == "--host") {
            options.hosting = true;
            // 0 asks for any free port.
            options.port = 0;
            if (value != "0" && !ParsePort(value, options.port)) {
                return false;
            }
        } else if (name == "--join") {
            options.hostAndPort = value;
        } else if (name == "--join-code") {
            options.joinCode = value;
        } else if (name == "--lobby") {
            options.lobbyServer = value;
        } else if (name == "--seats") {
            options.seats = number;
        } else if (name == "--wait") {
            options.waitSeconds = number;
        } else if (name == "--max-ticks") {
            options.maxTicks = static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (name == "--strength") {
            if (!ParseComputerStrength(value, options.strength)) {
                return false;
            }
        } else if (name == "--data") {
            options.datafilePath = value;
        } else if (name == "--blocks") {
            options.blockFilePath = value;
        } else {
            // Set before the name is known; an unknown name returns false below anyway. The flag
            // makes a joiner's command line fail if it tries to set up the match, since those
            // settings come from the host.
            hostOnly = true;
            if (name == "--players") {
                options.match.players = number;
            } else if (name == "--games") {
                options.match.games = number;
            } else if (name == "--seed") {
                options.match.seed =
                    static_cast<uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
            } else if (name == "--win-by") {
                if (value != "wins" && value != "score") {
                    return false;
                }
                options.match.winBy = value == "score" ? WinBy::Score : WinBy::Wins;
            } else if (name == "--theme") {
                // -1 marks that no theme has matched yet and replaces any earlier choice. A value
                // matches the full theme name or the name without its " theme" ending.
                options.match.themeChoice = -1;
                for (ThemeChoice choice = 0; choice < themeChoices; ++choice) {
                    if (value == ThemeName(choice) || value + " theme" == ThemeName(choice)) {
                        options.match.themeChoice = choice;
                    }
                }
                if (options.match.themeChoice < 0) {
                    return false;
                }
            } else {
                return false;
            }
        }
    }
    std::string host;
    uint16_t port = 0;
    const bool joining = !options.hostAndPort.empty() || !options.joinCode.empty();
    const bool byCode = options.hostCode || !options.joinCode.empty();
    InviteCode code{};
    // Exactly one of hosting and joining must hold, and a joiner gives an address or a code, not
    // both. A lobby server must be named when codes are used and must be absent otherwise:
    // --join-code without --lobby fails, and so does --join with it. Host, port and code receive
    // parsed values only to test the text; the session calls take the original strings.
    if (options.hosting == joining || (!options.hostAndPort.empty() && !options.joinCode.empty()) ||
        (!options.hosting && hostOnly) ||
        (!options.hostAndPort.empty() && !ParseHostAndPort(options.hostAndPort, host, port)) ||
        (!options.joinCode.empty() && !NormalizeInviteCode(options.joinCode, code)) ||
        byCode != !options.lobbyServer.empty() ||
        (byCode && !ParseHostAndPort(options.lobbyServer, host, port, defaultLobbyPort))) {
        return false;
    }
    const MatchSettings& match = options.match;
    return options.seats >= 1 && options.seats <= maxPlayers && match.players >= minPlayers &&
           match.players <= maxPlayers && options.seats <= match.players && match.games >= 1 &&
           match.games <= 255 && options.waitSeconds >= 1;
}

int RunNetPeer(const NetPeerOptions& options) {
    // SDL reads this when its video part starts, so it has to be set before the assets are opened.
    // The dummy driver needs no display, and the final 1 replaces a value already in the
    // environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    NetIdentity identity;
    // The steps run in this order and stop at the first failure. InitNetwork gives no error text,
    // so an empty error at this point means that the network is what failed.
    if (!OpenSimAssets(options.datafilePath, options.blockFilePath, error) ||
        !MakeNetIdentity(VersionText(), options.datafilePath, options.blockFilePath, identity,
                         error) ||
        !InitNetwork()) {
        std::fprintf(stderr, "vorlith-sim: %s\n", error.empty() ? "no network" : error.c_str());
        CloseSimAssets();
        return 1;
    }
    identity.protocolVersion = ProtocolVersion();
    // Every seat of this machine is a computer of the strength asked for.
    std::array<SeatKind, maxPlayers> kinds{};
    kinds.fill(SeatKindOf(options.strength));
    NetSession session;
    bool ready = false;
    const auto seats = static_cast<uint8_t>(options.seats);
    if (options.hosting) {
        ready =
            options.hostCode
                ? HostSessionWithCode(session, options.lobbyServer, identity, seats, kinds, error)
                : HostSession(session, options.port, identity, seats, kinds, error);
        if (ready) {
            std::printf("hosting on port %u\n", HostPort(session));
            std::fflush(stdout);
            ready = OpenMatch(session, options);
        }
    } else {
        // AwaitMatch runs only when the join call succeeded. Its own failures are printed there
        // and do not touch error, so the check below does not report them again.
        ready = (options.joinCode.empty()
                     ? JoinSession(session, options.hostAndPort, identity, seats, kinds, error)
                     : JoinSessionByCode(session, options.lobbyServer, options.joinCode, identity,
                                         seats, kinds, error)) &&
                AwaitMatch(session, options);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "vorlith-sim: %s\n", error.c_str());
    }
    // A session that never reached a match gives 1, yet the drop counters and memory are still
    // printed, and the session is closed before the assets.
    const int status = ready ? PlayMatchOf(session, options) : 1;
    // A flood or a broken machine shows in the counters.
    for (const std::string& line : SessionDropsText(session)) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("peak memory: %ld KiB\n", PeakMemoryKiB());
    CloseSession(session);
    CloseSimAssets();
    return status;
}
