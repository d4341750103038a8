/*
 * Decodes S3M and IT module files held in memory into ReadModule values that tests can compare
 * with the song that was written. Each reader moves one bounds-checked cursor to fixed header
 * offsets, then runs it through the order list and the pointer tables behind it, whose positions
 * depend on the counts read first. Every pointer then gets a cursor of its own, which unpacks one
 * sample or one pattern. Reading past the end gives zeros and sets a flag on that cursor, so loops
 * over packed data test the flag to stop.
 */
#include "module_readers.h"

namespace {

// Little-endian reader over a borrowed vector, which must outlive the cursor. Callers move `at`
// freely; `overrun` is never cleared, so one check after many reads is enough.
struct Cursor {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool overrun = false;

    int U8() {
        if (at >= bytes.size()) {
            overrun = true;
            return 0;
        }
        return bytes[at++];
    }
    int U16() {
        // The low byte needs its own statement: the operands of | may be evaluated in either
        // order, which could swap the bytes.
        int lo = U8();
        return lo | (U8() << 8);
    }
    uint32_t U32() {
        uint32_t lo = static_cast<uint32_t>(U16());
        // Bytes 78 56 34 12 give 0x5678, then 0x1234, so 0x12345678. The cast comes before the
        // shift to keep a set top bit out of signed arithmetic.
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    std::string Text(size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            s += static_cast<char>(U8());
        }
        return s;
    }
};

// `length` counts 16-bit frames, not bytes. The overrun test keeps a wrong length from looping on;
// the read that hits the end still adds one zero-padded frame.
std::vector<int16_t> ReadFrames(const std::vector<uint8_t>& file, size_t offset, uint32_t length) {
    Cursor c{file, offset};
    std::vector<int16_t> frames;
    for (uint32_t i = 0; i < length && !c.overrun; ++i) {
        frames.push_back(static_cast<int16_t>(c.U16()));
    }
    return frames;
}

}  // namespace

ReadModule ReadS3m(const std::vector<uint8_t>& file) {
    ReadModule m;
    Cursor c{file};
    c.at = 0x20;
    m.orderCount = c.U16();
    int sampleCount = c.U16();
    int patternCount = c.U16();
    c.at = 0x28;
    m.trackerVersion = c.U16();
    c.at = 0x2C;
    m.magic = c.Text(4);
    c.at = 0x31;
    m.speed = c.U8();
    m.tempo = c.U8();
    c.at = 0x35;
    bool hasPanTable = c.U8() == 0xFC;
    c.at = 0x40;
    for (int i = 0; i < 32; ++i) {
        m.channelSettings.push_back(c.U8());
    }
    for (int i = 0; i < m.orderCount; ++i) {
        m.orders.push_back(c.U8());
    }
    std::vector<size_t> samplePointers, patternPointers;
    for (int i = 0; i < sampleCount; ++i) {
        // S3M stores positions in units of 16 bytes: 0x0012 means offset 0x120.
        samplePointers.push_back(static_cast<size_t>(c.U16()) * 16);
    }
    for (int i = 0; i < patternCount; ++i) {
        patternPointers.push_back(static_cast<size_t>(c.U16()) * 16);
    }
    // The pan table follows both pointer lists, so it can only be read here; without the 0xFC mark
    // it stays empty.
    for (int i = 0; hasPanTable && i < 32; ++i) {
        m.panTable.push_back(c.U8());
    }
    for (size_t at : samplePointers) {
        Cursor s{file, at};
        ReadSample sample;
        s.at = at + 0x0D;
        // The data position has its high byte first, then a little-endian low word: 01 34 12 gives
        // 0x011234, times 16 is offset 0x112340.
        size_t dataPara = static_cast<size_t>(s.U8()) << 16;
        dataPara |= static_cast<size_t>(s.U16());
        sample.length = s.U32();
        sample.loopBegin = s.U32();
        sample.loopEnd = s.U32();
        sample.defaultVolume = s.U8();
        s.at += 2;
        sample.flags = s.U8();
        sample.baseRate = s.U32();
        s.at = at + 0x4C;
        sample.magic = s.Text(4);
        sample.frames = ReadFrames(file, dataPara * 16, sample.length);
        m.samples.push_back(sample);
    }
    for (size_t at : patternPointers) {
        Cursor p{file, at};
        size_t length = static_cast<size_t>(p.U16());
        ReadPattern pattern;
        // A zero byte ends a row, so this counts terminators until there are 64, whatever the
        // stored length says.
        while (pattern.rows < 64 && !p.overrun) {
            int what = p.U8();
            if (what == 0) {
                ++pattern.rows;
                continue;
            }
            ReadCell cell;
            cell.row = pattern.rows;
            // One byte holds channel and mask: 0xE3 is channel 3 followed by note and sample,
            // volume, then effect and parameter, in that order.
            cell.channel = what & 31;
            if (what & 0x20) {
                cell.note = p.U8();
                cell.sample = p.U8();
            }
            if (what & 0x40) {
                cell.volume = p.U8();
            }
            if (what & 0x80) {
                cell.effect = p.U8();
                cell.param = p.U8();
            }
            pattern.cells.push_back(cell);
        }
        // The S3M length includes its own two bytes, so it is measured from the pattern's start.
        if (p.at - at != length) {
            m.error = "a pattern's stored length differs from its packed size";
        }
        m.patterns.push_back(pattern);
    }
    if (c.overrun) {
        m.error = "the file ends inside its header";
    }
    return m;
}

