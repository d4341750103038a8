// The winner and loser pictures laid over a player's 400 x 300 quadrant at the end of a game: a
// plaque in the middle, transparent around it so the last frame of the game shows through, and an
// opaque name plate in the top-left corner on which the results screen prints a player's totals.
#include "art_context.h"
#include "draw.h"
#include "lettering.h"
#include "scenery.h"

namespace {

constexpr int32_t signWidth = 400;
constexpr int32_t signHeight = 300;
// The name plate holds two lines of the game's font from (2, 2): "Total score: 99999" (212 pixels
// wide) and "Wins: 9", each 19 pixels high, with room to spare.
constexpr float plateRight = 236.0f;
constexpr float plateBottom = 50.0f;

Mask RoundedBox(float x0, float y0, float x1, float y1, float radius) {
    Mask box(signWidth, signHeight);
    FillRoundedBox(box, x0, y0, x1, y1, radius);
    return box;
}

// A framed plaque with the word on it; frame and face colours make the mood.
void PaintPlaque(Image& sign, const ArtContext& context, const std::string& word,
                 const Colour& frameLight, const Colour& frameDark, const Colour& face,
                 const LetteringStyle& style) {
    const float x0 = 56.0f, y0 = 98.0f, x1 = 344.0f, y1 = 202.0f;
    Mask shadow = BlurMask(RoundedBox(x0 + 5.0f, y0 + 7.0f, x1 + 5.0f, y1 + 7.0f, 14.0f), 8);
    PaintMask(sign, shadow, 0, 0, Rgb(0, 0, 0, 150));
    Mask frame = RoundedBox(x0, y0, x1, y1, 14.0f);
    PaintGradientMask(sign, frame, y0, y1, frameLight, frameDark);
    Mask inner = RoundedBox(x0 + 7.0f, y0 + 7.0f, x1 - 7.0f, y1 - 7.0f, 9.0f);
    PaintMask(sign, DilateMask(inner, 1.0f), 0, 0, Scaled(frameDark, 0.5f));
    PaintGradientMask(sign, inner, y0, y1, face, Scaled(face, 0.6f));
    Mask text = FitTextMask(context.serifBoldFont, word, 230, 58);
    PaintLettering(sign, text, (signWidth - text.width) / 2, 150 - text.height / 2, style);
}

// A plate hanging from the top-left corner, square where it meets the quadrant's edges and rounded
// at its free corner; framed and faced like the plaque, its face opaque so that the text printed on
// it never mixes with the game beneath.
void PaintNamePlate(Image& sign, const Colour& frameLight, const Colour& frameDark,
                    const Colour& face) {
    const float radius = 8.0f;
    auto cornerBox = [](float x1, float y1, float r) {
        Mask box(signWidth, signHeight);
        FillBox(box, 0.0f, 0.0f, x1, y1 - r);
        FillBox(box, 0.0f, 0.0f, x1 - r, y1);
        FillEllipse(box, x1 - r, y1 - r, r, r);
        return box;
    };
    Mask shadow = BlurMask(cornerBox(plateRight + 4.0f, plateBottom + 5.0f, radius), 5);
    PaintMask(sign, shadow, 0, 0, Rgb(0, 0, 0, 150));
    PaintGradientMask(sign, cornerBox(plateRight, plateBottom, radius), 0.0f, plateBottom,
                      frameLight, frameDark);
    const float inset = 5.0f;
    Mask inner = cornerBox(plateRight - inset, plateBottom - inset, radius - 3.0f);
    PaintMask(sign, DilateMask(inner, 1.0f), 0, 0, Scaled(frameDark, 0.5f));
    // Two pixels of frame above and left of the face: the text starts there.
    Mask faceMask(signWidth, signHeight);
    for (int32_t y = 2; y < signHeight; ++y) {
        for (int32_t x = 2; x < signWidth; ++x) {
            faceMask.At(x, y) = inner.Get(x, y);
        }
    }
    PaintGradientMask(sign, faceMask, 0.0f, plateBottom, face, Scaled(face, 0.7f));
}

}  // namespace

bool PaintResultSigns(const ArtContext& context) {
    Image winner(signWidth, signHeight);
    AddGlow(winner, 200.0f, 150.0f, 190.0f, Rgb(255, 214, 120, 110));
    Random random(808);
    for (int32_t i = 0; i < 14; ++i) {
        // Sparkles scattered around the plaque.
        float x = random.Range(40.0f, 360.0f);
        float y = random.Range(0.0f, 1.0f) < 0.5f ? random.Range(50.0f, 92.0f)
                                                  : random.Range(210.0f, 250.0f);
        float r = random.Range(3.0f, 7.0f);
        DrawLine(winner, x - r, y, x + r, y, 1.5f, Rgb(255, 240, 180, 220));
        DrawLine(winner, x, y - r, x, y + r, 1.5f, Rgb(255, 240, 180, 220));
        FillCircle(winner, x, y, 1.5f, Rgb(255, 255, 230));
    }
    PaintPlaque(winner, context, "WINNER", Rgb(255, 226, 140), Rgb(168, 102, 30),
                Rgb(120, 24, 30, 240), GoldLettering());
    PaintNamePlate(winner, Rgb(255, 226, 140), Rgb(168, 102, 30), Rgb(120, 24, 30));
    Image loser(signWidth, signHeight, Rgb(10, 10, 20, 70));
    PaintPlaque(loser, context, "LOSER", Rgb(150, 150, 156), Rgb(70, 70, 76), Rgb(66, 64, 70, 240),
                RustLettering());
    PaintNamePlate(loser, Rgb(150, 150, 156), Rgb(70, 70, 76), Rgb(66, 64, 70));
    return Save(context, "winner.png", winner, PngChannels::Rgba) &&
           Save(context, "loser.png", loser, PngChannels::Rgba);
}
