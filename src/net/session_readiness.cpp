// Which machines are ready for which game, by a bit a machine, and the start of the next game's
// lockstep once all are.
#include "net/session_readiness.h"

#include "net/session_admission.h"
#include "net/session_carriage.h"
#include "net/session_transport.h"

namespace {

// Readiness is a mask for each game in session.readyMachines, and the code here only adds bits to
// it. This machine's own mark enters through SendReadyForNextGame and the others' through
// TakeReady, where the host also forwards it to the other joiners. AllReadyFor, CheckReadyWait and
// the waiting text all rest on MachinesNotReady, so they agree on who is missing. StartNextGame
// does not look at the mask: its caller asks AllReadyFor first.
void MarkReady(NetSession& session, int8_t machine, uint8_t game, std::vector<NetEvent>& events) {
    // Machines 0 and 2 ready give 1 | 4 = 5. A repeated mark leaves the mask as it is but still
    // adds an event.
    session.readyMachines[game] =
        static_cast<uint8_t>(session.readyMachines[game] | (1 << machine));
    NetEvent event;
    event.type = NetEventType::readyForNextGame;
    event.machine = machine;
    event.game = game;
    events.push_back(event);
}

// Bit m: machine m of the match has not said it is ready for the game.
uint8_t MachinesNotReady(const NetSession& session, uint8_t game) {
    uint8_t machines = 0;
    // Walking the seats means that a machine without a seat is not waited for, and one with two
    // seats sets the same bit twice. With seats on machines 0, 1, 1 and a ready mask of 1, the
    // result is 2.
    for (int32_t seat = 0; seat < session.match.settings.players; ++seat) {
        const int8_t machine = session.match.seatMachine[seat];
        if (machine >= 0 && !(session.readyMachines[game] & (1 << machine)))
            machines = static_cast<uint8_t>(machines | (1 << machine));
    }
    return machines;
}

// The machines this one waits for once it is ready itself.
uint8_t OthersNotReady(const NetSession& session, uint8_t game) {
    const uint8_t own = session.localMachine >= 0 ? 1 << session.localMachine : 0;
    return static_cast<uint8_t>(MachinesNotReady(session, game) & ~own);
}

}  // namespace

bool TakeReady(NetSession& session, NetPeer& peer, const ReadyForNextGame& ready,
               std::vector<NetEvent>& events) {
    // Only the host can hold the number against the connection it came by; a joiner gets the other
    // joiners' readiness from the host, under their own numbers.
    if (session.hosting && ready.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (!session.matchBegun) {
        ++peer.drops.outOfOrder;
        return false;
    }
    MarkReady(session, ready.machine, ready.game, events);
    // The sender is left out because it marked itself before it sent.
    if (session.hosting)
        SendToOthers(session, ready, true, peer.machine);
    return true;
}

void SendReadyForNextGame(NetSession& session, uint8_t game) {
    // The event of this machine's own mark is thrown away, so callers see only events for what
    // came in.
    std::vector<NetEvent> ignored;
    MarkReady(session, session.localMachine, game, ignored);
    SendToOthers(session, ReadyForNextGame{session.localMachine, game}, true, noMachine);
}

bool AllReadyFor(const NetSession& session, uint8_t game) {
    return MachinesNotReady(session, game) == 0;
}

void CheckReadyWait(NetSession& session, uint8_t game, uint32_t waitingSinceMs, uint32_t nowMs,
                    std::vector<NetEvent>& events) {
    if (!session.matchBegun)
        return;
    // The unsigned difference stays right when the clock wraps: waiting since 4294967290 with now
    // at 10 gives 16 ms.
    LetGoOfWaitedFor(session, OthersNotReady(session, game), nowMs - waitingSinceMs,
                     readyWaitLimitMs, events);
}

std::string WaitingForReadyText(const NetSession& session, uint8_t game) {
    return WaitingForMachinesText(session, OthersNotReady(session, game));
}

void StartNextGame(NetSession& session, uint8_t game) {
    StartLockstepOf(session, game);
    // Cleared so that a report made in the last game does not carry over into this one.
    session.desyncReported = false;
}
