// Loading the shared pictures of the graphics set.
#include "blocks/graphics_set.h"

#include <string>

#include "shell/ground/game_assets.h"

namespace {

// Says what happens to a colour key set by the decoder: cleared removes it before the conversion,
// while untouched lets the conversion turn the keyed pixels transparent.
enum class ColourKey { cleared, untouched };

// Decodes and converts one picture; null with "error loading image (%s)" when it does not decode.
OwnedSurface LoadSetPicture(const std::string& name, ColourKey key, const PictureDecoder& decode) {
    const OwnedSurface decoded(decode(name.c_str()));
    OwnedSurface converted;
    if (decoded) {
        if (key == ColourKey::cleared) {
            // Drops any key the decoder set; the picture keeps only its own alpha channel.
            SDL_SetColorKey(decoded.get(), SDL_RLEACCEL, 0);
        }
        converted.reset(SDL_DisplayFormatAlpha(decoded.get()));
    }
    // A failed decode and a failed conversion end in the same message.
    if (!converted) {
        SDL_SetError("error loading image (%s)", name.c_str());
    }
    return converted;
}

// Loads a picture that GameAssets keeps into its slot, freeing what the slot held before.
bool LoadKeptPicture(const std::string& name, ColourKey key, const PictureDecoder& decode,
                     SDL_Surface*& slot) {
    // Loaded before the slot is touched, so a failure leaves the slot's old picture in place.
    OwnedSurface picture = LoadSetPicture(name, key, decode);
    if (!picture) {
        return false;
    }
    DropAlphaIfOpaque(picture.get());
    // SDL_FreeSurface accepts null, so an empty slot needs no test.
    SDL_FreeSurface(slot);
    slot = picture.release();
    return true;
}

// The vector holds plain pointers, so clearing it without this loop would leak the frames.
void FreeBreakAnimation() {
    for (SDL_Surface* frame : GameAssets::shuFrames) {
        SDL_FreeSurface(frame);
    }
    GameAssets::shuFrames.clear();
}

// Takes the slot by reference so that the owner's own pointer becomes null and cannot be freed
// twice.
void FreeKept(SDL_Surface*& slot) {
    SDL_FreeSurface(slot);
    slot = nullptr;
}

// Theme prefixes by ThemeIndex: india, chick, war.
const char* const terrainPrefixes[themeCount] = {"", "2", "3"};

}  // namespace

// Overlays loaded before a failure stay in the caller's vector, which frees them. They skip
// DropAlphaIfOpaque, unlike the pictures that GameAssets keeps.
bool LoadBreakOverlays(const PictureDecoder& decode, std::vector<OwnedSurface>& overlays) {
    for (int32_t k = 1; k <= breakOverlayCount; ++k) {
        char name[32];
        // The zero is part of the pattern, so the names hold two digits only while
        // breakOverlayCount is at most 9.
        SDL_snprintf(name, sizeof name, "break_0%d.png", k);
        OwnedSurface overlay = LoadSetPicture(name, ColourKey::cleared, decode);
        if (!overlay) {
            return false;
        }
        overlays.push_back(std::move(overlay));
    }
    return true;
}

bool LoadBreakAnimation(const PictureDecoder& decode) {
    // The old frames go first, so a later failure leaves only the new frames loaded up to that
    // point.
    FreeBreakAnimation();
    for (int32_t i = 1; i <= breakAnimationFrames; ++i) {
        char name[32];
        // Pads to two digits: 9 gives "shu_09.png" and 10 gives "shu_10.png".
        SDL_snprintf(name, sizeof name, i <= 9 ? "shu_0%d.png" : "shu_%d.png", i);
        OwnedSurface frame = LoadSetPicture(name, ColourKey::untouched, decode);
        if (!frame) {
            return false;
        }
        DropAlphaIfOpaque(frame.get());
        GameAssets::shuFrames.push_back(frame.release());
    }
    return true;
}

bool LoadTerrain(const PictureDecoder& decode) {
    for (ThemeIndex theme = 0; theme < themeCount; ++theme) {
        const std::string prefix = terrainPrefixes[theme];
        // Theme 1 reads "2maasto_p1.png" and then "2maasto_p2.png". On a failure, slots already
        // filled keep their new pictures and the rest keep what they had.
        if (!LoadKeptPicture(prefix + "maasto_p1.png", ColourKey::cleared, decode,
                             GameAssets::terrainP1[theme]) ||
            !LoadKeptPicture(prefix + "maasto_p2.png", ColourKey::cleared, decode,
                             GameAssets::terrainP2[theme])) {
            return false;
        }
        // Has to follow the load, which decides through DropAlphaIfOpaque whether the picture
        // still blends.
        EncodeAlphaRuns(GameAssets::terrainP1[theme]);
    }
    return true;
}

bool LoadScreenPictures(const PictureDecoder& decode) {
    // The chain stops at the first failure; pictures loaded before it stay in their slots.
    return LoadKeptPicture("logo.png", ColourKey::untouched, decode, GameAssets::logoImage) &&
           LoadKeptPicture("winner.png", ColourKey::untouched, decode, GameAssets::winnerImage) &&
           LoadKeptPicture("loser.png", ColourKey::untouched, decode, GameAssets::loserImage);
}

void DropAlphaIfOpaque(SDL_Surface* picture) {
    const SDL_PixelFormat* format = picture->format;
    // The scan reads pixels as 32-bit words and needs an alpha mask to test; other formats are
    // left as they are.
    if (format->BytesPerPixel != 4 || format->Amask == 0) {
        return;
    }
    // If the lock fails, the picture simply goes on blending.
    if (SDL_LockSurface(picture) != 0) {
        return;
    }
    bool opaque = true;
    for (int y = 0; y < picture->h && opaque; ++y) {
        const Uint32* pixel = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(picture->pixels) + static_cast<size_t>(y) * picture->pitch);
        for (int x = 0; x < picture->w && opaque; ++x) {
            // One pixel short of full alpha ends both loops: with mask 0xFF000000, pixel
            // 0x80FFFFFF gives 0x80000000, which differs from the mask.
            opaque = (pixel[x] & format->Amask) == format->Amask;
        }
    }
    SDL_UnlockSurface(picture);
    if (opaque) {
        // Only the blending flag is cleared; the pixels and their alpha bits stay.
        SDL_SetAlpha(picture, 0, SDL_ALPHA_OPAQUE);
    }
}

// Leaves the frame list empty and the slots null, so it can run again or be followed by a fresh
// load.
void ReleaseGraphicsSet() {
    FreeBreakAnimation();
    for (ThemeIndex theme = 0; theme < themeCount; ++theme) {
        FreeKept(GameAssets::terrainP1[theme]);
        FreeKept(GameAssets::terrainP2[theme]);
    }
    FreeKept(GameAssets::logoImage);
    FreeKept(GameAssets::winnerImage);
    FreeKept(GameAssets::loserImage);
}

void EncodeAlphaRuns(SDL_Surface* picture) {
    // A picture that DropAlphaIfOpaque made opaque no longer has this flag; setting it again would
    // bring back the blending.
    if ((picture->flags & SDL_SRCALPHA) != 0) {
        SDL_SetAlpha(picture, SDL_SRCALPHA | SDL_RLEACCEL, SDL_ALPHA_OPAQUE);
    }
}
