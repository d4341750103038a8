/*
 * Searches for the largest text mask that fits a box, and paints such a mask as shaded letters.
 * The painter derives every layer from one padded canvas: the ink is widened into an outline, the
 * outline is shifted and blurred into a shadow, and the ink is blurred into a relief for the
 * lighting. Shadow, outline and ink go down in that order because each covers part of the one
 * before.
 */
#include "lettering.h"

#include <algorithm>

#include "draw.h"
#include "noise.h"
#include "steady_math.h"
#include "text_render.h"

LetteringStyle GoldLettering() {
    return LetteringStyle{
        Rgb(255, 236, 160), Rgb(178, 108, 34), Rgb(34, 20, 10), 3.0f, 5.0f, 0.65f};
}

LetteringStyle RustLettering() {
    return LetteringStyle{Rgb(214, 96, 80), Rgb(120, 34, 28), Rgb(26, 18, 18), 3.0f, 4.0f, 0.6f};
}

Mask FitTextMask(const std::string& fontFile, const std::string& text, int32_t maxWidth,
                 int32_t maxHeight) {
    // Sizes fall from 160 to 10 by twos, so the first fit is the largest tried; if none fits, the
    // result is an empty mask.
    for (int32_t size = 160; size > 8; size -= 2) {
        Mask mask = CropMask(RenderTextMask(fontFile, size, text), 0.02f, 0);
        if (mask.width == 0) {
            return mask;
        }
        if (mask.width <= maxWidth && mask.height <= maxHeight) {
            return mask;
        }
    }
    return Mask();
}

void PaintLettering(Image& image, const Mask& text, int32_t x, int32_t y,
                    const LetteringStyle& style) {
    // The margin holds the outline, the shifted shadow and its blur; gold gives 3 + 5 + 8 = 16
    // pixels.
    int32_t pad = static_cast<int32_t>(style.outlineWidth + style.shadowOffset) + 8;
    int32_t w = text.width + 2 * pad;
    int32_t h = text.height + 2 * pad;
    Mask ink = PadMask(text, pad, pad, w, h);
    Mask outline = DilateMask(ink, style.outlineWidth);
    int32_t shift = static_cast<int32_t>(style.shadowOffset);
    Mask shadow = BlurMask(PadMask(outline, shift, shift, w, h), 6);
    Mask relief = BlurMask(ink, 4);
    int32_t left = x - pad;
    int32_t top = y - pad;
    Colour shade = Rgb(0, 0, 0);
    shade.a = style.shadowAlpha;
    PaintMask(image, shadow, left, top, shade);
    PaintMask(image, outline, left, top, style.outline);
    PaintMask(image, ink, left, top, [&](int32_t px, int32_t py) {
        int32_t mx = px - left;
        int32_t my = py - top;
        float t = static_cast<float>(my - pad) / static_cast<float>(std::max(1, text.height));
        // A bright band a third of the way down, as on polished metal.
        const float fromBand = (t - 0.3f) * 6.0f;
        // The band peaks at t = 0.3 and falls to about 0.37 a sixth of the text's height away.
        float band = SteadyExp(-(fromBand * fromBand));
        Colour c = Mix(style.fillTop, style.fillBottom, std::clamp(t, 0.0f, 1.0f));
        c = Mix(c, Rgb(255, 250, 230), 0.35f * band);
        // Emboss: light from the top left on the blurred relief.
        float gx = relief.Get(mx + 1, my) - relief.Get(mx - 1, my);
        float gy = relief.Get(mx, my + 1) - relief.Get(mx, my - 1);
        // Coverage grows rightwards and downwards along upper left edges, which makes light
        // positive; opposite edges go negative and darken the colour to 0.45 at most.
        float light = std::clamp((gx + gy) * 2.2f, -1.0f, 1.0f);
        c = light > 0.0f ? Mix(c, Rgb(255, 255, 240), 0.6f * light)
                         : Scaled(c, 1.0f + 0.55f * light);
        c = Scaled(c, 0.92f + 0.12f * Fractal(px / 3.0f, py / 3.0f, 77, 2));
        return c;
    });
}
