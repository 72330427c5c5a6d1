// Text drawing: shadowed text, word-wrapped texts, text boxes and the alien script.
#include "game/base/draw_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "game/base/graphics_mode.h"
#include "platform/font.h"
#include "platform/graphics.h"

namespace game {

void drawShadowText(std::string_view text, float x, float y) {
    const platform::DrawState& state = platform::currentDrawState();
    const int red = state.red, green = state.green, blue = state.blue;
    platform::setColor(0, 0, 0);
    platform::drawText(text, x + 1, y + 1);
    platform::setColor(red, green, blue);
    platform::drawText(text, x, y);
}

void SString::Print(std::string_view text, int32_t atX, int32_t atY, int32_t lineWidth) {
    datastring = platform::trim(text);
    x = atX, y = atY;
    width = lineWidth;
    wrap();
}

void SString::wrap() {
    word_list.clear();
    linesFont_.reset();
    std::string word;
    for (char c : datastring) {
        if (c == ' ') {
            word_list.push_back(word);
            word.clear();
        } else if (c == '\r') {
            word_list.push_back(word);
            word_list.emplace_back("[BR]");
            word.clear();
        } else {
            word += c;
        }
    }
    word_list.push_back(word);
}

void SString::breakLines() {
    lines_.clear();
    std::string line;
    for (const std::string& word : word_list) {
        if (word == "[BR]") {
            lines_.push_back(std::move(line));
            line.clear();
        } else if (line.empty()) {
            line = word;  // a word wider than the line stands alone on it
        } else if (platform::textWidth(line + " " + word) > width) {
            lines_.push_back(std::move(line));
            line = word;
        } else {
            line += " " + word;
        }
    }
    lines_.push_back(std::move(line));
    linesFont_ = platform::currentFont();
    linesWidth_ = width;
}

int32_t SString::Draw(int32_t shadow) {
    if (big == 1) platform::setFont(bigFont);
    if (!linesFont_ || linesFont_ != platform::currentFont() || linesWidth_ != width) breakLines();
    const int32_t sample = platform::textHeight("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG");
    const int64_t lineHeight = std::max(sample + sample / 4, 1);
    const platform::DrawState& state = platform::currentDrawState();
    const platform::Viewport view = state.viewport;
    // A line is drawn as far as it shows: what begins past the viewport's right edge is left out, so that a word far
    // wider than the view costs a frame no more than a line that fills it. Turned or mirrored text is drawn whole.
    const bool upright = state.rotation == 0 && state.scaleX > 0 && platform::currentFont();
    const double room = upright ? (view.x + view.width - x - state.originX) / state.scaleX : 0;
    const int shownWidth = static_cast<int>(std::clamp(std::ceil(room), 0.0, static_cast<double>(INT32_MAX)));
    // Line i stands at y + i line heights; only the lines near the viewport are drawn: within the height of "X"
    // above or below it.
    const int64_t margin = platform::textHeight("X");
    const auto count = static_cast<int64_t>(lines_.size());
    const auto lineAt = [&](int64_t offset) {  // the first line at or below y + offset
        return std::clamp(offset <= 0 ? -(-offset / lineHeight) : (offset + lineHeight - 1) / lineHeight,
                          int64_t{0}, count);
    };
    const int64_t first = lineAt(view.y - margin - y);
    const int64_t end = lineAt(view.y + view.height + margin + 1 - y);
    for (int64_t i = first; i < end; ++i) {
        const std::string& line = lines_[static_cast<size_t>(i)];
        const std::string_view text(line.data(), upright ? platform::textLengthWithin(line, shownWidth) : line.size());
        const auto lineY = static_cast<float>(y + i * lineHeight);
        if (shadow == 1) {
            drawShadowText(text, static_cast<float>(x), lineY);
        } else {
            platform::drawText(text, static_cast<float>(x), lineY);
        }
    }
    // The height counts every line, and one more when the last is in view.
    const bool lastShown = count - 1 >= first && count - 1 < end;
    platform::setFont(smallFont);
    return static_cast<int32_t>(std::min<int64_t>(count + (lastShown ? 1 : 0), INT32_MAX));
}

int32_t drawWrappedText(std::string_view text, int32_t x, int32_t y, int32_t width, int32_t shadow) {
    SString layout;
    layout.Print(platform::upper(text), x, y, width);
    return static_cast<int32_t>(layout.Draw(shadow) * 0.9);
}

int32_t drawWrappedTextBox(std::string_view text, int32_t x, int32_t y, int32_t width, int32_t maxHeight,
                           int32_t gap, int32_t shadow) {
    std::string rest = platform::upper(text);
    const int32_t lineHeight = gap + 14;
    int32_t lineNumber = 0;
    // A line keeps the space after its last word, which does not count toward its width.
    auto withoutTrailingSpace = [](const std::string& text) {
        return !text.empty() && text.back() == ' ' ? text.substr(0, text.size() - 1) : text;
    };
    std::string line;
    auto drawLine = [&] {
        const auto lineY = static_cast<float>(y + lineHeight * lineNumber);
        const std::string shown = withoutTrailingSpace(line);
        if (shadow == 1) {
            drawShadowText(shown, static_cast<float>(x), lineY);
        } else {
            platform::drawText(shown, static_cast<float>(x), lineY);
        }
    };
    while (!rest.empty() && maxHeight >= lineHeight * (lineNumber + 1)) {
        const std::size_t space = rest.find(' ');
        const std::string word = space == std::string::npos ? rest : rest.substr(0, space + 1);
        // A word that does not fit ends the line; on an empty line it is taken anyway, or it never would be.
        if (!line.empty() && platform::textWidth(withoutTrailingSpace(line + word)) > width) {
            drawLine();
            ++lineNumber;
            line.clear();
        } else {
            line += word;
            rest.erase(0, word.size());
        }
    }
    if (!line.empty()) drawLine();
    return lineHeight * lineNumber;
}

platform::ImagePtr alienGlyphImage;

void drawAlienText(float x, float y, std::string_view text, float scale) {
    // The green each of the six glyphs is drawn in.
    static constexpr int kGlyphGreens[6][3] = {{0, 255, 120}, {0, 255, 56}, {45, 255, 0},
                                               {0, 215, 0},   {20, 255, 20}, {10, 255, 0}};
    platform::setScale(scale, scale);
    int k = 0;
    for (std::size_t i = 0; i < text.size(); i += 2, ++k) {
        const char c = text[i];
        const float left = x + 9.0f * static_cast<float>(k);
        if (c == '.' || c == ',') {
            const float alpha = platform::currentDrawState().alpha;
            platform::setColor(255, 0, 0);
            platform::setAlpha(0.1f);
            platform::drawRect(left, y - 4, 9, 9);
            platform::setAlpha(alpha);
            continue;
        }
        const int glyph = std::max((static_cast<unsigned char>(platform::lower(std::string(1, c))[0]) - 97) % 6, 0);
        platform::setColor(0, 0, 0);
        platform::drawImage(alienGlyphImage, left + 1, y - 3, glyph);
        platform::setColor(kGlyphGreens[glyph][0], kGlyphGreens[glyph][1], kGlyphGreens[glyph][2]);
        platform::drawImage(alienGlyphImage, left, y - 4, glyph);
    }
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);
}

}  // namespace game
