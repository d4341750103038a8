// Commands and fingerprints between machines: every seat's ticks in batches a few dozen times a
// second, each repeating what its receiver lacks, what arrives checked against the lockstep and
// carried on by the host only once it agrees; fingerprints compared, and a machine whose commands
// stop coming let go.
#include "net/session_carriage.h"

#include <enet/enet.h>

#include "net/lobby_link.h"
#include "net/net_texts.h"
#include "net/session_admission.h"
#include "net/session_transport.h"
#include "net/tick_batch.h"

namespace {

// A batch goes to each machine at most this often (some 33 a second): a joiner sends under 3 KB a
// second with the headers, and the others' fields are shown at most this much later.
constexpr uint32_t batchEveryMs = 30;

// The seats whose ticks this machine carries to a machine (a joiner its own seats' to the host,
// the host every seat's but the machine's own) and those whose ticks it takes from there (the
// host the machine's own, a joiner every other's).
uint8_t SeatsOf(const NetSession& session, int8_t machine, bool carried) {
    uint8_t seats = 0;
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        const bool local = IsLocalSeat(session.lockstep, seat);
        const bool its = session.lockstep.seatMachine[seat] == machine;
        const bool carriedThere = session.hosting ? !its : local;
        const bool takenFrom = session.hosting ? its : !local;
        if (carried ? carriedThere : takenFrom)
            seats = static_cast<uint8_t>(seats | (1 << seat));
    }
    return seats;
}

}  // namespace

void StartLockstepOf(NetSession& session, uint8_t game) {
    session.lockstep = StartLockstep(game, session.match.settings.players,
                                     session.match.seatMachine, session.localMachine);
    for (NetPeer& peer : session.peers) peer.ticks = BatchPeer{};
}

void SendTickBatches(NetSession& session, uint32_t nowMs) {
    if (!session.matchBegun)
        return;
    for (NetPeer& peer : session.peers) {
        if (peer.peer == nullptr || !peer.accepted ||
            (peer.peer->state != ENET_PEER_STATE_CONNECTED && !IsRelayStandIn(peer.peer)) ||
            nowMs - peer.lastBatchMs < batchEveryMs) {
            continue;
        }
        TickBatch batch;
        if (MakeTickBatch(session.lockstep, SeatsOf(session, peer.machine, true),
                          SeatsOf(session, peer.machine, false), peer.ticks, batch)) {
            Send(peer.peer, batch, false);
            peer.lastBatchMs = nowMs;
        }
    }
}

bool TakeTickBatch(NetSession& session, NetPeer& peer, const TickBatch& batch) {
    if (!session.matchBegun) {
        ++peer.drops.outOfOrder;
        return false;
    }
    const BatchDrops drops =
        TakeTickBatch(session.lockstep, batch, SeatsOf(session, peer.machine, false), peer.ticks);
    peer.drops.notItsSeat += drops.notItsSeat;
    peer.drops.outOfOrder += drops.outOfOrder;
    return drops.notItsSeat == 0 && drops.outOfOrder == 0;
}

bool TakeFingerprint(NetSession& session, NetPeer& peer, const PileFingerprint& print) {
    if (session.hosting && print.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (!session.matchBegun || print.game != session.lockstep.game) {
        // An earlier game's late fingerprint is no fault.
        if (!session.matchBegun || print.game > session.lockstep.game) {
            ++peer.drops.outOfOrder;
            return false;
        }
        return true;
    }
    if (!RecordFingerprint(session.lockstep, print.machine, print.tick, print.fingerprint)) {
        ++peer.drops.outOfOrder;
        return false;
    }
    if (session.hosting)
        SendToOthers(session, print, true, peer.machine);
    return true;
}

void ReportDesync(NetSession& session, std::vector<NetEvent>& events) {
    if (session.lockstep.desyncTick < 0 || session.desyncReported)
        return;
    session.desyncReported = true;
    NetEvent event;
    event.type = NetEventType::desync;
    event.tick = static_cast<uint32_t>(session.lockstep.desyncTick);
    event.text = OutOfStepText(event.tick);
    events.push_back(event);
}

bool SendLocalTick(NetSession& session, const FrameCommand& local) {
    return session.matchBegun && ScheduleLocalCommands(session.lockstep, local);
}

void SendFingerprint(NetSession& session, uint32_t tick, uint64_t fingerprint) {
    if (!session.matchBegun)
        return;
    const PileFingerprint print{session.localMachine, session.lockstep.game, tick, fingerprint};
    RecordFingerprint(session.lockstep, session.localMachine, tick, fingerprint);
    SendToOthers(session, print, true, noMachine);
}

void CheckTickWait(NetSession& session, uint32_t waitingSinceMs, uint32_t nowMs,
                   std::vector<NetEvent>& events) {
    if (!session.matchBegun)
        return;
    LetGoOfWaitedFor(session, MachinesLacking(session.lockstep, session.lockstep.nextTick),
                     nowMs - waitingSinceMs, tickWaitLimitMs, events);
}

std::string WaitingForText(const NetSession& session) {
    return WaitingForMachinesText(session,
                                  MachinesLacking(session.lockstep, session.lockstep.nextTick));
}
