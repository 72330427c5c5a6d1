// The station computer's pages. Not built yet; the scroll bars of the goods market, the equipment shop and the
// job console (shared with the missions page) are shaped at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "game/frontend/scroll_bar.h"

namespace game {

class loadedShip;

// 1 ends the station computer's loop; a docking clears it.
inline int32_t computerExit = 1;

// The shipyard dealer's comment on a used ship offered for sale. Not built yet: no comment ("").
inline std::string describeUsedShip(const loadedShip& /*kind*/) { return ""; }

inline TScrollBar goodsScrollBar;
inline TScrollBar shopScrollBar;
inline TScrollBar jobScrollBar;

}  // namespace game
