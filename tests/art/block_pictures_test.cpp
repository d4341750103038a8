// Every piece of the real block file has a picture of its grid's size, black exactly where the
// grid is empty (the game keys black out) and never pure black in a solid cell.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "art_test_support.h"

namespace {

struct PieceSketch {
    int width = 0;
    int height = 0;
    float weight = 0.0f;
    float capacity = 0.0f;
    float strength = 0.0f;
    std::vector<int> cells;
    std::string picture;
};

// Splits a line at spaces, commas and quotes. Empty fields are dropped, so 1,,2 "a.png" gives 1, 2
// and a.png, and a line of separators gives no fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    // The added space ends the last field; without it "1 0" would give just 1.
    for (char ch : line + " ") {
        if (ch == ' ' || ch == ',' || ch == '"') {
            if (!field.empty()) {
                fields.push_back(field);
            }
            field.clear();
        } else {
            field += ch;
        }
    }
    return fields;
}

// Reads each piece as a header line, one line per row and a picture line. A file that ends early
// or a line with too few fields makes at() throw, which fails the test instead of reading past the
// end.
std::vector<PieceSketch> ReadPieces() {
    std::ifstream in(std::string(VORLITH_SOURCE_DIR) + "/assets/blocks.txt");
    std::vector<std::vector<std::string>> lines;
    std::string text;
    while (std::getline(in, text)) {
        // A # anywhere drops the whole line, not just the text after it.
        if (!text.empty() && text.find('#') == std::string::npos) {
            lines.push_back(Fields(text));
        }
    }
    std::vector<PieceSketch> pieces;
    size_t next = 0;
    while (next < lines.size()) {
        const std::vector<std::string>& header = lines[next++];
        PieceSketch piece;
        piece.width = std::atoi(header.at(0).c_str());
        piece.height = std::atoi(header.at(1).c_str());
        piece.weight = static_cast<float>(std::atof(header.at(2).c_str()));
        piece.capacity = static_cast<float>(std::atof(header.at(3).c_str()));
        piece.strength = static_cast<float>(std::atof(header.at(4).c_str()));
        for (int row = 0; row < piece.height; ++row) {
            const std::vector<std::string>& cells = lines.at(next++);
            for (int col = 0; col < piece.width; ++col) {
                piece.cells.push_back(std::atoi(cells.at(col).c_str()));
            }
        }
        piece.picture = lines.at(next++).at(0);
        pieces.push_back(piece);
    }
    return pieces;
}

TEST(BlockPicturesTest, EveryPieceHasAFittingPicture) {
    std::vector<PieceSketch> pieces = ReadPieces();
    // The lower bound also catches an empty list, with which the loop below would pass without
    // checking a picture.
    EXPECT_GE(pieces.size(), 14u);
    EXPECT_LE(pieces.size(), 20u);
    for (const PieceSketch& piece : pieces) {
        SCOPED_TRACE(piece.picture);
        EXPECT_GT(piece.weight, 0.0f);
        EXPECT_GT(piece.capacity, 0.0f);
        EXPECT_GT(piece.strength, 0.0f);
        EXPECT_LE(piece.width, 60);
        EXPECT_LE(piece.height, 80);
        SDL_Surface* picture = LoadArt(piece.picture);
        ASSERT_NE(picture, nullptr) << SDL_GetError();
        // The size must match before the loop, since the pixel position picks the cell: a larger
        // picture would index past cells.
        ASSERT_EQ(picture->w, piece.width * 16);
        ASSERT_EQ(picture->h, piece.height * 16);
        int wrongPixels = 0;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                Uint8 alpha = 255;
                SDL_Color c = PixelAt(picture, x, y, &alpha);
                bool black = c.r == 0 && c.g == 0 && c.b == 0;
                // With a width of 3, pixel (40, 20) is in column 2 of row 1, so cell 5.
                bool solid = piece.cells[(y / 16) * piece.width + x / 16] == 1;
                // A pixel is wrong when black and solid agree, black in a solid cell or coloured
                // in an empty one, or when it is not opaque.
                wrongPixels += (black == solid || alpha != 255) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrongPixels, 0);
        SDL_FreeSurface(picture);
    }
}

}  // namespace
