// The block file's descriptions turned into prototypes.
#include "blocks/block_file_parser.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "blocks/block_file_fields.h"

namespace {

bool FailAtLine(const BlockFileLine& line) {
    SDL_SetError("error in block file line %d", line.number);
    return false;
}

bool FailAtEnd() {
    SDL_SetError("unexpected end of block file");
    return false;
}

// A grid size from 1 up to the field's size: a larger block could never enter a field.
bool ReadGridSize(const std::string& field, int32_t fieldSize, int32_t& size) {
    size = BlockFileInteger(field);
    return size >= 1 && size <= fieldSize;
}

// A positive finite value: an infinite weight, capacity or strength would turn the load and damage
// sums into infinities and NaNs.
bool ReadPositiveReal(const std::string& field, float& value) {
    value = BlockFileReal(field);
    return value > 0.0f && std::isfinite(value);
}

// Each value meets its rule the moment it is read, before the next field is looked at.
bool ReadHeader(const BlockFileLine& line, Block& block) {
    const std::vector<std::string> fields = SplitBlockFileFields(line.text);
    const bool valid = fields.size() >= 1 && ReadGridSize(fields[0], fieldColumns, block.width) &&
                       fields.size() >= 2 && ReadGridSize(fields[1], fieldRows, block.height) &&
                       fields.size() >= 3 && ReadPositiveReal(fields[2], block.weight) &&
                       fields.size() >= 4 && ReadPositiveReal(fields[3], block.capacity) &&
                       fields.size() >= 5 && ReadPositiveReal(fields[4], block.strength);
    return valid || FailAtLine(line);
}

bool ReadShapeRow(const BlockFileLine& line, int32_t gridRow, Block& block) {
    const std::vector<std::string> fields = SplitBlockFileFields(line.text);
    if (fields.size() < static_cast<size_t>(block.width)) {
        return FailAtLine(line);
    }
    for (int32_t col = 0; col < block.width; ++col) {
        const int32_t value = BlockFileInteger(fields[col]);
        if (value != 0 && value != 1) {
            return FailAtLine(line);
        }
        block.cells[col + gridRow * block.width] = value;
    }
    return true;
}

// The intact picture and one damage picture per break overlay, handed to the block only when all
// of them decoded.
bool LoadPictures(const std::vector<OwnedSurface>& breakOverlays, const PictureDecoder& decode,
                  Block& block) {
    OwnedSurface image = DecodeBlockPicture(block.imageName.c_str(), decode);
    if (!image) {
        return false;
    }
    std::vector<OwnedSurface> damageImages;
    for (const OwnedSurface& overlay : breakOverlays) {
        // Each damage picture starts as the decoded picture: copied, not decoded again.
        OwnedSurface damage = CopyBlockPicture(image.get());
        if (!damage) {
            SDL_SetError("error loading image (%s)", block.imageName.c_str());
            return false;
        }
        StampBreakOverlay(damage.get(), overlay.get(), block);
        damageImages.push_back(std::move(damage));
    }
    block.image = image.release();
    for (OwnedSurface& damage : damageImages) {
        block.damageImages.push_back(damage.release());
    }
    return true;
}

}  // namespace

bool ReadBlockDescription(BlockFileCursor& line, BlockFileCursor end, Block& block) {
    const BlockFileLine& header = *line++;
    if (!ReadHeader(header, block)) {
        return false;
    }
    block.cells.assign(static_cast<size_t>(block.width) * block.height, 0);
    for (int32_t gridRow = 0; gridRow < block.height; ++gridRow) {
        if (line == end) {
            return FailAtEnd();
        }
        if (!ReadShapeRow(*line++, gridRow, block)) {
            return false;
        }
    }
    if (line == end) {
        return FailAtEnd();
    }
    // The floor carries only blocks with a solid cell; an empty shape would fall forever. A
    // description cut short is reported as such first.
    if (std::find(block.cells.begin(), block.cells.end(), 1) == block.cells.end()) {
        return FailAtLine(header);
    }
    const BlockFileLine& pictureLine = *line++;
    const std::vector<std::string> pictureFields = SplitBlockFileFields(pictureLine.text);
    if (pictureFields.empty()) {
        return FailAtLine(pictureLine);
    }
    block.imageName = pictureFields[0];
    return true;
}

bool ParseBlockFile(const std::vector<BlockFileLine>& lines,
                    const std::vector<OwnedSurface>& breakOverlays, const PictureDecoder& decode,
                    BlockCatalogue& catalogue) {
    BlockFileCursor line = lines.begin();
    while (line != lines.end()) {
        auto block = std::make_unique<Block>();
        if (!ReadBlockDescription(line, lines.end(), *block) ||
            !LoadPictures(breakOverlays, decode, *block)) {
            return false;
        }
        catalogue.push_back(std::move(block));
    }
    return true;
}
