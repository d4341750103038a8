// The lockstep's carriage between machines: each seat's commands by tick, sent ahead and again,
// relayed by the host; the piles' fingerprints exchanged and compared; and the wait for a tick.
#pragma once

#include <cstdint>
#include <vector>

#include "net/net_session.h"

// Every machine begins a game's lockstep from the match's start.
void StartLockstepOf(NetSession& session, uint8_t game);
// A machine waiting for a tick schedules and sends nothing new, while another may wait for one of
// its ticks whose datagrams were lost: every tick another may lack goes out again, a few at a time
// in turn, every tick's length.
void ResendTicks(NetSession& session, uint32_t nowMs);
bool TakeTickCommands(NetSession& session, NetPeer& peer, const TickCommands& commands,
                      bool reliable);
bool TakeFingerprint(NetSession& session, NetPeer& peer, const PileFingerprint& print);
// The first tick whose fingerprints differed, once a game.
void ReportDesync(NetSession& session, std::vector<NetEvent>& events);
