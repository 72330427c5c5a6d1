// Bitmap-font text: the description file reader, the drawing operations and the animated fly-in texts.
#include "game/base/fon_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/base/text_helpers.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

namespace {

// Set by fail and read through fonTextError. A later successful load does not clear it, so it is
// meaningful only right after a loader has returned null.
std::string lastError;

constexpr int kMaxBlockHeight = 4096;
// A description holds a few lines per glyph of at most 255: anything near this size is not one.
constexpr int64_t kMaxDescriptionBytes = 1 << 20;
// The description's fields stand after a 10-character label ("maskcolor=", "height=   ").
constexpr std::size_t kLabelWidth = 10;

// Records the message and yields the null font, so that a loader can report and leave in one
// return statement.
std::shared_ptr<FonText> fail(std::string message) {
    lastError = std::move(message);
    return nullptr;
}

// An integer as the game's files write them: leading blanks, a sign, then decimal digits, "$" and hexadecimal
// digits, or "%" and binary digits; what follows is ignored.
int32_t parseInteger(std::string_view text) {
    // Examples: " -12,5" gives -12, "$1F" gives 31, "%101" gives 5, and a text without digits
    // gives 0.
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') base = 16, ++i;
    else if (i < text.size() && text[i] == '%') base = 2, ++i;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        // A character that is no digit at all maps to the base itself, so the one test below stops
        // at it as well as at a digit too large for the base, such as "a" in decimal or "2" in
        // binary.
        const int digit = std::isdigit(c) != 0 ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : base);
        if (digit >= base) break;
        // Unsigned arithmetic wraps instead of overflowing: "$FFFFFFFF" collects all 32 bits and
        // comes out as -1 after the cast.
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// The view points into `line`, which must outlive it. A line of 10 characters or fewer gives an
// empty view, which parseInteger reads as 0; "height=   16" gives "16".
std::string_view afterLabel(const std::string& line) {
    return line.size() > kLabelWidth ? std::string_view(line).substr(kLabelWidth) : std::string_view();
}

// The layer's rotation as the pen's directions: along the baseline (c, s) and across it, toward the glyphs'
// bottoms (c90, s90).
struct Pen {
    // The position already includes the layer's scale and rotation, while the lengths given to
    // advance and down are unscaled. At rotation 0, (c, s) is (1, 0) and (c90, s90) is (0, 1), so
    // "across" means down the screen.
    float x, y;
    float sx, sy;
    float c, s, c90, s90;

    // Scale and rotation are read once, here. A rotation set while a text is being drawn, as Swing
    // does for its glyphs, therefore leaves the direction of the baseline alone.
    Pen(float startX, float startY) : x(startX), y(startY) {
        const platform::DrawState& state = platform::currentDrawState();
        sx = state.scaleX, sy = state.scaleY;
        c = static_cast<float>(platform::cosDeg(state.rotation));
        s = static_cast<float>(platform::sinDeg(state.rotation));
        c90 = static_cast<float>(platform::cosDeg(state.rotation + 90));
        s90 = static_cast<float>(platform::sinDeg(state.rotation + 90));
    }
    // Moves along the baseline by a length in font pixels.
    void advance(float length) { x += c * length * sx, y += s * length * sy; }
    // Moves across the baseline by a length in font pixels.
    void down(float length) { x += c90 * length * sx, y += s90 * length * sy; }
};

// Keeps the layer's state and puts it back when the scope ends.
class DrawStateScope {
public:
    // The state is copied, not referenced, because the setters called inside the scope change the
    // current one.
    DrawStateScope() : saved_(platform::currentDrawState()) {}
    // Alpha, blend, rotation, scale and origin are put back, but not the colour: a scope that sets
    // the colour has to restore it itself.
    ~DrawStateScope() {
        platform::setAlpha(saved_.alpha);
        platform::setBlend(saved_.blend);
        platform::setRotation(saved_.rotation);
        platform::setScale(saved_.scaleX, saved_.scaleY);
        platform::setOrigin(saved_.originX, saved_.originY);
    }
    // A copy would put the same state back a second time, at the end of its own lifetime.
    DrawStateScope(const DrawStateScope&) = delete;
    DrawStateScope& operator=(const DrawStateScope&) = delete;

private:
    platform::DrawState saved_;
};

// Owns the running texts in order of creation, which is also the order they are drawn in, so a
// later text covers an earlier one.
std::vector<std::unique_ptr<aFonText>> animatedTexts;

}  // namespace

