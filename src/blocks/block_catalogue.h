// The block prototypes read from the block file, in file order. The catalogue owns them and their
// pictures for the whole run.
#pragma once

#include <memory>
#include <vector>

#include "blocks/block.h"
#include "blocks/block_pictures.h"

// A type of its own, not an alias of the list, so that GameAssets can name it by declaration.
struct BlockCatalogue : std::vector<std::unique_ptr<Block>> {};

// Reads "blocks.txt" and the whole graphics set from GameAssets::datafile. False with the SDL error
// text set on failure.
bool LoadBlockCatalogue();
// The same with every picture decoded by decode instead of from the archive directly, so that a
// checker can note a picture that does not decode and go on with a stand-in.
bool LoadBlockCatalogue(const PictureDecoder& decode);

// Releases every prototype and the pictures it owns.
void EmptyBlockCatalogue();
