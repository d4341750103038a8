// Who is let in and where they sit: the host checks a join request's version and block file and
// the free seats, gives the machine a number and its seats, and frees them when it leaves.
#include "net/session_admission.h"

#include <enet/enet.h>

#include <algorithm>

#include "net/session_lobby.h"
#include "net/session_transport.h"

namespace {

// Carries joining and leaving over the lobby's seat table, where noMachine marks a free seat and
// machine 0 is the host. On the host a request passes from TakeBeforeJoin to HostTakesJoin, which
// refuses it or numbers, seats and answers the machine; SendJoinRequest and TakeJoinAnswer are the
// joiner's half. Departures noticed by PeerGone, TakeLeave or LetGoOfWaitedFor all end in
// MachineLeft, which reports them and, on the host, tells the others. Results reach the caller as
// events appended to its list.
uint8_t SeatMaskOf(const LobbyState& lobby, int8_t machine) {
    uint8_t mask = 0;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (lobby.seatMachine[seat] == machine)
            mask = static_cast<uint8_t>(mask | (1 << seat));
    }
    return mask;
}

// Rebuilds the lobby from a new LobbyState, so only the settings and the remaining seats carry
// over. Owners 0, 1, 1, 2 with machine 1 leaving become 0, 2, and the seats behind them keep what
// a new LobbyState holds.
void FreeSeats(LobbyState& lobby, int8_t machine) {
    LobbyState closed;
    closed.settings = lobby.settings;
    closed.settings.seats = {};
    int32_t next = 0;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (lobby.seatMachine[seat] == noMachine || lobby.seatMachine[seat] == machine)
            continue;
        closed.seatMachine[next] = lobby.seatMachine[seat];
        // A seat's kind moves together with its owner, so next advances only after both are
        // written.
        closed.settings.seats[next++] = lobby.settings.seats[seat];
    }
    lobby = closed;
}

// The lowest machine number no machine that joined holds.
int8_t FreeMachine(const NetSession& session) {
    // Numbering starts at 1 because 0 is the host's. A number given up is used again: with 1 and 3
    // held, the next machine gets 2.
    for (int8_t machine = 1; machine <= maxJoiners; ++machine) {
        const bool taken = std::any_of(
            session.peers.begin(), session.peers.end(),
            [machine](const NetPeer& peer) { return peer.accepted && peer.machine == machine; });
        if (!taken)
            return machine;
    }
    return noMachine;
}

// The first check that fails decides the reason, so a machine with another version hears of that
// even when the match has begun too. Seats are given all or none: with two free, a request for
// three is refused.
void HostTakesJoin(NetSession& session, NetPeer& peer, const JoinRequest& request,
                   std::vector<NetEvent>& events) {
    const VersionNames joiner{request.versionText, request.protocolVersion};
    if (request.protocolVersion != session.identity.protocolVersion ||
        request.versionText != session.identity.versionText) {
        Refuse(session, peer.peer, RefuseReason::otherVersion, joiner, events);
    } else if (request.blockFileHash != session.identity.blockFileHash) {
        Refuse(session, peer.peer, RefuseReason::otherData, joiner, events);
    } else if (session.matchBegun) {
        Refuse(session, peer.peer, RefuseReason::matchBegun, joiner, events);
    } else if (maxPlayers - TakenSeats(session.lobby) < request.seatCount ||
               FreeMachine(session) == noMachine) {
        Refuse(session, peer.peer, RefuseReason::hostFull, joiner, events);
    } else {
        peer.accepted = true;
        peer.machine = FreeMachine(session);
        // The seats must be taken before the answer is built, since SeatMaskOf reads them back
        // from the lobby: seats 1 and 2 give the mask 6.
        TakeSeats(session.lobby, peer.machine, request.seatCount, request.seatKinds);
        Send(peer.peer, JoinAccept{peer.machine, SeatMaskOf(session.lobby, peer.machine)}, true);
        SendLobby(session);
        NetEvent event;
        event.type = NetEventType::joined;
        event.machine = peer.machine;
        events.push_back(event);
    }
}

}  // namespace

