// The goods market page and the trade-route list of the station computer.
#include "game/frontend/goods_market.h"

#include <string>

#include "game/frontend/computer_rows.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/stations/goods.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/stations/trade_routes.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// Rows are 16 high, so a step of 17 leaves one pixel between them. The scroll bar is given the
// same value in drawGoodsMarket, so row spacing and scrolling stay matched.
constexpr int32_t kMarketRow = 17;

// The price indicator's colour: yellow at the base price, toward red the dearer, toward green the cheaper.
void priceColour(int32_t basePrice, int32_t localPrice) {
    // Taken first because the price is the divisor below; a free good gets the plain green of the
    // cheap end.
    if (localPrice <= 0) {
        platform::setColor(0, 250, 25);
        return;
    }
    // With a base of 100, a local price of 200 gives 0.5 and the colour (250, 75, 25), while a
    // price of 50 gives 2 and (75, 250, 25). The faded channel stays below 150 on both sides, so
    // the full yellow of an exact match stands out.
    const float ratio = static_cast<float>(basePrice) / static_cast<float>(localPrice);
    if (ratio < 1)
        platform::setColor(250, static_cast<int32_t>(ratio * 150), 25);
    else if (ratio > 1)
        platform::setColor(static_cast<int32_t>(150 / ratio), 250, 25);
    else
        platform::setColor(250, 250, 25);
}

// The column offsets and widths repeat those in goodRow, so a column must be moved in both. The
// boxes and the cargo bar follow x and y, but the fuel bar sits at a fixed screen position above
// the REFUEL and SELL ALL buttons.
void drawHeaderAndGauges(const playerControlled& ship, int32_t x, int32_t y) {
    computerGrey();
    computerBox(x, y, 148, "GOOD");
    computerBox(x + 150, y, 64, "COST");
    computerBox(x + 216, y, 64, "AVAIL");
    computerBox(x + 282, y, 64, "HOLD");

    const int32_t free = ship.getCargoFree();
    platform::setColor(100, 100, 100);
    drawValueBar(static_cast<float>(x + 348), static_cast<float>(y), 128, 16, 255, 0, 0,
                 ship.actualCargoSize - static_cast<float>(free), ship.actualCargoSize);
    platform::setColor(255, 255, 255);
    const auto capacity = static_cast<int32_t>(ship.actualCargoSize);
    drawButton(static_cast<float>(x + 350), static_cast<float>(y + 17),
               platform::intToText(capacity - free) + " / " + platform::intToText(capacity), 128, -1, -1, "");

    const int32_t legend[3][3] = {{237, 28, 36}, {120, 120, 120}, {57, 180, 74}};
    for (int32_t i = 0; i < 3; ++i) {
        platform::setColor(legend[i][0], legend[i][1], legend[i][2]);
        qButton(x + 480 + 8 * i, y, 8, 16, "", 1, 0, 0, 1);
    }

    // The fuel share from 0 to 1 drives the bar's colour from red when empty to green when full;
    // half a tank gives (127, 127, 0). A ship with no fuel cells counts as empty, which avoids a
    // division by zero.
    const float full = ship.fuelcells > 0 ? ship.fuel / static_cast<float>(ship.fuelcells) : 0;
    platform::setColor(100, 100, 100);
    drawValueBar(620, 144, 96, 16, static_cast<int32_t>(255 - 255 * full), static_cast<int32_t>(255 * full), 0,
                 ship.fuel, static_cast<float>(ship.fuelcells));
}

// Buys one tonne for each accepted click at this system's hydrogen fuel price. A full tank, an
// empty market or too little money ends it before anything is changed.
void refuelButton(playerControlled& ship, const system& market) {
    computerGrey();
    if (!takeClickOn(qButton(620, 160, 96, 16, "REFUEL", 1, 0, 0, 1))) return;
    const int32_t fuelGood = getGoodIndex("hydrogen fuel");
    const int32_t price = market.stock_BaseCost[fuelGood];
    if (ship.fuel >= static_cast<float>(ship.fuelcells) || market.stock_BaseAvail[fuelGood] <= 0 || ship.money < price)
        return;
    ship.fuel += 1;
    ship.changeMoney(-price, "REFUEL - ONE TONNE");
    // A tank that was less than one tonne short overshoots: 9.5 of 10 becomes 10.5 and is cut back
    // to 10, at the price of a whole tonne.
    if (ship.fuel > static_cast<float>(ship.fuelcells)) ship.fuel = static_cast<float>(ship.fuelcells);
}

void sellAllButton(playerControlled& ship, const station& at) {
    computerGrey();
    if (!takeClickOn(qButton(620, 178, 96, 16, "SELL ALL", 1, 0, 0, 1))) return;
    for (int32_t good = 0; good < kGoodCount; ++good)
        if (ship.cargo[good] != 0) sellGoods(ship, at, good, ship.cargo[good]);
}

