// The settings' volumes (0..10) on the mixer's scale. 10 is the loudness the game always had: the
// music at the mixer's full volume, the sound effects at chunk volume 96 of 128.
#pragma once

#include <cstdint>

#include "shell/ground/settings.h"

constexpr int32_t fullEffectsChunkVolume = 96;

int32_t MusicMixerVolume(int32_t volume);
int32_t EffectsChunkVolume(int32_t volume);

// Sets the music's and both sound effects' volumes from the settings; only with audio. Start-up
// calls it once the sounds are loaded, the Settings screen whenever a volume changes.
void ApplyVolumes(const Settings& settings);
