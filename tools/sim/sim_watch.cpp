// Watching bot games: the game's own start-up opens the window, the archive, the font, the audio
// and the music; the headless runner plays each frame with the time measured since the last.
#include "sim_watch.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "shell/ground/game_assets.h"
#include "shell/startup.h"
#include "sim_assets.h"

namespace {

// How long a won game's last picture stays up before the next game starts.
constexpr uint32_t pauseAfterGameMs = 3000;

// Takes every pending event; true when the watcher pressed Escape or closed the window.
bool WatcherLeft() {
    SDL_Event event;
    bool left = false;
    while (SDL_PollEvent(&event)) {
        left = left || event.type == SDL_QUIT ||
               (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
    }
    return left;
}

void PlayMusic(Mix_Music* music) {
    if (GameAssets::audioEnabled) {
        Mix_PlayMusic(music, -1);
    }
}

void StopSounds() {
    if (GameAssets::audioEnabled) {
        // Halted, not faded out over 0 ms: the mixer divides by a fade's length when it mixes in
        // the very millisecond the fade began.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
}

// Plays one game to its end; false when the watcher left during it or the pause after it.
bool WatchGame(const SimOptions& options) {
    SimGame game;
    uint32_t previous = 0;
    bool leftInPause = false;
    MatchView view;
    view.gameStarts = [&previous](const MatchRun& run) {
        PlayMusic(GameAssets::themeMusic[run.settings.themes[0]]);
        previous = timeGetTime();
    };
    view.showFrame = ShowSimFrame;
    view.gameEnds = [&leftInPause](const MatchRun&, GameEnd) {
        StopSounds();
        PlayMusic(GameAssets::victoryMusic);
        const uint32_t pauseStart = timeGetTime();
        while (timeGetTime() - pauseStart < pauseAfterGameMs) {
            if (WatcherLeft()) {
                leftInPause = true;
                return;
            }
            SDL_Delay(10);
        }
        StopSounds();
    };
    const auto frameTime = [&previous](int32_t& elapsedMs) {
        if (WatcherLeft()) {
            return false;
        }
        const uint32_t now = timeGetTime();
        elapsedMs = static_cast<int32_t>(now - previous);
        previous = now;
        return true;
    };
    const MatchEnd end =
        PlaySimGame(game, options, options.maxMinutes * 60 * 1000, frameTime, view);
    return end == MatchEnd::completed && !leftInPause;
}

// The folder of the path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void RunWatch(const WatchOptions& options) {
    OpenWindow();
    OpenArchiveAndFont(options.datafilePath.c_str());
    std::string error;
    if (!options.blockFilePath.empty() && !LayBlockFileOver(options.blockFilePath, error)) {
        std::fprintf(stderr, "vorlith-sim: %s\n", error.c_str());
        std::exit(1);
    }
    // The music lies beside the archive, where the game finds it in its working directory.
    if (chdir(FolderOf(options.datafilePath).c_str()) != 0) {
        std::fprintf(stderr, "vorlith-sim: cannot enter the folder of %s\n",
                     options.datafilePath.c_str());
        std::exit(1);
    }
    OpenAudio();
    std::fflush(stdout);
    LoadBlocks();
    for (int32_t i = 0; options.games == 0 || i < options.games; ++i) {
        SimOptions game = options.game;
        game.seed = options.game.seed + static_cast<uint32_t>(i);
        if (!WatchGame(game)) {
            break;
        }
    }
    StopSounds();
    GameAssets::keyState = nullptr;
    ShutDown();
}
