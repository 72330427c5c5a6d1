// The shipyard: the "ships" page of the station computer. The ships the station sells turn in a grid with their
// price and the difference to the player's ship; VIEW opens a detail view comparing a kind with the player's ship.
// Buying trades the player's ship in at its full value: the player pays the difference and continues in a fresh
// ship of the new kind, without upgrades, weapons or cargo. The dealer's comments on offered ships live here too.
#pragma once

#include <cstdint>
#include <memory>

namespace game {

class loadedShip;
class station;

// The kind shown in the detail view; null shows the grid.
inline std::shared_ptr<loadedShip> shipyardSelection;
// How many grid cells are shown: grows by 0.98 a frame up to the number of ships for sale.
inline float shipyardReveal = 0;
// The detail view's picture: its heading in degrees, and the turn and bank (-2 to 2) of its roll animation.
inline float shipyardHeading = 0, shipyardTurn = 0, shipyardBank = 0;

// Back to the grid, which types itself in again (the SHIPS tab and the arrow keys).
void restartShipyard();

// Draws and handles the page once; the computer passes (80, 118). Nothing for a station without ships for sale.
void drawShipyard(station& at, int32_t x0, int32_t y0);

// The purchase itself: the player's ship becomes a fresh ship of the kind, the difference in value is paid, and
// the kind leaves the station's list.
void buyShip(const std::shared_ptr<loadedShip>& kind);

}  // namespace game