// Draws the row of good `i` with its top at screen height `r`, scrolling already applied, and
// handles its BUY and SELL buttons. Input is handled here too, so a row that isn't drawn can't be
// traded.
void goodRow(playerControlled& ship, const station& at, const system& market, int32_t i, int32_t x, int32_t r) {
    const bool held = ship.cargo[i] != 0;
    const int32_t shade = i % 2 == 0 ? 120 : 100;
    // Kept as a lambda because the price indicator and its overlay change the drawing colour
    // midway, and the row's own colour has to be set again for the remaining boxes.
    const auto rowColour = [&] {
        if (held)
            platform::setColor(120, 255, 120);
        else
            platform::setColor(shade, shade, shade);
    };
    rowColour();
    computerBox(x, r, 148, goodName[i], -1);

    const int32_t localPrice = market.stock_BaseCost[i];
    priceColour(goodBasePrice[i], localPrice);
    qButton(x + 150, r, 8, 16, "", 1, 0, 0, 1);
    platform::setColor(255, 255, 255);
    platform::setAlpha(0.2f);
    // The blend mode is put back to what it was, and scale and alpha return to 1, so the overlay's
    // settings don't leak into the boxes drawn next.
    const int previousBlend = platform::currentDrawState().blend;
    platform::setBlend(platform::kAlphaBlend);
    setScaleToSize(buttonBackOverlayImage, 16, 24);
    platform::drawImage(buttonBackOverlayImage, static_cast<float>(x + 142), static_cast<float>(r - 12));
    platform::setScale(1, 1);
    platform::setBlend(previousBlend);
    platform::setAlpha(1);

    rowColour();
    computerBox(x + 160, r, 54, formatMoney(localPrice));
    computerBox(x + 216, r, 64, platform::intToText(market.stock_BaseAvail[i]));
    computerBox(x + 282, r, 64, platform::intToText(ship.cargo[i]));

    const int32_t overBuy = qButton(x + 348, r, 64, 16, "BUY", 1, 0, 0, 1);
    const int32_t overSell = qButton(x + 414, r, 64, 16, "SELL", 1, 0, 0, 1);
    if (overBuy != 0 || overSell != 0) {
        platform::setColor(255, 255, 255);
        platform::setAlpha(0.3f);
        platform::drawRect(static_cast<float>(x), static_cast<float>(r), 148, 16);
        platform::drawRect(static_cast<float>(x + 160), static_cast<float>(r), 187, 16);
        platform::setAlpha(1);
        // Stored one higher than the index so that 0 can mean no good picked. It stays set when
        // the mouse leaves the buttons, which keeps the last good available to drawMarketAnalysis.
        marketPickedGood = i + 1;
    }
    // The button test runs before the money or cargo test, so a press that can't trade still uses
    // up the repeat interval.
    if (tradeButtonActs(overBuy, goodsScrollBar, UnderPage::Stops) && ship.money > 0) buyGoods(ship, at, i, 1);
    if (tradeButtonActs(overSell, goodsScrollBar, UnderPage::Stops) && ship.cargo[i] > 0) sellGoods(ship, at, i, 1);
}

// `y` is a reference that moves down 10 with each call, so lines stack in call order and an empty
// text leaves a gap.
void debugLine(const std::string& text, int32_t& y) {
    drawShadowText(text, 633, static_cast<float>(y));
    y += 10;
}

// Debug: how the good under the mouse is priced here and across the galaxy, and where it trades best.
void drawMarketAnalysis(const system& market) {
    // Needs a picked good: 0 would give index -1. drawGoodsMarket checks this before calling.
    const int32_t g = marketPickedGood - 1;
    const int32_t base = goodBasePrice[g], here = market.stock_BaseCost[g];
    int32_t y = 152;
    platform::setColor(255, 255, 255);
    debugLine("Name: " + goodName[g], y);
    debugLine("Base Cost: " + platform::intToText(base), y);
    if (here < base)
        platform::setColor(0, 255, 0);
    else
        platform::setColor(255, 0, 0);
    debugLine("Cost Here: " + platform::intToText(here), y);
    debugLine("Difference: " + platform::intToText(here - base), y);
    platform::setColor(255, 255, 255);
    const std::string percentage =
        here != 0 ? platform::floatToText(static_cast<float>(base) / static_cast<float>(here)) : "-";
    debugLine("Percentage: " + platform::left(percentage, 8) + "%", y);
    debugLine("", y);
    debugLine("Average: " + platform::intToText(averagePrice(g)), y);
    debugLine("Lowest: " + platform::intToText(minPrice(g)), y);
    debugLine("Highest: " + platform::intToText(maxPrice(g)), y);
    const auto best = findBestBuy(g);
    // Without a best trade, or with either end missing, the panel stops here, since both ends are
    // dereferenced below.
    if (!best || !best->buy_station || !best->sell_station) return;
    platform::setColor(255, 0, 0);
    const system& from = *best->buy_station;
    const system& to = *best->sell_station;
    debugLine("Best Buy:", y);
    debugLine("Where From: " + platform::upper(from.name), y);
    debugLine("Where To: " + platform::upper(to.name), y);
    debugLine("Profit: " + platform::intToText(best->profit), y);
    const auto lightYears = static_cast<int32_t>(getDistance(from.x, from.y, to.x, to.y) / kUnitsPerLy);
    debugLine("Distance: " + platform::intToText(lightYears) + " LY", y);
}

}  // namespace

