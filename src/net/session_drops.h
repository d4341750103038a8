// What the session dropped, by why: each machine's counters, those of machines gone, and the
// datagrams the filter dropped.
#pragma once

#include "net/net_session.h"

void AddDrops(NetDrops& into, const NetDrops& drops);
