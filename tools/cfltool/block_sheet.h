// cfltool sheet: a contact sheet of an archive's block prototypes, to look at a block set at a
// glance. One tile a prototype, in block file order, left to right and top to bottom: its number
// and picture name, its picture, its shape as a small grid, and its weight, capacity and strength,
// written with the archive's own font.
#pragma once

#include <string>

// Writes the sheet as a PNG and prints its size; 1 with a "cfltool: ..." line on failure.
int DrawBlockSheet(const std::string& archive, const std::string& out);