int32_t TakenSeats(const LobbyState& lobby) {
    return static_cast<int32_t>(
        maxPlayers - std::count(lobby.seatMachine.begin(), lobby.seatMachine.end(), noMachine));
}

// Kinds are read by how many seats were taken, not by seat number: with seat 0 held, kinds[0] goes
// to seat 1. With too few free seats it takes what there is and reports nothing, so HostTakesJoin
// checks the room first.
void TakeSeats(LobbyState& lobby, int8_t machine, uint8_t count,
               const std::array<SeatKind, maxPlayers>& kinds) {
    int32_t taken = 0;
    for (int32_t seat = 0; seat < maxPlayers && taken < count; ++seat) {
        if (lobby.seatMachine[seat] != noMachine)
            continue;
        lobby.seatMachine[seat] = machine;
        lobby.settings.seats[seat] = kinds[taken++];
    }
}

void SendJoinRequest(NetSession& session, _ENetPeer* peer) {
    JoinRequest request;
    request.protocolVersion = session.identity.protocolVersion;
    request.versionText = session.identity.versionText;
    request.blockFileHash = session.identity.blockFileHash;
    request.seatCount = session.localSeatCount;
    request.seatKinds = session.localSeatKinds;
    Send(peer, request, true);
}

void Refuse(NetSession& session, _ENetPeer* peer, RefuseReason reason, const VersionNames& joiner,
            std::vector<NetEvent>& events) {
    Send(peer, JoinRefuse{session.identity.protocolVersion, reason, session.identity.versionText},
         true);
    // The later form lets ENet send what is queued before it disconnects, so the refusal still
    // goes out.
    enet_peer_disconnect_later(peer, 0);
    NetEvent event;
    event.type = NetEventType::refused;
    event.text = RefusedJoinerText(reason, joiner, session.identity.protocolVersion);
    events.push_back(event);
}

bool TakeBeforeJoin(NetSession& session, NetPeer& peer, const NetMessage& message,
                    std::vector<NetEvent>& events) {
    // This also guards the std::get below, which throws when the message holds another type.
    if (TypeOf(message) != MessageType::joinRequest) {
        ++peer.drops.outOfOrder;
        return false;
    }
    HostTakesJoin(session, peer, std::get<JoinRequest>(message), events);
    // True also for a refused request: it says the message was in turn, not that the machine is
    // in.
    return true;
}

bool TakeJoinAnswer(NetSession& session, NetPeer& peer, const NetMessage& message,
                    std::vector<NetEvent>& events) {
    if (const auto* accept = std::get_if<JoinAccept>(&message)) {
        peer.accepted = true;
        session.localMachine = accept->machine;
        NetEvent event;
        event.type = NetEventType::joined;
        event.machine = accept->machine;
        events.push_back(event);
        return true;
    }
    if (const auto* refusal = std::get_if<JoinRefuse>(&message)) {
        // Remembered so that PeerGone does not report the host as unreachable when the connection
        // closes after the refusal.
        session.refused = true;
        NetEvent event;
        event.type = NetEventType::refused;
        event.text = RefusalText(
            refusal->reason, VersionNames{refusal->hostVersionText, refusal->protocolVersion},
            VersionNames{session.identity.versionText, session.identity.protocolVersion});
        events.push_back(event);
        return true;
    }
    ++peer.drops.outOfOrder;
    return false;
}

std::string MachineLeftText(const NetSession& session, int8_t machine) {
    const SeatMap& seats =
        session.matchBegun ? session.match.seatMachine : session.lobby.seatMachine;
    for (int32_t seat = 0; seat < maxPlayers; ++seat) {
        if (seats[seat] == machine)
            return PlayerLeftText(seat + 1);
    }
    // A machine without a seat in the map still gets a line, numbered from the machine itself:
    // machine 2 shows as Player 3.
    return PlayerLeftText(machine + 1);
}

