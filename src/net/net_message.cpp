// The messages' byte layout: one field list per message, walked by both the encoder and the
// decoder, with every range checked on the way in.
#include "net/net_message.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "net/message_fields.h"

namespace {

constexpr uint8_t magic[4] = {'V', 'L', 'N', 'T'};

// The game's own fields: varints, packed ticks, machines, texts, seats.
struct Writer : FieldWriter<EncodedMessage> {
    void Varint(uint32_t value) {
        while (value >= 0x80) {
            Byte(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        Byte(static_cast<uint8_t>(value));
    }
    void Count(uint16_t count) {
        Varint(std::min<uint16_t>(count, static_cast<uint16_t>(maxTicksPerMessage)));
    }
    // Four ticks a byte, the first in the lowest bits.
    void Packed(const std::array<FieldControls, maxTicksPerMessage>& controls, uint16_t count) {
        const int32_t ticks = std::min<int32_t>(count, maxTicksPerMessage);
        for (int32_t i = 0; i < ticks; i += 4) {
            uint8_t byte = 0;
            for (int32_t j = 0; j < 4 && i + j < ticks; ++j) {
                const FieldControls& c = controls[static_cast<size_t>(i + j)];
                byte = static_cast<uint8_t>(byte | ((c.leftHeld ? 1 : 0) | (c.rightHeld ? 2 : 0))
                                                       << (2 * j));
            }
            Byte(byte);
        }
    }
    void Machine(int8_t machine) { Byte(static_cast<uint8_t>(machine)); }
    void Text(const std::string& text) {
        const size_t length = std::min(text.size(), maxVersionTextBytes);
        Byte(static_cast<uint8_t>(length));
        for (size_t i = 0; i < length; ++i) Byte(static_cast<uint8_t>(text[i]));
    }
    void Seats(const SeatMap& seats) {
        for (int8_t machine : seats) Machine(machine);
    }
    void Kinds(const std::array<SeatKind, maxPlayers>& kinds) {
        for (SeatKind kind : kinds) Byte(static_cast<uint8_t>(kind));
    }
};

struct Reader : FieldReader {
    // At most five bytes, as a 32-bit number takes, and no more than it needs (a last byte of 0
    // after another): every number has one spelling.
    void Varint(uint32_t& value) {
        uint64_t read = 0;
        for (int32_t shift = 0;; shift += 7) {
            const uint8_t byte = Next();
            read |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0 || failed) {
                if (byte == 0 && shift > 0)
                    invalid = true;
                break;
            }
            if (shift >= 28) {
                // Too long for 32 bits: the rest of it is passed over, the message refused.
                invalid = true;
                while ((Next() & 0x80) != 0 && !failed) {
                }
                break;
            }
        }
        if (read > 0xFFFFFFFFu)
            invalid = true;
        value = static_cast<uint32_t>(read);
    }
    void Count(uint16_t& count) {
        uint32_t value = 0;
        Varint(value);
        if (value < 1 || value > static_cast<uint32_t>(maxTicksPerMessage)) {
            invalid = true;
            value = 0;
        }
        count = static_cast<uint16_t>(value);
    }
    // The bits past the last tick are 0.
    void Packed(std::array<FieldControls, maxTicksPerMessage>& controls, uint16_t count) {
        for (int32_t i = 0; i < count; i += 4) {
            const uint8_t byte = Next();
            const int32_t ticks = std::min(4, count - i);
            if (ticks < 4 && (byte >> (2 * ticks)) != 0)
                invalid = true;
            for (int32_t j = 0; j < 4 && i + j < count; ++j) {
                const uint8_t bits = static_cast<uint8_t>(byte >> (2 * j));
                controls[static_cast<size_t>(i + j)] =
                    FieldControls{(bits & 1) != 0, (bits & 2) != 0};
            }
        }
    }
    void Machine(int8_t& machine) { Ranged(machine, 0, maxMachines - 1); }
    void Text(std::string& text) {
        const uint8_t length = Next();
        if (length > maxVersionTextBytes || length > size - std::min(at, size)) {
            failed = true;
            return;
        }
        text.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    void Seats(SeatMap& seats) {
        for (int8_t& machine : seats) {
            const uint8_t value = Next();
            if (value != static_cast<uint8_t>(noMachine) && value >= maxMachines)
                invalid = true;
            machine = static_cast<int8_t>(value);
        }
    }
    void Kinds(std::array<SeatKind, maxPlayers>& kinds) {
        for (SeatKind& kind : kinds) Ranged(kind, 0, seatKindCount - 1);
    }
};

// The match's set-up as the lobby and the match start carry it: theme choice, games, win condition.
template <typename Io, typename Settings>
void SetUp(Io& io, Settings& settings) {
    // A theme past the last would index past the themes' terrains and music.
    io.Ranged(settings.themeChoice, 0, themeChoices - 1);
    io.Ranged(settings.games, 1, maxGames);
    io.Ranged(settings.winBy, 0, static_cast<uint8_t>(WinBy::Score));
}

// Each message's body, field by field, in its order on the wire: the writer and the reader walk
// the same list. (The protocol version of the join request and the refusal is the header's.)
template <typename Io, typename Message>
void Body(Io& io, Message& m) {
    using Type = std::remove_const_t<Message>;
    if constexpr (std::is_same_v<Type, JoinRequest>) {
        io.Text(m.versionText);
        io.U64(m.blockFileHash);
        io.Ranged(m.seatCount, 1, maxPlayers);
        io.Kinds(m.seatKinds);
    } else if constexpr (std::is_same_v<Type, JoinAccept>) {
        io.Machine(m.machine);
        io.Ranged(m.seatMask, 1, 15);
    } else if constexpr (std::is_same_v<Type, JoinRefuse>) {
        io.Ranged(m.reason, 1, 4);
        io.Text(m.hostVersionText);
    } else if constexpr (std::is_same_v<Type, LobbyState>) {
        io.Seats(m.seatMachine);
        io.Kinds(m.settings.seats);
        SetUp(io, m.settings);
    } else if constexpr (std::is_same_v<Type, MatchStart>) {
        io.U32(m.settings.seed);
        io.Ranged(m.settings.players, minPlayers, maxPlayers);
        SetUp(io, m.settings);
        io.Seats(m.seatMachine);
        io.U64(m.blockFileHash);
    } else if constexpr (std::is_same_v<Type, TickBatch>) {
        io.Byte(m.game);
        io.Ranged(m.heldMask, 0, 15);
        for (size_t seat = 0; seat < maxPlayers; ++seat) {
            if ((m.heldMask >> seat) & 1)
                io.Varint(m.held[seat]);
        }
        io.Ranged(m.runMask, 0, 15);
        for (size_t seat = 0; seat < maxPlayers; ++seat) {
            if ((m.runMask >> seat) & 1) {
                auto& run = m.runs[seat];
                io.Varint(run.firstTick);
                io.Count(run.count);
                io.Packed(run.controls, run.count);
            }
        }
    } else if constexpr (std::is_same_v<Type, PileFingerprint>) {
        io.Machine(m.machine);
        io.Byte(m.game);
        io.U32(m.tick);
        io.U64(m.fingerprint);
    } else if constexpr (std::is_same_v<Type, ReadyForNextGame>) {
        io.Machine(m.machine);
        io.Byte(m.game);
    } else if constexpr (std::is_same_v<Type, Leave>) {
        io.Machine(m.machine);
    } else if constexpr (std::is_same_v<Type, Ping>) {
        io.U32(m.sentMs);
    } else {
        static_assert(std::is_same_v<Type, Pong>);
        io.U32(m.pingSentMs);
    }
}

// The blank message of a type, to read into.
template <size_t... Index>
NetMessage BlankMessage(size_t index, std::index_sequence<Index...>) {
    // emplace needs its index at compile time, so the fold below goes through all of them and
    // constructs just the one that matches. Index 2 gives a JoinRefuse.
    NetMessage message;
    ((index == Index ? (void)message.emplace<Index>() : (void)0), ...);
    return message;
}

}  // namespace

MessageType TypeOf(const NetMessage& message) {
    // Holds as long as the variant keeps the order of MessageType, whose values begin at 1:
    // JoinRefuse at index 2 gives 3.
    return static_cast<MessageType>(message.index() + 1);
}

EncodedMessage EncodeMessage(const NetMessage& message) {
    EncodedMessage out;
    Writer w{{out}};
    for (uint8_t byte : magic) w.Byte(byte);
    uint16_t protocol = netProtocolVersion;
    if (const auto* join = std::get_if<JoinRequest>(&message))
        protocol = join->protocolVersion;
    if (const auto* refuse = std::get_if<JoinRefuse>(&message))
        protocol = refuse->protocolVersion;
    w.U16(protocol);
    w.Byte(static_cast<uint8_t>(TypeOf(message)));
    std::visit([&w](const auto& body) { Body(w, body); }, message);
    return out;
}

const char* DecodeErrorName(DecodeError error) {
    switch (error) {
        case DecodeError::none:
            return "none";
        case DecodeError::tooShort:
            return "too short";
        case DecodeError::tooLong:
            return "too long";
        case DecodeError::badMagic:
            return "bad magic";
        case DecodeError::otherProtocol:
            return "another protocol version";
        case DecodeError::unknownType:
            return "unknown type";
        case DecodeError::badLength:
            return "bad length";
        case DecodeError::badValue:
            return "value out of range";
    }
    return "unknown";
}

DecodeResult DecodeMessage(const uint8_t* data, size_t size) {
    DecodeResult result;
    if (size >= messageHeaderBytes && std::equal(magic, magic + 4, data) &&
        data[6] >= static_cast<uint8_t>(MessageType::joinRequest) &&
        data[6] <= static_cast<uint8_t>(MessageType::pong)) {
        result.headerType = data[6];
    }
    if (size > maxMessageBytes) {
        result.error = DecodeError::tooLong;
        return result;
    }
    if (size < messageHeaderBytes) {
        result.error = DecodeError::tooShort;
        return result;
    }
    if (!std::equal(magic, magic + 4, data)) {
        result.error = DecodeError::badMagic;
        return result;
    }
    Reader r{{data, size}};
    r.at = 4;
    uint16_t protocol = 0;
    r.U16(protocol);
    const uint8_t typeByte = r.Next();
    if (typeByte < static_cast<uint8_t>(MessageType::joinRequest) ||
        typeByte > static_cast<uint8_t>(MessageType::pong)) {
        result.error = DecodeError::unknownType;
        return result;
    }
    const auto type = static_cast<MessageType>(typeByte);
    // The join request and the refusal read alike in every version: the host can refuse, and the
    // joiner understand the refusal, across versions.
    if (protocol != netProtocolVersion && type != MessageType::joinRequest &&
        type != MessageType::joinRefuse) {
        result.error = DecodeError::otherProtocol;
        return result;
    }
    NetMessage message =
        BlankMessage(typeByte - 1, std::make_index_sequence<std::variant_size_v<NetMessage>>());
    std::visit([&r](auto& body) { Body(r, body); }, message);
    if (auto* join = std::get_if<JoinRequest>(&message))
        join->protocolVersion = protocol;
    if (auto* refuse = std::get_if<JoinRefuse>(&message))
        refuse->protocolVersion = protocol;
    if (auto* batch = std::get_if<TickBatch>(&message)) {
        for (size_t seat = 0; seat < maxPlayers; ++seat) {
            batch->runs[seat].game = batch->game;
            batch->runs[seat].seat = static_cast<uint8_t>(seat);
        }
    }
    // A body cut short reads zeros, which may look out of range too: the length speaks first.
    if (r.failed) {
        result.error = DecodeError::badLength;
    } else if (r.invalid) {
        result.error = DecodeError::badValue;
    } else if (r.at != size) {
        result.error = DecodeError::badLength;
    } else {
        result.message = std::move(message);
    }
    return result;
}
