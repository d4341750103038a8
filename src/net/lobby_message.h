// The messages between a game and the lobby server, and their byte layout. Every message starts
// with the magic "VLLB", the lobby protocol version (16 bits) and its type; numbers are
// little-endian, addresses their four octets and port, and no message is longer than
// maxLobbyMessageBytes. The decoder takes any bytes and returns a message or the reason it
// rejected them; it allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "net/net_message.h"

constexpr uint16_t lobbyProtocolVersion = 1;
constexpr uint16_t defaultLobbyPort = 24243;
constexpr size_t lobbyHeaderBytes = 7;
// A relayed message carries one game message: the header, the partner, its length (16 bits) and
// the message.
constexpr size_t maxLobbyMessageBytes = lobbyHeaderBytes + 3 + maxMessageBytes;

// An invite code: six characters of an alphabet without look-alikes (no 0 and O, no 1, I and L),
// read in either case.
constexpr size_t inviteCodeLength = 6;
constexpr char inviteAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr size_t inviteAlphabetSize = sizeof inviteAlphabet - 1;
using InviteCode = std::array<char, inviteCodeLength>;

// Partners within a match: the host is 0, those who joined by its code 1 to maxJoiners.
constexpr uint8_t lobbyHostPartner = 0;
constexpr uint8_t maxLobbyPartner = maxMachines - 1;

enum class LobbyType : uint8_t {
    registerMatch = 1,
    matchCode,
    joinMatch,
    introduce,
    refuse,
    relay,
    pathReport,
    matchBegins,
};

enum class LobbyRefusal : uint8_t {
    otherVersion = 1,
    unknownCode,
    tooManyGuesses,
    tooManyCodes,
    serverFull,
    matchFull,
    // The machine already holds a code or sits in a match.
    alreadyInMatch,
};
constexpr uint8_t lobbyRefusalCount = 7;

struct LobbyAddress {
    std::array<uint8_t, 4> octets{};
    uint16_t port = 0;
};

// Host to server: a new match; the address is the host's own, for a joiner in the same home.
struct RegisterMatch {
    LobbyAddress local;
};

// Server to host: the match's invite code.
struct MatchCode {
    InviteCode code{};
};

// Joiner to server: the code as typed (the server reads it in either case).
struct JoinMatch {
    InviteCode code{};
    LobbyAddress local;
};

// Server to both: the other machine, as the server sees it and as it sees itself. On the host the
// partner is the joiner's number; on the joiner it is the host's, lobbyHostPartner.
struct Introduce {
    uint8_t partner = 0;
    LobbyAddress seen;
    LobbyAddress local;
};

struct LobbyRefuse {
    LobbyRefusal reason = LobbyRefusal::unknownCode;
};

// Either way: one game message for a partner of the match (from the server: from that partner).
struct Relay {
    uint8_t partner = 0;
    uint16_t size = 0;
    std::array<uint8_t, maxMessageBytes> bytes{};
};

enum class LobbyPath : uint8_t { direct = 1, relayed };

// Game to server: how it reaches a partner, for the server's log.
struct PathReport {
    uint8_t partner = 0;
    LobbyPath path = LobbyPath::direct;
};

// Host to server: the match begins, and its code ends.
struct MatchBegins {};

// The alternatives in the order of LobbyType, from registerMatch.
using LobbyMessage = std::variant<RegisterMatch, MatchCode, JoinMatch, Introduce, LobbyRefuse,
                                  Relay, PathReport, MatchBegins>;

struct EncodedLobbyMessage {
    std::array<uint8_t, maxLobbyMessageBytes> bytes{};
    size_t size = 0;
};

// Encodes a message within the limits the decoder checks; a relayed message longer than a game
// message is cut to fit.
EncodedLobbyMessage EncodeLobbyMessage(const LobbyMessage& message);

struct LobbyDecodeResult {
    DecodeError error = DecodeError::none;
    LobbyMessage message;
};

LobbyDecodeResult DecodeLobbyMessage(const uint8_t* data, size_t size);

// The code in capitals, when every character is of the alphabet in either case; false otherwise.
bool NormalizeInviteCode(const std::string& typed, InviteCode& code);
std::string InviteCodeText(const InviteCode& code);

const char* LobbyRefusalText(LobbyRefusal reason);
