// What a hosting machine tells its players to give their friends: its name and addresses.
#pragma once

#include <cstdint>
#include <string>

// "Hosting on NAME (ADDRESS, ...) port PORT": the machine's name and the IPv4 addresses of its
// network interfaces that are up, the loopback left out; without any, the name alone.
std::string HostingText(uint16_t port);