const std::string& fonTextError() { return lastError; }

// Fails in two ways: a missing sheet or description ends the program, while an oversized or
// damaged description returns null with the reason in fonTextError.
std::shared_ptr<FonText> FonText::Create(const std::string& sheetPath, int imageFlags) {
    auto sheet = platform::loadImage(sheetPath, imageFlags);
    if (!sheet) platform::runtimeError("Could not load Image " + sheetPath);
    // The last three characters are replaced, so "big.png" leads to "big.ini"; the extension must
    // have three letters. The min keeps the subtraction from wrapping below zero on a shorter
    // path.
    const std::string description =
        sheetPath.substr(0, sheetPath.size() - std::min<std::size_t>(3, sheetPath.size())) + "ini";
    // Checked before reading, so that an oversized file is refused without being loaded into
    // memory.
    if (const int64_t size = platform::fileSize(description); size > kMaxDescriptionBytes)
        return fail("Font description " + description + " is too large: " + platform::intToText(size) +
                    " bytes, at most " + platform::intToText(kMaxDescriptionBytes));
    const auto lines = platform::readAllLines(description);
    if (!lines) platform::runtimeError("Could not find " + description);
    return fromDescription(std::move(sheet), *lines, description);
}

// Reads in file order: mask colour on the fourth line, packed flag on the fifth, the height after
// [text], then glyph lines from [charset] to the end. The font is handed out only when all of it
// is valid; an early return drops the half-filled one.
std::shared_ptr<FonText> FonText::fromDescription(platform::ImagePtr sheet, const std::vector<std::string>& lines,
                                                  const std::string& name) {
    // Takes a zero-based index and reports it counted from 1. An index equal to lines.size() names
    // the line just past the end, where something was expected.
    const auto damaged = [&](std::size_t line, const std::string& why) {
        return fail("Damaged font description " + name + ", line " + platform::intToText(int64_t(line) + 1) + ": " +
                    why);
    };
    if (!sheet) return fail("Could not load Image for " + name);
    if (lines.size() < 5) return damaged(lines.size(), "the file ends before the packed flag");
    auto font = std::make_shared<FonText>();
    font->sheet_ = std::move(sheet);
    font->maskColor_ = parseInteger(afterLabel(lines[3]));
    // Only the last character decides: 0 means not packed, any other digit means packed.
    if (lines[4].empty() || std::isdigit(static_cast<unsigned char>(lines[4].back())) == 0)
        return damaged(4, "the packed flag must end the line as a digit");
    font->packed_ = lines[4].back() != '0';

    std::size_t i = 5;
    // Moves the shared index `i` to the line after the header, so the sections must come in the
    // order they are asked for. A header has to match the whole line exactly.
    const auto skipPast = [&](std::string_view header) {
        while (i < lines.size() && lines[i] != header) ++i;
        if (i == lines.size()) return false;
        ++i;
        return true;
    };
    if (!skipPast("[text]")) return damaged(i, "no [text] section");
    // The header may have been the last line, so the index is tested before the height is read.
    if (i == lines.size()) return damaged(i, "the [text] section has no glyph height");
    font->blockHeight_ = parseInteger(afterLabel(lines[i]));
    if (font->blockHeight_ < 1 || font->blockHeight_ > kMaxBlockHeight)
        return damaged(i, "the glyph height must be from 1 to " + platform::intToText(kMaxBlockHeight));
    if (!skipPast("[charset]")) return damaged(i, "no [charset] section");

    const float sheetWidth = static_cast<float>(font->sheet_->width());
    const float sheetHeight = static_cast<float>(font->sheet_->height());
    const float height = static_cast<float>(font->blockHeight_);
    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        // character, separator, then x "," y "," width, the width ending at the line end or a further ",".
        const std::string_view cell = line.size() > 2 ? std::string_view(line).substr(2) : std::string_view();
        // Since all non-empty lines from here on are taken as glyphs, another section header after
        // [charset] fails this test too.
        if (countChar(cell, ",") < 2) return damaged(i, "a glyph needs x, y and width after its character");
        // The unsigned cast keeps characters above 127 from becoming negative indices. A character
        // listed twice takes its last entry, as each field is overwritten.
        Glyph& glyph = font->glyphs_[static_cast<unsigned char>(line[0])];
        glyph.defined = true;
        glyph.x = static_cast<float>(platform::textToFloat(getStringField(cell, ",", 0)));
        glyph.y = static_cast<float>(platform::textToFloat(getStringField(cell, ",", 1)));
        glyph.width = parseInteger(getStringField(cell, ",", 2));
        // In an unpacked sheet x names the left edge of a square cell with the glyph centred in
        // it. With height 32, width 20 and x 64, the glyph itself starts at 64 + 6 = 70.
        if (!font->packed_) glyph.x += static_cast<float>(font->blockHeight_ - glyph.width) * 0.5f;
        // Tested after the centring shift, on the final cell, so that drawGlyph can take its
        // source rectangle without checking it again.
        const bool onSheet = glyph.width >= 0 && glyph.x >= 0 && glyph.y >= 0 &&
                             glyph.x + static_cast<float>(glyph.width) <= sheetWidth && glyph.y + height <= sheetHeight;
        if (!onSheet)
            return damaged(i, "the glyph's cell lies outside the sheet");
    }
    return font;
}

