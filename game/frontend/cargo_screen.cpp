// The cargo hold page: how full the hold is, and every good aboard with its quantity and an EJECT button. EJECT
// only arms the ejection of that good, which the player's ship carries out a few seconds later while the button
// pulses; it is refused while docked.
#include <string>

#include "game/frontend/info_pages.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/sound_helpers.h"
#include "game/ships/player_ship.h"
#include "game/base/goods_table.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr int32_t kRowStep = 17;
// The height of the list's view: rows beyond it need the scroll bar.
constexpr int32_t kListViewHeight = 256;

// The EJECT button's alpha: dimmed while docked, pulsing while this good's ejection is armed.
float ejectAlpha(const playerControlled& ship, int32_t good) {
    if (ship.readyToEjectCargo != 0 && ship.readyToEjectCargoIndex == good)
        return static_cast<float>(0.6 * platform::sinDeg(platform::millisecs() / 5));
    return ship.docked != 0 ? 0.3f : 1.0f;
}

// The rows of the goods aboard from y, shifted by offset.
void drawGoods(playerControlled& ship, int32_t y, int32_t offset) {
    int32_t k = 0;
    for (int32_t good = 0; good < kGoodCount; ++good) {
        const int32_t quantity = ship.cargo[static_cast<size_t>(good)];
        if (quantity == 0) continue;
        ++k;
        const int32_t r = y + offset;
        grey(k % 2 == 0 ? 120 : 100);
        drawTextBox(6, r, 140, 16, platform::upper(goodName[static_cast<size_t>(good)]), 0, 0, -1, 1);
        drawTextBox(148, r, 74, 16, platform::intToText(quantity), 0, 0, 0, 1);

        platform::setColor(255, 0, 0);
        platform::setAlpha(ejectAlpha(ship, good));
        if (qButton(222, r, 44, 16, "EJECT", 1, 0, 0, 0) != 0 && ship.docked == 0 && takeClick()) {
            ship.readyToEjectCargo = platform::millisecs();
            ship.readyToEjectCargoIndex = good;
            playSoundAtDistance(jettisonSound, 0);
        }
        platform::setAlpha(1);
        y += kRowStep;
    }
}

}  // namespace

std::string cargoGaugeText(const smallShip& ship) {
    const int64_t whole = platform::toInt(ship.actualCargoSize);
    return std::to_string(whole - ship.freeCargoTonnes()) + " / " + std::to_string(whole);
}

void drawCargoScreen() {
    if (activeScreen != kCargoPage || !yourShip) return;
    playerControlled& ship = *yourShip;
    const int32_t top = drawMediumPanel();
    if (subPageCloseClicked(top)) {
        activeScreen = kShipInfoPage;
        restartReportReveal();
    }

    const float capacity = ship.actualCargoSize;
    grey(100);
    drawValueBar(10, static_cast<float>(top + 28), 249, 16, 255, 0, 0,
                 capacity - static_cast<float>(ship.freeCargoTonnes()), capacity);
    platform::setColor(255, 255, 255);
    drawButton(10, static_cast<float>(top + 45), cargoGaugeText(ship), 249, -1, -1, "");
    grey(120);

    int32_t goods = 0;
    for (int32_t good = 0; good < kGoodCount; ++good)
        if (ship.cargo[static_cast<size_t>(good)] != 0) ++goods;
    const bool scrolls = goods * kRowStep > kListViewHeight;

    if (!cargoScrollBar) {
        const int32_t half = platform::graphicsHeight() / 2;
        cargoScrollBar = pageScrollBar(270, half - 110, 17, 259, 5, half - 111, 262, 260);
    }
    TScrollBar& bar = *cargoScrollBar;

    if (static_cast<float>(ship.freeCargoTonnes()) == capacity) {
        platform::setColor(255, 255, 255);
        platform::drawText("CARGO HOLD IS EMPTY", 6, static_cast<float>(top + 48));
    } else {
        int32_t y = top + 53;
        grey(100);
        drawTextBox(6, y - 4, 140, 16, "GOOD", 0, 0, 0, 1);
        drawTextBox(148, y - 4, 74, 16, "QUANTITY", 0, 0, 0, 1);
        drawTextBox(222, y - 4, 44, 16, "EJECT", 0, 0, 0, 1);
        y += 14;
        bar.beginViewP();
        if (scrolls) bar.autoRange((goods - 1) * kRowStep, kRowStep, 17);
        drawGoods(ship, y, scrolls ? -bar.Pos : 0);  // a position left from a longer list no longer counts
    }
    bar.endViewP();
    if (scrolls) bar.Render();
}

}  // namespace game
