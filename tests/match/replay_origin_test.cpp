// What a replay keeps of its match's start: a match on this machine with the settings' computers
// and people, and a network match's machines and seats as the session has them.
#include <gtest/gtest.h>

#include "match/match_recorder.h"
#include "match/net_match.h"

namespace {

TEST(ReplayOrigin, ALocalMatchHasItsComputersAndPeopleOnOneMachine) {
    MatchSettings settings;
    settings.players = 3;
    settings.seats = {SeatKind::Person, SeatKind::ComputerHard, SeatKind::ComputerEasy,
                      SeatKind::Person};
    const ReplayOrigin origin = LocalReplayOrigin(settings, 1797430215);
    EXPECT_EQ(origin.startedAt, 1797430215);
    EXPECT_EQ(origin.machines, 1);
    EXPECT_EQ(origin.recordedBy, 0);
    for (int32_t k = 0; k < maxPlayers; ++k) {
        EXPECT_EQ(origin.seats[k].kind, settings.seats[k]) << k;
        EXPECT_EQ(origin.seats[k].machine, 0) << k;
    }
}

TEST(ReplayOrigin, ANetworkMatchCountsTheMachinesThatHoldItsSeats) {
    NetSession session;
    session.localMachine = 3;
    session.match.settings.players = 3;
    // Machine 1 left the lobby before the start: the machines are 0, 2 and 3.
    session.match.seatMachine = {0, 3, 2, noMachine};
    session.lobby.settings.seats = {SeatKind::Person, SeatKind::ComputerNormal, SeatKind::Person,
                                    SeatKind::Person};
    const ReplayOrigin origin = NetReplayOrigin(session, 1797430215);
    EXPECT_EQ(origin.startedAt, 1797430215);
    EXPECT_EQ(origin.machines, 3);
    EXPECT_EQ(origin.recordedBy, 3);
    EXPECT_EQ(origin.seats[0].machine, 0);
    EXPECT_EQ(origin.seats[1].machine, 3);
    EXPECT_EQ(origin.seats[1].kind, SeatKind::ComputerNormal);
    EXPECT_EQ(origin.seats[2].machine, 2);
    EXPECT_EQ(origin.seats[2].kind, SeatKind::Person);
}

}  // namespace
