// Admission and seats: the join request and the host's answer, the seats each machine holds in
// the lobby, and a machine's leaving, told or found silent.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_session.h"
#include "net/net_texts.h"

// Seats in the lobby's order: the host's first, each machine's after those before it; a leaving
// machine's seats are freed and the later ones close up.
void TakeSeats(LobbyState& lobby, int8_t machine, uint8_t count,
               const std::array<SeatKind, maxPlayers>& kinds);

// Joiner: asks the host, once connected, to be let in with the local seats.
void SendJoinRequest(NetSession& session, _ENetPeer* peer);
// Host: tells a machine why it is not let in, lets it go and reports it.
void Refuse(NetSession& session, _ENetPeer* peer, RefuseReason reason, const VersionNames& joiner,
            std::vector<NetEvent>& events);
// Host: what a machine that has not joined may send is a join request.
bool TakeBeforeJoin(NetSession& session, NetPeer& peer, const NetMessage& message,
                    std::vector<NetEvent>& events);
// Joiner: the host's answer to the join request.
bool TakeJoinAnswer(NetSession& session, NetPeer& peer, const NetMessage& message,
                    std::vector<NetEvent>& events);

// Before the match only the host's leaving ends anything for the others: one that joined leaves
// its seats to whoever comes next.
void MachineLeft(NetSession& session, int8_t machine, std::vector<NetEvent>& events);
// A machine disconnected, went silent or could not be reached.
void PeerGone(NetSession& session, NetPeer& peer, std::vector<NetEvent>& events);
// A wait of waitedMs for every machine of `machines` (bit m: machine m) that still owes what the
// wait is for: once it waited limitMs, each is taken for silent, let go (on the host, the others
// are told) and reported as left. A joiner leaves the other joiners to the host for a second more.
void LetGoOfWaitedFor(NetSession& session, uint8_t machines, uint32_t waitedMs, uint32_t limitMs,
                      std::vector<NetEvent>& events);
// "Waiting for Player 3": the lowest seat of each machine of `machines` in the game's seats.
std::string WaitingForMachinesText(const NetSession& session, uint8_t machines);
// A machine tells it leaves (on the host, only for itself).
bool TakeLeave(NetSession& session, NetPeer& peer, const Leave& leave,
               std::vector<NetEvent>& events);
