// The text score language: what a score turns into, which mistakes it reports, and the shipped
// scores themselves (they parse, fit their formats and last as long as the game needs).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "it_writer.h"
#include "module_builder.h"
#include "s3m_writer.h"
#include "score.h"

namespace {

// A track line gives channel, instrument and rows per step. The first one places C5 on row 0, D#5
// at volume 32 on row 4, a cut on row 8 and Bb4 on row 12. In the drum line the group is played
// twice and the bar sign takes no time, so @20 falls on row 8. The # in D#5 belongs to the note,
// while the one after "pan 10" starts a comment.
const char* const kSmallScore = R"(# a comment line
title Test song
speed 4
tempo 150
channel 0 pan 10   # lead
channel 1 pan 54
instrument lead pluck volume 40
instrument drum kick
pattern a 16
  0 lead 4 : C5 D#5@32 - Bb4
  1 drum 2 : { x . }2 | @20 . x x
  1 lead 1 : . G9
end
pattern b 8
  0 lead 8 : x
end
order a b
order a
)";

// The sample number counts from 1, in the order the instruments are declared; without a volume
// argument the cell leaves it unset.
ModuleCell Note(int note, int sample, int volume = kNoVolume) {
    ModuleCell c;
    c.note = static_cast<uint8_t>(note);
    c.sample = static_cast<uint8_t>(sample);
    c.volume = static_cast<uint8_t>(volume);
    return c;
}

bool SameCell(const ModuleCell& a, const ModuleCell& b) {
    return a.note == b.note && a.sample == b.sample && a.volume == b.volume &&
           a.effect == b.effect && a.param == b.param;
}

TEST(ScoreParserTest, TurnsStepsIntoCells) {
    Score score;
    std::string error;
    ASSERT_TRUE(ParseScore(kSmallScore, score, error)) << error;
    const ModuleSong& song = score.song;
    EXPECT_EQ(song.title, "Test song");
    EXPECT_EQ(song.speed, 4);
    EXPECT_EQ(song.tempo, 150);
    EXPECT_EQ(song.channelPans, (std::vector<uint8_t>{10, 54}));
    ASSERT_EQ(score.instruments.size(), 2u);
    EXPECT_EQ(score.instruments[0].kind, "pluck");
    EXPECT_EQ(score.instruments[0].volume, 40);
    // The drum line names no volume, so this pins the default of 64.
    EXPECT_EQ(score.instruments[1].volume, 64);
    // A second order line adds to the first instead of replacing it: "a b" and then "a" give 0, 1,
    // 0.
    EXPECT_EQ(song.orders, (std::vector<uint8_t>{0, 1, 0}));
    ASSERT_EQ(song.patterns.size(), 2u);
    EXPECT_EQ(song.patterns[1].rows, 8);

    ModuleCell cut;
    cut.note = kNoteCut;
    ModuleCell volumeOnly;
    volumeOnly.volume = 20;
    // 16 rows of 2 channels. Cells not set below keep their defaults, so the comparison also
    // catches notes that should not be there.
    std::vector<ModuleCell> expected(32);
    auto at = [&](int row, int ch) -> ModuleCell& { return expected[row * 2 + ch]; };
    // Notes count semitones with 12 to an octave: C5 is 5 * 12 = 60, and Bb4 is 4 * 12 + 10 = 58.
    at(0, 0) = Note(60, 1);
    at(4, 0) = Note(63, 1, 32);
    at(8, 0) = cut;
    at(12, 0) = Note(58, 1);
    at(0, 1) = Note(60, 2);
    // G9 is 9 * 12 + 7 = 115. The dot before it used up row 0, so it lands on row 1, between the
    // drum's steps; two lines may share a channel as long as they don't share a row.
    at(1, 1) = Note(115, 1);
    at(4, 1) = Note(60, 2);
    at(8, 1) = volumeOnly;
    at(12, 1) = Note(60, 2);
    at(14, 1) = Note(60, 2);
    const ModulePattern& a = song.patterns[0];
    for (int row = 0; row < 16; ++row) {
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_TRUE(SameCell(a.At(row, ch, 2), at(row, ch)))
                << "row " << row << " channel " << ch;
        }
    }
}

// `text` is only the tail of a score, and `error` is a part of the expected message, not all of
// it.
struct BadScore {
    const char* name;
    const char* text;
    const char* error;
};

std::ostream& operator<<(std::ostream& out, const BadScore& c) {
    return out << c.name;
}

class ScoreParserErrorTest : public ::testing::TestWithParam<BadScore> {};

