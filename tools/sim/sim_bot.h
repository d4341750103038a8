// The old band bot, kept as the simple baseline the computer players' strengths are measured
// against (vorlith-sim --strengths normal,band): for every new block it picks the lowest target
// column inside its building band and holds left or right on its control set's keys until the
// block is there. It builds low and does not try to win.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "play/player_field.h"

// The keys a bot writes into; GameAssets::keyState points here while bots play.
struct SimKeyboard {
    Uint8 keys[SDLK_LAST] = {};
};

struct SimBot {
    // Columns the bot builds on, inclusive: solid cells of its blocks stay between them.
    int32_t bandLeft = 0;
    int32_t bandRight = fieldColumns - 1;
    // Blocks the field has taken in so far (placed and broken); a change means a new block.
    int32_t blocksSeen = -1;
    bool hasBlock = false;
    int32_t targetColumn = 0;
};

// The bot's band: widthColumns columns centred on the field, where new blocks enter.
SimBot MakeCentredBot(int32_t widthColumns);

// The column (of the block grid's left edge) at which dropping the falling block straight down
// leaves it lowest in the pile, within the bot's band; ties go to the column nearest the block.
int32_t ChooseTargetColumn(const SimBot& bot, const PlayerField& field);

// Chooses a target when a new block has entered, then sets the field's two keys in the keyboard.
void SteerBot(SimBot& bot, const PlayerField& field, SimKeyboard& keyboard);
