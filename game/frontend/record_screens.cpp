// The small pages reached from the personal page: the latest news article as a newspaper clipping, the player's
// contacts with what they do, the credit history of recent money changes (with the "credit history" upgrade)
// and the possessions.
#include <string>

#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_text.h"
#include "game/base/graphics_mode.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/universe/news.h"
#include "game/ships/person.h"
#include "game/frontend/galaxy_map.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/text.h"

namespace game {

namespace {

// The separator between a contact's name and what the contact does (Latin-1 0xAC).
constexpr const char* kContactSeparator = "\xAC";
// Pixels from one contact to the next: the name, the information 8 pixels below it, and a gap
// before the next name. The scroll range is counted in the same step, so rows and range stay in
// agreement.
constexpr int32_t kContactStep = 20;

}  // namespace

// Makes the bar only while there is none, so its scroll position lasts from frame to frame. The
// first four numbers place the bar and the last four its view, both measured from the middle of
// the screen: at a height of 600, half is 300 and both start at y 153.
void setupNewsScrollBar() {
    const int32_t half = platform::graphicsHeight() / 2;
    if (!newsScrollBar) newsScrollBar = pageScrollBar(266, half - 147, 17, 311, 6, half - 147, 257, 311);
}

// The view is 612 pixels wide from x 0, and the bar stands just right of it at x 614.
void setupMoneyScrollBar() {
    const int32_t half = platform::graphicsHeight() / 2;
    if (!moneyScrollBar) moneyScrollBar = pageScrollBar(614, half - 191, 17, 387, 0, half - 193, 612, 387);
}

// A missing player gives the same message as an empty list, so callers need not check `you`. Rows
// are 8 pixels apart and do not scroll: ten possessions from y 100 put the last one at 172.
void drawPossessionList(int32_t x, int32_t y) {
    if (!you || you->poss.empty()) {
        platform::drawText("YOU HAVE NO POSSESSIONS AT THE MOMENT", static_cast<float>(x), static_cast<float>(y));
        return;
    }
    for (const std::string& possession : you->poss) {
        platform::drawText(platform::upper(possession), static_cast<float>(x), static_cast<float>(y));
        y += 8;
    }
}

void drawNewsScreen() {
    if (activeScreen != kNewsPage) return;
    const int32_t top = drawMediumPanel();
    // Closing only changes the page number. The rest of this frame is still drawn, and the next
    // call returns at the top.
    if (subPageCloseClicked(top)) activeScreen = kPersonalPage;
    white();
    platform::setAlpha(1);
    setupNewsScrollBar();
    // This must come before front(), which needs a list that is not empty. Without news the panel
    // stays bare and the bar is not rendered.
    if (currentNews.empty()) return;
    const newsArticle& article = *currentNews.front();

    TScrollBar& bar = *newsScrollBar;
    // The position is read before the range is set, because the article's length is known only
    // once it has been drawn. A new range therefore counts from the next frame.
    const int32_t scroll = bar.Pos;
    bar.beginViewP();
    white();
    platform::setScale(0.6f, 0.6f);
    platform::drawImage(paperHeadersImage, -7, static_cast<float>(top + 38 - scroll), article.newsHeaderFrame);
    platform::setScale(1, 1);
    drawShadowText(platform::upper(article.subject), 10, static_cast<float>(top + 70 - scroll));
    drawShadowText(platform::upper(article.date), 10, static_cast<float>(top + 78 - scroll));
    platform::drawRect(15, static_cast<float>(top + 92 - scroll), 242, 1);
    const int32_t height = drawWrappedText(article.data, 10, top + 100 - scroll, 250, 1);
    // The height counts as lines of 8 pixels, and 12 more lines allow for the picture and heading
    // above the text: 30 lines give (30 + 12) * 8 = 336.
    bar.autoRange((height + 12) * 8, 8, 17);
    bar.endViewP();
    bar.Render();
}

void drawContactsScreen() {
    if (activeScreen != kContactsPage || !you) return;
    const int32_t top = drawMediumPanel();
    if (subPageCloseClicked(top)) activeScreen = kPersonalPage;
    if (!contactsScrollBar) {
        const int32_t half = platform::graphicsHeight() / 2;
        contactsScrollBar = pageScrollBar(260, half - 149, 17, 315, 5, half - 149, 255, 315);
    }
    TScrollBar& bar = *contactsScrollBar;
    const auto& contacts = you->contacts;
    // The range covers the rows as drawn, 20 pixels a contact, so that the last one can be scrolled into view.
    bar.autoRange(static_cast<int32_t>(contacts.size()) * kContactStep, kContactStep, 17);
    white();

    if (contacts.empty()) {
        platform::drawText("YOU DON'T HAVE ANY CONTACTS.", 0, static_cast<float>(top + 40));
    } else {
        const int32_t scroll = bar.Pos;
        bar.beginViewP();
        int32_t y = top + 40;
        for (const std::string& contact : contacts) {
            // The name is field 0 and the information field 1 of the entry. Trimming drops the
            // spaces around the separator.
            const std::string name = platform::trim(getStringField(contact, kContactSeparator, 0));
            const std::string info = platform::trim(getStringField(contact, kContactSeparator, 1));
            platform::drawText("+ " + platform::upper(name), 20, static_cast<float>(y - scroll));
            platform::drawText(" -> " + platform::upper(info), 25, static_cast<float>(y + 8 - scroll));
            y += kContactStep;
        }
        bar.endViewP();
    }
    bar.Render();
}

void drawMoneyHistoryScreen() {
    if (activeScreen != kMoneyHistoryPage || !yourShip) return;
    platform::hideMouse();
    const int32_t top = drawBigPanel();
    setupMoneyScrollBar();
    TScrollBar& bar = *moneyScrollBar;
    const auto& history = yourShip->record.moneyHistory;
    // Uses the 18 pixels by which y grows in the loop below: 30 entries make 540.
    bar.autoRange(static_cast<int32_t>(history.size()) * 18, 18, 17);

    // Unlike the medium pages, this one closes to no page at all instead of going back to the
    // personal page.
    if (bigPageCloseClicked(top)) {
        activeScreen = kNoPage;
        fadeOutTexties(1);
        mapSelectionTime = 0;
    }

    white();
    platform::setFont(bigFont);
    drawShadowText("CREDITS: " + formatMoney(yourShip->money), 12, static_cast<float>(top + 8));
    platform::setFont(smallFont);

    int32_t y = platform::graphicsHeight() / 2 - 184;
    bar.beginViewP();
    const int32_t scroll = bar.Pos;
    for (size_t i = 0; i < history.size(); ++i, y += 18) {
        // The amount follows the last comma, so that a reason holding a comma keeps its amount.
        const std::string& entry = history[i];
        // With n commas the last field has index n. "Sold ore, iron,500" has two, so field 2,
        // "500", is the amount and the first 18 - 3 - 1 = 14 characters, "Sold ore, iron", are the
        // reason. An entry without a comma is all reason.
        const int32_t commas = countChar(entry, ",");
        const std::string amount = commas == 0 ? "" : getStringField(entry, ",", commas);
        const std::string reason = commas == 0 ? entry : entry.substr(0, entry.size() - amount.size() - 1);
        // This compares text, not numbers: "-" sorts before "0", so "-500" is red and "500" green.
        // "0" and an empty amount are red too.
        if (amount > "0")
            platform::setColor(0, 255, 0);
        else
            platform::setColor(255, 0, 0);
        // Each row is fainter than the one above it: entry 0 has 0.8, entry 5 has 0.6, entry 10
        // has 0.4.
        platform::setAlpha(0.8f - 0.04f * static_cast<float>(i));
        drawShadowText(platform::upper(reason), 20, static_cast<float>(y - scroll + 5));
        drawShadowText("$" + amount, 529, static_cast<float>(y - scroll + 5));
    }
    // Full alpha comes back before the bar is rendered, or the bar would take on the faintness of
    // the last row.
    platform::setAlpha(1);
    bar.endViewP();
    bar.Render();
    platform::setBlend(platform::kAlphaBlend);
    white();
    platform::setAlpha(1);
    // This grey stays set for whatever is drawn after the page.
    platform::setColor(120, 120, 120);
}

void drawPossessionsScreen() {
    if (activeScreen != kPossessionsPage) return;
    const int32_t top = drawMediumPanel();
    if (subPageCloseClicked(top)) activeScreen = kPersonalPage;
    white();
    drawPossessionList(10, top + 35);
}

}  // namespace game
