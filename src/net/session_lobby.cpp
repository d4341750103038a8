// The host's lobby sent to the others as it changes, and the match's start: the host fills in the
// seats and the block-file hash, every machine begins its lockstep from the same start.
#include "net/session_lobby.h"

#include <enet/enet.h>

#include <algorithm>

#include "net/lobby_link.h"
#include "net/session_carriage.h"
#include "net/session_round_trip.h"
#include "net/session_transport.h"

// The host changes session.lobby or session.match first and then sends the result reliably to
// every accepted machine, while a joiner takes both through TakeFromHost and reports them as
// events. matchBegun divides the two phases: once it is set, SetLobbySetup changes nothing and a
// second start is refused on both sides. Either side stores the match before it calls
// StartLockstepOf for game 0.
void SendLobby(NetSession& session) {
    SendToOthers(session, session.lobby, true, noMachine);
}

bool TakeFromHost(NetSession& session, NetPeer& peer, const NetMessage& message,
                  std::vector<NetEvent>& events) {
    if (const auto* lobby = std::get_if<LobbyState>(&message); lobby && !session.hosting) {
        session.lobby = *lobby;
        events.push_back(NetEvent{NetEventType::lobbyChanged, noMachine, 0, 0, {}});
        return true;
    }
    // A start that comes again once the match has begun falls through to the drop count, so a
    // running lockstep is not set back.
    if (const auto* start = std::get_if<MatchStart>(&message);
        start && !session.hosting && !session.matchBegun) {
        session.match = *start;
        session.matchBegun = true;
        StartLockstepOf(session, 0);
        events.push_back(NetEvent{NetEventType::matchStarted, noMachine, 0, 0, {}});
        return true;
    }
    ++peer.drops.outOfOrder;
    return false;
}

void SetLobbySetup(NetSession& session, const MatchSettings& setup) {
    MatchSettings& lobby = session.lobby.settings;
    // A set-up equal to the lobby's in these three settings sends nothing, so repeated calls cost
    // no traffic.
    if (!session.hosting || session.matchBegun ||
        (lobby.themeChoice == setup.themeChoice && lobby.games == setup.games &&
         lobby.winBy == setup.winBy))
        return;
    lobby.themeChoice = setup.themeChoice;
    lobby.games = setup.games;
    lobby.winBy = setup.winBy;
    SendLobby(session);
    // The flush sends the queued message now, without waiting for the host's next service call.
    enet_host_flush(session.host);
}

bool StartNetMatch(NetSession& session, MatchStart start) {
    if (!session.hosting || session.matchBegun)
        return false;
    const int32_t players = TakenSeats(session.lobby);
    if (players < 2)
        return false;
    // These three fields replace whatever the caller put in start; its other fields go out as they
    // were passed.
    start.settings.players = players;
    start.seatMachine = session.lobby.seatMachine;
    start.blockFileHash = session.identity.blockFileHash;
    session.match = start;
    session.matchBegun = true;
    StartLockstepOf(session, 0);
    SendToOthers(session, start, true, noMachine);
    TellLobbyMatchBegins(session);
    enet_host_flush(session.host);
    return true;
}
