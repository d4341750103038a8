// The things that stand in the landscapes, each painted straight onto a picture, standing on the
// ground at baseY and centred (or starting) at x.
#pragma once

#include "image.h"
#include "random.h"

// A temple with a curved stepped tower over a pillared hall.
void PaintTemple(Image& image, float x, float baseY, float width, float height, uint32_t seed);
// A small shrine with a round dome.
void PaintShrine(Image& image, float x, float baseY, float width, uint32_t seed);
void PaintPalm(Image& image, float x, float baseY, float height, float bend, Random& random);
void PaintBarn(Image& image, float x, float baseY, float width, uint32_t seed);
void PaintFarmhouse(Image& image, float x, float baseY, float width, uint32_t seed);
void PaintTree(Image& image, float x, float baseY, float radius, Random& random);
void PaintFence(Image& image, float fromX, float toX, float baseY);
// A wall with a broken top and empty windows.
void PaintRuinedWall(Image& image, float fromX, float toX, float baseY, float height,
                     Random& random);
void PaintBrokenTower(Image& image, float x, float baseY, float width, float height,
                      Random& random);
void PaintDeadTree(Image& image, float x, float baseY, float height, Random& random);
void PaintCrater(Image& image, float x, float y, float radius);
void PaintWirePosts(Image& image, float fromX, float toX, float baseY);
