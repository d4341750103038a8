/*
 * Encodes a song as an S3M file in memory. EncodeS3m checks the song, writes the header, orders
 * and pan table, then appends sample headers, patterns and frames, patching each position back
 * into space reserved earlier. Positions are stored in units of 16 bytes, so each block is padded
 * to such a boundary before it starts. Frames come last because their pointers have 24 bits, while
 * those to headers and patterns have only 16.
 */
#include "s3m_writer.h"

#include <cstring>

#include "byte_writer.h"

namespace {

constexpr int kS3mRows = 64;

// The mixer sniffs the first bytes of a file before it tries the tracker loader, so a song name
// that starts like another format's header would be played as that format.
bool NameLooksLikeOtherFormat(const std::string& title) {
    for (const char* tag : {"RIFF", "FORM", "OggS", "fLaC", "MThd", "ID3"}) {
        // A title shorter than the tag compares unequal, so an empty or short name passes.
        if (title.compare(0, std::strlen(tag), tag) == 0) {
            return true;
        }
    }
    // MPEG audio frames begin with the byte 0xFF.
    return !title.empty() && static_cast<uint8_t>(title[0]) == 0xFF;
}

bool CheckSong(const ModuleSong& song, std::string& error) {
    if (song.Channels() < 1 || song.Channels() > 16) {
        error = "an S3M song has 1 to 16 channels";
    } else if (song.samples.empty() || song.samples.size() > 99) {
        error = "an S3M song has 1 to 99 samples";
    } else if (song.patterns.empty() || song.patterns.size() > 100) {
        error = "an S3M song has 1 to 100 patterns";
    } else if (song.orders.empty() || song.orders.size() > 254) {
        error = "an S3M song has 1 to 254 orders";
    } else if (NameLooksLikeOtherFormat(song.title)) {
        error = "the song name starts like another file format";
    } else {
        return PatternsAndOrdersFit(song, kS3mRows, "S3M", error);
    }
    return false;
}

// S3M writes a pitch as octave and semitone, with middle C (60) as C-4.
bool S3mNote(uint8_t note, uint8_t& out) {
    // Both special values are the same in S3M and pass through. A cell with a sample but no note
    // therefore writes 255 as its note.
    if (note == kNoteCut || note == kNoNote) {
        out = note;
        return true;
    }
    // This range gives octaves 0 to 7: note 12 becomes 0x00, 69 becomes 0x49 and 107 becomes 0x7B.
    if (note < 12 || note > 107) {
        return false;
    }
    out = static_cast<uint8_t>(((note / 12 - 1) << 4) | (note % 12));
    return true;
}

// Packs one pattern as exactly 64 rows; a shorter pattern ends with a C00 break on its last row.
bool PackPattern(const ModulePattern& pattern, int channels, ByteWriter& w, std::string& error) {
    // Works on a copy, so the break never shows up in the caller's song.
    ModulePattern padded = pattern;
    if (pattern.rows < kS3mRows) {
        bool placed = false;
        for (int ch = 0; ch < channels && !placed; ++ch) {
            // The break needs a free effect column on the last real row. In a 48-row pattern it
            // goes on row 47, and rows 48 to 63 are written as bare end bytes.
            ModuleCell& cell = padded.At(pattern.rows - 1, ch, channels);
            if (cell.effect == 0) {
                cell.effect = kEffectBreak;
                cell.param = 0;
                placed = true;
            }
        }
        if (!placed) {
            error = "no free effect column for the break that ends a short pattern";
            return false;
        }
    }
    size_t start = w.Size();
    w.U16(0);
    for (int row = 0; row < kS3mRows; ++row) {
        // The row test keeps At from reading past the cells of a short pattern.
        for (int ch = 0; row < pattern.rows && ch < channels; ++ch) {
            const ModuleCell& cell = padded.At(row, ch, channels);
            if (cell.IsEmpty()) {
                continue;
            }
            // Note and sample share one flag and are always written as a pair.
            bool hasNote = cell.note != kNoNote || cell.sample != 0;
            // The low bits hold the channel and the high bits say which fields follow: channel 2
            // with a note and a volume gives 0x62. A cell that is not empty sets at least one
            // flag, so even channel 0 never produces the 0 that ends a row.
            uint8_t what = static_cast<uint8_t>(ch);
            what |= hasNote ? 0x20 : 0;
            what |= cell.volume != kNoVolume ? 0x40 : 0;
            what |= cell.effect != 0 ? 0x80 : 0;
            w.U8(what);
            if (hasNote) {
                uint8_t note = 0;
                if (!S3mNote(cell.note, note)) {
                    error = "a note outside C-1..B-8";
                    return false;
                }
                w.U8(note);
                w.U8(cell.sample);
            }
            if (cell.volume != kNoVolume) {
                w.U8(cell.volume);
            }
            if (cell.effect != 0) {
                w.U8(cell.effect);
                w.U8(cell.param);
            }
        }
        w.U8(0);
    }
    // Unlike in IT, this length includes its own two bytes.
    w.PatchU16(start, static_cast<uint32_t>(w.Size() - start));
    return true;
}

void WriteSampleHeader(const ModuleSample& s, ByteWriter& w) {
    bool looped = s.loopEnd > s.loopBegin;
    w.U8(1);  // PCM sample
    w.Text(s.name, 12);
    w.Zeros(3);  // data parapointer, patched later
    w.U32(static_cast<uint32_t>(s.frames.size()));
    w.U32(looped ? s.loopBegin : 0);
    w.U32(looped ? s.loopEnd : 0);
    w.U8(s.defaultVolume);
    w.U8(0);
    w.U8(0);                     // not packed
    w.U8((looped ? 1 : 0) | 4);  // 16-bit
    w.U32(s.baseRate);
    w.Zeros(12);
    w.Text(s.name, 28);
    w.Text("SCRS", 4);
}

}  // namespace

