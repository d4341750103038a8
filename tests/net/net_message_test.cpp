/*
 * Encodes messages, decodes the bytes and compares, then feeds the decoder bytes it has to turn
 * down. OneOfEach supplies the messages for the round trip, while Bytes and With make the bad
 * cases by changing a good message at a known offset. Two messages are also held against bytes
 * written out by hand, because a round trip alone would still pass if the encoder and the decoder
 * changed together. Offsets count from the start of the message, whose header takes seven bytes:
 * four of magic, two of protocol version and one of type.
 */
#include "net/net_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The messages stand in the order of their type numbers, which start at 1: the batch is sixth and
// has type 6, the fingerprint is seventh and has type 7. Most fields are set to something other
// than zero, so that one lost on the way shows.
std::vector<NetMessage> OneOfEach() {
    JoinRequest join;
    join.versionText = "v0.65";
    join.blockFileHash = 0x0123456789abcdefULL;
    join.seatCount = 2;
    join.seatKinds = {SeatKind::Person, SeatKind::ComputerHard, SeatKind::Person, SeatKind::Person};
    LobbyState lobby;
    // The last seat belongs to no machine, so the marker for a free seat makes the trip as well.
    lobby.seatMachine = {0, 1, 1, noMachine};
    lobby.settings.seats = {SeatKind::Person, SeatKind::ComputerEasy, SeatKind::Person,
                            SeatKind::Person};
    lobby.settings.themeChoice = 2;
    lobby.settings.games = 5;
    lobby.settings.winBy = WinBy::Score;
    MatchStart start;
    start.settings.seed = 0xdeadbeef;
    start.settings.players = 4;
    // The highest theme a match may carry, as 4 is refused in the table of bad cases.
    start.settings.themeChoice = 3;
    start.settings.games = 9;
    start.settings.winBy = WinBy::Score;
    start.seatMachine = {0, 1, 2, 3};
    start.blockFileHash = 0xfedcba9876543210ULL;
    // The longest batch: every seat's held count and a run of every seat at its longest, from
    // ticks whose varints take all five bytes.
    TickBatch batch;
    batch.game = 2;
    batch.heldMask = 0b1111;
    // As varints these take one, one, five and two bytes, so a wrong length for one seat would
    // shift all that follows.
    batch.held = {0, 1, 0xffffffff, 300};
    batch.runMask = 0b1111;
    for (uint8_t seat = 0; seat < maxPlayers; ++seat) {
        TickCommands& run = batch.runs[seat];
        run.game = batch.game;
        run.seat = seat;
        // Anything from 2 to the power 28 up needs a fifth varint byte. Adding the seat gives each
        // run a first tick of its own, so swapped runs would be noticed.
        run.firstTick = 0xf1020304u + seat;
        // Four ticks share a byte, so four counts in a row leave the last byte filled to four
        // different degrees.
        run.count = static_cast<uint16_t>(maxTicksPerMessage - seat);
        // Left changes every tick, shifted by the seat, and right is held every third tick. The
        // first four ticks of each seat go through all four combinations: seat 0 has both,
        // neither, left, right.
        for (int32_t i = 0; i < run.count; ++i) run.controls[i] = {(i + seat) % 2 == 0, i % 3 == 0};
    }
    // The next test takes element 5 as a TickBatch. A message put in before it would make std::get
    // throw.
    return {join,
            JoinAccept{2, 0b0110},
            JoinRefuse{netProtocolVersion, RefuseReason::otherData,
                       std::string(maxVersionTextBytes, 'x')},
            lobby,
            start,
            batch,
            PileFingerprint{3, 8, 4200, 0x8000000000000001ULL},
            ReadyForNextGame{1, 4},
            Leave{2},
            Ping{123456},
            Pong{0xffffffff}};
}

bool Same(const FieldControls& a, const FieldControls& b) {
    return a.leftHeld == b.leftHeld && a.rightHeld == b.rightHeld;
}

