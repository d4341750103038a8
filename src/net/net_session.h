// A network match's machines over ENet: one hosts, up to three join it, and every message goes
// through the host (it passes each machine's commands, fingerprints and readiness on to the
// others). ServiceSession never waits: the game loop calls it every frame and reads the events it
// reports. Ticks are stepped by the caller through the session's lockstep. The session's parts
// live by concept in session_*.cpp and datagram_filter.cpp; net_session.cpp opens and services it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/host_address.h"
#include "net/lockstep.h"
#include "net/net_message.h"
#include "net/tick_batch.h"

struct _ENetHost;
struct _ENetPeer;
struct LobbyLink;

constexpr int32_t maxJoiners = maxMachines - 1;
// A host's connections: the machines that may join and as many again that connected and have not
// asked yet, so that a few that never ask keep no one out.
constexpr int32_t maxPeerSlots = 2 * maxJoiners + 2;
// A machine not heard from for this long has left; one that connected and did not ask to join in
// this long is let go.
constexpr uint32_t peerSilenceLimitMs = 5000;
// A connection request the host answered holds a slot no longer than this unless the answer is
// acknowledged (an honest machine does so within a round trip).
constexpr uint32_t connectLimitMs = 3000;
// A due tick that waited this long for another machine's commands: that machine went silent.
constexpr uint32_t tickWaitLimitMs = peerSilenceLimitMs;
// Between games a person reads the end screen before pressing a key: a machine that is heard but
// not ready this long after this one was is let go.
constexpr uint32_t readyWaitLimitMs = 60000;
constexpr uint32_t pingEveryMs = 250;

// What a machine plays with: joiners must match the host's.
struct NetIdentity {
    std::string versionText;
    uint64_t blockFileHash = 0;
    uint16_t protocolVersion = netProtocolVersion;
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
    // When it was last heard from (from the first service after it appeared): a message of ours
    // that was taken or a pong, never a ping or what was dropped. On the host nothing counts until
    // the machine joined, so that one that never asks is let go after the silence limit.
    bool heard = false;
    uint32_t lastHeardMs = 0;
    NetDrops drops;
    // The ticks carried to it in the game this machine plays, and when a batch last went to it.
    BatchPeer ticks;
    uint32_t lastBatchMs = 0;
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
    // A machine of the match, or the host, left or went silent (machine, text "Player N left").
    left,
    // Before the match another machine than the host left the lobby (machine, text "Player N
    // left"); its seats are free again and the others stay.
    leftLobby,
    // Fingerprints differed (tick, text).
    desync,
    // A machine is ready for a game (machine, game).
    readyForNextGame,
    // Host meeting through a lobby server: the server gave the match's code (text).
    inviteCode,
    // Joiner meeting through a lobby server: the path to the host is known (text "direct" or
    // "relayed").
    pathChosen,
    // The lobby server went away or could not be reached (text); the machines it relayed leave.
    lobbyServerGone,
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
    // Host: the machines connected to it, those that joined (accepted) with machine numbers 1 to
    // 3; joiner: the host in slot 0.
    std::array<NetPeer, maxPeerSlots> peers{};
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
    // Datagrams of a peer with commands no machine of ours sends (or ENet would keep without a
    // bound): dropped before ENet.
    uint32_t refusedDatagrams = 0;
    // The drops of machines that are gone.
    NetDrops pastDrops;
    // By ENet peer: since when it answers a connection request (seen: it did at the last
    // service).
    std::array<bool, maxPeerSlots> answeringSeen{};
    std::array<uint32_t, maxPeerSlots> answeringSinceMs{};
    uint32_t lastPingMs = 0;
    // Meeting through a lobby server (lobby_link.h); null otherwise.
    std::shared_ptr<LobbyLink> lobbyLink;
};

// Starts ENet once per process; false when it cannot.
bool InitNetwork();

// Hosting and joining close what the session held before.
// Hosts on a port (0: any free one; session.host's address then holds it) with the given local
// seats, which take the first seats of the lobby. False with a message when the port is taken.
// The host's part of a new session: machine 0 with its seats, whatever carries it.
void TakeHostSeats(NetSession& session, const NetIdentity& identity, uint8_t seatCount,
                   const std::array<SeatKind, maxPlayers>& seatKinds);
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
// The UDP datagrams those bytes went in: each has 28 bytes of UDP and IPv4 headers more.
uint64_t SessionDatagramsSent(const NetSession& session);

// Tells the others this machine leaves, and closes everything. Safe on a closed session.
void CloseSession(NetSession& session);

// Takes what arrived, answers it and reports what the caller must show; never waits.
void ServiceSession(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events);

// Host: the set-up the host's menu shows (of setup: the theme choice, the games and the win
// condition), sent to the others when it changed.
void SetLobbySetup(NetSession& session, const MatchSettings& setup);

// Host: begins the match with the lobby's seats (the settings of `start` but seats, players and
// block-file hash, which the session fills); false when fewer than two seats are taken.
bool StartNetMatch(NetSession& session, MatchStart start);

// Schedules the local seats' controls for the next local tick, which the next batches carry to
// the others; false when the local seats are already as far ahead as they may run.
bool SendLocalTick(NetSession& session, const FrameCommand& local);

// Keeps and sends this machine's fingerprint of the piles after stepping to `tick`.
void SendFingerprint(NetSession& session, uint32_t tick, uint64_t fingerprint);

// This machine is ready for a game (after its end screen); the game starts once every machine of
// the match is (AllReadyFor), with StartNextGame.
void SendReadyForNextGame(NetSession& session, uint8_t game);
bool AllReadyFor(const NetSession& session, uint8_t game);
void StartNextGame(NetSession& session, uint8_t game);
// This machine is ready for a game since waitingSinceMs and waits for the others: once it waited
// readyWaitLimitMs, every machine not ready yet is let go and reported as left.
void CheckReadyWait(NetSession& session, uint8_t game, uint32_t waitingSinceMs, uint32_t nowMs,
                    std::vector<NetEvent>& events);
// "Waiting for Player 2": the lowest seat of each machine not ready for the game.
std::string WaitingForReadyText(const NetSession& session, uint8_t game);

// The loop could not step the next tick, due since waitingSinceMs: once it waited tickWaitLimitMs,
// every machine whose command for it is not in is taken for silent, let go (on the host, the others
// are told) and reported as left. A joiner leaves the other joiners to the host for a second more.
void CheckTickWait(NetSession& session, uint32_t waitingSinceMs, uint32_t nowMs,
                   std::vector<NetEvent>& events);

// "Waiting for Player 3": the lowest seat of each machine whose command the next tick lacks.
std::string WaitingForText(const NetSession& session);

// Every message and datagram dropped so far, of machines present and gone.
NetDrops SessionDrops(const NetSession& session);

// The drop counters as lines ("dropped datagrams: ...", "dropped messages: ..."); none when
// nothing was dropped.
std::vector<std::string> SessionDropsText(const NetSession& session);

// The round trip of the slowest path between two machines (through the host); -1 before any was
// measured.
int32_t MatchRoundTripMs(const NetSession& session);

// How many seats of the lobby a machine holds.
int32_t TakenSeats(const LobbyState& lobby);

// "Player N left" for the lowest seat of a machine in the lobby.
std::string MachineLeftText(const NetSession& session, int8_t machine);