// Decides whether a hovered trade button acts in this frame. A fresh click counts, and so does
// holding the mouse button, which repeats the trade.
bool tradeButtonActs(int32_t over, const TScrollBar& bar, UnderPage underPage) {
    if (over == 0 || (underPage == UnderPage::Stops && activeScreen != kNoPage)) return false;
    // Holding counts only while the scroll bar isn't being dragged; otherwise a drag passing over
    // the buttons would trade.
    if (mouseHit1 == 0 && !(platform::mouseDown(1) && bar.Drag == 0)) return false;
    const int32_t now = platform::millisecs();
    // All trade buttons share this timer, so even fresh clicks are limited to about six trades a
    // second. The wrapping subtraction keeps the interval right when the millisecond counter
    // overflows.
    if (platform::wrapSub(now, lastTradeTime) <= 160) return false;
    lastTradeTime = now;
    takeClick();
    return true;
}

// The bar's position must be reset along with the offset, because drawGoodsMarket recomputes the
// offset from it every frame.
void restartGoodsMarket() {
    goodsScrollOffset = 0;
    goodsReveal = 0;
    goodsScrollBar.Pos = 0;
}

// Draws the header, gauges and the two ship-wide buttons outside the scrolled view, then the rows
// inside it. Draws nothing without a player ship or when the station's system no longer exists.
void drawGoodsMarket(station& at, int32_t x0, int32_t y0) {
    const auto market = at.sys.lock();
    if (!yourShip || !market) return;
    playerControlled& ship = *yourShip;
    const int32_t x = x0 + 40;
    int32_t y = y0;
    goodsScrollBar.autoRange(527, kMarketRow, kMarketRow);
    drawHeaderAndGauges(ship, x, y);
    refuelButton(ship, *market);
    sellAllButton(ship, at);

    computerGrey();
    y += 20;
    // Scrolling down moves rows up: a bar position of 34 shifts the list by two rows.
    goodsScrollOffset = -goodsScrollBar.Pos;
    goodsScrollBar.beginViewP();
    // Reveals the list row by row, about one per frame: 0.98 shows row 0, 1.96 adds row 1. It
    // stops growing after 32 frames, at about 31.4.
    if (goodsReveal < 31.0f) goodsReveal += 0.98f;
    const bool shiftA = platform::keyDown(platform::key::kLeftShift) && keyHitThisFrame(platform::key::letter('A')) > 0;
    if (debugMode != 0 && shiftA) {
        computerPage = computerPage == "goods" ? "goods analysis" : "goods";
        // The view opened above has to be closed on this early exit as well.
        goodsScrollBar.endViewP();
        return;
    }
    for (int32_t i = 0; i < kGoodCount; ++i) {
        if (static_cast<float>(i) > goodsReveal) continue;
        const int32_t r = y + goodsScrollOffset;
        // Rows outside this band are skipped, but `y` still advances for them, so the visible rows
        // keep their places.
        if (r >= 120 && r <= 495) goodRow(ship, at, *market, i, x, r);
        y += kMarketRow;
    }
    goodsScrollBar.endViewP();
    goodsScrollBar.Render();

    if (marketPickedGood != 0 && platform::keyDown(platform::key::kLeftShift) && debugMode != 0)
        drawMarketAnalysis(*market);
}

// Lists the routes from top to bottom, 18 apart, without scrolling or input.
void drawTradeRouteList(int32_t x0, int32_t y0) {
    const int32_t x = x0 + 40;
    computerGrey();
    computerBox(x, y0, 108, "FROM");
    computerBox(x + 110, y0, 108, "TO");
    computerBox(x + 220, y0, 108, "GOOD");
    computerBox(x + 330, y0, 64, "LIFE");
    computerBox(x + 396, y0, 64, "PROFIT");
    int32_t y = y0 + 18;
    for (const auto& route : tradeRoutes) {
        // Routes hold their stations weakly, so an end that no longer exists shows as an empty
        // cell.
        const auto from = route->fromStation.lock(), to = route->toStation.lock();
        const int32_t good = route->carryingIndex;
        computerBox(x, y, 108, from ? from->name : "");
        computerBox(x + 110, y, 108, to ? to->name : "");
        // The index is range-checked before the name lookup, so a route without a valid good gets
        // a blank cell.
        computerBox(x + 220, y, 108, good >= 0 && good < kGoodCount ? goodName[good] : "");
        computerBox(x + 330, y, 64, platform::intToText(route->life));
        computerBox(x + 396, y, 64, formatMoney(route->profit));
        y += 18;
    }
}

}  // namespace game
