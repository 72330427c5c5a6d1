// The galaxy map's selection state. The map screen itself is not built yet; the timed texts already clear the
// flag that makes it post its system information again.
#pragma once

#include <cstdint>

namespace game {

// 1 while the map has posted its information texts for the selected system.
inline int32_t mapTextsShown = 0;

// Closes the zoomed view of a system as its right click does and resets the map's view.
inline void resetGalaxyMapView() {}

}  // namespace game