void MachineLeft(NetSession& session, int8_t machine, std::vector<NetEvent>& events) {
    NetEvent event;
    event.type = session.matchBegun || machine == 0 ? NetEventType::left : NetEventType::leftLobby;
    event.machine = machine;
    // The text is made before FreeSeats runs, because afterwards the lobby no longer shows which
    // seat the machine had.
    event.text = MachineLeftText(session, machine);
    events.push_back(event);
    if (session.hosting) {
        SendToOthers(session, Leave{machine}, true, machine);
        // Once the match has begun the lobby's seats stay as they are; closing them up is for the
        // lobby only.
        if (!session.matchBegun) {
            FreeSeats(session.lobby, machine);
            SendLobby(session);
        }
    }
}

void PeerGone(NetSession& session, NetPeer& peer, std::vector<NetEvent>& events) {
    // Both values are read before FreeSlot gives the slot up, as the rest of the method depends on
    // them.
    const bool wasAccepted = peer.accepted;
    const int8_t machine = peer.machine;
    FreeSlot(session, peer);
    if (!session.hosting && !wasAccepted) {
        if (!session.refused) {
            events.push_back(NetEvent{NetEventType::unreachable, noMachine, 0, 0,
                                      UnreachableHostText(session.hostAndPort)});
        }
        return;
    }
    // On the host, a machine that goes before it was accepted held no seat, so no event is made.
    if (wasAccepted)
        MachineLeft(session, machine, events);
}

void LetGoOfWaitedFor(NetSession& session, uint8_t machines, uint32_t waitedMs, uint32_t limitMs,
                      std::vector<NetEvent>& events) {
    // Another joiner's messages reach a joiner through the host, which waits for them no later and
    // tells every machine when it lets that one go: a joiner acts itself only a second after.
    constexpr uint32_t joinerGraceMs = 1000;
    for (int8_t machine = 0; machine < maxMachines; ++machine) {
        const bool direct = session.hosting || machine == 0;
        // With a limit of 5000 ms, the host and any joiner waiting for the host act at 5000, a
        // joiner waiting for another joiner at 6000.
        if (!(machines & (1 << machine)) || waitedMs < limitMs + (direct ? 0 : joinerGraceMs)) {
            continue;
        }
        NetPeer* peer = nullptr;
        for (NetPeer& known : session.peers) {
            if (known.peer != nullptr && known.accepted && known.machine == machine)
                peer = &known;
        }
        if (peer != nullptr) {
            // ENet raises no disconnect event for this call, so PeerGone is called by hand. A
            // machine with no connection here, such as another joiner seen from a joiner, goes
            // straight to MachineLeft.
            enet_peer_disconnect_now(peer->peer, 0);
            PeerGone(session, *peer, events);
        } else {
            MachineLeft(session, machine, events);
        }
    }
}

std::string WaitingForMachinesText(const NetSession& session, uint8_t machines) {
    std::vector<int32_t> players;
    const SeatMap& seats = session.lockstep.seatMachine;
    for (int32_t seat = 0; seat < session.lockstep.players; ++seat) {
        const int8_t machine = seats[seat];
        // The search covers only the seats before this one, so reaching its end means the machine
        // has no lower seat. Owners 0, 1, 1, 2 with machines 1 and 2 awaited give players 2 and 4.
        const bool lowestOfItsMachine =
            std::find(seats.begin(), seats.begin() + seat, machine) == seats.begin() + seat;
        // The sign is tested first because shifting by a negative number is undefined.
        if (machine >= 0 && (machines & (1 << machine)) && lowestOfItsMachine)
            players.push_back(seat + 1);
    }
    return WaitingForText(players);
}

bool TakeLeave(NetSession& session, NetPeer& peer, const Leave& leave,
               std::vector<NetEvent>& events) {
    // A joiner skips this check, since the host passes on the leaving of other machines.
    if (session.hosting && leave.machine != peer.machine) {
        ++peer.drops.notItsSeat;
        return false;
    }
    if (session.hosting) {
        enet_peer_disconnect_later(peer.peer, 0);
        FreeSlot(session, peer);
    }
    MachineLeft(session, leave.machine, events);
    return true;
}