std::vector<uint8_t> EncodeS3m(const ModuleSong& song, std::string& error) {
    if (!CheckSong(song, error)) {
        return {};
    }
    const int channels = song.Channels();
    // The order count includes at least one end marker and stays even.
    size_t orderCount = song.orders.size() + 1;
    // Three orders and a marker make 4, which stays. Four make 5, rounded up to 6, and the spare
    // entry becomes a second 255.
    orderCount += orderCount % 2;

    ByteWriter w;
    w.Text(song.title.substr(0, 27), 28);
    w.U8(0x1A);
    w.U8(16);  // module
    w.U16(0);
    w.U16(static_cast<uint32_t>(orderCount));
    w.U16(static_cast<uint32_t>(song.samples.size()));
    w.U16(static_cast<uint32_t>(song.patterns.size()));
    w.U16(0);       // flags
    w.U16(0x1320);  // tracker version
    w.U16(1);       // signed sample data
    w.Text("SCRM", 4);
    w.U8(64);  // global volume
    w.U8(static_cast<uint32_t>(song.speed));
    w.U8(static_cast<uint32_t>(song.tempo));
    w.U8(0xB0);  // stereo
    w.U8(0);
    w.U8(0xFC);  // a pan table follows
    w.Zeros(8);
    w.U16(0);
    for (int ch = 0; ch < 32; ++ch) {
        // Channels 0-7 are the left group, 8-15 the right; the pan table then places each one.
        w.U8(ch < channels ? static_cast<uint32_t>(ch) : 255);
    }
    for (size_t i = 0; i < orderCount; ++i) {
        w.U8(i < song.orders.size() ? song.orders[i] : 255);
    }
    size_t samplePointers = w.Size();
    w.Zeros(2 * song.samples.size());
    size_t patternPointers = w.Size();
    w.Zeros(2 * song.patterns.size());
    for (int ch = 0; ch < 32; ++ch) {
        // Scales 0..64 to 0..15 with rounding: 0 gives 0, 32 gives 8 and 64 gives 15. The 0x20 bit
        // marks the entry as set.
        w.U8(ch < channels ? 0x20 | ((song.channelPans[ch] * 15 + 32) / 64) : 0);
    }
    w.PadTo(16);

    std::vector<size_t> headerAt;
    for (size_t i = 0; i < song.samples.size(); ++i) {
        headerAt.push_back(w.Size());
        w.PatchU16(samplePointers + 2 * i, static_cast<uint32_t>(w.Size() / 16));
        WriteSampleHeader(song.samples[i], w);
        w.PadTo(16);
    }
    for (size_t i = 0; i < song.patterns.size(); ++i) {
        w.PadTo(16);
        // A 16-bit parapointer reaches just under 1 MiB. Beyond that the value would be cut off
        // and point at the wrong place.
        if (w.Size() / 16 > 0xFFFF) {
            error = "the patterns lie beyond the reach of a parapointer";
            return {};
        }
        w.PatchU16(patternPointers + 2 * i, static_cast<uint32_t>(w.Size() / 16));
        if (!PackPattern(song.patterns[i], channels, w, error)) {
            return {};
        }
    }
    for (size_t i = 0; i < song.samples.size(); ++i) {
        w.PadTo(16);
        uint32_t para = static_cast<uint32_t>(w.Size() / 16);
        // The 24-bit pointer is stored with its top byte first, at 0x0D, and the low 16 bits after
        // it: 0x12345 is split into 0x01 and 0x2345. The offset follows from the type byte and
        // 12-byte name in WriteSampleHeader.
        w.bytes[headerAt[i] + 0x0D] = static_cast<uint8_t>(para >> 16);
        w.PatchU16(headerAt[i] + 0x0E, para & 0xFFFF);
        for (int16_t f : song.samples[i].frames) {
            w.U16(static_cast<uint16_t>(f));
        }
    }
    return w.bytes;
}
