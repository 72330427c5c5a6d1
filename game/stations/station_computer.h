// The station computer's pages. Not built yet; the scroll bars of the goods market, the equipment shop and the
// job console (shared with the missions page) are shaped at start-up.
#pragma once

#include "game/frontend/scroll_bar.h"

namespace game {

inline TScrollBar goodsScrollBar;
inline TScrollBar shopScrollBar;
inline TScrollBar jobScrollBar;

}  // namespace game
