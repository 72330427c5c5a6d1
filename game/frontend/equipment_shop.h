// The equipment shop: the "upgrades" page of the station computer. One scrolling page lists the weapons the
// docked station sells (guns for the front mounting or the turret, missiles for the launcher), its ship upgrades
// and its data discs, with buttons to buy and sell them; holding INFO shows a panel with the item's picture and
// ratings. Selling pays back the full price.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class station;
class upgrade;
class weapon;

// Minus the scroll position of shopScrollBar, recomputed every frame.
inline int32_t shopScrollOffset = 0;
// How many of the page's items (weapons, then upgrades, then discs) are shown: grows by 0.98 a frame.
inline float shopReveal = 0;
// The items whose INFO button is held this frame, else null.
inline std::shared_ptr<upgrade> upgradeInfo;
inline std::shared_ptr<weapon> weaponInfo;

// The page types itself in again from the top (the UPGRADES tab and the arrow keys).
void restartEquipmentShop();

// Draws and handles the page once; the computer passes (80, 118). Nothing for a station that sells nothing.
void drawEquipmentShop(station& at, int32_t x0, int32_t y0);

}  // namespace game