TEST_P(ScoreParserErrorTest, NamesTheMistake) {
    const std::string head = "channel 0 pan 32\ninstrument p pluck\npattern a 8\n";
    Score score;
    std::string error;
    EXPECT_FALSE(ParseScore(head + GetParam().text, score, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Each tail holds a single mistake. In the first, steps 4 rows apart fall on rows 0, 4 and 8, and
// the last row is 7.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ScoreParserErrorTest,
    ::testing::Values(
        BadScore{"steps_past_the_last_row", "0 p 4 : C5 D5 E5\nend\norder a\n",
                 "line 4: the steps run past"},
        BadScore{"unknown_instrument", "0 q 1 : C5\nend\norder a\n", "no such instrument: q"},
        BadScore{"unknown_channel", "1 p 1 : C5\nend\norder a\n", "no such channel: 1"},
        BadScore{"not_a_note", "0 p 1 : H5\nend\norder a\n", "not a note: H5"},
        BadScore{"loud_volume", "0 p 1 : C5@65\nend\norder a\n", "a volume runs from 0 to 64"},
        BadScore{"two_lines_one_row", "0 p 1 : C5\n0 p 1 : D5\nend\norder a\n", "the same row"},
        BadScore{"open_group", "0 p 1 : { C5 D5\nend\norder a\n", "is not closed"},
        BadScore{"unknown_pattern", "0 p 1 : C5\nend\norder a b\n", "no such pattern: b"},
        BadScore{"unended_pattern", "0 p 1 : C5\n", "the last pattern has no end"},
        BadScore{"no_orders", "0 p 1 : C5\nend\n", "no order list"}),
    [](const ::testing::TestParamInfo<BadScore>& info) { return std::string(info.param.name); });

struct ShippedTrack {
    const char* score;
    ModuleFormat format;
    double minSeconds, maxSeconds;
};

std::ostream& operator<<(std::ostream& out, const ShippedTrack& c) {
    return out << c.score;
}

class ShippedScoreTest : public ::testing::TestWithParam<ShippedTrack> {};

// Takes each score through the whole chain of parsing, building and encoding, so a score that
// parses but does not fit its format fails as well. The duration comes from the built song, not
// from playback.
TEST_P(ShippedScoreTest, BuildsAndLastsLongEnough) {
    const ShippedTrack& t = GetParam();
    std::ifstream in(std::string(VORLITH_SOURCE_DIR) + "/assets/music/" + t.score);
    ASSERT_TRUE(in) << t.score;
    std::stringstream text;
    text << in.rdbuf();
    Score score;
    ModuleSong song;
    std::string error;
    ASSERT_TRUE(ParseScore(text.str(), score, error)) << error;
    ASSERT_TRUE(BuildModule(score, t.format, song, error)) << error;
    std::vector<uint8_t> file =
        t.format == ModuleFormat::kIt ? EncodeIt(song, error) : EncodeS3m(song, error);
    EXPECT_FALSE(file.empty()) << error;
    EXPECT_GE(SongSeconds(song), t.minSeconds);
    EXPECT_LE(SongSeconds(song), t.maxSeconds);
    if (t.format == ModuleFormat::kIt) {
        // The player ignores IT header pans, so the first row played sets each channel's pan.
        const ModulePattern& first = song.patterns[song.orders[0]];
        for (int ch = 0; ch < song.Channels(); ++ch) {
            const ModuleCell& cell = first.At(0, ch, song.Channels());
            EXPECT_EQ(cell.effect, kEffectPan) << "channel " << ch;
            // Pans run from 0 to 64 and the effect takes a byte, so 64 * 4 = 256 is held at 255.
            EXPECT_EQ(cell.param, std::min(255, song.channelPans[ch] * 4)) << "channel " << ch;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedScoreTest,
                         ::testing::Values(ShippedTrack{"india.txt", ModuleFormat::kS3m, 60, 150},
                                           ShippedTrack{"chick.txt", ModuleFormat::kIt, 60, 150},
                                           ShippedTrack{"war.txt", ModuleFormat::kIt, 60, 150},
                                           ShippedTrack{"victory.txt", ModuleFormat::kIt, 8, 30},
                                           ShippedTrack{"menu.txt", ModuleFormat::kS3m, 30, 150}),
                         [](const ::testing::TestParamInfo<ShippedTrack>& info) {
                             std::string name = info.param.score;
                             // Drops ".txt", because a dot is not allowed in a test name.
                             return name.substr(0, name.find('.'));
                         });

TEST(ShippedScoreTest, BuildsTheSameBytesEveryTime) {
    std::ifstream in(std::string(VORLITH_SOURCE_DIR) + "/assets/music/victory.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<uint8_t> files[2];
    // Both passes parse and build from scratch with new objects, so anything that varies between
    // runs, such as unseeded noise, would show as a difference.
    for (std::vector<uint8_t>& file : files) {
        Score score;
        ModuleSong song;
        std::string error;
        ASSERT_TRUE(ParseScore(text.str(), score, error) &&
                    BuildModule(score, ModuleFormat::kIt, song, error))
            << error;
        file = EncodeIt(song, error);
    }
    // Two failed encodings would be equal as well, so the match below means something only if the
    // file has content.
    EXPECT_FALSE(files[0].empty());
    EXPECT_EQ(files[0], files[1]);
}

}  // namespace
