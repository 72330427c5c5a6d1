// The goods market: the "goods" page of the station computer, a scrolling table of the 32 goods with the local
// price, the stock for sale and the player's hold, BUY and SELL buttons (held, they trade one unit about every
// 160 ms), the cargo gauge, the fuel gauge with REFUEL and SELL ALL. In debug mode a panel analyses the good
// under the mouse and a second page ("goods analysis") lists the economy's trade routes.
#pragma once

#include <cstdint>

namespace game {

class station;
class TScrollBar;

// Minus the scroll position of goodsScrollBar, recomputed every frame.
inline int32_t goodsScrollOffset = 0;
// How many rows are shown: grows by 0.98 a frame up to the last row.
inline float goodsReveal = 0;
// The clock of the last repeated trade, shared with the equipment shop.
inline int32_t lastTradeTime = 0;

// Whether an in-game page open over the terminal stops a trade button: the market's buttons stop, the shop's
// upgrade buttons act under it as its other buttons do.
enum class UnderPage { Stops, Acts };
// A BUY or SELL button of a market or shop row, the mouse over it (`over`), acts this frame: on a click, or while
// button 1 is held with the page's scroll bar not dragged, at most once every 160 ms. Acting stamps
// lastTradeTime and consumes the click.
bool tradeButtonActs(int32_t over, const TScrollBar& bar, UnderPage underPage);

// The table types itself in again from the top (the GOODS tab and the arrow keys).
void restartGoodsMarket();

// Draws and handles the page once; the computer passes (80, 118).
void drawGoodsMarket(station& at, int32_t x0, int32_t y0);

// The "goods analysis" page: every trade route with its systems, good, life and profit.
void drawTradeRouteList(int32_t x0, int32_t y0);

}  // namespace game
