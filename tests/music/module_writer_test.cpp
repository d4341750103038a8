// The S3M and IT writers, read back with independent readers: header fields, order lists, pattern
// packing (row counts, masks, the break that ends a short S3M pattern) and sample data.
#include <gtest/gtest.h>

#include <vector>

#include "it_writer.h"
#include "module_readers.h"
#include "module_song.h"
#include "s3m_writer.h"

namespace {

enum class Format { kS3m, kIt };

// The expected order count is given by hand so the test does not repeat the writer's arithmetic.
// Four orders and one end marker make 5 in IT, but 6 in S3M, where the count is brought up to an
// even number.
struct WriterCase {
    const char* name;
    Format format;
    int channels;
    int rows;
    int patterns;
    std::vector<uint8_t> orders;
    int expectedOrderCount;  // in the header, end markers included
};

// GoogleTest prints parameters through this operator, so a failure shows the case's name instead
// of a dump of the struct.
std::ostream& operator<<(std::ostream& out, const WriterCase& c) {
    return out << c.name;
}

// A song whose cells differ by row, channel and pattern, with a note cut, volumes and an effect.
ModuleSong MakeSong(const WriterCase& c) {
    ModuleSong song;
    song.title = "Writer test";
    song.speed = 5;
    song.tempo = 140;
    for (int ch = 0; ch < c.channels; ++ch) {
        // Spreads the pans evenly from 0 and stays below 64: four channels get 0, 16, 32 and 48.
        song.channelPans.push_back(static_cast<uint8_t>(ch * 64 / c.channels));
    }
    ModuleSample looped;
    looped.name = "looped";
    // Includes both 16-bit extremes, so a sign or byte-order mistake in the sample data shows up.
    looped.frames = {0, 1000, -1000, 32767, -32768, 5};
    looped.loopBegin = 2;
    // The loop end is exclusive: 6 is one past the last of the six frames.
    looped.loopEnd = 6;
    looped.baseRate = 43953;
    looped.defaultVolume = 40;
    // Sets no loop and no default volume, so the writers are also tried with the struct's own
    // defaults.
    ModuleSample once;
    once.name = "once";
    once.frames = {7, -7, 300};
    once.baseRate = 44100;
    song.samples = {looped, once};
    for (int p = 0; p < c.patterns; ++p) {
        ModulePattern pattern;
        pattern.rows = c.rows;
        pattern.cells.resize(static_cast<size_t>(c.rows * c.channels));
        for (int row = 0; row < c.rows; ++row) {
            for (int ch = 0; ch < c.channels; ++ch) {
                ModuleCell& cell = pattern.At(row, ch, c.channels);
                // Fills every third cell, shifted by channel and pattern, so a swapped row,
                // channel or pattern changes the result. In pattern 0, row 1, channel 2 gets note
                // 24 + 17 = 41 and sample 2. Notes stay within 24 to 103, above the lowest S3M
                // octave and below the special values from 120 up.
                if ((row + ch + p) % 3 == 0) {
                    cell.note = static_cast<uint8_t>(24 + (row * 7 + ch * 5 + p) % 80);
                    cell.sample = static_cast<uint8_t>(1 + (row + ch) % 2);
                }
                // Rows 1, 6, 11 and so on get volumes 3, 18, 33, wrapping to stay within 0 to 64.
                // Many of these cells have no note, which exercises entries holding a volume
                // alone.
                if (row % 5 == 1) {
                    cell.volume = static_cast<uint8_t>((row * 3) % 65);
                }
            }
        }
        // These edits come after the fill so that they override it. They need at least three rows,
        // and with a single channel both land in channel 0.
        pattern.At(1, 0, c.channels).note = kNoteCut;
        pattern.At(2, c.channels - 1, c.channels).effect = 24;
        pattern.At(2, c.channels - 1, c.channels).param = 0x40;
        song.patterns.push_back(pattern);
    }
    song.orders = c.orders;
    return song;
}

// The cells a reader should find: S3M pitches as octave and semitone, S3M notes always with their
// sample byte, and a C00 break on the last row of a short S3M pattern.
std::vector<ReadCell> ExpectedCells(const ModulePattern& pattern, int channels, Format format) {
    std::vector<ReadCell> cells;
    // A short pattern gets exactly one break, in the first channel of its last row that has no
    // effect of its own.
    bool breakPlaced = false;
    // Cells are collected row by row, then by channel, the order in which they are packed; the
    // vectors are later compared element by element, so the order counts.
    for (int row = 0; row < pattern.rows; ++row) {
        for (int ch = 0; ch < channels; ++ch) {
            const ModuleCell& in = pattern.At(row, ch, channels);
            ReadCell out;
            out.row = row;
            out.channel = ch;
            if (in.note != kNoNote || (format == Format::kS3m && in.sample != 0)) {
                out.note = in.note;
                if (format == Format::kS3m && in.note < 120) {
                    // The octave goes in the high four bits, one lower than in the song: note 60
                    // becomes 0x40 and note 63 becomes 0x43. Values from 120 up, such as a note
                    // cut, pass unchanged.
                    out.note = ((in.note / 12 - 1) << 4) | (in.note % 12);
                }
            }
            // S3M has one mask bit for note and sample together, so a cut without a sample still
            // reads back with sample 0 instead of -1.
            if (in.sample != 0 || (format == Format::kS3m && in.note != kNoNote)) {
                out.sample = in.sample;
            }
            out.volume = in.volume != kNoVolume ? in.volume : -1;
            if (in.effect != 0) {
                out.effect = in.effect;
                out.param = in.param;
            } else if (format == Format::kS3m && pattern.rows < 64 && row == pattern.rows - 1 &&
                       !breakPlaced) {
                out.effect = 3;
                out.param = 0;
                breakPlaced = true;
            }
            // Empty cells take no space in the file, so they are left out. A volume of 0 still
            // counts, since only -1 means absent.
            if (out.note != -1 || out.sample != -1 || out.volume != -1 || out.effect != -1) {
                cells.push_back(out);
            }
        }
    }
    return cells;
}

class ModuleWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ModuleWriterTest, ReadsBackAsWritten) {
    const WriterCase& c = GetParam();
    ModuleSong song = MakeSong(c);
    std::string error;
    std::vector<uint8_t> file =
        c.format == Format::kS3m ? EncodeS3m(song, error) : EncodeIt(song, error);
    ASSERT_FALSE(file.empty()) << error;
    ReadModule m = c.format == Format::kS3m ? ReadS3m(file) : ReadIt(file);
    // Stops here on a reader error, because the checks below would index into lists that may be
    // incomplete.
    ASSERT_EQ(m.error, "");

