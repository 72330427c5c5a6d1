// The scrolling credits: the file's lines ("text!red#green#blue"), the title and closing lines, and the scroll.
#include "game/frontend/credits.h"

#include <memory>

#include "game/base/draw_text.h"
#include "game/base/encoded_data.h"
#include "game/base/graphics_mode.h"
#include "game/base/text_helpers.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Turns the credits file into a list of positioned, coloured rows and scrolls them upwards frame
// by frame. updateScrollerCredits drives it: it fills the shared list through
// loadScrollerCreditsUp when the list is empty, then lets each row draw and move itself in update.
// A row that reports false is dropped, so the list runs empty in the end and the next frame starts
// the credits over.
platform::ObjectList<scrollerCredit> scrollerCreditList;

namespace {

constexpr float kCreditLineHeight = 8;
constexpr float kScrollPerFrame = 0.18f;
constexpr float kLeaveBelowY = 50;

std::shared_ptr<scrollerCredit> addCredit(const std::string& text, int32_t r, int32_t g, int32_t b, float x, float y) {
    auto line = std::make_shared<scrollerCredit>();
    line->txt = text;
    line->r = r, line->g = g, line->b = b;
    line->x = x, line->y = y;
    scrollerCreditList.add(line);
    return line;
}

}  // namespace

void scrollerCredit::loadScrollerCreditsUp() {
    const auto lines = platform::readAllLines(resolveDataFile(kCreditsFile));
    scrollerCreditList.clear();
    const auto top = static_cast<float>(platform::graphicsHeight() / 2 + 80);
    const auto left = static_cast<float>(platform::graphicsWidth() / 2 - 384);
    addCredit("2961 Voidrend", 255, 255, 255, left, top)->huge = 1;
    int32_t n = 4;
    for (const std::string& line : lines.value_or(std::vector<std::string>{})) {
        // The text before the first "!", then the colour as "red#green#blue"; missing parts read as 0.
        const int32_t bang = platform::instr(line, "!");
        // instr counts from 1 and gives 0 for no match: "Hi!255#0#0" has its "!" at 3, so the text
        // is the first 2 characters and the colour starts at 4.
        const std::string text = bang == 0 ? line : platform::left(line, bang - 1);
        const std::string colour = bang == 0 ? "" : platform::mid(line, bang + 1);
        const auto channel = [&](int32_t i) { return platform::textToInt(getStringField(colour, "#", i)); };
        addCredit(text, channel(0), channel(1), channel(2), left, top + kCreditLineHeight * static_cast<float>(n));
        ++n;
    }
    // Leaves a blank row: three file lines fill rows 4 to 6 and the closing line lands on row 8.
    ++n;
    addCredit("Thanks for playing!", 255, 255, 255, left, top + kCreditLineHeight * static_cast<float>(n));
}

void scrollerCredit::updateScrollerCredits() {
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    platform::setViewport(w / 2 - 385, h / 2 + 102, w / 2 + 48, h / 2 - 151);
    if (scrollerCreditList.empty()) loadScrollerCreditsUp();
    scrollerCreditList.sweep([](scrollerCredit& line) { return line.update(); });
    platform::setViewport(0, 0, w, h);
}

bool scrollerCredit::update() {
    platform::setColor(r, g, b);
    if (huge != 0) platform::setFont(bigFont);
    // Drawn at whole pixels while y keeps its fraction, so the 0.18 steps add up to one pixel
    // about every five or six frames.
    drawShadowText(platform::upper(txt), static_cast<float>(static_cast<int32_t>(x)),
                   static_cast<float>(static_cast<int32_t>(y)));
    if (huge != 0) platform::setFont(smallFont);
    platform::setColor(255, 255, 255);
    y -= kScrollPerFrame;
    return y >= kLeaveBelowY;
}

}  // namespace game
