// The page dispatch and the pages built here: help, the galaxy map with the player's ship, the second galaxy
// map and the photographs.
#include "game/frontend/pages.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "game/frontend/developer_console.h"
#include "game/frontend/info_pages.h"
#include "game/frontend/photographs.h"
#include "game/frontend/save_load_screens.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/ships/player_ship.h"
#include "game/frontend/galaxy_map.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Draws the page whose number `activeScreen` holds. drawActiveScreen deals with Escape first, then
// walks a fixed table pairing page numbers with draw functions. Pages close or hand over to
// another page by writing `activeScreen`, so a change counts from the next comparison in that
// walk. The pages drawn here put down a panel, lay out their content from the top it returns, and
// draw the close button after that content so it stays visible.
struct Page {
    int32_t number;
    void (*draw)();
};

// The pages in the order the dispatch offers them the frame.
constexpr Page kPages[] = {
    {kChatPage, drawChatScreen},
    {kShipInfoPage, drawShipInfoScreen},
    {kPersonalPage, drawPersonalScreen},
    {kMapPage, drawMapScreen},
    {kSecondMapPage, drawSecondMapScreen},
    {kCargoPage, drawCargoScreen},
    {kPossessionsPage, drawPossessionsScreen},
    {kNewsPage, drawNewsScreen},
    {kMissionsPage, drawMissionsScreen},
    {kPassengersPage, drawPassengersScreen},
    {kUpgradesPage, drawUpgradesScreen},
    {kPhotographsPage, drawPhotographsScreen},
    {kSavePage, [] { drawSaveListPage(kSavePage); }},
    {kLoadPage, [] { drawSaveListPage(kLoadPage); }},
    {kDiscListPage, drawDiscListScreen},
    {kDiscReaderPage, drawDiscReaderScreen},
    {kContactsPage, drawContactsScreen},
    {kMoneyHistoryPage, drawMoneyHistoryScreen},
    {kHelpPage, drawHelpScreen},
};

// The help page's lines, group by group: 16 pixels before each group, 8 between its lines.
const std::initializer_list<std::initializer_list<std::string_view>> kHelpGroups = {
    {"BASICS:", "    FLY: UP/DOWN/LEFT/RIGHT", "    SPLIT: W", "    COMMUNICATE: TAB", "    REFUEL: Q"},
    {"COMBAT:", "    FIRE: SPACE", "    FIRE MISSILE: ENTER", "    MISSILE RELOAD: R", "    ECM: RIGHT SHIFT",
     "    FIRE TURRET: RIGHT MOUSE BUTTON", "    SPARK BOOST: X", "    SHOW/HIDE HUD: H"},
    {"SCREENS:", "    MAP: M", "    PERSONAL INFO: P", "    SHIP INFO: S", "    MISSIONS/JOBS: I"},
    {"TARGETTING SHORTCUTS:", "    NEAREST STATION: D", "    NEAREST SHIP: O", "    NEAREST ENEMY: E"},
    {"ON STATIONS:", "    MOVE: LEFT/RIGHT", "    INTERACT: ENTER"},
    {"THIS HELP - F1", "SCREENSHOT - F12"},
};

// The galaxy map filling the big panel, as both map pages draw it; true when its "X" was clicked.
bool drawGalaxyMapPage(int32_t& top) {
    platform::hideMouse();
    top = drawBigPanel();
    drawMapAtHere(2, top + 7, 640, 440, 0, 0);
    // The button comes after the map so that it lies on top. On a click the map of this frame is
    // already drawn; the page is gone from the next one.
    if (!bigPageCloseClicked(top)) return false;
    activeScreen = kNoPage;
    fadeOutTexties(1);
    return true;
}

}  // namespace

// Both heights are halved before subtracting: a 600-high window and a 451-high panel give 300 -
// 225 = 75, where halving the difference would give 74. Page content and close buttons use the
// same T, so they stay aligned with the panel.
int32_t pageTop(int32_t panelHeight) { return platform::graphicsHeight() / 2 - panelHeight / 2; }

namespace {

// Without an image the height counts as 0, so T becomes the middle of the window and the caller
// lays out its page from there.
int32_t drawPanel(const platform::ImagePtr& panel) {
    const int32_t top = pageTop(panel ? panel->height() : 0);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawImage(panel, 0, static_cast<float>(top));
    return top;
}

}  // namespace

int32_t drawMediumPanel() { return drawPanel(mediumPanelImage); }
int32_t drawBigPanel() { return drawPanel(bigPanelImage); }

// The button exists only in frames that make this call, so callers hide one by short-circuiting
// past it, as the BACK button of the photographs page does.
bool pageButton(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view caption) {
    return takeClickOn(qButton(x, y, w, h, caption, 1, 0, 0, 0));
}