    EXPECT_EQ(m.magic, c.format == Format::kS3m ? "SCRM" : "IMPM");
    EXPECT_EQ(m.trackerVersion, c.format == Format::kS3m ? 0x1320 : 0x0214);
    EXPECT_EQ(m.speed, 5);
    EXPECT_EQ(m.tempo, 140);
    ASSERT_EQ(m.orderCount, c.expectedOrderCount);
    for (int i = 0; i < m.orderCount; ++i) {
        // Whatever follows the song's own orders must be 255, both the end marker and the extra
        // entry that makes an S3M count even.
        int expected = i < static_cast<int>(c.orders.size()) ? c.orders[i] : 255;
        EXPECT_EQ(m.orders[i], expected) << "order " << i;
    }
    if (c.format == Format::kS3m) {
        for (int ch = 0; ch < 32; ++ch) {
            EXPECT_EQ(m.channelSettings[ch], ch < c.channels ? ch : 255) << "channel " << ch;
            // Scales a pan of 0 to 64 down to 0 to 15 with rounding, and used channels also carry
            // 0x20: pan 16 gives (240 + 32) / 64 = 4, so 0x24.
            int pan = ch < c.channels ? 0x20 | ((song.channelPans[ch] * 15 + 32) / 64) : 0;
            EXPECT_EQ(m.panTable[ch], pan) << "channel " << ch;
        }
    } else {
        for (int ch = 0; ch < 64; ++ch) {
            EXPECT_EQ(m.channelSettings[ch], ch < c.channels ? song.channelPans[ch] : 160);
        }
    }

    ASSERT_EQ(m.patterns.size(), song.patterns.size());
    for (size_t p = 0; p < song.patterns.size(); ++p) {
        // An S3M pattern always reads back as 64 rows; a shorter one is cut off in play by its
        // break, which ExpectedCells accounts for.
        EXPECT_EQ(m.patterns[p].rows, c.format == Format::kS3m ? 64 : c.rows) << "pattern " << p;
        EXPECT_EQ(m.patterns[p].cells, ExpectedCells(song.patterns[p], c.channels, c.format))
            << "pattern " << p;
    }

