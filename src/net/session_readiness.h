// Readiness between games: each machine tells the others when it is ready for the next game,
// and the next game begins once every machine of the match is.
#pragma once

#include <vector>

#include "net/net_session.h"

// A machine says it is ready for a game (on the host, only for itself); the host passes it on.
bool TakeReady(NetSession& session, NetPeer& peer, const ReadyForNextGame& ready,
               std::vector<NetEvent>& events);
