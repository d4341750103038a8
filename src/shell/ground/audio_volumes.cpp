// The settings' volumes given to the mixer.
#include "shell/ground/audio_volumes.h"

#include "shell/ground/game_assets.h"

// Multiplies before it divides, so that the integer division loses less: volume 3 gives 128 * 3 /
// 10 = 38.
int32_t MusicMixerVolume(int32_t volume) {
    return MIX_MAX_VOLUME * volume / maxVolume;
}

// The same rounding down: volume 3 gives 96 * 3 / 10 = 28.
int32_t EffectsChunkVolume(int32_t volume) {
    return fullEffectsChunkVolume * volume / maxVolume;
}

void ApplyVolumes(const Settings& settings) {
    if (!GameAssets::audioEnabled) {
        return;
    }
    Mix_VolumeMusic(MusicMixerVolume(settings.musicVolume));
    Mix_VolumeChunk(GameAssets::hitSound, EffectsChunkVolume(settings.effectsVolume));
    Mix_VolumeChunk(GameAssets::breakingSound, EffectsChunkVolume(settings.effectsVolume));
}
