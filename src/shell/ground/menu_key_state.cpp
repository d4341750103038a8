// The menus' key state with every gamepad on the arrow keys and Return.
#include "shell/ground/menu_key_state.h"

#include "shell/ground/gamepads.h"

void PressMenuKeys(Uint8* keys, int32_t /*pad*/, const GamepadHeld& held) {
    HoldKey(keys, SDLK_LEFT, held.left);
    HoldKey(keys, SDLK_RIGHT, held.right);
    HoldKey(keys, SDLK_UP, held.up);
    HoldKey(keys, SDLK_DOWN, held.down);
    HoldKey(keys, SDLK_RETURN, held.button);
}
