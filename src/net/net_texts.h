// Every text the network matches show a player, in one place.
#pragma once

#include <cstdint>
#include <string>

#include "net/net_message.h"

// What a joining machine shows when the host refused it.
std::string RefusalText(RefuseReason reason, const std::string& hostVersion,
                        const std::string& ownVersion);
// What the host shows when it refused a machine.
std::string RefusedJoinerText(RefuseReason reason, const std::string& joinerVersion);
std::string PlayerLeftText(int32_t player);
std::string OutOfStepText(uint32_t tick);
std::string UnreachableHostText(const std::string& hostAndPort);
std::string UnknownHostText(const std::string& hostAndPort);
std::string HostPortText(uint16_t port);