// Measures in unscaled font pixels; callers apply the scale. With height 20, glyphs 10 and 12 wide
// and spacing 2, "A B" is 12 + 6 + 14 - 2 = 30: a space takes 0.3 of the height and no spacing,
// and the spacing after the last glyph is taken off.
float FonText::textWidth(std::string_view text, float spacing) const {
    if (text.empty()) return 0;
    float width = 0;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch == ' ') width += static_cast<float>(blockHeight_) * 0.3f;
        else if (defines(code)) width += static_cast<float>(glyphWidth(code)) + spacing;
    }
    return width - spacing;
}

// A negative width or height stands for the cell's own size, whereas 0 is a real size. The source
// is the whole cell in either case, so other sizes stretch the glyph. Callers test defines first.
void FonText::drawGlyph(unsigned char code, float x, float y, float width, float height, float handleX) const {
    const Glyph& glyph = glyphs_[code];
    const float cellWidth = static_cast<float>(glyph.width), cellHeight = static_cast<float>(blockHeight_);
    platform::drawSubImageRect(sheet_, x, y, width < 0 ? cellWidth : width, height < 0 ? cellHeight : height, glyph.x,
                               glyph.y, cellWidth, cellHeight, 0, handleX, 0);
}

void FonText::Draw(std::string_view text, float x, float y, bool centre, float spacing) const {
    // With amplitude 0 the wave's offsets vanish, which leaves plain text on a straight baseline.
    DrawEffect(FonEffect::Wave, text, x, y, 0, 0, 0, centre, spacing);
}

