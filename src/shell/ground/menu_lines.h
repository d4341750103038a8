// The look the set-up menu and the Settings screen share: the backdrop and one line of text for
// each item, left-aligned under each other.
#pragma once

#include <string>
#include <vector>

// Blits the backdrop, draws line k (from 0) at x = 20, y = 20 + k * the font height, and presents
// the whole screen, then waits for the frame's deadline; lines the screen already shows are neither
// drawn nor presented again (ShowMenuFrame). Each menu screen calls it once a frame, after its key
// rules. A large text, when given, stands under the lines in letters four times the font's size
// (an invite code to read out to friends).
void DrawMenuLines(const std::vector<std::string>& lines, const std::string& large = {});
