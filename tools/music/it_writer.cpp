/*
 * Encodes a song as an IT file in memory. EncodeIt checks the song, writes the header and order
 * list, and reserves zeroed offset tables that it patches as blocks are appended. Sample headers
 * come first, then packed patterns, then the raw frames, whose positions are patched back into the
 * sample headers. A failure at any stage sets the error and returns an empty vector, dropping the
 * bytes written so far.
 */
#include "it_writer.h"

#include "byte_writer.h"

namespace {

constexpr int kMaxChannels = 64;

// Checks counts, row limits and order indexes only. Notes and volumes are checked cell by cell in
// PackPattern.
bool CheckSong(const ModuleSong& song, std::string& error) {
    if (song.Channels() < 1 || song.Channels() > kMaxChannels) {
        error = "an IT song has 1 to 64 channels";
    } else if (song.samples.empty() || song.samples.size() > 99) {
        error = "an IT song has 1 to 99 samples";
    } else if (song.patterns.empty() || song.patterns.size() > 200) {
        error = "an IT song has 1 to 200 patterns";
    } else if (song.orders.empty() || song.orders.size() > 255) {
        error = "an IT song has 1 to 255 orders";
    } else {
        return PatternsAndOrdersFit(song, 200, "IT", error);
    }
    return false;
}

// Every entry carries its own mask byte: the player keeps masks across patterns, so reusing a
// remembered mask would read the wrong fields.
bool PackPattern(const ModulePattern& pattern, int channels, ByteWriter& w, std::string& error) {
    size_t start = w.Size();
    w.U16(0);  // packed length, patched below
    w.U16(static_cast<uint32_t>(pattern.rows));
    w.Zeros(4);
    for (int row = 0; row < pattern.rows; ++row) {
        for (int ch = 0; ch < channels; ++ch) {
            const ModuleCell& cell = pattern.At(row, ch, channels);
            // Empty cells take no bytes. The zero that ends a row cannot be mistaken for a
            // channel, because channel bytes start at 1 and carry the high bit.
            if (cell.IsEmpty()) {
                continue;
            }
            // Larger values in the IT volume column mean other commands, not a volume.
            if (cell.volume != kNoVolume && cell.volume > 64) {
                error = "a volume above 64";
                return false;
            }
            // kNoteCut is written unchanged, since 254 is also the note cut value in IT.
            if (cell.note != kNoNote && cell.note > 119 && cell.note != kNoteCut) {
                error = "a note above B-9";
                return false;
            }
            // One bit per field that follows, and the fields must be written in bit order. Note 60
            // with sample 1 on the first channel gives mask 3 and the bytes 0x81, 3, 60, 1.
            uint8_t mask = (cell.note != kNoNote ? 1 : 0) | (cell.sample != 0 ? 2 : 0) |
                           (cell.volume != kNoVolume ? 4 : 0) | (cell.effect != 0 ? 8 : 0);
            w.U8(static_cast<uint32_t>(ch + 1) | 0x80);
            w.U8(mask);
            if (mask & 1) {
                w.U8(cell.note);
            }
            if (mask & 2) {
                w.U8(cell.sample);
            }
            if (mask & 4) {
                w.U8(cell.volume);
            }
            if (mask & 8) {
                w.U8(cell.effect);
                w.U8(cell.param);
            }
        }
        w.U8(0);
    }
    // The stored length leaves out the 8-byte pattern header: two for length, two for rows, four
    // zeros. It must fit 16 bits.
    size_t packed = w.Size() - start - 8;
    if (packed > 0xFFFF) {
        error = "a pattern packs to more than 64 KiB";
        return false;
    }
    w.PatchU16(start, static_cast<uint32_t>(packed));
    return true;
}

void WriteSampleHeader(const ModuleSample& s, ByteWriter& w) {
    // A loop needs a positive length, so the default of 0 and 0 means not looped and clears the
    // flag and both bounds.
    bool looped = s.loopEnd > s.loopBegin;
    w.Text("IMPS", 4);
    w.Text(s.name, 12);
    w.U8(0);
    w.U8(64);                                 // sample global volume
    w.U8(0x01 | 0x02 | (looped ? 0x10 : 0));  // data present, 16-bit, loop
    w.U8(s.defaultVolume);
    w.Text(s.name.substr(0, 25), 26);
    w.U8(1);   // signed data
    w.U8(32);  // no default pan
    w.U32(static_cast<uint32_t>(s.frames.size()));
    w.U32(looped ? s.loopBegin : 0);
    w.U32(looped ? s.loopEnd : 0);
    // The rate at which note 60 plays, which IT calls C-5, so no conversion is needed.
    w.U32(s.baseRate);
    w.U32(0);
    w.U32(0);
    w.U32(0);  // data offset, patched later
    w.Zeros(4);
}

}  // namespace

