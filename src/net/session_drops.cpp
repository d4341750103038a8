// The drop counters of the session, summed over machines present and gone, and as lines to show.
#include "net/session_drops.h"

#include "net/net_texts.h"

// Adds up what the session dropped. Each peer keeps its own counters, and SessionDrops adds those
// to pastDrops; SessionDropsText then folds the malformed counts into one number and hands
// everything to DroppedText.
uint32_t NetDrops::Total() const {
    uint32_t total = outOfOrder + notItsSeat;
    for (uint32_t count : malformed) total += count;
    return total;
}

void AddDrops(NetDrops& into, const NetDrops& drops) {
    for (size_t i = 0; i < drops.malformed.size(); ++i) into.malformed[i] += drops.malformed[i];
    into.outOfOrder += drops.outOfOrder;
    into.notItsSeat += drops.notItsSeat;
}

NetDrops SessionDrops(const NetSession& session) {
    // Works on a copy, so asking repeatedly never counts a peer's drops twice.
    NetDrops drops = session.pastDrops;
    for (const NetPeer& peer : session.peers) AddDrops(drops, peer.drops);
    return drops;
}

std::vector<std::string> SessionDropsText(const NetSession& session) {
    const NetDrops drops = SessionDrops(session);
    uint32_t malformed = 0;
    for (uint32_t count : drops.malformed) malformed += count;
    // The two datagram counts belong to the session, not to a peer.
    return DroppedText(session.strangerDatagrams, session.refusedDatagrams, malformed,
                       drops.outOfOrder, drops.notItsSeat);
}
