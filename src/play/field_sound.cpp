// A field's sound effects: left quadrants sound louder on the left, right ones on the right.
#include "play/field_sound.h"

FieldPanning PanningFor(int32_t originX) {
    return originX == 0 ? FieldPanning{255, 64} : FieldPanning{64, 255};
}

void PlayFieldSound(Mix_Chunk* sound, int32_t originX) {
    const int channel = Mix_PlayChannelTimed(-1, sound, 0, -1);
    if (channel == -1) {
        return;
    }
    const FieldPanning panning = PanningFor(originX);
    Mix_SetPanning(channel, panning.left, panning.right);
}
