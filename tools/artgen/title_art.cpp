// The game's title: the main menu's lettering (drawn at (220, 30) over the backdrop, above the
// first item at y 175) and the intro's sharp title with its blurred double.
#include <algorithm>

#include "art_context.h"
#include "draw.h"
#include "lettering.h"

namespace {

constexpr int32_t menuTitleWidth = 360;
constexpr int32_t menuTitleHeight = 130;
constexpr int32_t introTitleWidth = 540;
constexpr int32_t introTitleHeight = 140;
// The intro draws the blurred copies about this far up and left of the sharp title.
constexpr int32_t blurMargin = 12;

// The lettering centred in a picture of the given size, leaving room below for a rule when asked.
Image TitlePicture(const ArtContext& context, int32_t width, int32_t height, int32_t ruleSpace) {
    Image picture(width, height);
    Mask text = FitTextMask(context.serifBoldFont, "Vorlith", width - 28, height - 28 - ruleSpace);
    int32_t x = (width - text.width) / 2;
    int32_t y = (height - ruleSpace - text.height) / 2;
    PaintLettering(picture, text, x, y, GoldLettering());
    if (ruleSpace > 0) {
        // A thin gold rule with a diamond in the middle under the name.
        float ruleY = y + text.height + ruleSpace * 0.6f;
        float half = text.width * 0.42f;
        float cx = width / 2.0f;
        DrawLine(picture, cx - half, ruleY + 1.5f, cx + half, ruleY + 1.5f, 4.0f,
                 Rgb(34, 20, 10, 160));
        DrawLine(picture, cx - half, ruleY, cx + half, ruleY, 2.0f, Rgb(232, 186, 96));
        Mask diamond(width, height);
        FillPolygon(
            diamond,
            {{cx, ruleY - 7.0f}, {cx + 7.0f, ruleY}, {cx, ruleY + 7.0f}, {cx - 7.0f, ruleY}});
        PaintMask(picture, DilateMask(diamond, 1.5f), 0, 0, Rgb(34, 20, 10));
        PaintMask(picture, diamond, 0, 0, Rgb(250, 214, 130));
    }
    return picture;
}

}  // namespace

bool PaintTitles(const ArtContext& context) {
    Image menuTitle = TitlePicture(context, menuTitleWidth, menuTitleHeight, 14);
    Image introTitle = TitlePicture(context, introTitleWidth, introTitleHeight, 0);
    Image padded(introTitleWidth + 2 * blurMargin, introTitleHeight + 2 * blurMargin);
    Composite(padded, introTitle, blurMargin, blurMargin);
    // The blurred double glows: warmer, brighter and a little denser than a plain blur.
    Image blurred = BlurImage(padded, 8);
    for (Colour& c : blurred.pixels) {
        float alpha = std::min(1.0f, c.a * 1.5f);
        c = Mix(c, Rgb(255, 214, 130), 0.5f);
        c.a = alpha;
    }
    return Save(context, "vlt_text.png", menuTitle, PngChannels::Rgba) &&
           Save(context, "logotext.png", introTitle, PngChannels::Rgba) &&
           Save(context, "logotext_blur.png", blurred, PngChannels::Rgba);
}
