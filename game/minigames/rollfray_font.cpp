// The arena game's text drawer and its effects.
#include "game/minigames/rollfray_font.h"

#include <cmath>

#include "platform/graphics.h"
#include "platform/maths.h"

namespace game::rollfray {

namespace {

// Makes the font current for one drawing and restores the previous one.
class CurrentFont {
public:
    // The old font is read in the initialiser, before the body replaces it; the other order would
    // save the new font and restore nothing.
    explicit CurrentFont(const platform::FontPtr& font) : previous_(platform::currentFont()) {
        platform::setFont(font);
    }
    ~CurrentFont() { platform::setFont(previous_); }
    // A copy would put the old font back a second time when it is destroyed, perhaps after another
    // font has been set.
    CurrentFont(const CurrentFont&) = delete;
    CurrentFont& operator=(const CurrentFont&) = delete;

private:
    platform::FontPtr previous_;
};

}  // namespace

std::shared_ptr<ArenaFont> ArenaFont::Create(const std::string& path, int pixelSize) {
    auto font = platform::loadFont(path, pixelSize, true);
    return font ? std::make_shared<ArenaFont>(std::move(font)) : nullptr;
}

// The loop adds the spacing after each character, so the last one is taken off again: three
// characters of advance 10 with spacing 5 give 45 - 5 = 40. Empty text returns early, as it would
// otherwise measure -spacing.
float ArenaFont::textWidth(std::string_view text, float spacing) const {
    if (text.empty()) return 0;
    float width = 0;
    // Through unsigned char, codes above 127 stay positive glyph numbers where char is signed.
    for (char c : text) width += static_cast<float>(font_->glyph(static_cast<unsigned char>(c)).advance) + spacing;
    return width - spacing;
}

void ArenaFont::Draw(std::string_view text, float x, float y, bool centred, float spacing) const {
    const CurrentFont current(font_);
    const float sx = platform::currentDrawState().scaleX;
    // textWidth knows nothing of the current scale, so half of it is multiplied by sx to get the
    // shift on screen.
    if (centred) x -= textWidth(text, spacing) * sx * 0.5f;
    if (spacing == 0) {
        platform::drawText(text, x, y);
        return;
    }
    // With spacing the characters are drawn one at a time, the pen moving by the scaled advance
    // plus spacing, the same sum that textWidth makes.
    for (char c : text) {
        platform::drawText(std::string_view(&c, 1), x, y);
        x += (static_cast<float>(font_->glyph(static_cast<unsigned char>(c)).advance) + spacing) * sx;
    }
}

void ArenaFont::DrawEffect(Effect effect, std::string_view text, float x, float y, float phase, float step,
                           float amplitude, bool centred, float spacing) const {
    const CurrentFont current(font_);
    const platform::DrawState saved = platform::currentDrawState();
    const float sx = saved.scaleX, sy = saved.scaleY;
    const float height = static_cast<float>(font_->height());
    if (centred) x -= textWidth(text, spacing) * sx * 0.5f;
    // The pen x moves by the plain advance only; the effect's displacement goes into the single
    // drawing call, so it does not add up along the text.
    for (char c : text) {
        const float advance = static_cast<float>(font_->glyph(static_cast<unsigned char>(c)).advance);
        const float s = static_cast<float>(platform::sinDeg(phase));
        const std::string_view glyph(&c, 1);
        switch (effect) {
            case Effect::Wave:
                platform::drawText(glyph, x, y - s * amplitude * sy);
                break;
            case Effect::Wiggle:
                platform::drawText(glyph, x - s * amplitude * sx, y);
                break;
            case Effect::Bouncy:
                platform::drawText(glyph, x, y - std::fabs(s) * amplitude * sy);
                break;
            case Effect::Wobble:
                platform::drawText(glyph, x + static_cast<float>(platform::cosDeg(phase)) * amplitude * sx,
                                   y + s * amplitude * sy);
                break;
            case Effect::SineSize: {
                // The amplitude is a fraction of the glyph's size at these calls' scale.
                const float grow = 1 + s * amplitude / 100.0f;
                // The glyph is resized from its top left corner, so it is shifted by half the size
                // it gains or loses to keep its centre: an advance of 10 at grow 1.2 starts 1 to
                // the left and ends 1 to the right.
                platform::setScale(sx * grow, sy * grow);
                platform::drawText(glyph, x + advance * (1 - grow) * 0.5f * sx, y + height * (1 - grow) * 0.5f * sy);
                platform::setScale(sx, sy);
                break;
            }
            case Effect::Swing:
                platform::setRotation(saved.rotation + s * amplitude);
                platform::drawText(glyph, x, y);
                platform::setRotation(saved.rotation);
                break;
        }
        x += (advance + spacing) * sx;
        phase += step;
    }
}

// Greedy wrapping: words join the line until the next one would pass the width, then the line is
// drawn through Draw and y moves down.
void ArenaFont::DrawJustified(std::string_view text, float x, float y, bool centred, float spacing, float width,
                              bool widthScaled) const {
    const float sx = platform::currentDrawState().scaleX, sy = platform::currentDrawState().scaleY;
    if (widthScaled) width *= sx;
    // Truncated before scaling, so a font height of 24 gives 19 (from 19.2) times sy.
    const float lineStep = std::trunc(static_cast<float>(font_->height()) * 0.8f) * sy;
    // Lines of whole words, each no wider than `width` unless one word is.
    std::string line;
    // y advances even when the line is empty, which is how two CRs in a row leave a blank line.
    auto flush = [&] {
        Draw(line, x, y, centred, spacing);
        line.clear();
        y += lineStep;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r') {
            flush();
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ' && text[end] != '\r') ++end;
        const std::string_view word = text.substr(i, end - i);
        const std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // The test needs a non-empty line, so a word wider than the width gets a line of its own
        // and sticks out.
        if (!line.empty() && textWidth(candidate, spacing) * sx > width) flush();
        line = line.empty() ? std::string(word) : line + " " + std::string(word);
        // One space is consumed with the word, but a CR is left for the next round to break the
        // line. In a run of spaces each further one counts as an empty word, so the index still
        // moves on.
        i = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    if (!line.empty()) flush();
}

}  // namespace game::rollfray
