// Reading the block file without pictures, as the art generator does: every line with the comments
// numbered 0, and the descriptions one at a time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/block_file_lines.h"
#include "blocks/block_file_parser.h"

namespace {

std::vector<BlockFileLine> Split(const std::string& text, bool withComments) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return withComments ? SplitAllBlockFileLines(bytes, text.size())
                        : SplitBlockFileLines(bytes, text.size());
}

// Writes number:text| per line, so the bar shows a kept carriage return or an empty line that
// would otherwise go unseen.
std::string Describe(const std::vector<BlockFileLine>& lines) {
    std::string text;
    for (const BlockFileLine& line : lines) {
        text += std::to_string(line.number) + ":" + line.text + "|";
    }
    return text;
}

TEST(BlockFileLines, CommentsAreNumberedZeroAndTheMeaningfulLinesAreTheRest) {
    // The blank line gets 0 like the comments, the carriage return stays in the text, and the last
    // line counts without a line feed. Numbers of the meaningful lines agree in both readings.
    const std::string file = "# stone: cube\n\n1 1 2 3 4\r\n#\n1\nx.png";
    EXPECT_EQ(Describe(Split(file, true)), "0:# stone: cube|0:|1:1 1 2 3 4\r|0:#|2:1|3:x.png|");
    EXPECT_EQ(Describe(Split(file, false)), "1:1 1 2 3 4\r|2:1|3:x.png|");
}

TEST(BlockDescription, ReadsOneDescriptionAtATimeWithoutPictures) {
    const std::vector<BlockFileLine> lines =
        Split("2 1 1.5 2 3\n1 0\na.png\n1 2 1 1 1\n1\n1\nb.png\n", false);
    BlockFileCursor line = lines.begin();
    Block first;
    ASSERT_TRUE(ReadBlockDescription(line, lines.end(), first));
    // The cursor has passed header, row and picture line, so the next call starts at the second
    // header, index 3.
    EXPECT_EQ(line - lines.begin(), 3);
    EXPECT_EQ(first.cells, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(first.weight, 1.5f);
    EXPECT_EQ(first.imageName, "a.png");
    // The name is read but no picture is loaded.
    EXPECT_EQ(first.image, nullptr);
    Block second;
    ASSERT_TRUE(ReadBlockDescription(line, lines.end(), second));
    // The second description takes four lines, so the cursor ends after 3 + 4 = 7.
    EXPECT_EQ(line, lines.end());
    EXPECT_EQ(second.height, 2);
    EXPECT_EQ(second.imageName, "b.png");
}

TEST(BlockDescription, AFaultSetsTheGamesMessage) {
    const std::vector<BlockFileLine> lines = Split("1 1 1 1 1\n2\nx.png\n", false);
    BlockFileCursor line = lines.begin();
    Block block;
    EXPECT_FALSE(ReadBlockDescription(line, lines.end(), block));
    EXPECT_STREQ(SDL_GetError(), "error in block file line 2");
}

}  // namespace
