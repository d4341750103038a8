// The ports and host names people type, and the hosting machine's name and addresses.
#include "net/host_address.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include <vector>

namespace {

// A few are enough to find the one the friends' machines can reach.
constexpr size_t maxAddressesShown = 3;

// At most three addresses as text, in the order the system lists the interfaces; a failed query
// gives an empty list, which the callers read as having none.
std::vector<std::string> InterfaceAddresses() {
    std::vector<std::string> addresses;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return addresses;
    }
    for (const ifaddrs* at = interfaces; at != nullptr; at = at->ifa_next) {
        // An interface may carry no address at all, so the null test has to come before the family
        // is read.
        if (at->ifa_addr == nullptr || at->ifa_addr->sa_family != AF_INET ||
            (at->ifa_flags & IFF_UP) == 0 || (at->ifa_flags & IFF_LOOPBACK) != 0 ||
            addresses.size() == maxAddressesShown) {
            continue;
        }
        char text[INET_ADDRSTRLEN] = "";
        const auto* address = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) {
            addresses.push_back(text);
        }
    }
    freeifaddrs(interfaces);
    return addresses;
}

}  // namespace

// Five digits at most keep std::stol within range: "99999" gets that far and is refused by the
// range test. On false, port is left as it was.
bool ParsePort(const std::string& digits, uint16_t& port) {
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const long value = std::stol(digits);
    if (value < 1 || value > 65535) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

bool ParseHostAndPort(const std::string& text, std::string& host, uint16_t& port,
                      uint16_t defaultPort) {
    const size_t colon = text.rfind(':');
    // Without a colon rfind gives npos and substr takes the whole text. "pc:80" gives "pc" and 80,
    // while ":80" fails on its empty host.
    host = text.substr(0, colon);
    port = defaultPort;
    if (host.empty()) {
        return false;
    }
    return colon == std::string::npos || ParsePort(text.substr(colon + 1), port);
}

uint32_t FirstInterfaceAddress() {
    const std::vector<std::string> addresses = InterfaceAddresses();
    in_addr address{};
    // inet_pton already writes network byte order, so s_addr needs no swap.
    return !addresses.empty() && inet_pton(AF_INET, addresses[0].c_str(), &address) == 1
               ? address.s_addr
               : 0;
}

std::string HostingText(uint16_t port) {
    char name[256] = "";
    // The last byte is held back so that a name cut short still ends in a zero.
    if (gethostname(name, sizeof name - 1) != 0) {
        name[0] = '\0';
    }
    std::string text = "Hosting on ";
    text += name[0] != '\0' ? name : "this machine";
    const std::vector<std::string> addresses = InterfaceAddresses();
    for (size_t i = 0; i < addresses.size(); ++i) {
        text += (i == 0 ? " (" : ", ") + addresses[i];
    }
    if (!addresses.empty()) {
        text += ")";
    }
    return text + " port " + std::to_string(port);
}
