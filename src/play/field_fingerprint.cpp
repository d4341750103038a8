// Fingerprints of fields: the same bytes in the same order on every run of a game.
#include "play/field_fingerprint.h"

#include <cstring>

#include "blocks/fnv1a.h"

namespace {

// Folds the raw bytes of each value into a running FNV-1a hash, so the order of the calls and the
// width of each type are part of the result. Blocks go through FoldBlock, a field combines its
// blocks with its counters and view, and the fields' finished hashes are folded once more in list
// order.
template <typename T>
void Fold(uint64_t& hash, const T& value) {
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    hash = Fnv1aBytes(hash, bytes, sizeof(T));
}

void FoldBlock(uint64_t& hash, const Block& block) {
    Fold(hash, block.width);
    Fold(hash, block.height);
    for (int32_t cell : block.cells) {
        Fold(hash, cell);
    }
    Fold(hash, block.weight);
    Fold(hash, block.capacity);
    Fold(hash, block.initialStrength);
    Fold(hash, block.column);
    Fold(hash, block.row);
    Fold(hash, block.strength);
    Fold(hash, block.alive);
}

}  // namespace

uint64_t FieldFingerprint(const PlayerField& field) {
    uint64_t hash = fnv1aStart;
    Fold(hash, static_cast<uint32_t>(field.pile.placedBlocks.size()));
    for (const auto& block : field.pile.placedBlocks) {
        FoldBlock(hash, *block);
    }
    // The flag goes in even without a falling block, so its absence is hashed too and not just
    // skipped.
    Fold(hash, field.fallingBlock != nullptr);
    if (field.fallingBlock) {
        FoldBlock(hash, *field.fallingBlock);
    }
    Fold(hash, field.score);
    Fold(hash, field.wins);
    Fold(hash, field.spawnRow);
    Fold(hash, field.fallTimer);
    Fold(hash, field.moveDelay);
    Fold(hash, field.viewColumn);
    Fold(hash, field.viewRow);
    return hash;
}

uint64_t FieldsFingerprint(const PlayerFields& fields) {
    uint64_t hash = fnv1aStart;
    for (const auto& field : fields) {
        Fold(hash, FieldFingerprint(*field));
    }
    return hash;
}