// The records have no == of their own; their encodings are compared, and a few fields by hand.
TEST(NetMessage, EveryMessageComesBackAsItWasSent) {
    for (const NetMessage& message : OneOfEach()) {
        const EncodedMessage encoded = EncodeMessage(message);
        ASSERT_LE(encoded.size, maxMessageBytes);
        const DecodeResult decoded = DecodeMessage(encoded.bytes.data(), encoded.size);
        ASSERT_EQ(decoded.error, DecodeError::none) << static_cast<int>(TypeOf(message));
        EXPECT_EQ(TypeOf(decoded.message), TypeOf(message));
        // A field the decoder lost would come back as its default and change these bytes, provided
        // the value sent was not the default itself.
        const EncodedMessage again = EncodeMessage(decoded.message);
        EXPECT_EQ(again.size, encoded.size);
        EXPECT_EQ(again.bytes, encoded.bytes);
    }
    // What the encoder leaves out would be missing from both encodings and so go unnoticed above;
    // the batch is therefore also compared field by field.
    const NetMessage sent = OneOfEach()[5];
    const TickBatch& batch = std::get<TickBatch>(sent);
    const EncodedMessage encoded = EncodeMessage(sent);
    const auto decoded =
        std::get<TickBatch>(DecodeMessage(encoded.bytes.data(), encoded.size).message);
    EXPECT_EQ(decoded.held, batch.held);
    for (size_t seat = 0; seat < maxPlayers; ++seat) {
        const TickCommands& run = decoded.runs[seat];
        // The game stands once in the message and the seat is only a bit of runMask, so the
        // decoder has to fill both in for each run.
        EXPECT_EQ(run.game, 2);
        EXPECT_EQ(run.seat, seat);
        EXPECT_EQ(run.firstTick, batch.runs[seat].firstTick);
        // Stops here when the counts differ, as the loop relies on the decoded one.
        ASSERT_EQ(run.count, batch.runs[seat].count);
        for (int32_t i = 0; i < run.count; ++i) {
            EXPECT_TRUE(Same(run.controls[i], batch.runs[seat].controls[i])) << seat << " " << i;
        }
    }
}

// Another version's join request and refusal still read, so that the two can tell each other
// apart; its other messages do not.
TEST(NetMessage, OnlyTheHandshakeCrossesVersions) {
    JoinRequest join;
    // The two handshake messages carry the version as a field of their own, so another version can
    // be set before encoding.
    join.protocolVersion = netProtocolVersion + 1;
    join.versionText = "v9";
    EncodedMessage encoded = EncodeMessage(join);
    DecodeResult decoded = DecodeMessage(encoded.bytes.data(), encoded.size);
    ASSERT_EQ(decoded.error, DecodeError::none);
    EXPECT_EQ(std::get<JoinRequest>(decoded.message).protocolVersion, netProtocolVersion + 1);
    EXPECT_EQ(std::get<JoinRequest>(decoded.message).versionText, "v9");

    // The host of another version refuses: the joiner still reads why, and the host's version.
    encoded = EncodeMessage(JoinRefuse{netProtocolVersion + 1, RefuseReason::otherVersion, "v9"});
    decoded = DecodeMessage(encoded.bytes.data(), encoded.size);
    ASSERT_EQ(decoded.error, DecodeError::none);
    const auto& refusal = std::get<JoinRefuse>(decoded.message);
    EXPECT_EQ(refusal.protocolVersion, netProtocolVersion + 1);
    EXPECT_EQ(refusal.reason, RefuseReason::otherVersion);
    EXPECT_EQ(refusal.hostVersionText, "v9");

    encoded = EncodeMessage(Ping{1});
    // Ping has no version field, so the header is changed by hand. The version starts at byte 4,
    // after the magic, with its low byte first; the high byte at 5 stays 0.
    encoded.bytes[4] = static_cast<uint8_t>(netProtocolVersion + 1);
    EXPECT_EQ(DecodeMessage(encoded.bytes.data(), encoded.size).error, DecodeError::otherProtocol);
}

