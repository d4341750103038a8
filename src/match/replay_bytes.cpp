// Little-endian fixed fields and varints for the replay file.
#include "match/replay_bytes.h"

#include "archive/byte_order.h"

// The write position is kept as an offset and `data()` is asked for only after the resize, which
// may move the buffer.
void PutFixed(std::vector<uint8_t>& out, uint64_t value, int32_t bytes) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(bytes));
    WriteLE(out.data() + at, value, static_cast<size_t>(bytes));
}

// Low seven bits go first, with the top bit set on every byte but the last: 300 becomes 0xAC 0x02.
void PutVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// `in` moves only on Ok, so a failed read leaves the reader where it was.
ByteRead GetFixed(ByteReader& in, int32_t bytes, uint64_t& value) {
    if (in.Left() < static_cast<size_t>(bytes)) {
        return ByteRead::Truncated;
    }
    value = ReadLE(in.at, static_cast<size_t>(bytes));
    in.at += bytes;
    return ByteRead::Ok;
}

ByteRead GetVarint(ByteReader& in, uint64_t& value) {
    value = 0;
    const uint8_t* at = in.at;
    for (int32_t shift = 0; shift < 64; shift += 7) {
        if (at == in.end) {
            return ByteRead::Truncated;
        }
        const uint8_t byte = *at++;
        const uint64_t group = byte & 0x7F;
        // The tenth byte starts at bit 63 and has room for one bit; a larger group would lose bits
        // in the shift.
        if (shift == 63 && group > 1) {
            return ByteRead::Garbage;
        }
        value |= group << shift;
        if ((byte & 0x80) == 0) {
            // One encoding per value: a last group of zero only for the value 0 itself.
            if (group == 0 && shift > 0) {
                return ByteRead::Garbage;
            }
            in.at = at;
            return ByteRead::Ok;
        }
    }
    return ByteRead::Garbage;
}
