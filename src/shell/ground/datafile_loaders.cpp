// Archive entries decoded into pictures and sounds. The decoders copy what they need, so the
// loaded buffer goes as soon as decoding ends.
#include "shell/ground/datafile_loaders.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "archive/datafile.h"
#include "shell/ground/game_assets.h"
#include "shell/ground/png_chunk_walk.h"

namespace {

// The image and sound libraries ignore a short read and go on with whatever their buffer held
// before, which can be the same chunk again, forever. Past the entry's end this stream gives
// zeros, which none of our decoders takes for a chunk, so each of them stops there. It is a stream
// of our own, not the library's memory stream with another read: the library keeps the position of
// its own stream where it likes (SDL 1.2 on SDL 2 keeps it out of the fields SDL 1.2 declares).
struct PaddedBytes {
    const Uint8* bytes;
    size_t size;
    size_t here;
};

PaddedBytes& PaddedOf(SDL_RWops* stream) {
    return *static_cast<PaddedBytes*>(stream->hidden.unknown.data1);
}

int ReadZeroPadded(SDL_RWops* stream, void* into, int size, int count) {
    if (size <= 0 || count <= 0) {
        return 0;
    }
    PaddedBytes& padded = PaddedOf(stream);
    const size_t wanted = static_cast<size_t>(size) * static_cast<size_t>(count);
    const size_t copied = std::min(wanted, padded.size - padded.here);
    std::memcpy(into, padded.bytes + padded.here, copied);
    std::memset(static_cast<Uint8*>(into) + copied, 0, wanted - copied);
    padded.here += copied;
    return static_cast<int>(copied / static_cast<size_t>(size));
}

// As a memory stream seeks: within the entry only, -1 for anything else.
int SeekPadded(SDL_RWops* stream, int offset, int whence) {
    PaddedBytes& padded = PaddedOf(stream);
    int64_t base = 0;
    if (whence == RW_SEEK_CUR) {
        base = static_cast<int64_t>(padded.here);
    } else if (whence == RW_SEEK_END) {
        base = static_cast<int64_t>(padded.size);
    } else if (whence != RW_SEEK_SET) {
        return -1;
    }
    const int64_t to = base + offset;
    if (to < 0 || to > static_cast<int64_t>(padded.size)) {
        SDL_SetError("Tried to seek outside the entry");
        return -1;
    }
    padded.here = static_cast<size_t>(to);
    return static_cast<int>(to);
}

int WriteNothing(SDL_RWops*, const void*, int, int) {
    SDL_SetError("The entry is read-only");
    return -1;
}

int ClosePadded(SDL_RWops* stream) {
    delete &PaddedOf(stream);
    SDL_FreeRW(stream);
    return 0;
}

// A read-only stream over size bytes that reads zeros past their end; null with the SDL error
// text set when it cannot be made. SDL_RWclose releases it, not the bytes.
SDL_RWops* OpenPaddedStream(const Uint8* bytes, uint32_t size) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->seek = SeekPadded;
    stream->read = ReadZeroPadded;
    stream->write = WriteNothing;
    stream->close = ClosePadded;
    stream->hidden.unknown.data1 = new PaddedBytes{bytes, size, 0};
    return stream;
}

// Loads the entry, lets accept refuse it with the SDL error text set, and hands it to decode as a
// read-only memory stream; null with the SDL error text set when the entry is missing, refused or
// does not decode.
template <typename Decoded, typename Accept, typename Decode>
Decoded* DecodeEntry(const char* name, Accept accept, Decode decode) {
    uint8_t* bytes = GameAssets::datafile != nullptr ? GameAssets::datafile->Load(name) : nullptr;
    if (bytes == nullptr) {
        SDL_SetError("couldn't load file (%s) from datafile", name);
        return nullptr;
    }
    const uint32_t size = GameAssets::datafile->Size(name);
    Decoded* decoded = nullptr;
    if (accept(bytes, size)) {
        SDL_RWops* stream = OpenPaddedStream(bytes, size);
        if (stream != nullptr) {
            decoded = decode(stream);
            SDL_RWclose(stream);
        }
    }
    delete[] bytes;
    return decoded;
}

// A PNG whose chunks run past the entry never reaches the image library, which would spin on it;
// it is refused in the library's own words. Bytes of any other kind go to the library as they
// always did: it reads them by their own magic and, past the entry's end, sees only zeros.
bool AcceptPicture(const uint8_t* bytes, uint32_t size) {
    if (WalkPngChunks(bytes, size) == PngWalk::chunkPastEnd) {
        SDL_SetError("Error reading the PNG file.");
        return false;
    }
    return true;
}

bool AcceptAnything(const uint8_t*, uint32_t) {
    return true;
}

}  // namespace

SDL_Surface* LoadDatafileImage(const char* name) {
    return DecodeEntry<SDL_Surface>(name, AcceptPicture,
                                    [](SDL_RWops* stream) { return IMG_Load_RW(stream, 0); });
}

Mix_Chunk* LoadDatafileSound(const char* name) {
    return DecodeEntry<Mix_Chunk>(name, AcceptAnything,
                                  [](SDL_RWops* stream) { return Mix_LoadWAV_RW(stream, 0); });
}
