// The bitmap font picture in the SFont layout: row 0 holds marker runs before, between and after
// the glyphs '!'..'~'; everything that is not ink has the colour of the bottom-left pixel, which
// becomes transparent. The picture is RGB so that the glyph colours stay exact.
#include <algorithm>
#include <vector>

#include "art_context.h"
#include "draw.h"
#include "text_render.h"

namespace {

constexpr int32_t fontPointSize = 15;
constexpr int32_t firstGlyph = 33;
constexpr int32_t lastGlyph = 126;
// Room for the dark outline (1 px all round) and the drop shadow (1 px more right and below).
constexpr int32_t padLeft = 1;
constexpr int32_t padTop = 1;
constexpr int32_t padRight = 2;
constexpr int32_t padBottom = 2;

const Colour markerColour = Rgb(0, 255, 0);
const Colour keyColour = Rgb(255, 0, 255);
const Colour outlineColour = Rgb(30, 22, 14);
const Colour fillTop = Rgb(255, 252, 238);
const Colour fillBottom = Rgb(244, 204, 122);

// Paints one glyph's ink into the sheet at (left, 1); inkTop..inkBottom are the rows of the
// rendered line that any glyph uses.
void PaintGlyph(Image& sheet, const Mask& glyph, int32_t left, int32_t inkTop, int32_t inkBottom) {
    int32_t cellWidth = glyph.width + padLeft + padRight;
    int32_t cellHeight = inkBottom - inkTop + 1 + padTop + padBottom;
    Mask ink = PadMask(glyph, padLeft, padTop - inkTop, cellWidth, cellHeight);
    Mask solid(cellWidth, cellHeight);
    for (size_t i = 0; i < ink.values.size(); ++i) {
        solid.values[i] = ink.values[i] > 0.2f ? 1.0f : 0.0f;
    }
    Mask outline = DilateMask(solid, 1.0f);
    for (int32_t y = 0; y < cellHeight; ++y) {
        for (int32_t x = 0; x < cellWidth; ++x) {
            float shadow =
                solid.Get(x - 1, y - 1) + solid.Get(x - 2, y - 1) + solid.Get(x - 1, y - 2);
            float coverage = ink.Get(x, y);
            Colour c;
            if (coverage > 0.2f) {
                float t = static_cast<float>(y) / static_cast<float>(cellHeight - 1);
                Colour fill = Mix(fillTop, fillBottom, std::clamp(t * 1.3f - 0.15f, 0.0f, 1.0f));
                c = Mix(outlineColour, fill, std::clamp((coverage - 0.2f) / 0.6f, 0.0f, 1.0f));
            } else if (outline.Get(x, y) > 0.5f || shadow > 0.0f) {
                c = outlineColour;
            } else {
                continue;
            }
            c.a = 1.0f;
            sheet.At(left + x, 1 + y) = c;
        }
    }
}

}  // namespace

bool PaintFontSheet(const ArtContext& context) {
    std::vector<Mask> glyphs;
    int32_t inkTop = 1 << 20;
    int32_t inkBottom = -1;
    for (int32_t code = firstGlyph; code <= lastGlyph; ++code) {
        Mask glyph = RenderTextMask(context.sansBoldFont, fontPointSize,
                                    std::string(1, static_cast<char>(code)));
        if (glyph.width == 0) {
            return false;
        }
        for (int32_t y = 0; y < glyph.height; ++y) {
            for (int32_t x = 0; x < glyph.width; ++x) {
                if (glyph.Get(x, y) > 0.05f) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        glyphs.push_back(std::move(glyph));
    }
    int32_t cellHeight = inkBottom - inkTop + 1 + padTop + padBottom;
    int32_t width = 1;
    for (const Mask& glyph : glyphs) {
        width += glyph.width + padLeft + padRight + 1;
    }
    Image sheet(width, cellHeight + 1, keyColour);
    int32_t x = 0;
    sheet.At(x++, 0) = markerColour;
    for (const Mask& glyph : glyphs) {
        PaintGlyph(sheet, glyph, x, inkTop, inkBottom);
        x += glyph.width + padLeft + padRight;
        sheet.At(x++, 0) = markerColour;
    }
    return Save(context, "font.png", sheet, PngChannels::Rgb);
}
