#include "net/net_message.h"

#include <algorithm>
#include <type_traits>

namespace {

constexpr uint8_t magic[4] = {'V', 'L', 'N', 'T'};
constexpr size_t headerBytes = 7;  // magic, protocol version, type

// Appends little-endian numbers to a fixed buffer; a write past its end is cut, never made.
struct Writer {
    EncodedMessage& out;
    void Byte(uint8_t value) {
        if (out.size < out.bytes.size())
            out.bytes[out.size++] = value;
    }
    void U16(uint16_t value) {
        Byte(static_cast<uint8_t>(value));
        Byte(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void U64(uint64_t value) {
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    void Text(const std::string& text) {
        const size_t length = std::min(text.size(), maxVersionTextBytes);
        Byte(static_cast<uint8_t>(length));
        for (size_t i = 0; i < length; ++i) Byte(static_cast<uint8_t>(text[i]));
    }
    void Seats(const SeatMap& seats) {
        for (int8_t machine : seats) Byte(static_cast<uint8_t>(machine));
    }
    void Kinds(const std::array<SeatKind, maxPlayers>& kinds) {
        for (SeatKind kind : kinds) Byte(static_cast<uint8_t>(kind));
    }
};

// Reads little-endian numbers; reading past the end sets `failed` and yields zeros, a value out of
// range sets `invalid`.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool failed = false;
    bool invalid = false;
    uint8_t Byte() {
        if (at >= size) {
            failed = true;
            return 0;
        }
        return data[at++];
    }
    uint16_t U16() {
        const uint16_t low = Byte();
        return static_cast<uint16_t>(low | (Byte() << 8));
    }
    uint32_t U32() {
        const uint32_t low = U16();
        return low | (static_cast<uint32_t>(U16()) << 16);
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | (static_cast<uint64_t>(U32()) << 32);
    }
    uint8_t Ranged(uint8_t lowest, uint8_t highest) {
        const uint8_t value = Byte();
        if (value < lowest || value > highest)
            invalid = true;
        return value;
    }
    std::string Text() {
        const uint8_t length = Byte();
        if (length > maxVersionTextBytes || length > size - std::min(at, size)) {
            failed = true;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return text;
    }
    int8_t Machine() {
        const uint8_t value = Byte();
        if (value >= maxMachines)
            invalid = true;
        return static_cast<int8_t>(value);
    }
    SeatMap Seats() {
        SeatMap seats{};
        for (int8_t& machine : seats) {
            const uint8_t value = Byte();
            if (value != static_cast<uint8_t>(noMachine) && value >= maxMachines)
                invalid = true;
            machine = static_cast<int8_t>(value);
        }
        return seats;
    }
    std::array<SeatKind, maxPlayers> Kinds() {
        std::array<SeatKind, maxPlayers> kinds{};
        for (SeatKind& kind : kinds) kind = static_cast<SeatKind>(Ranged(0, seatKindCount - 1));
        return kinds;
    }
};

uint8_t ControlBits(const FieldControls& controls) {
    return static_cast<uint8_t>((controls.leftHeld ? 1 : 0) | (controls.rightHeld ? 2 : 0));
}

void WriteBody(Writer& w, const JoinRequest& m) {
    w.Text(m.versionText);
    w.U64(m.blockFileHash);
    w.Byte(m.seatCount);
    w.Kinds(m.seatKinds);
}
void WriteBody(Writer& w, const JoinAccept& m) {
    w.Byte(static_cast<uint8_t>(m.machine));
    w.Byte(m.seatMask);
}
void WriteBody(Writer& w, const JoinRefuse& m) {
    w.Byte(static_cast<uint8_t>(m.reason));
    w.Text(m.hostVersionText);
}
void WriteBody(Writer& w, const LobbyState& m) {
    w.Seats(m.seatMachine);
    w.Kinds(m.seatKinds);
}
void WriteBody(Writer& w, const MatchStart& m) {
    w.U32(m.seed);
    w.Byte(m.players);
    w.Byte(m.themeChoice);
    w.Byte(m.games);
    w.Byte(m.winCondition);
    w.Seats(m.seatMachine);
    w.Byte(m.inputDelayTicks);
    w.U64(m.blockFileHash);
}
void WriteBody(Writer& w, const TickCommands& m) {
    w.Byte(m.game);
    w.Byte(m.seat);
    w.U32(m.firstTick);
    const uint8_t count = std::min<uint8_t>(m.count, maxTicksPerMessage);
    w.Byte(count);
    for (uint8_t i = 0; i < count; ++i) w.Byte(ControlBits(m.controls[i]));
}
void WriteBody(Writer& w, const PileFingerprint& m) {
    w.Byte(static_cast<uint8_t>(m.machine));
    w.Byte(m.game);
    w.U32(m.tick);
    w.U64(m.fingerprint);
}
void WriteBody(Writer& w, const ReadyForNextGame& m) {
    w.Byte(static_cast<uint8_t>(m.machine));
    w.Byte(m.game);
}
void WriteBody(Writer& w, const Leave& m) {
    w.Byte(static_cast<uint8_t>(m.machine));
}
void WriteBody(Writer& w, const Ping& m) {
    w.U32(m.sentMs);
}
void WriteBody(Writer& w, const Pong& m) {
    w.U32(m.pingSentMs);
}

NetMessage ReadBody(Reader& r, MessageType type, uint16_t protocol) {
    switch (type) {
        case MessageType::joinRequest: {
            JoinRequest m;
            m.protocolVersion = protocol;
            m.versionText = r.Text();
            m.blockFileHash = r.U64();
            m.seatCount = r.Ranged(1, maxPlayers);
            m.seatKinds = r.Kinds();
            return m;
        }
        case MessageType::joinAccept: {
            JoinAccept m;
            m.machine = r.Machine();
            m.seatMask = r.Ranged(1, 15);
            return m;
        }
        case MessageType::joinRefuse: {
            JoinRefuse m;
            m.protocolVersion = protocol;
            m.reason = static_cast<RefuseReason>(r.Ranged(1, 4));
            m.hostVersionText = r.Text();
            return m;
        }
        case MessageType::lobbyState: {
            LobbyState m;
            m.seatMachine = r.Seats();
            m.seatKinds = r.Kinds();
            return m;
        }
        case MessageType::matchStart: {
            MatchStart m;
            m.seed = r.U32();
            m.players = r.Ranged(2, maxPlayers);
            m.themeChoice = r.Byte();
            m.games = r.Ranged(1, 9);
            m.winCondition = r.Ranged(0, 1);
            m.seatMachine = r.Seats();
            m.inputDelayTicks = r.Ranged(1, maxInputDelayTicks);
            m.blockFileHash = r.U64();
            return m;
        }
        case MessageType::tickCommands: {
            TickCommands m;
            m.game = r.Byte();
            m.seat = r.Ranged(0, maxPlayers - 1);
            m.firstTick = r.U32();
            m.count = r.Ranged(1, maxTicksPerMessage);
            const uint8_t count = std::min<uint8_t>(m.count, maxTicksPerMessage);
            for (uint8_t i = 0; i < count && !r.failed; ++i) {
                const uint8_t bits = r.Ranged(0, 3);
                m.controls[i] = FieldControls{(bits & 1) != 0, (bits & 2) != 0};
            }
            return m;
        }
        case MessageType::pileFingerprint: {
            PileFingerprint m;
            m.machine = r.Machine();
            m.game = r.Byte();
            m.tick = r.U32();
            m.fingerprint = r.U64();
            return m;
        }
        case MessageType::readyForNextGame: {
            ReadyForNextGame m;
            m.machine = r.Machine();
            m.game = r.Byte();
            return m;
        }
        case MessageType::leave:
            return Leave{r.Machine()};
        case MessageType::ping:
            return Ping{r.U32()};
        case MessageType::pong:
            return Pong{r.U32()};
    }
    return Leave{};
}

}  // namespace

MessageType TypeOf(const NetMessage& message) {
    return static_cast<MessageType>(message.index() + 1);
}

EncodedMessage EncodeMessage(const NetMessage& message) {
    EncodedMessage out;
    Writer w{out};
    for (uint8_t byte : magic) w.Byte(byte);
    uint16_t protocol = netProtocolVersion;
    if (const auto* join = std::get_if<JoinRequest>(&message))
        protocol = join->protocolVersion;
    if (const auto* refuse = std::get_if<JoinRefuse>(&message))
        protocol = refuse->protocolVersion;
    w.U16(protocol);
    w.Byte(static_cast<uint8_t>(TypeOf(message)));
    std::visit([&w](const auto& body) { WriteBody(w, body); }, message);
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
    if (size > maxMessageBytes) {
        result.error = DecodeError::tooLong;
        return result;
    }
    if (size < headerBytes) {
        result.error = DecodeError::tooShort;
        return result;
    }
    if (!std::equal(magic, magic + 4, data)) {
        result.error = DecodeError::badMagic;
        return result;
    }
    Reader r{data, size};
    r.at = 4;
    const uint16_t protocol = r.U16();
    const uint8_t typeByte = r.Byte();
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
    NetMessage message = ReadBody(r, type, protocol);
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
