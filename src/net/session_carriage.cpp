// Commands and fingerprints between machines: the local seats' ticks sent reliably once and
// unreliably again, what arrives checked against the lockstep and passed on by the host only when
// it agrees, fingerprints compared, and a machine whose commands stop coming let go.
#include "net/session_carriage.h"

#include "net/net_texts.h"
#include "net/session_admission.h"
#include "net/session_transport.h"

namespace {

// Some scheduled ticks of every local seat, from a tick on, to every machine.
void SendTicksFrom(NetSession& session, uint32_t fromTick) {
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        TickCommands ticks;
        if (LocalCommandsToSend(session.lockstep, seat, fromTick, ticks))
            SendToOthers(session, ticks, false, noMachine);
    }
}

}  // namespace

void StartLockstepOf(NetSession& session, uint8_t game) {
    session.lockstep =
        StartLockstep(game, session.match.settings.players, session.match.seatMachine,
                      session.localMachine, session.match.inputDelayTicks);
}

void ResendTicks(NetSession& session, uint32_t nowMs) {
    if (!session.matchBegun || nowMs - session.lastResendMs < static_cast<uint32_t>(tickMs))
        return;
    session.lastResendMs = nowMs;
    const uint32_t oldest = OldestTickOthersMayLack(session.lockstep);
    if (session.resendFrom < oldest || session.resendFrom >= session.lockstep.nextLocalTick) {
        session.resendFrom = oldest;
    }
    SendTicksFrom(session, session.resendFrom);
    session.resendFrom += maxTicksPerMessage;
}

bool TakeTickCommands(NetSession& session, NetPeer& peer, const TickCommands& commands,
                      bool reliable) {
    if (!session.matchBegun) {
        ++peer.drops.outOfOrder;
        return false;
    }
    if (session.hosting &&
        (commands.seat >= maxPlayers || session.match.seatMachine[commands.seat] != peer.machine)) {
        ++peer.drops.notItsSeat;
        return false;
    }
    switch (ReceiveCommands(session.lockstep, commands)) {
        case CommandVerdict::accepted:
        case CommandVerdict::repeated:
            // Only what agrees with every tick this machine has or stepped goes on, so the others
            // step what the host steps.
            if (session.hosting)
                SendToOthers(session, commands, reliable, peer.machine);
            return true;
        case CommandVerdict::otherGame:
            return true;
        case CommandVerdict::notRemoteSeat:
            ++peer.drops.notItsSeat;
            return false;
        case CommandVerdict::beyondWindow:
        case CommandVerdict::conflicting:
            break;
    }
    ++peer.drops.outOfOrder;
    return false;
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
    if (!session.matchBegun || !ScheduleLocalCommands(session.lockstep, local))
        return false;
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        if (!IsLocalSeat(session.lockstep, seat))
            continue;
        SendToOthers(session, NewestLocalCommand(session.lockstep, seat), true, noMachine);
    }
    // The newest ticks again in every datagram: each covers the ones lost before it without a
    // retransmission's wait (the reliable copy is the last resort).
    SendTicksFrom(session, NewestTicksFrom(session.lockstep));
    return true;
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
