// The simulated world of the player's star system: the per-frame update and drawing of its ships, emptying the
// world when a game ends or a system is left, and refilling it for the player's system.
#pragma once

namespace game {

// Once per frame: removes copies of ships (equal names or captains, ignoring case; the earlier one stays;
// stations are never copies), the station guns' step, keeps the player's ship in currentShips exactly once,
// then updates (and brings into view) every ship of the player's system and clears the others that are not
// special.
void updateShipsInPlayerSystem();

// The stations of the player's system, then every other ship whatever its system, each with Draw(x, y); then
// every ship's drawnOnce is cleared.
void drawShipsInPlayerSystem(float x, float y);

// Empties the simulated world but for the player's ship, which leaves currentShips too: station guns, junk,
// the stations' docking lists, every other ship (clearYourself) and the bullets.
void clearGameWorld();

// One frame of the world going on while a scene holds the player (docking, boarding): the screen cleared,
// space updated and drawn, the ships of the player's system, the background ships, the ship-load queue, split
// gates, explosions, asteroids, bullets and particles; then a 1 ms wait. The caller draws over it and presents.
void worldFrameWithoutPlayer();

// Puts the player's ship into currentShips and queues every special ship of the player's system for loading.
void loadGameWorld();

}  // namespace game