// Sets blend and alpha itself, since the page body may have left other values. They are not put
// back, so whatever draws next must set its own colour.
bool bigPageCloseClicked(int32_t top) {
    platform::setBlend(platform::kAlphaBlend);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setColor(120, 120, 120);
    return pageButton(626, top + 7, 17, 17, "X");
}

// Unlike the big page's button this sets only the colour; alpha and blend stay as the caller left
// them.
bool subPageCloseClicked(int32_t top) {
    platform::setColor(120, 120, 120);
    return pageButton(5, top + 7, 284, 17, "X");
}

void drawActiveScreen() {
    if (developerConsoleOpen()) return;
    // Runs before the table walk, so a page closed by Escape is not drawn in that same frame. It
    // also acts with no page open, clearing the help labels and fading the texts.
    if (takeKeyHit(platform::key::kEscape) > 0) {
        activeScreen = kNoPage;
        helpLabelsOn = 0;
        fadeOutTexties(1);
    }
    // The walk goes on after a page has drawn. If the personal page opens the news, which stands
    // later in the table, the news draws in this same frame; the chat stands earlier and first
    // draws in the next one.
    for (const Page& page : kPages)
        if (activeScreen == page.number) page.draw();
}

void drawHelpScreen() {
    if (activeScreen != kHelpPage) return;
    const int32_t top = drawBigPanel();
    platform::drawImage(helpBackImage, 0, static_cast<float>(top + 8));

    platform::setColor(255, 255, 255);
    // The first heading lands at top + 4 + 8 + 8 = top + 20. BASICS has five lines, ending at top
    // + 52, so COMBAT starts at top + 68.
    int32_t y = top + 4;
    for (const auto& group : kHelpGroups) {
        y += 8;
        for (const std::string_view line : group) {
            y += 8;
            drawShadowText(line, 12, static_cast<float>(y));
        }
    }

    if (bigPageCloseClicked(top)) {
        activeScreen = kNoPage;
        fadeOutTexties(1);
        helpLabelsOn = 0;
    }
}

void drawMapScreen() {
    if (activeScreen != kMapPage) return;
    int32_t top = 0;
    // Closing this page also resets the selection time, which the second map page leaves alone.
    // Drawing continues below, so the ship still shows in the closing frame.
    if (drawGalaxyMapPage(top)) mapSelectionTime = 0;
    if (!yourShip) return;

    const int32_t halfHeight = platform::graphicsHeight() / 2;
    platform::setScale(1, 1);
    // The constants add up to a quarter turn: an angle of 0 gives -270, the same direction as 90.
    platform::setRotation(yourShip->angle - 90 - 180);
    // A faint black copy, 4 pixels right and down, serves as shadow; it must come before the white
    // one to lie beneath it.
    platform::setColor(0, 0, 0);
    platform::setAlpha(0.2f);
    platform::drawImage(yourShip->image, 607, static_cast<float>(halfHeight - 171), 2);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::drawImage(yourShip->image, 603, static_cast<float>(halfHeight - 175), 2);
    // Rotation is shared drawing state, so it is cleared before the position text.
    platform::setRotation(0);

    // Truncated toward zero: -61999 units give 0.
    const std::string position = platform::intToText(platform::toInt(yourShip->x / kUnitsPerLy * 2)) + ", " +
                                 platform::intToText(platform::toInt(yourShip->y / kUnitsPerLy * 2));
    const int32_t imageHeight = yourShip->image ? yourShip->image->height() : 0;
    // Centred on the ship's x: a text 40 wide starts at 583. Its y is half the image's height
    // below the point the ship is drawn at.
    drawButton(static_cast<float>(603 - platform::textWidth(position) / 2),
               static_cast<float>(halfHeight - 175 + imageHeight / 2), position, -1, -1, -1, "");
}

void drawSecondMapScreen() {
    if (activeScreen != kSecondMapPage) return;
    int32_t top = 0;
    drawGalaxyMapPage(top);
}

void drawPhotographsScreen() {
    if (activeScreen != kPhotographsPage) return;
    const int32_t top = drawBigPanel();
    drawPhotographsPage(2, top + 7, 640, 440);
    platform::setColor(120, 120, 120);
    // Runs after the body, so a click on BACK shows the thumbnails from the next frame. The button
    // is absent while no photograph is enlarged.
    if (selectedPhoto && pageButton(560, top + 7, 64, 17, "BACK")) selectedPhoto = nullptr;
    if (bigPageCloseClicked(top)) activeScreen = kNoPage;
}

}  // namespace game
