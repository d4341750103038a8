// The messages machines of a network match exchange, and their byte layout. Every message starts
// with the magic "VLNT", the protocol version (16 bits) and its type; all numbers are little-endian
// and no message is longer than maxMessageBytes. The decoder takes any bytes and returns a message
// or the reason it rejected them; it never allocates more than a version text's few bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "play/frame_command.h"
#include "play/match_settings.h"
#include "shell/ground/settings.h"

// 2: the lobby carries the host's set-up. 3: each seat's ticks travel in batches, sent a few
// dozen times a second and answered with the ticks the receiver holds.
constexpr uint16_t netProtocolVersion = 3;
// A tick batch of every seat at its longest runs (the header, the game, two masks, four held
// counts and four runs of varints and packed ticks) fits.
constexpr size_t maxMessageBytes = 480;
// The magic, the protocol version and the type: the shortest message is longer.
constexpr size_t messageHeaderBytes = 7;
constexpr size_t maxVersionTextBytes = 32;
// A tick batch carries at most this many consecutive ticks of each seat (four seconds of them):
// every batch repeats the ticks its receiver has not said it holds, so a lost datagram is covered
// by the next batch, and a machine that fell far behind gets this many a batch.
constexpr int32_t maxTicksPerMessage = 400;
// The machines of a match: the host is machine 0, those that joined 1 to 3.
constexpr int32_t maxMachines = 4;
// In a seat map, a seat no machine holds.
constexpr int8_t noMachine = -1;

enum class MessageType : uint8_t {
    joinRequest = 1,
    joinAccept,
    joinRefuse,
    lobbyState,
    matchStart,
    tickBatch,
    pileFingerprint,
    readyForNextGame,
    leave,
    ping,
    pong,
};

enum class RefuseReason : uint8_t { otherVersion = 1, otherData, matchBegun, hostFull };

// For each seat (player k at index k - 1) the machine that holds it, or noMachine.
using SeatMap = std::array<int8_t, maxPlayers>;

struct JoinRequest {
    // The joiner's protocol version: the join request and the refusal keep their layout in every
    // version, so that two versions can still tell each other apart.
    uint16_t protocolVersion = netProtocolVersion;
    std::string versionText;
    uint64_t blockFileHash = 0;
    uint8_t seatCount = 1;
    std::array<SeatKind, maxPlayers> seatKinds{};
};

struct JoinAccept {
    int8_t machine = 0;
    // Bit k set: seat k + 1 is this machine's.
    uint8_t seatMask = 0;
};

struct JoinRefuse {
    // The host's protocol version, read across versions like the join request's.
    uint16_t protocolVersion = netProtocolVersion;
    RefuseReason reason = RefuseReason::hostFull;
    // The host's own version text, for the joiner's message.
    std::string hostVersionText;
};

// The host's lobby: who holds which seat, and the set-up the match will be played with, which every
// machine shows while it waits. Of the settings it carries each seat's kind, the theme choice, the
// games and the win condition; its players are the seats taken.
struct LobbyState {
    SeatMap seatMachine{noMachine, noMachine, noMachine, noMachine};
    MatchSettings settings;
};

struct MatchStart {
    // Of the settings it carries the seed, the players, the theme choice, the games and the win
    // condition: each machine derives the games' themes from them, and knows its own seats' kinds.
    MatchSettings settings;
    SeatMap seatMachine{noMachine, noMachine, noMachine, noMachine};
    uint64_t blockFileHash = 0;
};

// Consecutive ticks of one seat.
struct TickCommands {
    // The game of the match (from 0) the ticks belong to: each game counts its ticks from 0.
    uint8_t game = 0;
    uint8_t seat = 0;  // 0 to 3: player seat + 1
    uint32_t firstTick = 0;
    uint16_t count = 1;
    std::array<FieldControls, maxTicksPerMessage> controls{};
};

// What one machine sends another a few dozen times a second in a game, unreliably: for each seat
// it carries to that machine the ticks it holds that the other has not said it holds, and for
// each seat the other carries to it how many of the seat's first ticks it holds. On the wire the
// counts and ticks are varints and each tick's two keys two bits.
struct TickBatch {
    uint8_t game = 0;
    // Bit k: held[k] is how many of seat k's first ticks of the game the sender holds.
    uint8_t heldMask = 0;
    std::array<uint32_t, maxPlayers> held{};
    // Bit k: runs[k] carries ticks of seat k (its game and seat are the batch's and k).
    uint8_t runMask = 0;
    std::array<TickCommands, maxPlayers> runs{};
};

struct PileFingerprint {
    int8_t machine = 0;
    uint8_t game = 0;
    uint32_t tick = 0;
    uint64_t fingerprint = 0;
};

struct ReadyForNextGame {
    int8_t machine = 0;
    uint8_t game = 0;
};

// A machine leaves the match: sent by the machine itself, and by the host for a machine it lost.
struct Leave {
    int8_t machine = 0;
};

struct Ping {
    uint32_t sentMs = 0;
};

struct Pong {
    // The ping's own time, echoed.
    uint32_t pingSentMs = 0;
};

// The alternatives in the order of MessageType, from joinRequest.
using NetMessage = std::variant<JoinRequest, JoinAccept, JoinRefuse, LobbyState, MatchStart,
                                TickBatch, PileFingerprint, ReadyForNextGame, Leave, Ping, Pong>;

MessageType TypeOf(const NetMessage& message);

struct EncodedMessage {
    std::array<uint8_t, maxMessageBytes> bytes{};
    size_t size = 0;
};

// Encodes a message that holds to the limits the decoder checks (a version text of at most
// maxVersionTextBytes, counts and seats in range); what lies beyond them is cut to fit.
EncodedMessage EncodeMessage(const NetMessage& message);

enum class DecodeError : uint8_t {
    none = 0,
    tooShort,
    tooLong,
    badMagic,
    otherProtocol,
    unknownType,
    badLength,
    badValue,
};
constexpr int32_t decodeErrorCount = 8;

const char* DecodeErrorName(DecodeError error);

struct DecodeResult {
    DecodeError error = DecodeError::none;
    NetMessage message;
    // The type its header names, when the header could be read (also when the rest could not);
    // none otherwise.
    uint8_t headerType = 0;
};

DecodeResult DecodeMessage(const uint8_t* data, size_t size);
