// The galaxy map: its selection state and the interactive map the map pages draw. The map itself is not built
// yet: it draws nothing; the timed texts already clear the flag that makes it post its system information again.
#pragma once

#include <cstdint>

namespace game {

// 1 while the map has posted its information texts for the selected system.
inline int32_t mapTextsShown = 0;

// Closes the zoomed view of a system as its right click does and resets the map's view.
inline void resetGalaxyMapView() {}

// The time at which a mission card's MAP button opened the map; 0 otherwise. While it is set the map offers a
// BACK button to the missions page.
inline int32_t mapSelectionTime = 0;

// Draws the interactive galaxy map into (x, y, width, height) with its own buttons.
inline void drawMapAtHere(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/, int32_t /*flag1*/,
                          int32_t /*flag2*/) {}

}  // namespace game
