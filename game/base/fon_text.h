// Bitmap-font text: a font made of one picture holding every glyph and a description file beside it (the
// picture's path with "ini" for its last three characters) that gives each glyph's cell. Texts are drawn glyph
// by glyph as textured quads that follow the drawing layer's rotation, scale, origin, colour and alpha: plain,
// word-wrapped, stacked downward, or with one of six moving effects. aFonText animates a text whose glyphs fly
// in from one point, stay, and fade out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace game {

// The moving effects, each displacing (or resizing, or turning) every glyph by the sine of a phase in degrees
// that grows by a step from glyph to glyph.
#define FON_TEXT_EFFECTS(X) \
    X(Wave)     /* across the baseline */             \
    X(Wiggle)   /* along the baseline */              \
    X(Bouncy)   /* to one side of the baseline only */ \
    X(Wobble)   /* round a small circle */            \
    X(SineSize) /* growing and shrinking about each centre */ \
    X(Swing)    /* turning about each glyph's top centre */

enum class FonEffect {
#define FON_TEXT_EFFECT_ENUM(name) name,
    FON_TEXT_EFFECTS(FON_TEXT_EFFECT_ENUM)
#undef FON_TEXT_EFFECT_ENUM
};

class FonText {
public:
    // The glyph tables cover every byte value.
    static constexpr int kGlyphs = 256;

    // Loads the sheet with the image flags and reads its description file. A sheet that cannot be loaded or a
    // missing description file ends the program with a runtime error naming it; a damaged description gives
    // nullptr, and fonTextError() says why.
    static std::shared_ptr<FonText> Create(const std::string& sheetPath, int imageFlags);
    // The font of a sheet already loaded and the lines of its description file; nullptr when the lines are
    // damaged (fonTextError() says how; `name` names the file in that message).
    static std::shared_ptr<FonText> fromDescription(platform::ImagePtr sheet, const std::vector<std::string>& lines,
                                                    const std::string& name);

    void Draw(std::string_view text, float x, float y, bool centre, float spacing) const;
    // Word-wrapped to `width` (times the layer's x scale when `scaleWidth`): lines trunc(0.8 glyph heights)
    // apart, a carriage return breaking a line too; centred on x with `centre`. A word is measured over all its
    // characters; a space the font defines is drawn too.
    void DrawJustified(std::string_view text, float x, float y, bool centre, float spacing, float width,
                       bool scaleWidth) const;
    // The glyphs stacked along the layer's rotation + 90 degrees (downward when unrotated), at the left edge of a
    // column as wide as the widest glyph; with `centre` the column is centred on x.
    void DrawVertical(std::string_view text, float x, float y, bool centre, float spacing) const;
    // The text with a moving effect: `phase` (degrees) is the first glyph's, each drawn glyph adds `step`.
    void DrawEffect(FonEffect effect, std::string_view text, float x, float y, float phase, float step,
                    float amplitude, bool centre, float spacing) const;
#define FON_TEXT_EFFECT_METHOD(name)                                                                          \
    void Draw##name(std::string_view text, float x, float y, float phase, float step, float amplitude,       \
                    bool centre, float spacing) const {                                                      \
        DrawEffect(FonEffect::name, text, x, y, phase, step, amplitude, centre, spacing);                    \
    }
    FON_TEXT_EFFECTS(FON_TEXT_EFFECT_METHOD)
#undef FON_TEXT_EFFECT_METHOD

    // Width of the text in font pixels: a space is 0.3 glyph heights, a defined glyph its width + spacing,
    // other characters nothing; one spacing less in all.
    float textWidth(std::string_view text, float spacing) const;

    int blockHeight() const { return blockHeight_; }
    int maskColor() const { return maskColor_; }
    bool packed() const { return packed_; }
    bool defines(unsigned char code) const { return glyphs_[code].defined; }
    // The glyph's top-left on the sheet (centred in its square cell for unpacked fonts) and its width.
    float glyphX(unsigned char code) const { return glyphs_[code].x; }
    float glyphY(unsigned char code) const { return glyphs_[code].y; }
    int glyphWidth(unsigned char code) const { return glyphs_[code].width; }
    const platform::ImagePtr& sheet() const { return sheet_; }

    // Draws the glyph's quad (0, 0)-(width, height) at (x, y) with the layer's state, turned and scaled about
    // (handleX, 0) of the quad; (width, height) default to the glyph's own size.
    void drawGlyph(unsigned char code, float x, float y, float width = -1, float height = -1,
                   float handleX = 0) const;

private:
    struct Glyph {
        bool defined = false;
        float x = 0, y = 0;
        int width = 0;
    };

    platform::ImagePtr sheet_;
    int blockHeight_ = 0;
    int maskColor_ = 0;
    bool packed_ = false;
    std::array<Glyph, kGlyphs> glyphs_{};
};

using FonTextPtr = std::shared_ptr<FonText>;

// Why the last FonText::Create or fromDescription gave nullptr.
const std::string& fonTextError();

// A text whose glyphs fly in from one point (sT to aT), stay (to dT) and fade out (to rT), drawn by Update once a
// frame with the layer's rotation, scale and origin as they were at its creation.
class aFonText {
public:
    // Source modes: every glyph flies in from the middle glyph's place (0), the first's (-1) or the last's (1);
    // any other mode flies in from (0, 0).
    static void Create(std::string_view text, FonTextPtr font, float x, float y, int32_t delay, int32_t flyIn,
                       int32_t display, int32_t fadeOut, float spacing, bool centre, int32_t sourceMode);
    // Draws every animated text and removes those whose time is over; the drawing state is left as it was.
    static void Update();
    // Removes this text from the animated texts (it is deleted).
    void Destroy();
    // Removes every animated text.
    static void DestroyAll();
    static const std::vector<std::unique_ptr<aFonText>>& all();

    int32_t sT = 0, aT = 0, dT = 0, rT = 0;
    std::string str;
    std::vector<float> srcX, srcY, dstX, dstY, vX, vY;
    FonTextPtr f;
    float thisScaleX = 1, thisScaleY = 1, thisOriginX = 0, thisOriginY = 0, thisRotation = 0;
    float textLength = 0;

private:
    void draw(int32_t now) const;
};

}  // namespace game
