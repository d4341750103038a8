// The archive checker. The game stops at the first picture that does not decode; the checker runs
// the game's own loaders again after each stop, reporting the loader's message and handing that
// picture a stand-in the next time, so that one check names every missing or broken picture with
// the game's own words, name tables and parser.
#include "archive_check.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sge.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "blocks/block_catalogue.h"
#include "blocks/graphics_set.h"
#include "game_session.h"
#include "shell/ground/datafile_loaders.h"
#include "shell/ground/game_assets.h"

namespace {

// The entries the game reads besides the block file and the graphics set: the font at start-up,
// the two sound effects, the main menu's title and the intro's two pictures.
const char* const fontName = "font.png";
const char* const soundNames[] = {"hit.wav", "breaking.wav"};
const char* const screenPictureNames[] = {"vlt_text.png", "logotext.png", "logotext_blur.png"};

struct CheckReport {
    std::vector<std::string> problems;
    std::set<std::string> badPictures;
    std::set<std::string> goodPictures;
    int sounds = 0;

    void Add(const std::string& name, const std::string& message) {
        problems.push_back(name + ": " + message);
    }
};

// A picture known to be bad gets a stand-in; any other is decoded through the game's loader, and
// one that does not decode is noted in failed and stops the loading as it stops the game.
SDL_Surface* DecodeOrStandIn(CheckReport& report, std::string& failed, const char* name) {
    if (report.badPictures.count(name) != 0) {
        return SDL_CreateRGBSurface(SDL_SWSURFACE, cellSize, cellSize, 32, 0xFF0000, 0xFF00, 0xFF,
                                    0);
    }
    SDL_Surface* picture = LoadDatafileImage(name);
    if (picture != nullptr) {
        report.goodPictures.insert(name);
    } else {
        failed = name;
    }
    return picture;
}

// Runs load until it gets past every picture that does not decode: each stop at a picture reports
// the loader's message for it. False when load stopped at something else (the block file).
template <typename Load>
bool LoadPastBadPictures(CheckReport& report, const Load& load) {
    for (;;) {
        std::string failed;
        const PictureDecoder decode = [&report, &failed](const char* name) {
            return DecodeOrStandIn(report, failed, name);
        };
        if (load(decode)) {
            return true;
        }
        if (failed.empty()) {
            return false;
        }
        report.Add(failed, SDL_GetError());
        report.badPictures.insert(failed);
    }
}

void CheckFont(CheckReport& report) {
    SDL_Surface* picture = LoadDatafileImage(fontName);
    if (picture == nullptr) {
        report.Add(fontName, SDL_GetError());
        return;
    }
    report.goodPictures.insert(fontName);
    sge_bmpFont* font = sge_BF_CreateFont(picture, SGE_BFTRANSP | SGE_BFSFONT);
    SDL_FreeSurface(picture);
    if (font == nullptr) {
        report.Add(fontName, SDL_GetError());
        return;
    }
    sge_BF_CloseFont(font);
}

void CheckSoundsAndScreenPictures(CheckReport& report) {
    for (const char* name : soundNames) {
        Mix_Chunk* sound = LoadDatafileSound(name);
        if (sound == nullptr) {
            report.Add(name, SDL_GetError());
            continue;
        }
        ++report.sounds;
        Mix_FreeChunk(sound);
    }
    for (const char* name : screenPictureNames) {
        SDL_Surface* picture = LoadDatafileImage(name);
        if (picture == nullptr) {
            report.Add(name, SDL_GetError());
            continue;
        }
        report.goodPictures.insert(name);
        SDL_FreeSurface(picture);
    }
}

void CheckBlocksAndGraphicsSet(CheckReport& report) {
    const auto loadCatalogue = [](const PictureDecoder& decode) {
        return LoadBlockCatalogue(decode);
    };
    if (LoadPastBadPictures(report, loadCatalogue)) {
        if (GameAssets::blockCatalogue.empty()) {
            report.Add("blocks.txt", "the block file holds no blocks");
        }
        return;
    }
    report.Add("blocks.txt", SDL_GetError());
    // The block file stopped the loading: the pictures of the set are still checked, piece by
    // piece.
    std::vector<OwnedSurface> overlays;
    LoadPastBadPictures(report, [&overlays](const PictureDecoder& decode) {
        overlays.clear();
        return LoadBreakOverlays(decode, overlays);
    });
    LoadPastBadPictures(report, LoadBreakAnimation);
    LoadPastBadPictures(report, LoadTerrain);
    LoadPastBadPictures(report, LoadScreenPictures);
}

}  // namespace

int CheckArchive(const std::string& archive) {
    std::string error;
    if (!OpenGameSession(archive, error)) {
        CloseGameSession();
        std::fprintf(stderr, "cfltool: %s\n", error.c_str());
        return 1;
    }
    CheckReport report;
    CheckFont(report);
    CheckSoundsAndScreenPictures(report);
    CheckBlocksAndGraphicsSet(report);
    const size_t blocks = GameAssets::blockCatalogue.size();
    CloseGameSession();
    for (const std::string& problem : report.problems) {
        std::printf("%s\n", problem.c_str());
    }
    if (!report.problems.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "cfltool: %s: %zu problem%s\n", archive.c_str(),
                     report.problems.size(), report.problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("%s: ok: %zu blocks, %zu pictures, %d sounds\n", archive.c_str(), blocks,
                report.goodPictures.size(), report.sounds);
    return 0;
}