    ASSERT_EQ(m.samples.size(), 2u);
    for (size_t s = 0; s < 2; ++s) {
        const ModuleSample& in = song.samples[s];
        const ReadSample& out = m.samples[s];
        EXPECT_EQ(out.magic, c.format == Format::kS3m ? "SCRS" : "IMPS");
        EXPECT_EQ(out.frames, in.frames);
        EXPECT_EQ(out.loopBegin, in.loopBegin);
        EXPECT_EQ(out.loopEnd, in.loopEnd);
        EXPECT_EQ(out.baseRate, in.baseRate);
        EXPECT_EQ(out.defaultVolume, in.defaultVolume);
        bool looped = in.loopEnd > 0;
        // A loop adds 1 to the S3M flags, 4 becoming 5, and 0x10 to the IT flags, 3 becoming 0x13.
        int flags = c.format == Format::kS3m ? 4 | (looped ? 1 : 0) : 3 | (looped ? 0x10 : 0);
        EXPECT_EQ(out.flags, flags);
    }
}

// Covers full and short patterns, odd and even order counts, repeated and out-of-order patterns,
// and IT patterns longer than the 64 rows S3M allows. Case names become test names, so they may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Songs, ModuleWriterTest,
    ::testing::Values(WriterCase{"s3m_one_channel", Format::kS3m, 1, 64, 1, {0}, 2},
                      WriterCase{"s3m_short_patterns", Format::kS3m, 4, 32, 2, {0, 1, 1}, 4},
                      WriterCase{"s3m_right_group", Format::kS3m, 12, 64, 3, {2, 0, 1, 0}, 6},
                      WriterCase{"s3m_sixteen_rows", Format::kS3m, 16, 16, 1, {0, 0}, 4},
                      WriterCase{"it_one_channel", Format::kIt, 1, 64, 1, {0}, 2},
                      WriterCase{"it_short_patterns", Format::kIt, 4, 32, 2, {0, 1, 1}, 4},
                      WriterCase{"it_long_patterns", Format::kIt, 12, 128, 3, {2, 0, 1, 0}, 5}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    Format format;
    // A plain function pointer, so the lambdas in the list below cannot capture anything.
    void (*spoil)(ModuleSong&);
};

std::ostream& operator<<(std::ostream& out, const RejectCase& c) {
    return out << c.name;
}

class ModuleWriterRejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(ModuleWriterRejectTest, RefusesWithAReason) {
    const RejectCase& c = GetParam();
    // Starts from a song of 4 channels, 64 rows and 2 patterns, so the refusal can be put down to
    // the one change spoil makes. The last value, the expected order count, is not used here.
    ModuleSong song = MakeSong({"base", c.format, 4, 64, 2, {0, 1}, 4});
    c.spoil(song);
    std::string error;
    std::vector<uint8_t> file =
        c.format == Format::kS3m ? EncodeS3m(song, error) : EncodeIt(song, error);
    // A refusal means both an empty result and a filled-in reason; the wording is not checked.
    EXPECT_TRUE(file.empty());
    EXPECT_NE(error, "");
}

// Most cases sit just past a limit: order 2 when the patterns are 0 and 1, volume 65, note 11 when
// the lowest S3M octave starts at 12.
INSTANTIATE_TEST_SUITE_P(
    Faults, ModuleWriterRejectTest,
    ::testing::Values(RejectCase{"s3m_seventeen_channels", Format::kS3m,
                                 [](ModuleSong& s) { s.channelPans.resize(17, 32); }},
                      RejectCase{"s3m_name_read_as_another_format", Format::kS3m,
                                 [](ModuleSong& s) { s.title = "FORMation"; }},
                      RejectCase{"s3m_pattern_over_64_rows", Format::kS3m,
                                 [](ModuleSong& s) {
                                     s.patterns[0].rows = 65;
                                     // Resized along with the row count, so that the cells still
                                     // match 65 rows of 4 channels and only the length is at
                                     // fault.
                                     s.patterns[0].cells.resize(65 * 4);
                                 }},
                      RejectCase{"s3m_note_below_its_lowest_octave", Format::kS3m,
                                 [](ModuleSong& s) { s.patterns[0].cells[0].note = 11; }},
                      RejectCase{"s3m_order_names_missing_pattern", Format::kS3m,
                                 [](ModuleSong& s) { s.orders.push_back(2); }},
                      RejectCase{"it_order_names_missing_pattern", Format::kIt,
                                 [](ModuleSong& s) { s.orders.push_back(2); }},
                      RejectCase{"it_volume_above_64", Format::kIt,
                                 [](ModuleSong& s) { s.patterns[1].cells[5].volume = 65; }},
                      RejectCase{"it_no_samples", Format::kIt,
                                 [](ModuleSong& s) { s.samples.clear(); }}),
    [](const ::testing::TestParamInfo<RejectCase>& info) { return std::string(info.param.name); });

}  // namespace
