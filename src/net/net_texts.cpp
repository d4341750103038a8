// The network matches' texts for players: refusals on both sides, departures, a game out of step
// and the hosts that cannot be reached, found or hosted on.
#include "net/net_texts.h"

namespace {

// Turns plain values into the lines players read; nothing here reads or keeps session state. A
// refusal has two views, RefusalText for the joiner and RefusedJoinerText for the host, and both
// name versions through Named, which adds a protocol number only where the two protocols differ.
// DroppedText collects its counts through AddCount into at most two lines. Player numbers are
// printed as given, so a caller that counts seats from zero adds one first.
std::string Named(const VersionNames& version, uint16_t otherProtocol) {
    if (version.protocol == otherProtocol)
        return version.text;
    return version.text + " with network protocol " + std::to_string(version.protocol);
}

// "N thing" for a count above zero, appended after a comma.
void AddCount(std::string& line, uint32_t count, const std::string& what) {
    // A zero count leaves the line untouched, so a line whose counts are all zero stays empty,
    // which is what DroppedText tests.
    if (count == 0)
        return;
    // The comma depends on what the line already holds, not on the kind: 0 malformed, 2 out of
    // turn and 1 for others' seats give "2 out of turn, 1 for others' seats".
    line += (line.empty() ? "" : ", ") + std::to_string(count) + " " + what;
}

}  // namespace

std::string RefusalText(RefuseReason reason, const VersionNames& host, const VersionNames& own) {
    switch (reason) {
        case RefuseReason::otherVersion:
            // Each name is compared with the other side's protocol, so either both carry a number
            // or neither does.
            return "the host runs another version of Vorlith (" + Named(host, own.protocol) +
                   "), this is " + Named(own, host.protocol);
        case RefuseReason::otherData:
            return "the host plays with another data.cfl";
        case RefuseReason::matchBegun:
            return "the host's match has already begun";
        case RefuseReason::hostFull:
            return "the host has no free seat";
    }
    // With no default label, a reason that matches no case ends here and still gets a text.
    return "the host refused to let this machine join";
}

std::string RefusedJoinerText(RefuseReason reason, const VersionNames& joiner,
                              uint16_t hostProtocol) {
    switch (reason) {
        case RefuseReason::otherVersion:
            // A join request that could not be read comes with an empty text and the host's own
            // protocol; Named would return nothing and leave empty brackets.
            if (joiner.text.empty() && joiner.protocol == hostProtocol)
                return "a machine with another version of Vorlith was refused";
            return "a machine with another version of Vorlith (" + Named(joiner, hostProtocol) +
                   ") was refused";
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

std::string WaitingForPlayerText(int32_t player) {
    return "waiting for player " + std::to_string(player);
}

std::string ConnectionLostText(int32_t player) {
    return "connection to player " + std::to_string(player) + " lost?";
}

std::string WaitingForText(const std::vector<int32_t>& players) {
    std::string text = "Waiting for";
    for (size_t i = 0; i < players.size(); ++i) {
        // The first player is tested before the last, so a single player gets a space and not "
        // and ". Players 1, 2 and 3 give "Waiting for Player 1, Player 2 and Player 3"; an empty
        // list gives just "Waiting for".
        text += i == 0 ? " " : (i + 1 == players.size() ? " and " : ", ");
        text += "Player " + std::to_string(players[i]);
    }
    return text;
}

std::vector<std::string> DroppedText(uint32_t strangerDatagrams, uint32_t refusedDatagrams,
                                     uint32_t malformed, uint32_t outOfOrder, uint32_t notItsSeat) {
    std::string datagrams, messages;
    AddCount(datagrams, strangerDatagrams, "from strangers");
    AddCount(datagrams, refusedDatagrams, "of kinds never sent");
    AddCount(messages, malformed, "malformed");
    AddCount(messages, outOfOrder, "out of turn");
    AddCount(messages, notItsSeat, "for others' seats");
    std::vector<std::string> lines;
    if (!datagrams.empty())
        lines.push_back("dropped datagrams: " + datagrams);
    if (!messages.empty())
        lines.push_back("dropped messages: " + messages);
    return lines;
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
