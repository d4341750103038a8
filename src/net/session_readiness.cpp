// Which machines are ready for which game, by a bit a machine, and the start of the next game's
// lockstep once all are.
#include "net/session_readiness.h"

#include "net/session_carriage.h"
#include "net/session_transport.h"

namespace {

void MarkReady(NetSession& session, int8_t machine, uint8_t game, std::vector<NetEvent>& events) {
    session.readyMachines[game] =
        static_cast<uint8_t>(session.readyMachines[game] | (1 << machine));
    NetEvent event;
    event.type = NetEventType::readyForNextGame;
    event.machine = machine;
    event.game = game;
    events.push_back(event);
}

}  // namespace

bool TakeReady(NetSession& session, NetPeer& peer, const ReadyForNextGame& ready,
               std::vector<NetEvent>& events) {
    if (session.hosting && ready.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (!session.matchBegun) {
        ++peer.drops.outOfOrder;
        return false;
    }
    MarkReady(session, ready.machine, ready.game, events);
    if (session.hosting)
        SendToOthers(session, ready, true, peer.machine);
    return true;
}

void SendReadyForNextGame(NetSession& session, uint8_t game) {
    std::vector<NetEvent> ignored;
    MarkReady(session, session.localMachine, game, ignored);
    SendToOthers(session, ReadyForNextGame{session.localMachine, game}, true, noMachine);
}

bool AllReadyFor(const NetSession& session, uint8_t game) {
    for (int32_t seat = 0; seat < session.match.settings.players; ++seat) {
        const int8_t machine = session.match.seatMachine[seat];
        if (machine >= 0 && !(session.readyMachines[game] & (1 << machine)))
            return false;
    }
    return true;
}

void StartNextGame(NetSession& session, uint8_t game) {
    StartLockstepOf(session, game);
    session.desyncReported = false;
}
