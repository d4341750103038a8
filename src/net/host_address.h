// Machine addresses as people type and read them: the host and port a joiner types, the port a
// host is given, and what a hosting machine tells its players to give their friends.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t defaultNetPort = 24242;

// A port as typed: one to five digits, 1 to 65535.
bool ParsePort(const std::string& digits, uint16_t& port);

// Splits "HOST" or "HOST:PORT" (the port as ParsePort reads it, defaultPort when left out).
bool ParseHostAndPort(const std::string& text, std::string& host, uint16_t& port,
                      uint16_t defaultPort = defaultNetPort);

// The first IPv4 address of a network interface that is up, the loopback left out, as ENet holds
// addresses (in network byte order); 0 without any.
uint32_t FirstInterfaceAddress();

// "Hosting on NAME (ADDRESS, ...) port PORT": the machine's name and the IPv4 addresses of its
// network interfaces that are up, the loopback left out; without any, the name alone.
std::string HostingText(uint16_t port);