// Phase is in degrees and grows by `step` after each drawn glyph; spaces and characters the font
// lacks do not advance it. The effects displace the glyph but not the pen, so the spacing stays
// that of plain text.
void FonText::DrawEffect(FonEffect effect, std::string_view text, float x, float y, float phase, float step,
                         float amplitude, bool centre, float spacing) const {
    Pen pen(x, y);
    if (centre) {
        // The width is scaled here because the pen is moved directly, not through advance. A width
        // of 30 at scale 2 moves the start back by 30 along the baseline.
        const float half = textWidth(text, spacing) * pen.sx * 0.5f;
        pen.x -= pen.c * half, pen.y -= pen.s * half;
    }
    const float a = amplitude;
    // Kept so that Swing can set each glyph's angle from the layer's own rotation; reading the
    // state again would add up the swings.
    const float rotation = platform::currentDrawState().rotation;
    const float height = static_cast<float>(blockHeight_);
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch == ' ') {
            pen.advance(height * 0.3f);
            continue;
        }
        if (!defines(code)) continue;
        const float width = static_cast<float>(glyphWidth(code));
        const float sine = static_cast<float>(platform::sinDeg(phase));
        switch (effect) {
            case FonEffect::Wave:
                // A positive sine lifts the glyph: upright at scale 1, phase 90 and amplitude 4
                // put it 4 pixels higher. Using the across direction keeps the motion square to a
                // turned baseline.
                drawGlyph(code, pen.x - pen.c90 * sine * a * pen.sy, pen.y - pen.s90 * sine * a * pen.sy);
                break;
            case FonEffect::Wiggle:
                drawGlyph(code, pen.x - pen.c * sine * a * pen.sx, pen.y - pen.s * sine * a * pen.sx);
                break;
            case FonEffect::Bouncy:
                // The absolute value makes the glyph rise from the baseline and fall back to it
                // without dipping below, given a positive amplitude.
                drawGlyph(code, pen.x - pen.c90 * std::fabs(sine) * a * pen.sy,
                          pen.y - pen.s90 * std::fabs(sine) * a * pen.sy);
                break;
            case FonEffect::Wobble:
                // A circle in screen axes, whatever the rotation: phase 0 shifts the glyph right,
                // phase 90 down.
                drawGlyph(code, pen.x + static_cast<float>(platform::cosDeg(phase)) * a * pen.sx,
                          pen.y + sine * a * pen.sy);
                break;
            case FonEffect::SineSize: {
                // The glyph grows and shrinks about its centre: width 10 at sine 1 and amplitude
                // 0.5 becomes 15 and starts 2.5 earlier. An amplitude of at most 1 keeps the sizes
                // from going negative, which drawGlyph would read as the cell's own size.
                const float gw = width + sine * width * a, gh = height + sine * height * a;
                const float along = (width - gw) * 0.5f * pen.sx, across = (height - gh) * 0.5f * pen.sy;
                drawGlyph(code, pen.x + pen.c * along + pen.c90 * across, pen.y + pen.s * along + pen.s90 * across,
                          gw, gh);
                break;
            }
            case FonEffect::Swing:
                // The amplitude is the largest swing in degrees. The glyph hangs from the middle
                // of its top edge: the handle is half its width, and the position moves on by the
                // same half to make up for it.
                platform::setRotation(rotation + sine * a);
                drawGlyph(code, pen.x + pen.c * width * 0.5f * pen.sx, pen.y + pen.s * width * 0.5f * pen.sy, width,
                          height, width * 0.5f);
                // Without this the layer would stay turned after the last glyph.
                platform::setRotation(rotation);
                break;
        }
        pen.advance(width + spacing);
        phase += step;
    }
}

void FonText::DrawVertical(std::string_view text, float x, float y, bool centre, float spacing) const {
    Pen pen(x, y);
    if (centre) {
        // The column is as wide as the widest glyph, and only that column is centred; the glyphs
        // in it share a left edge.
        int column = 0;
        for (const char ch : text) {
            const auto code = static_cast<unsigned char>(ch);
            if (defines(code)) column = std::max(column, glyphWidth(code));
        }
        pen.advance(-static_cast<float>(column) * 0.5f);
    }
    const float step = static_cast<float>(blockHeight_) + spacing;
    for (const char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch == ' ') {
            pen.down(step);
        } else if (defines(code)) {
            drawGlyph(code, pen.x, pen.y);
            pen.down(step);
        }
    }
}

