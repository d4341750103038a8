// Archive entries decoded into pictures and sounds. The decoders copy what they need, so the
// loaded buffer goes as soon as decoding ends.
#include "shell/ground/datafile_loaders.h"

#include <SDL_image.h>

#include "archive/datafile.h"
#include "shell/ground/game_assets.h"

namespace {

// Loads the entry into a read-only memory stream and hands it to decode; null with the SDL error
// text set when the entry is missing.
template <typename Decoded, typename Decode>
Decoded* DecodeEntry(const char* name, Decode decode) {
    uint8_t* bytes = GameAssets::datafile != nullptr ? GameAssets::datafile->Load(name) : nullptr;
    if (bytes == nullptr) {
        SDL_SetError("couldn't load file (%s) from datafile", name);
        return nullptr;
    }
    const uint32_t size = GameAssets::datafile->Size(name);
    Decoded* decoded = nullptr;
    SDL_RWops* stream = SDL_RWFromMem(bytes, static_cast<int>(size));
    if (stream != nullptr) {
        decoded = decode(stream);
        SDL_RWclose(stream);
    }
    delete[] bytes;
    return decoded;
}

}  // namespace

SDL_Surface* LoadDatafileImage(const char* name) {
    return DecodeEntry<SDL_Surface>(name, [](SDL_RWops* stream) { return IMG_Load_RW(stream, 0); });
}

Mix_Chunk* LoadDatafileSound(const char* name) {
    return DecodeEntry<Mix_Chunk>(name,
                                  [](SDL_RWops* stream) { return Mix_LoadWAV_RW(stream, 0); });
}
