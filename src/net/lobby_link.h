// A session that meets through the lobby server: the host registers its match there and hears its
// invite code, a joiner gives the code; the server introduces the two, and the joiner connects to
// the host's addresses from the session's own ENet host while the host sends towards the joiner's
// (which opens both home routers to the other). When no direct connection stands within
// directWaitMs, the pair's messages go through the server: the session then talks to a stand-in
// ENet peer of the link's own, which ENet never services, and whose messages the link carries in
// the server's relay.
#pragma once

#include <enet/enet.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/lobby_message.h"
#include "net/net_session.h"

constexpr uint32_t directWaitMs = 3000;
// How often the host sends towards a joiner that was introduced, until directWaitMs passed.
constexpr uint32_t punchEveryMs = 100;
// The server's connection: ENet lets it go after this long without an answer; while it relays a
// machine of the match, the session does after the shorter limit (the server acknowledges what
// it is sent, and ENet pings it when nothing else is).
constexpr uint32_t lobbyServerSilenceMs = 10000;
constexpr uint32_t relayingServerSilenceMs = 2500;

// An introduced partner (on the host a joiner by its partner number, on a joiner the host).
struct LobbyPartner {
    bool introduced = false;
    uint32_t introducedMs = 0;
    uint32_t lastPunchMs = 0;
    ENetAddress seen{};
    // Zero when the server saw the two from different homes.
    ENetAddress local{};
};

struct LobbyLink {
    ENetPeer* server = nullptr;
    // HOST:PORT as given, for messages.
    std::string serverText;
    bool serverConnected = false;
    // Host: the code, once given.
    std::string code;
    // Joiner: the code it joins by.
    InviteCode joinCode{};
    // Joiner: the direct attempts at the host's seen and local addresses, until one connects or
    // directWaitMs passed (decided).
    std::array<ENetPeer*, 2> attempts{};
    bool decided = false;
    std::array<LobbyPartner, maxMachines> partners{};
    // The stand-ins of relayed partners, by partner number.
    std::array<ENetPeer, maxMachines> relayPeers{};
};

// Hosts a match on any free port and registers it with the lobby server at lobbyServer
// (HOST[:PORT], defaultLobbyPort when left out); the code comes as an inviteCode event. False with
// a message when the server's name cannot be resolved or the host not made.
bool HostSessionWithCode(NetSession& session, const std::string& lobbyServer,
                         const NetIdentity& identity, uint8_t seatCount,
                         const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error);
// Joins the match of an invite code (as typed) through the lobby server.
bool JoinSessionByCode(NetSession& session, const std::string& lobbyServer, const std::string& code,
                       const NetIdentity& identity, uint8_t seatCount,
                       const std::array<SeatKind, maxPlayers>& seatKinds, std::string& error);

// The server's connection and the relay's stand-ins, which the datagram filter, the sends and the
// dispatch tell apart from the machines' own connections.
bool IsLobbyServerPeer(const ENetPeer* peer);
bool IsRelayStandIn(const ENetPeer* peer);
// Sends a game message through the server to the stand-in's partner.
void SendThroughServer(ENetPeer* standIn, const uint8_t* bytes, size_t size, bool reliable);

// An ENet event of the server or of a joiner's direct attempt; true when the link took it whole
// (the session looks at it no further).
bool TakeLobbyEvent(NetSession& session, const ENetEvent& event, uint32_t nowMs,
                    std::vector<NetEvent>& events);
// Each service: the host's sends towards its introduced joiners, and a joiner's turn to the relay
// once the direct attempts ran out of time.
void ServiceLobbyLink(NetSession& session, uint32_t nowMs, std::vector<NetEvent>& events);
// Host: the match began, and its code ends.
void TellLobbyMatchBegins(NetSession& session);
// Whether the server's connection has sent everything queued (the relayed machines' messages).
bool LobbyLinkSettled(const NetSession& session);

// Whether a machine of the match is reached through the server.
bool MachineRelayed(const NetSession& session, int8_t machine);