// The bytes on the wire of two messages, pinned: the magic, protocol version 3, the type, and the
// numbers lowest byte first (a batch's counts and ticks as varints, four ticks a byte). Every build
// of this protocol reads exactly these; other bytes need another protocol version.
TEST(NetMessage, AFingerprintsBytesAreTheProtocols) {
    const EncodedMessage encoded =
        EncodeMessage(PileFingerprint{3, 8, 4200, 0x8000000000000001ULL});
    // The header ends with type 7, then come 3 and 8 in a byte each. 4200 is 0x1068 and takes four
    // bytes, 0x68 0x10 0 0, not a varint. The last eight bytes are the fingerprint, from 1 up to
    // 0x80.
    const std::vector<uint8_t> expected = {'V', 'L', 'N', 'T', 3, 0, 7, 3, 8, 0x68, 0x10,
                                           0,   0,   1,   0,   0, 0, 0, 0, 0, 0x80};
    EXPECT_EQ(std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.begin() + encoded.size),
              expected);
    TickBatch batch;
    batch.game = 1;
    batch.heldMask = 0b0100;
    batch.held[2] = 300;
    batch.runMask = 0b0001;
    batch.runs[0].firstTick = 5;
    batch.runs[0].count = 5;
    // Two bits a tick, left in the lower one, with the first tick in the lowest bits. The first
    // four ticks are 01, 10, 00 and 11, which read from the top make 11001001; the fifth starts a
    // new byte as 01.
    batch.runs[0].controls = {FieldControls{true, false}, {false, true}, {}, {true, true}, {true}};
    const EncodedMessage encodedBatch = EncodeMessage(batch);
    // 300 is 2 * 128 + 44, so its varint is 44 with the top bit set, 0xAC, then 0x02. The count is
    // written only for seat 2, the one bit in heldMask.
    const std::vector<uint8_t> expectedBatch = {'V',    'L',  'N',  'T',    3, 0, 6,          1,
                                                0b0100, 0xAC, 0x02, 0b0001, 5, 5, 0b11001001, 0b01};
    EXPECT_EQ(std::vector<uint8_t>(encodedBatch.bytes.begin(),
                                   encodedBatch.bytes.begin() + encodedBatch.size),
              expectedBatch);
}

struct BadBytes {
    // Printed when the case fails, to tell which row of the table it was.
    const char* what;
    std::vector<uint8_t> bytes;
    DecodeError error;
};

// Only the first size bytes of the buffer belong to the message.
std::vector<uint8_t> Bytes(const NetMessage& message) {
    const EncodedMessage encoded = EncodeMessage(message);
    return std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.begin() + encoded.size);
}

// Takes its own copy, so the good message can be used again for the next case. An offset past the
// end throws instead of writing outside the bytes.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

