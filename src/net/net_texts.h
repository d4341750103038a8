// Every text the network matches show a player, in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/net_message.h"

// A machine's version as the refusals name it: its version text, and its network protocol too
// where the two machines' differ (their version texts may still be the same).
struct VersionNames {
    std::string text;
    uint16_t protocol = netProtocolVersion;
};

// What a joining machine shows when the host refused it.
std::string RefusalText(RefuseReason reason, const VersionNames& host, const VersionNames& own);
// What the host shows when it refused a machine; a joiner whose request could not be read has an
// empty version text.
std::string RefusedJoinerText(RefuseReason reason, const VersionNames& joiner,
                              uint16_t hostProtocol);
std::string PlayerLeftText(int32_t player);
// Over a field whose commands are late: "waiting for player 2", and once they are long late
// "connection to player 2 lost?".
std::string WaitingForPlayerText(int32_t player);
std::string ConnectionLostText(int32_t player);
// "Waiting for Player 2 and Player 3".
std::string WaitingForText(const std::vector<int32_t>& players);
// What was dropped, by kind: a line for the datagrams and one for the messages, each only when
// something was (short enough for the window's lobby).
std::vector<std::string> DroppedText(uint32_t strangerDatagrams, uint32_t refusedDatagrams,
                                     uint32_t malformed, uint32_t outOfOrder, uint32_t notItsSeat);
std::string OutOfStepText(uint32_t tick);
std::string UnreachableHostText(const std::string& hostAndPort);
std::string UnknownHostText(const std::string& hostAndPort);
std::string HostPortText(uint16_t port);
