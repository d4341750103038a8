/*
 * Checks the lobby wire format from both sides: messages are encoded and decoded back, and damaged
 * copies of valid encodings must fail with the matching DecodeError. The damaged cases rest on
 * fixed offsets: four bytes of magic, a two-byte version, the type at 6 and the body from 7, so a
 * change of layout must be carried into them. The last test covers invite codes as players type
 * them, before they go into a message.
 */
#include "net/lobby_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps only the first encoded.size bytes of the buffer, so comparisons and length cases see just
// what would be sent.
std::vector<uint8_t> Bytes(const LobbyMessage& message) {
    const EncodedLobbyMessage encoded = EncodeLobbyMessage(message);
    return std::vector<uint8_t>(encoded.bytes.begin(), encoded.bytes.begin() + encoded.size);
}

// Takes its vector by value, so one valid message can serve many cases and calls can be nested to
// change two bytes. An offset past the end throws instead of writing outside the message.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
    bytes.at(at) = value;
    return bytes;
}

// The largest relay to the highest partner accepted (4 is refused below). Multiplying by 7 gives
// 256 different byte values before repeating, so a shifted or cut payload shows.
Relay FullRelay() {
    Relay relay;
    relay.partner = 3;
    relay.size = maxMessageBytes;
    for (size_t i = 0; i < maxMessageBytes; ++i) relay.bytes[i] = static_cast<uint8_t>(i * 7);
    return relay;
}

TEST(LobbyMessage, EveryMessageComesBackAsItWasSent) {
    const LobbyAddress home{{192, 168, 1, 20}, 40000};
    const LobbyAddress seen{{203, 0, 113, 5}, 5000};
    const std::vector<LobbyMessage> messages = {
        RegisterMatch{home},
        MatchCode{{'K', '7', 'P', 'Q', '2', 'M'}},
        JoinMatch{{'k', '7', 'p', 'q', '2', 'm'}, home},
        Introduce{2, seen, home},
        LobbyRefuse{LobbyRefusal::tooManyGuesses},
        FullRelay(),
        PathReport{1, LobbyPath::relayed},
        MatchBegins{},
    };
    for (const LobbyMessage& message : messages) {
        const std::vector<uint8_t> bytes = Bytes(message);
        ASSERT_LE(bytes.size(), maxLobbyMessageBytes);
        const LobbyDecodeResult decoded = DecodeLobbyMessage(bytes.data(), bytes.size());
        ASSERT_EQ(decoded.error, DecodeError::none) << message.index();
        EXPECT_EQ(decoded.message.index(), message.index());
        // Encoding the decoded message again compares every encoded field without needing an
        // equality operator for each type.
        EXPECT_EQ(Bytes(decoded.message), bytes);
    }
    // Equal bytes would not reveal a field that both directions mix up, so the two addresses are
    // also read directly.
    const std::vector<uint8_t> bytes = Bytes(Introduce{2, seen, home});
    const auto introduce =
        std::get<Introduce>(DecodeLobbyMessage(bytes.data(), bytes.size()).message);
    EXPECT_EQ(introduce.seen.octets, seen.octets);
    EXPECT_EQ(introduce.seen.port, 5000);
    EXPECT_EQ(introduce.local.port, 40000);
    // The header pinned: magic, version 1, type.
    EXPECT_EQ(Bytes(MatchBegins{}), (std::vector<uint8_t>{'V', 'L', 'L', 'B', 1, 0, 8}));
}

TEST(LobbyMessage, BadBytesAreRejectedWithTheirReason) {
    const std::vector<uint8_t> relay =
        Bytes(FullRelay());  // partner 7, length 8 and 9, bytes from 10
    std::vector<uint8_t> longer = Bytes(MatchBegins{});
    longer.push_back(0);
    const std::vector<uint8_t> path = Bytes(PathReport{1, LobbyPath::direct});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        DecodeError error;
    };
    // The oversized case has a wrong magic as well, so it also pins that size is checked first.
    const std::vector<Case> cases = {
        {"empty", {}, DecodeError::tooShort},
        {"longer than any", std::vector<uint8_t>(maxLobbyMessageBytes + 1, 'V'),
         DecodeError::tooLong},
        {"magic", With(path, 3, 'T'), DecodeError::badMagic},
        {"a game message's magic", With(With(path, 2, 'N'), 3, 'T'), DecodeError::badMagic},
        {"another version", With(path, 4, 2), DecodeError::otherProtocol},
        {"type 0", With(path, 6, 0), DecodeError::unknownType},
        {"type 9", With(path, 6, 9), DecodeError::unknownType},
        {"trailing byte", longer, DecodeError::badLength},
        {"body cut", std::vector<uint8_t>(path.begin(), path.end() - 1), DecodeError::badLength},
        {"partner 4", With(path, 7, 4), DecodeError::badValue},
        {"path 3", With(path, 8, 3), DecodeError::badValue},
        {"refusal 0", With(Bytes(LobbyRefuse{}), 7, 0), DecodeError::badValue},
        {"relay past a game message",
         With(With(relay, 8, (maxMessageBytes + 1) & 0xFF), 9, (maxMessageBytes + 1) >> 8),
         DecodeError::badLength},
        {"relay past its bytes", std::vector<uint8_t>(relay.begin(), relay.end() - 1),
         DecodeError::badLength},
    };
    for (const Case& bad : cases) {
        // An empty vector's data() may be null, so the decoder has to test the size before
        // reading.
        EXPECT_EQ(DecodeLobbyMessage(bad.bytes.data(), bad.bytes.size()).error, bad.error)
            << bad.what;
    }
}

TEST(LobbyMessage, CodesReadInEitherCaseAndOnlyFromTheAlphabet) {
    const struct {
        const char* typed;
        const char* code;  // null: refused
    } cases[] = {
        {"K7PQ2M", "K7PQ2M"}, {"k7pq2m", "K7PQ2M"},   {"K7pQ2m", "K7PQ2M"}, {"K7PQ2", nullptr},
        {"K7PQ2MM", nullptr}, {"K7PQ0M", nullptr},    {"K7PQIM", nullptr},  {"K7PQlM", nullptr},
        {"K7PQ M", nullptr},  {"K7PQ2\xc3", nullptr},
    };
    for (const auto& c : cases) {
        InviteCode code{};
        const bool read = NormalizeInviteCode(c.typed, code);
        EXPECT_EQ(read, c.code != nullptr) << c.typed;
        if (read && c.code != nullptr) {
            EXPECT_EQ(InviteCodeText(code), c.code);
        }
    }
    InviteCode code{};
    // The explicit length keeps the zero byte inside a six-character string; without it the text
    // would end at "K7P" and be refused merely as too short.
    EXPECT_FALSE(NormalizeInviteCode(std::string("K7P\0QM", 6), code));
}

}  // namespace
