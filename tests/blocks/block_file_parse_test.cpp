// The block file as the loader reads it: lines, comments, separators, number prefixes, line
// numbers in messages, and the rules every description must meet.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "block_file_fixture.h"
#include "blocks/block_catalogue.h"
#include "shell/ground/game_assets.h"

namespace {

// The catalogue as text: "WxH [cells] weight capacity strength picture" per prototype.
std::string Describe(const BlockCatalogue& catalogue) {
    std::string text;
    for (const std::unique_ptr<Block>& block : catalogue) {
        // The buffer holds just numbers; the picture name is appended outside it, so a long name
        // is not cut off.
        char values[96];
        std::snprintf(values, sizeof values, "%dx%d [", block->width, block->height);
        text += (text.empty() ? "" : "; ") + std::string(values);
        for (size_t i = 0; i < block->cells.size(); ++i) {
            text += (i == 0 ? "" : " ") + std::to_string(block->cells[i]);
        }
        // %g drops trailing zeros, so a value read from 4.0 or 1e2 shows as 4 or 100.
        std::snprintf(values, sizeof values, "] %g %g %g ", block->weight, block->capacity,
                      block->strength);
        text += values + block->imageName;
    }
    return text;
}

// One block file and what loading it must leave behind. The catalogue is given for failures too,
// since blocks completed before the faulty one stay in it.
struct ParseCase {
    const char* label;
    std::string file;
    std::string error;      // empty when the file loads
    std::string catalogue;  // the prototypes completed, as Describe gives them
};

const char* const exampleFile =
    "L-shaped piece, three cells high  #\n"
    "2 3 1.5 4.0 100\n1 0\n1 0\n1 1\nlpiece.png\n\n"
    "1,1,2.0,2.5,80\n1\ncube.png\n";

class BlockFileParse : public BlockFileTest {
  protected:
    // The base class opens the screen, then the pictures are added. All three are 32 x 48, two
    // cells by three, yet cases below use a.png for a shape three cells wide: a picture narrower
    // than its shape must still load.
    void SetUp() override {
        BlockFileTest::SetUp();
        AddGraphicsSet();
        for (const char* name : {"a.png", "lpiece.png", "cube.png"}) {
            AddPicture(name, TestPicture::Filled(32, 48, 90, 90, 90));
        }
    }
};

TEST_F(BlockFileParse, ReadsEveryCase) {
    const std::string cube = "1x1 [1] 1 1 1 a.png";
    const ParseCase cases[] = {
        {"example", exampleFile, "",
         "2x3 [1 0 1 0 1 1] 1.5 4 100 lpiece.png; 1x1 [1] 2 2.5 80 cube.png"},
        {"empty file", "", "", ""},
        {"only skipped lines", "\n# note\n\n  1 1 1 1 1 #\n\n", "", ""},
        {"no final line feed", "1 1 1 1 1\n1\na.png", "", cube},
        {"commas, runs of spaces, quotes", "1,,1  \"3\",4 \"5\"\n1\n\"a.png\"\n", "",
         "1x1 [1] 3 4 5 a.png"},
        {"separators around a line", " ,1 1 1 1 1, \n  1\n\"a.png\" other.png\n", "", cube},
        {"fields after the fifth ignored", "1 1 1 1 1 9 x\n1 0 7\na.png b.png\n", "", cube},
        {"tab joins two values into one", "1\t7 1 1 1 1\n1\t0\na.png\n", "", cube},
        {"digit then letters reads the digit", "3abc 1 1 1 1\n1 0 1\na.png\n", "",
         "3x1 [1 0 1] 1 1 1 a.png"},
        {"exponent", "1 1 1e2 2.5E1 +3.\n1\na.png\n", "", "1x1 [1] 100 25 3 a.png"},
        {"four values for width 3", "3 1 1 1 1\n1 1 0 1\na.png\n", "", "3x1 [1 1 0] 1 1 1 a.png"},
        {"letter cell reads as empty", "3 1 1 1 1\n1 x 1\na.png\n", "", "3x1 [1 0 1] 1 1 1 a.png"},
        {"two values for width 3", "3 1 1 1 1\n1 1\na.png\n", "error in block file line 2", ""},
        {"cell value 2", "3 1 1 1 1\n1 2 1\na.png\n", "error in block file line 2", ""},
        {"cell value -1", "1 1 1 1 1\n-1\na.png\n", "error in block file line 2", ""},
        {"header with a comment after it", "1 1 1 1 1 #\n1\na.png\n", "error in block file line 1",
         ""},
        {"width 0", "0 1 1 1 1\n\na.png\n", "error in block file line 1", ""},
        {"width of letters", "x 1 1 1 1\n1\na.png\n", "error in block file line 1", ""},
        {"four header fields", "1 1 1 1\n1\na.png\n", "error in block file line 1", ""},
        {"strength 0", "1 1 1 1 0\n1\na.png\n", "error in block file line 1", ""},
        {"negative capacity", "1 1 1 -2 1\n1\na.png\n", "error in block file line 1", ""},
        {"only separators as header", " , \n1\na.png\n", "error in block file line 1", ""},
        {"picture line without fields", "1 1 1 1 1\n1\n\" ,\n", "error in block file line 3", ""},
        {"bad cell in the third row of the example",
         "L-shaped piece, three cells high  #\n2 3 1.5 4.0 100\n1 0\n1 0\n1 3\nlpiece.png\n",
         "error in block file line 4", ""},
        {"line numbers after a loaded block and comments",
         "# first\n1 1 1 1 1\n1\n\n# second\na.png\n#\n1 0 1 1 1\n", "error in block file line 4",
         cube},
        {"missing picture line", "1 1 1 1 1\n1\n", "unexpected end of block file", ""},
        {"missing shape rows", "1 2 1 1 1\n1\n", "unexpected end of block file", ""},
        {"missing shape rows after a block", "1 1 1 1 1\n1\na.png\n2 1 1 1 1\n",
         "unexpected end of block file", cube},
        {"missing picture", "1 1 1 1 1\n1\nnone.png\n", "error loading image (none.png)", ""},
        {"CRLF: numbers convert, the picture name keeps its CR", "1 1 1 1 1\r\n1\r\na.png\r\n",
         "error loading image (a.png\r)", ""},
        {"CRLF: a blank line is a meaningful header", "\r\n1 1 1 1 1\r\n1\r\na.png\r\n",
         "error in block file line 1", ""},
        {"CRLF after a space: the CR is a field of its own", "1 1 1 1 1\r\n1\r\na.png \r\n", "",
         cube},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one fixture, so blocks from the case before are dropped first.
        EmptyBlockCatalogue();
        const bool loaded = Load(c.file);
        EXPECT_EQ(loaded, c.error.empty());
        // SDL keeps its last error text after a later success, so it is compared just for a failed
        // load.
        if (!loaded) {
            EXPECT_EQ(Error(), c.error);
        }
        EXPECT_EQ(Describe(GameAssets::blockCatalogue), c.catalogue);
    }
}

// Shapes that could never come to rest or never fit a field are refused at their header.
TEST_F(BlockFileParse, RefusesShapesNoFieldCanHold) {
    // Some numbers are picked to slip through a careless conversion. 4294967297 is 2^32 + 1 and
    // -4294967295 is -2^32 + 1, so both become 1 when cut to 32 bits; 1e999 is infinite as a
    // double, while 1e300 fits a double but not a float. The cases without a solid cell fix the
    // order of the checks: missing lines come first, then the empty shape, reported at the header,
    // then the picture line.
    const ParseCase cases[] = {
        {"no solid cell", "2 2 1 1 1\n0 0\n0 0\na.png\n", "error in block file line 1", ""},
        {"no solid cell after a block", "1 1 1 1 1\n1\na.png\n1 1 1 1 1\n0\na.png\n",
         "error in block file line 4", "1x1 [1] 1 1 1 a.png"},
        {"no solid cell and no picture line", "2 1 1 1 1\n0 0\n", "unexpected end of block file",
         ""},
        {"no solid cell, picture line without fields", "1 1 1 1 1\n0\n,\n",
         "error in block file line 1", ""},
        {"wider than a field", "61 1 1 1 1\n", "error in block file line 1", ""},
        {"higher than a field", "1 81 1 1 1\n", "error in block file line 1", ""},
        {"width beyond int32", "4294967297 1 1 1 1\n1\na.png\n", "error in block file line 1", ""},
        {"height below int32", "1 -4294967295 1 1 1\n1\na.png\n", "error in block file line 1", ""},
        {"infinite weight", "1 1 1e999 1 1\n1\na.png\n", "error in block file line 1", ""},
        {"strength beyond float32", "1 1 1 1 1e300\n1\na.png\n", "error in block file line 1", ""},
        {"not a number", "1 1 1 nan 1\n1\na.png\n", "error in block file line 1", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.label);
        EmptyBlockCatalogue();
        EXPECT_FALSE(Load(c.file));
        EXPECT_EQ(Error(), c.error);
        // The block before a refused one stays, and the refused one leaves nothing behind.
        EXPECT_EQ(Describe(GameAssets::blockCatalogue), c.catalogue);
    }
}

// The other side of the 61 and 81 cases above: 60 x 80 is still accepted.
TEST_F(BlockFileParse, TakesAShapeAsLargeAsAField) {
    std::string file = "60 80 1 1 1\n";
    for (int row = 0; row < 80; ++row) {
        for (int col = 0; col < 60; ++col) {
            // One solid cell per row is more than enough for the rule against empty shapes; the
            // first value has no space before it.
            file += col == 0 ? "1" : " 0";
        }
        file += "\n";
    }
    ASSERT_TRUE(Load(file + "a.png\n")) << Error();
    ASSERT_EQ(GameAssets::blockCatalogue.size(), 1u);
    EXPECT_EQ(GameAssets::blockCatalogue[0]->cells.size(), 60u * 80u);
}

}  // namespace
