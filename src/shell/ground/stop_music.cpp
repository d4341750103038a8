// The music stopped at once, only while audio is on.
#include "shell/ground/stop_music.h"

#include <SDL_mixer.h>

#include "shell/ground/game_assets.h"

void StopMusic() {
    if (GameAssets::audioEnabled) {
        Mix_FadeOutMusic(0);
    }
}