void FonText::DrawJustified(std::string_view text, float x, float y, bool centre, float spacing, float width,
                            bool scaleWidth) const {
    // `width` and lineLength are both compared in scaled pixels. With scaleWidth the caller's
    // width is in font pixels and is converted here; without it, it is taken as already scaled. A
    // width of 0 or less turns wrapping off, leaving only carriage returns to break lines.
    Pen pen(x, y);
    if (scaleWidth) width *= pen.sx;
    // Centres the block of the given width, not the single lines, which still start at a common
    // left edge.
    if (centre) pen.x -= pen.c * width * 0.5f, pen.y -= pen.s * width * 0.5f;
    // Lines stand closer than the glyph height: height 32 gives 25.6, truncated to 25.
    const float lineStep = std::trunc(static_cast<float>(blockHeight_) * 0.8f);
    float lineLength = 0;
    int left = 0;  // glyphs of the measured word still to draw
    const auto breakLine = [&] {
        // Walks back by exactly the distance travelled on this line. lineLength already holds the
        // scale, so advance, which would apply it again, is not used.
        pen.x -= pen.c * lineLength, pen.y -= pen.s * lineLength;
        pen.down(lineStep);
        left = 0;
        lineLength = 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (left <= 0 && ch != ' ' && width > 0) {
            // The word from here to the next space or carriage return: every character counts, one the font
            // lacks with no width but its spacing. (Such a character is never drawn, so `left` stays above 0
            // into the next word, which is then not measured.)
            float wordWidth = 0;
            left = 0;  // a drawn space the font defines may have taken it below 0
            for (std::size_t j = i; j < text.size() && text[j] != ' ' && text[j] != '\r'; ++j) {
                ++left;
                wordWidth += (static_cast<float>(glyphWidth(static_cast<unsigned char>(text[j]))) + spacing) * pen.sx;
            }
            // Breaking clears `left`, so a word moved down is measured again from its second
            // glyph. At width 100, six glyphs of 10 after 70 make 130 and break; after the first
            // glyph, 10 + 50 fits.
            if (lineLength + wordWidth > width) breakLine();
        }
        const auto code = static_cast<unsigned char>(ch);
        if (ch == ' ') {
            pen.advance(static_cast<float>(blockHeight_) * 0.3f);
            // Must match the pen's move above, or breakLine would not return to the left edge.
            lineLength += static_cast<float>(blockHeight_) * 0.3f * pen.sx;
        } else if (ch == '\r') {
            breakLine();
        }
        if (defines(code)) {  // a space the font defines too, after its move above
            drawGlyph(code, pen.x, pen.y);
            --left;
            pen.advance(static_cast<float>(glyphWidth(code)) + spacing);
            lineLength += (static_cast<float>(glyphWidth(code)) + spacing) * pen.sx;
        }
    }
}

// ---- Animated texts ----

void aFonText::Create(std::string_view text, FonTextPtr font, float x, float y, int32_t delay, int32_t flyIn,
                      int32_t display, int32_t fadeOut, float spacing, bool centre, int32_t sourceMode) {
    // Without a font there is nothing to measure or draw with, so no text is queued.
    if (!font) return;
    auto animated = std::make_unique<aFonText>();
    aFonText& t = *animated;
    // The four times are absolute ends of phases. Created at 1000 with 100, 500, 2000 and 300, the
    // text starts at 1100, arrives at 1600, begins to fade at 3600 and is removed after 3900.
    t.sT = platform::millisecs() + delay;
    t.aT = t.sT + flyIn;
    t.dT = t.aT + display;
    t.rT = t.dT + fadeOut;
    const platform::DrawState& state = platform::currentDrawState();
    // Update draws later, under whatever state is current then, so the layer's transform is kept
    // with the text.
    t.thisRotation = state.rotation;
    t.thisScaleX = state.scaleX, t.thisScaleY = state.scaleY;
    t.thisOriginX = state.originX, t.thisOriginY = state.originY;
    t.str = std::string(text);
    t.f = std::move(font);
    const std::size_t length = t.str.size();
    // One entry per character of str, spaces included, so that draw can use the same index for the
    // text and its places.
    t.srcX.assign(length, 0), t.srcY.assign(length, 0), t.dstX.assign(length, 0), t.dstY.assign(length, 0);

    Pen pen(x, y);
    t.textLength = t.f->textWidth(t.str, spacing);
    if (centre) pen.advance(-t.textLength * 0.5f);
    for (std::size_t i = 0; i < length; ++i) {
        const auto code = static_cast<unsigned char>(t.str[i]);
        if (t.str[i] == ' ') {
            pen.advance(static_cast<float>(t.f->blockHeight()) * 0.3f);
        } else if (t.f->defines(code)) {
            // The origin is added here because Update draws with the origin at 0.
            t.dstX[i] = pen.x + t.thisOriginX, t.dstY[i] = pen.y + t.thisOriginY;
            pen.advance(static_cast<float>(t.f->glyphWidth(code)) + spacing);
        }
    }
    // With length 5 the middle is 5 * 0.5 - 0.5 = 2, the third character. Any other mode leaves
    // the sources at 0, so the glyphs fly in from the top left corner of the screen.
    if (length > 0 && (sourceMode == 0 || sourceMode == -1 || sourceMode == 1)) {
        // The first glyph's place, the last one's, or the middle one's.
        std::size_t from = static_cast<std::size_t>(std::max(0, platform::toInt(double(length) * 0.5 - 0.5)));
        if (sourceMode == -1) from = 0;
        if (sourceMode == 1) from = length - 1;
        t.srcX.assign(length, t.dstX[from]), t.srcY.assign(length, t.dstY[from]);
    }
    t.vX.resize(length), t.vY.resize(length);
    // The offset from destination to source, not a speed: draw scales it down to nothing as the
    // text arrives.
    for (std::size_t i = 0; i < length; ++i) t.vX[i] = t.srcX[i] - t.dstX[i], t.vY[i] = t.srcY[i] - t.dstY[i];
    animatedTexts.push_back(std::move(animated));
}