std::vector<uint8_t> EncodeIt(const ModuleSong& song, std::string& error) {
    if (!CheckSong(song, error)) {
        return {};
    }
    const int channels = song.Channels();
    ByteWriter w;
    w.Text("IMPM", 4);
    // The name's last byte stays 0: the player reads it as a voice limit.
    w.Text(song.title.substr(0, 25), 26);
    w.U8(4);
    w.U8(16);  // row highlight
    // Counts the 255 end marker written after the orders as well.
    w.U16(static_cast<uint32_t>(song.orders.size() + 1));
    w.U16(0);  // no instruments: sample mode
    w.U16(static_cast<uint32_t>(song.samples.size()));
    w.U16(static_cast<uint32_t>(song.patterns.size()));
    w.U16(0x0214);  // created with
    w.U16(0x0214);  // compatible with
    w.U16(0x0009);  // stereo, linear slides
    w.U16(0);
    w.U8(128);  // global volume
    w.U8(48);   // mix volume
    w.U8(static_cast<uint32_t>(song.speed));
    w.U8(static_cast<uint32_t>(song.tempo));
    w.U8(128);  // separation
    w.U8(0);
    w.U16(0);
    w.U32(0);
    w.U32(0);
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        // Slots beyond the song's channels are centred at 32, with the 128 bit marking them as
        // disabled.
        w.U8(ch < channels ? song.channelPans[ch] : 32 | 128);
    }
    for (int ch = 0; ch < kMaxChannels; ++ch) {
        w.U8(64);
    }
    for (uint8_t order : song.orders) {
        w.U8(order);
    }
    w.U8(255);
    // Both tables hold 4 bytes per entry and are filled in below, once each block's position is
    // known.
    size_t sampleOffsets = w.Size();
    w.Zeros(4 * song.samples.size());
    size_t patternOffsets = w.Size();
    w.Zeros(4 * song.patterns.size());

    std::vector<size_t> headerAt;
    for (size_t i = 0; i < song.samples.size(); ++i) {
        headerAt.push_back(w.Size());
        w.PatchU32(sampleOffsets + 4 * i, static_cast<uint32_t>(w.Size()));
        WriteSampleHeader(song.samples[i], w);
    }
    for (size_t i = 0; i < song.patterns.size(); ++i) {
        w.PatchU32(patternOffsets + 4 * i, static_cast<uint32_t>(w.Size()));
        if (!PackPattern(song.patterns[i], channels, w, error)) {
            return {};
        }
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        // The data pointer sits 0x48 bytes into the sample header: 48 bytes of names and flags,
        // then six 32-bit fields. Changing WriteSampleHeader's layout means changing this offset.
        w.PatchU32(headerAt[i] + 0x48, static_cast<uint32_t>(w.Size()));
        for (int16_t f : song.samples[i].frames) {
            // The cast keeps the two's complement bits, so -1 becomes 0xFFFF, matching the signed
            // flag in the header.
            w.U16(static_cast<uint16_t>(f));
        }
    }
    return w.bytes;
}
