// The network matches' texts for players: refusals on both sides, departures, a game out of step
// and the hosts that cannot be reached, found or hosted on.
#include "net/net_texts.h"

std::string RefusalText(RefuseReason reason, const std::string& hostVersion,
                        const std::string& ownVersion) {
    switch (reason) {
        case RefuseReason::otherVersion:
            return "the host runs another version of Vorlith (" + hostVersion + "), this is " +
                   ownVersion;
        case RefuseReason::otherData:
            return "the host plays with another data.cfl";
        case RefuseReason::matchBegun:
            return "the host's match has already begun";
        case RefuseReason::hostFull:
            return "the host has no free seat";
    }
    return "the host refused to let this machine join";
}

std::string RefusedJoinerText(RefuseReason reason, const std::string& joinerVersion) {
    switch (reason) {
        case RefuseReason::otherVersion:
            return "a machine with another version of Vorlith (" + joinerVersion + ") was refused";
        case RefuseReason::otherData:
            return "a machine with another data.cfl was refused";
        case RefuseReason::matchBegun:
            return "a machine was refused: the match has already begun";
        case RefuseReason::hostFull:
            return "a machine was refused: no seat is free";
    }
    return "a machine was refused";
}

std::string PlayerLeftText(int32_t player) {
    return "Player " + std::to_string(player) + " left";
}

std::string OutOfStepText(uint32_t tick) {
    return "the game went out of step at tick " + std::to_string(tick);
}

std::string UnreachableHostText(const std::string& hostAndPort) {
    return "cannot reach the host " + hostAndPort;
}

std::string UnknownHostText(const std::string& hostAndPort) {
    return "cannot find the host " + hostAndPort;
}

std::string HostPortText(uint16_t port) {
    return "cannot host on port " + std::to_string(port) + ": another program may be using it";
}