void aFonText::draw(int32_t now) const {
    for (std::size_t i = 0; i < str.size(); ++i) {
        const auto code = static_cast<unsigned char>(str[i]);
        // Spaces and characters the font lacks have no place of their own.
        if (str[i] == ' ' || !f->defines(code)) continue;
        float x = dstX[i], y = dstY[i], alpha = 1;
        if (now < aT) {
            // Update skips texts that have not started, so here sT <= now < aT: k runs from 0
            // toward 1 and the divisor is above 0, even for a text created without a fly-in.
            const float k = static_cast<float>(now - sT) / static_cast<float>(aT - sT);
            // The share of the offset still to go: 1 at k = 0, about 0.29 at k = 0.5 and 0 at k =
            // 1. The glyphs start fast and settle gently, becoming opaque at the same rate.
            const float e = 1 - static_cast<float>(platform::cosDeg((1 - k) * 90));
            x += vX[i] * e, y += vY[i] * e;
            alpha = 1 - e;
        } else if (now > dT) {
            // Fades linearly: with dT 3600 and rT 3900, 3675 gives 0.75. Update has removed texts
            // past rT, so the divisor is above 0 and the alpha does not go negative.
            alpha = 1 - static_cast<float>(now - dT) / static_cast<float>(rT - dT);
        }
        platform::setAlpha(alpha);
        f->drawGlyph(code, x, y);
    }
}

void aFonText::Update() {
    const DrawStateScope keep;
    platform::setBlend(platform::kAlphaBlend);
    // One reading serves both the removal and the drawing, so that no text can expire between the
    // two.
    const int32_t now = platform::millisecs();
    std::erase_if(animatedTexts, [now](const std::unique_ptr<aFonText>& t) { return now > t->rT; });
    for (const auto& t : animatedTexts) {
        if (now < t->sT) continue;
        platform::setRotation(t->thisRotation);
        platform::setScale(t->thisScaleX, t->thisScaleY);
        // The destinations hold the origin already.
        platform::setOrigin(0, 0);
        t->draw(now);
    }
}

// Deletes the object it is called on, when the list holds it: the caller's pointer is dangling
// afterwards.
void aFonText::Destroy() {
    std::erase_if(animatedTexts, [this](const std::unique_ptr<aFonText>& t) { return t.get() == this; });
}

// Also drops texts still waiting for their delay to pass.
void aFonText::DestroyAll() { animatedTexts.clear(); }

// The list itself, not a copy: Create, Update and Destroy change it, so iterators and pointers
// taken from it should not be kept across those calls.
const std::vector<std::unique_ptr<aFonText>>& aFonText::all() { return animatedTexts; }

}  // namespace game
