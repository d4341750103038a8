// Everything one frame of play takes from outside the rules, as one small record: a person's keys
// and gamepad, a replay, a computer player and a network peer all fill the same command, and the
// rules read nothing else.
#pragma once

#include <array>
#include <cstdint>

#include "shell/ground/settings.h"

// A match has a field for each of its players, one at each seat.
constexpr int32_t maxPlayers = seatCount;

// The two keys that steer one field, as held in this frame.
struct FieldControls {
    bool leftHeld = false;
    bool rightHeld = false;
};

struct FrameCommand {
    // Milliseconds since the previous frame, 0 or more.
    int32_t elapsedMs = 0;
    // Player k's field (k = 1..4) at index k - 1; seats without a field are left released.
    std::array<FieldControls, maxPlayers> controls{};
    // Escape held or the window asked to close: the game ends without a winner after this frame.
    bool aborted = false;
};
