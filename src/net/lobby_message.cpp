// The lobby messages' byte layout: one field list per message, walked by both the encoder and the
// decoder, with every range checked on the way in.
#include "net/lobby_message.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <type_traits>
#include <utility>

#include "net/message_fields.h"

namespace {

// Converts lobby messages to bytes and back. Encoding writes the header, then passes the variant's
// current alternative to Body with a Writer; decoding checks size, magic, version and type, makes
// an empty message of that type and passes it to the same Body with a Reader. A field moved in
// Body therefore moves for both directions. The Reader's flags are judged once, after the whole
// body. Nothing is kept between calls.
constexpr uint8_t lobbyMagic[4] = {'V', 'L', 'L', 'B'};

// The lobby's own fields: characters and a relayed game message.
struct Writer : FieldWriter<EncodedLobbyMessage> {
    void Char(char value) { Byte(static_cast<uint8_t>(value)); }
    void Payload(const uint16_t& size, const std::array<uint8_t, maxMessageBytes>& bytes) {
        // The length is cut before it is written, so the number on the wire agrees with the bytes
        // that follow.
        const uint16_t length = std::min<uint16_t>(size, maxMessageBytes);
        U16(length);
        for (uint16_t i = 0; i < length; ++i) Byte(bytes[i]);
    }
};

struct Reader : FieldReader {
    void Char(char& value) { value = static_cast<char>(Next()); }
    void Payload(uint16_t& length, std::array<uint8_t, maxMessageBytes>& bytes) {
        U16(length);
        // The length must fit both the array and the rest of the input, or memcpy would run past
        // one of them: with 20 bytes left, a length of 21 fails here and copies nothing.
        if (failed || length > maxMessageBytes || length > size - std::min(at, size)) {
            failed = true;
            return;
        }
        std::memcpy(bytes.data(), data + at, length);
        at += length;
    }
};

template <typename Io, typename Address>
void AddressOf(Io& io, Address& address) {
    for (auto& octet : address.octets) io.Byte(octet);
    io.U16(address.port);
}

template <typename Io, typename Code>
void CodeOf(Io& io, Code& code) {
    for (auto& c : code) io.Char(c);
}

// Each message's body, field by field, in its order on the wire.
template <typename Io, typename Message>
void Body(Io& io, Message& m) {
    using Type = std::remove_const_t<Message>;
    if constexpr (std::is_same_v<Type, RegisterMatch>) {
        AddressOf(io, m.local);
    } else if constexpr (std::is_same_v<Type, MatchCode>) {
        CodeOf(io, m.code);
    } else if constexpr (std::is_same_v<Type, JoinMatch>) {
        CodeOf(io, m.code);
        AddressOf(io, m.local);
    } else if constexpr (std::is_same_v<Type, Introduce>) {
        io.Ranged(m.partner, 0, maxLobbyPartner);
        AddressOf(io, m.seen);
        AddressOf(io, m.local);
    } else if constexpr (std::is_same_v<Type, LobbyRefuse>) {
        io.Ranged(m.reason, 1, lobbyRefusalCount);
    } else if constexpr (std::is_same_v<Type, Relay>) {
        io.Ranged(m.partner, 0, maxLobbyPartner);
        io.Payload(m.size, m.bytes);
    } else if constexpr (std::is_same_v<Type, PathReport>) {
        io.Ranged(m.partner, 0, maxLobbyPartner);
        io.Ranged(m.path, 1, 2);
    } else {
        // Only MatchBegins may arrive here, with no body: a new alternative without its own branch
        // stops the build.
        static_assert(std::is_same_v<Type, MatchBegins>);
    }
}

// Turns a run-time index into an alternative: the fold tests every Index and emplaces the one that
// matches, so 5 gives an empty Relay.
template <size_t... Index>
LobbyMessage BlankMessage(size_t index, std::index_sequence<Index...>) {
    LobbyMessage message;
    ((index == Index ? (void)message.emplace<Index>() : (void)0), ...);
    return message;
}

constexpr uint8_t lastType = static_cast<uint8_t>(LobbyType::matchBegins);

}  // namespace

EncodedLobbyMessage EncodeLobbyMessage(const LobbyMessage& message) {
    EncodedLobbyMessage out;
    Writer w{{out}};
    for (uint8_t byte : lobbyMagic) w.Byte(byte);
    w.U16(lobbyProtocolVersion);
    // The variant counts from 0 and LobbyType from 1: MatchBegins has index 7 and goes out as type
    // 8.
    w.Byte(static_cast<uint8_t>(message.index() + 1));
    std::visit([&w](const auto& body) { Body(w, body); }, message);
    return out;
}

LobbyDecodeResult DecodeLobbyMessage(const uint8_t* data, size_t size) {
    LobbyDecodeResult result;
    if (size > maxLobbyMessageBytes) {
        result.error = DecodeError::tooLong;
        return result;
    }
    // Must come before any look at data: the magic, version and type are read below without bounds
    // checks of their own.
    if (size < lobbyHeaderBytes) {
        result.error = DecodeError::tooShort;
        return result;
    }
    if (!std::equal(lobbyMagic, lobbyMagic + 4, data)) {
        result.error = DecodeError::badMagic;
        return result;
    }
    if (ReadLE16(data + 4) != lobbyProtocolVersion) {
        result.error = DecodeError::otherProtocol;
        return result;
    }
    const uint8_t type = data[6];
    if (type < 1 || type > lastType) {
        result.error = DecodeError::unknownType;
        return result;
    }
    Reader r{{data, size}};
    r.at = lobbyHeaderBytes;
    LobbyMessage message =
        BlankMessage(type - 1, std::make_index_sequence<std::variant_size_v<LobbyMessage>>());
    std::visit([&r](auto& body) { Body(r, body); }, message);
    // Leftover bytes are a bad length too. Length is judged before value because a read past the
    // end yields 0, which can also set invalid. On an error the result's message stays a default
    // RegisterMatch.
    if (r.failed || r.at != size)
        result.error = DecodeError::badLength;
    else if (r.invalid)
        result.error = DecodeError::badValue;
    else
        result.message = message;
    return result;
}

// On false, code may already hold the first characters; use it only after true.
bool NormalizeInviteCode(const std::string& typed, InviteCode& code) {
    if (typed.size() != inviteCodeLength)
        return false;
    for (size_t i = 0; i < inviteCodeLength; ++i) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[i])));
        // strchr also finds the alphabet's terminator, so a zero character has to be ruled out
        // first.
        if (upper == '\0' || std::strchr(inviteAlphabet, upper) == nullptr)
            return false;
        code[i] = upper;
    }
    return true;
}

std::string InviteCodeText(const InviteCode& code) {
    return std::string(code.begin(), code.end());
}

const char* LobbyRefusalText(LobbyRefusal reason) {
    switch (reason) {
        case LobbyRefusal::otherVersion:
            return "The lobby server runs another version";
        case LobbyRefusal::unknownCode:
            return "No match has that code";
        case LobbyRefusal::tooManyGuesses:
            return "Too many wrong codes: wait a minute";
        case LobbyRefusal::tooManyCodes:
            return "This address holds too many codes";
        case LobbyRefusal::serverFull:
            return "The lobby server is full";
        case LobbyRefusal::matchFull:
            return "That match is full";
        case LobbyRefusal::alreadyInMatch:
            return "This machine is in a match already";
    }
    // Reached by values without a case; the decoder passes 1 to 7, all listed.
    return "The lobby server refused";
}
