// The lobby server: a host registers a match and gets an invite code, a joiner gives the code and
// the server introduces the two (each learns the other's address as the server sees it, and as the
// other sees itself), and, where no direct path opens between them, it forwards the match's
// messages. It forwards only between machines introduced for one match, only game messages, at
// most a fixed rate a match; it caps codes per address, matches in all and wrong codes per address,
// and holds a fixed record per connection and per address it keeps.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/lobby_message.h"

struct _ENetHost;
struct _ENetPeer;

struct LobbyServerLimits {
    int32_t maxMatches = 1000;
    // A machine the server hears nothing from (not even ENet's acknowledgements) for this long is
    // forgotten; one that connected and neither registered nor joined is let go after as long.
    uint32_t silenceLimitMs = 10000;
    int32_t codesPerAddress = 4;
    int32_t connectionsPerAddress = 16;
    // Wrong codes an address may give at once, and how often it is given one more.
    int32_t wrongCodeAllowance = 10;
    uint32_t wrongCodeRefillMs = 6000;
    // Relayed messages a match may send a second, all its machines together (a match of four
    // sends a few thousand: every tick of every seat to every other machine, and again until
    // acknowledged), and at once.
    int32_t relayPerSecond = 6000;
    int32_t relayBurst = 2000;
};

// What the server dropped or refused, by why.
struct LobbyServerCounts {
    std::array<uint32_t, decodeErrorCount> malformed{};
    // Messages the sender may not send now: a relay to a machine it was not introduced to, a
    // second registration, a relayed payload that is no game message.
    uint32_t outOfPlace = 0;
    uint32_t overRate = 0;
    uint32_t badDatagrams = 0;
    std::array<uint32_t, lobbyRefusalCount + 1> refusals{};
    uint64_t relayed = 0;
};

struct LobbyConnection {
    bool present = false;
    uint32_t connectedMs = 0;
    // The match it registered or joined, and its partner number there; -1 when none.
    int32_t match = -1;
    uint8_t partner = 0;
    LobbyAddress local;
};

struct LobbyMatch {
    bool used = false;
    bool codeOpen = false;
    bool begun = false;
    InviteCode code{};
    // By partner number, the connection's index, or -1.
    std::array<int32_t, maxMachines> partners{-1, -1, -1, -1};
    std::array<bool, maxMachines> relayLogged{};
    std::array<bool, maxMachines> directLogged{};
    // The relay's allowance: messages it may still forward, as of relayRefillMs.
    int32_t relayTokens = 0;
    uint32_t relayRefillMs = 0;
};

struct LobbyAddressRecord {
    int32_t codes = 0;
    int32_t wrongCodeTokens = 0;
    uint32_t refillMs = 0;
    uint32_t lastUsedMs = 0;
};

struct LobbyServer {
    _ENetHost* host = nullptr;
    LobbyServerLimits limits;
    // By ENet peer index.
    std::vector<LobbyConnection> connections;
    std::vector<LobbyMatch> matches;
    int32_t openMatches = 0;
    // Open codes to their match.
    std::unordered_map<std::string, int32_t> codes;
    // By IPv4 address as ENet holds it; at most twice as many as there are connections.
    std::unordered_map<uint32_t, LobbyAddressRecord> addresses;
    LobbyServerCounts counts;
    uint64_t codeSeed = 0;
    // Takes one line of the log each time (the server's main writes them out).
    std::function<void(const std::string&)> log;
};

// Listens on the port (0: any free one) of every interface; false with a message when it cannot.
// The log set before is kept.
bool StartLobbyServer(LobbyServer& server, uint16_t port, const LobbyServerLimits& limits,
                      std::string& error);
uint16_t LobbyServerPort(const LobbyServer& server);
// Takes what arrived within waitMs and answers it.
void ServiceLobbyServer(LobbyServer& server, uint32_t nowMs, uint32_t waitMs);
void StopLobbyServer(LobbyServer& server);

// "peers 3, matches 1, relayed 420, dropped ..." for the log.
std::string LobbyServerStatsText(const LobbyServer& server);

// Bytes from the wire as a log shows them: printable ASCII as it is, a backslash and anything else
// as \xHH.
std::string EscapeForLog(const std::string& text);