TEST(NetMessage, BadBytesAreRejectedWithTheirReason) {
    const std::vector<uint8_t> ping = Bytes(Ping{7});
    std::vector<uint8_t> longer = ping;
    longer.push_back(0);
    // These zeros have a wrong magic too, so expecting tooLong also pins that the length is looked
    // at first.
    std::vector<uint8_t> oversized(maxMessageBytes + 1, 0);
    TickBatch small;
    small.heldMask = 0b0010;
    small.held[1] = 5;
    small.runMask = 0b0001;
    small.runs[0].firstTick = 3;
    // Two ticks fill the low four bits of byte 13, the last one. Setting bit 4 there claims a
    // third tick, and a count of 9 would need three bytes.
    small.runs[0].count = 2;
    // Header 7, game 7, held mask 8, held 9, run mask 10, first tick 11, count 12, ticks 13.
    const std::vector<uint8_t> batch = Bytes(small);
    std::vector<uint8_t> longVarint = batch;
    // Five bytes that each say another follows, put before the old 5, make a varint of six.
    longVarint.insert(longVarint.begin() + 9, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    std::vector<uint8_t> overlong = batch;
    overlong.at(9) = 0x85;  // 5 spelt in two bytes
    overlong.insert(overlong.begin() + 10, 0x00);
    std::vector<uint8_t> tooManyTicks = batch;
    // 0x91 gives 17 and 0x03 gives 3 * 128 = 384, together 401.
    tooManyTicks.at(12) = 0x91;  // 401, in two bytes
    tooManyTicks.insert(tooManyTicks.begin() + 13, 0x03);
    JoinRequest join;
    join.versionText = "v";
    // With a text of one letter, length and text take bytes 7 and 8 and the hash 9 to 16, so the
    // seat count is at 17 and the first seat kind at 18.
    const std::vector<uint8_t> request = Bytes(join);        // text length at 7
    const std::vector<uint8_t> begin = Bytes(MatchStart{});  // seed 7-10, players 11, theme 12
    const std::vector<uint8_t> lobby = Bytes(LobbyState{});  // seats 7-14, theme 15, games 16
    // Each row is wrong in one way where possible, since the decoder reports a single error.
    // Lengths that do not fit the bytes give badLength; a number outside its range gives badValue.
    const std::vector<BadBytes> cases = {
        {"empty", {}, DecodeError::tooShort},
        {"header cut", std::vector<uint8_t>(ping.begin(), ping.begin() + 6), DecodeError::tooShort},
        {"oversized", oversized, DecodeError::tooLong},
        {"magic", With(ping, 0, 'X'), DecodeError::badMagic},
        {"type 0", With(ping, 6, 0), DecodeError::unknownType},
        {"type 12", With(ping, 6, 12), DecodeError::unknownType},
        {"body cut", std::vector<uint8_t>(ping.begin(), ping.end() - 1), DecodeError::badLength},
        {"trailing byte", longer, DecodeError::badLength},
        {"held mask of a fifth seat", With(batch, 8, 0b10010), DecodeError::badValue},
        {"run mask of a fifth seat", With(batch, 10, 0b10001), DecodeError::badValue},
        {"a varint of six bytes", longVarint, DecodeError::badValue},
        {"a number spelt longer than it needs", overlong, DecodeError::badValue},
        {"bits past the last tick", With(batch, 13, 0b010000), DecodeError::badValue},
        {"no ticks", With(batch, 12, 0), DecodeError::badValue},
        {"more ticks than a batch carries", tooManyTicks, DecodeError::badValue},
        {"ticks past the end", With(batch, 12, 9), DecodeError::badLength},
        {"a run cut", std::vector<uint8_t>(batch.begin(), batch.end() - 1), DecodeError::badLength},
        {"text past the end", With(request, 7, 40), DecodeError::badLength},
        {"text longer than the bytes left",
         With(Bytes(JoinRefuse{netProtocolVersion, RefuseReason::otherData, "v"}), 8, 5),
         DecodeError::badLength},
        {"no seats", With(request, 7 + 2 + 8, 0), DecodeError::badValue},
        {"seat kind", With(request, 7 + 2 + 8 + 1, 9), DecodeError::badValue},
        {"machine 4", With(Bytes(Leave{1}), 7, 4), DecodeError::badValue},
        {"refusal reason", With(Bytes(JoinRefuse{}), 7, 0), DecodeError::badValue},
        {"match theme 4", With(begin, 12, 4), DecodeError::badValue},
        {"lobby theme 4", With(lobby, 15, 4), DecodeError::badValue},
        {"lobby games 10", With(lobby, 16, 10), DecodeError::badValue},
    };
    for (const BadBytes& bad : cases) {
        EXPECT_EQ(DecodeMessage(bad.bytes.data(), bad.bytes.size()).error, bad.error) << bad.what;
    }
    // The header's type is known whenever the header reads, so that a join request whose body
    // does not can still be answered.
    auto headerType = [](const std::vector<uint8_t>& bytes) {
        return DecodeMessage(bytes.data(), bytes.size()).headerType;
    };
    EXPECT_EQ(headerType(With(request, 7, 40)), static_cast<uint8_t>(MessageType::joinRequest));
    EXPECT_EQ(headerType(ping), static_cast<uint8_t>(MessageType::ping));
    // Zero stands for no known type, which works because 0 is itself refused as a type.
    EXPECT_EQ(headerType(With(ping, 0, 'X')), 0);
    EXPECT_EQ(headerType(With(ping, 6, 12)), 0);
}

}  // namespace
