// A network match's machines over ENet: one hosts, up to three join it, and every message goes
// through the host (it passes each machine's commands, fingerprints and readiness on to the
// others). ServiceSession never waits: the game loop calls it every frame and reads the events it
// reports. Ticks are stepped by the caller through the session's lockstep.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/host_address.h"
#include "net/lockstep.h"
#include "net/net_message.h"

struct _ENetHost;
struct _ENetPeer;

constexpr int32_t maxJoiners = maxMachines - 1;
// A machine not heard from for this long has left.
constexpr uint32_t peerSilenceLimitMs = 5000;
constexpr uint32_t pingEveryMs = 250;

// What a machine plays with: joiners must match the host's.
struct NetIdentity {
    std::string versionText;
    uint64_t blockFileHash = 0;
};

// Messages from one machine that were dropped, by why.
struct NetDrops {
    std::array<uint32_t, decodeErrorCount> malformed{};
    // A message this side does not take at this point (a second join request, a command before
    // the match, a command beyond the window, a tick sent again with other controls).
    uint32_t outOfOrder = 0;
    // A command, fingerprint or readiness for a seat or machine that is not the sender's.
    uint32_t notItsSeat = 0;
    uint32_t Total() const;
};

struct NetPeer {
    _ENetPeer* peer = nullptr;
    // Its machine number once accepted (on a joiner, the host's peer is machine 0).
    int8_t machine = noMachine;
    bool accepted = false;
    int32_t roundTripMs = -1;
    int32_t jitterMs = 0;
    // When a datagram of it last came (from the first service after it appeared).
    bool heard = false;
    uint32_t lastHeardMs = 0;
    NetDrops drops;
};

enum class NetEventType : uint8_t {
    // Host: a machine joined (machine); joiner: this machine was let in (machine, its seats in the
    // lobby).
    joined,
    // Host: a machine was refused; joiner: the host refused this machine (text, on both).
    refused,
    // The host could not be reached or found (text).
    unreachable,
    lobbyChanged,
    // Joiner: the host started the match (session.match); the host reports its own start too.
    matchStarted,
    // A machine left or went silent (machine, text "Player N left").
    left,
    // Fingerprints differed (tick, text).
    desync,
    // A machine is ready for a game (machine, game).
    readyForNextGame,
};

struct NetEvent {
    NetEventType type = NetEventType::joined;
    int8_t machine = noMachine;
    uint32_t tick = 0;
    uint8_t game = 0;
    std::string text;
};

struct NetSession {
    _ENetHost* host = nullptr;
    bool hosting = false;
    NetIdentity identity;
    // The host:port joined, for messages.
    std::string hostAndPort;
    int8_t localMachine = 0;
    uint8_t localSeatCount = 1;
    std::array<SeatKind, maxPlayers> localSeatKinds{};
    // Host: the machines that joined, by slot; joiner: the host in slot 0.
    std::array<NetPeer, maxJoiners> peers{};
    LobbyState lobby;
    bool matchBegun = false;
    MatchStart match;
    Lockstep lockstep;
    // By game, bit m: machine m is ready for it.
    std::array<uint8_t, 256> readyMachines{};
    bool refused = false;
    bool desyncReported = false;
    // Datagrams from addresses that are no peer and no connection request: dropped before ENet.
    uint32_t strangerDatagrams = 0;
    uint32_t lastPingMs = 0;
    uint32_t lastResendMs = 0;
    // The next local tick to send again while waiting.
    uint32_t resendFrom = 0;
};

// Starts ENet once per process; false when it cannot.
bool InitNetwork();

// Hosting and joining close what the session held before.
// Hosts on a port (0: any free one; session.host's address then holds it) with the given local
// seats, which take the first seats of the lobby. False with a message when the port is taken.
bool HostSession(NetSession& session, uint16_t port, const NetIdentity& identity, uint8_t seatCount,
                 const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error);
// The port a hosting session listens on.
uint16_t HostPort(const NetSession& session);

// Starts joining HOST[:PORT]; the answer comes as an event of ServiceSession. False with a message
// when the name cannot be resolved.
bool JoinSession(NetSession& session, const std::string& hostAndPort, const NetIdentity& identity,
                 uint8_t seatCount, const std::array<SeatKind, maxPlayers>& seatKinds,
                 std::string& error);

// Whether every machine this one talks to has acknowledged all it was sent: a machine about to
// close after its last message services the session until then (ENet drops what is still queued
// when a peer is closed).
bool SessionSettled(const NetSession& session);

// Bytes this machine has sent in UDP datagrams since it hosted or joined (ENet's headers
// included).
uint64_t SessionBytesSent(const NetSession& session);

// Tells the others this machine leaves, and closes everything. Safe on a closed session.
void CloseSession(NetSession& session);

// Takes what arrived, answers it and reports what the caller must show; never waits.
void ServiceSession(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events);

// Host: the set-up the host's menu shows (of setup: the theme choice, the games and the win
// condition), sent to the others when it changed.
void SetLobbySetup(NetSession& session, const MatchSettings& setup);

// Host: begins the match with the lobby's seats (the settings of `start` but seats, players and
// block-file hash, which the session fills; an input delay of 0 is chosen from the round trips
// measured so far); false when fewer than two seats are taken.
bool StartNetMatch(NetSession& session, MatchStart start);

// Schedules the local seats' controls for the next local tick and sends them (again) to the
// others; false when the input delay is already covered.
bool SendLocalTick(NetSession& session, const FrameCommand& local);

// Keeps and sends this machine's fingerprint of the piles after stepping to `tick`.
void SendFingerprint(NetSession& session, uint32_t tick, uint64_t fingerprint);

// This machine is ready for a game (after its end screen); the game starts once every machine of
// the match is (AllReadyFor), with StartNextGame.
void SendReadyForNextGame(NetSession& session, uint8_t game);
bool AllReadyFor(const NetSession& session, uint8_t game);
void StartNextGame(NetSession& session, uint8_t game);

// The round trip of the slowest path between two machines (through the host), for the input
// delay; -1 before any was measured.
int32_t MatchRoundTripMs(const NetSession& session);
int32_t MatchJitterMs(const NetSession& session);

// How many seats of the lobby a machine holds.
int32_t TakenSeats(const LobbyState& lobby);

// "Player N left" for the lowest seat of a machine in the lobby.
std::string MachineLeftText(const NetSession& session, int8_t machine);
