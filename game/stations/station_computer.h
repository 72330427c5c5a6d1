// The station computer's pages. Not built yet; the scroll bars of three pages are shaped at start-up.
#pragma once

#include "game/frontend/widgets.h"

namespace game {

inline TScrollBar goodsMarketScrollBar;
inline TScrollBar equipmentShopScrollBar;
inline TScrollBar jobConsoleScrollBar;

}  // namespace game