ReadModule ReadIt(const std::vector<uint8_t>& file) {
    ReadModule m;
    Cursor c{file};
    m.magic = c.Text(4);
    c.at = 0x20;
    m.orderCount = c.U16();
    int instrumentCount = c.U16();
    int sampleCount = c.U16();
    int patternCount = c.U16();
    m.trackerVersion = c.U16();
    c.at = 0x32;
    m.speed = c.U8();
    m.tempo = c.U8();
    c.at = 0x40;
    for (int i = 0; i < 64; ++i) {
        m.channelSettings.push_back(c.U8());
    }
    c.at = 0xC0;
    for (int i = 0; i < m.orderCount; ++i) {
        m.orders.push_back(c.U8());
    }
    // Instrument offsets would come before the sample offsets and are not skipped here, so the
    // tables below line up only when the count is zero.
    if (instrumentCount != 0) {
        m.error = "instruments in a sample-mode file";
    }
    std::vector<size_t> sampleOffsets, patternOffsets;
    for (int i = 0; i < sampleCount; ++i) {
        // Unlike S3M, IT pointers are plain 32-bit byte offsets.
        sampleOffsets.push_back(c.U32());
    }
    for (int i = 0; i < patternCount; ++i) {
        patternOffsets.push_back(c.U32());
    }
    for (size_t at : sampleOffsets) {
        Cursor s{file, at};
        ReadSample sample;
        sample.magic = s.Text(4);
        s.at = at + 0x12;
        sample.flags = s.U8();
        sample.defaultVolume = s.U8();
        s.at = at + 0x30;
        sample.length = s.U32();
        sample.loopBegin = s.U32();
        sample.loopEnd = s.U32();
        sample.baseRate = s.U32();
        s.at = at + 0x48;
        sample.frames = ReadFrames(file, s.U32(), sample.length);
        m.samples.push_back(sample);
    }
    for (size_t at : patternOffsets) {
        Cursor p{file, at};
        size_t length = static_cast<size_t>(p.U16());
        ReadPattern pattern;
        int rows = p.U16();
        p.at += 4;
        size_t start = p.at;
        while (pattern.rows < rows && !p.overrun) {
            int channelByte = p.U8();
            if (channelByte == 0) {
                ++pattern.rows;
                continue;
            }
            // The high bit announces a mask byte. Without it the entry relies on the channel's
            // previous mask, which this reader does not keep, so it gives up before adding the
            // pattern.
            if ((channelByte & 0x80) == 0) {
                m.error = "an entry without its mask byte";
                return m;
            }
            int mask = p.U8();
            if (mask & 0xF0) {
                m.error = "an entry that repeats remembered values";
                return m;
            }
            ReadCell cell;
            cell.row = pattern.rows;
            // Channels are stored plus one because zero ends a row: 0x81 is channel 0.
            cell.channel = (channelByte & 0x7F) - 1;
            if (mask & 1) {
                cell.note = p.U8();
            }
            if (mask & 2) {
                cell.sample = p.U8();
            }
            if (mask & 4) {
                cell.volume = p.U8();
            }
            if (mask & 8) {
                cell.effect = p.U8();
                cell.param = p.U8();
            }
            pattern.cells.push_back(cell);
        }
        // The IT length covers only the packed data, so counting starts after the 8-byte pattern
        // header.
        if (p.at - start != length) {
            m.error = "a pattern's stored length differs from its packed size";
        }
        m.patterns.push_back(pattern);
    }
    if (c.overrun) {
        m.error = "the file ends inside its header";
    }
    return m;
}
