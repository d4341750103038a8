// The dispatch of what ENet reports: connections, departures and each message, decoded and handed
// to the part of the session it belongs to.
#pragma once

#include <cstdint>
#include <vector>

#include "net/net_session.h"

struct _ENetEvent;

void TakeEvent(NetSession& session, const _ENetEvent& event, uint32_t nowMs,
               std::vector<NetEvent>& events);
