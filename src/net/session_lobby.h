// The lobby and the match's start: the seats and set-up the host shows every machine, and the
// match it begins with them.
#pragma once

#include <vector>

#include "net/net_session.h"

// Host: the lobby to every machine that joined.
void SendLobby(NetSession& session);
// Joiner: the lobby and the start, which only the host sends.
bool TakeFromHost(NetSession& session, NetPeer& peer, const NetMessage& message,
                  std::vector<NetEvent>& events);
