// The arena game's text drawer: texts drawn in one font, plain or with moving effects that displace (or resize)
// each character by the sine of a phase that grows from character to character. It uses the current colour,
// alpha and scale of the drawing layer (rotation is not used by the arena's texts).
#pragma once

#include <string>
#include <string_view>

#include "platform/font.h"

namespace game::rollfray {

class ArenaFont {
public:
    // The font file at its pixel size; nullptr when it cannot be loaded.
    static std::shared_ptr<ArenaFont> Create(const std::string& path, int pixelSize);
    explicit ArenaFont(platform::FontPtr font) : font_(std::move(font)) {}

    // The text in one piece, its left edge at x (or centred on x).
    void Draw(std::string_view text, float x, float y, bool centred, float spacing) const;
    // The moving effects: each character is displaced (or resized, or turned) by the sine of its phase, which
    // starts at `phase` (degrees) and grows by `step` from character to character.
    enum class Effect {
        Wave,      // across the baseline
        Wiggle,    // along the baseline
        Bouncy,    // upwards only
        Wobble,    // round a small circle
        SineSize,  // growing and shrinking about each centre
        Swing,     // turning about each top
    };
    void DrawEffect(Effect effect, std::string_view text, float x, float y, float phase, float step, float amplitude,
                    bool centred, float spacing) const;
    // Word-wrapped to `width` (scaled by the current scale when `widthScaled`), lines 0.8 glyph heights apart; a
    // CR breaks a line too.
    void DrawJustified(std::string_view text, float x, float y, bool centred, float spacing, float width,
                       bool widthScaled) const;

    // Width of the text in unscaled pixels with `spacing` between characters.
    float textWidth(std::string_view text, float spacing) const;

private:
    platform::FontPtr font_;
};

}  // namespace game::rollfray
