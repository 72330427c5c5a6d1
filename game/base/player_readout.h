// What the HUD shows of the player's ship that the ship itself does not need: the money counting toward its real
// value and the fade of a newly targeted object's marker. The ship's money changes and targeting set it, the
// frame's input step animates the money, the HUD and the station screens read it; a new game and a load start it
// afresh. It also carries what the widgets read of the ship's place, copied from the ship before each frame's
// panels draw (refreshPlayerReadout of game/ships/player_ship.h): the local sun as the ship last felt it, and
// whether the ship is docked.
#pragma once

#include <cstdint>

namespace game {

struct PlayerReadout {
    float newMoneyValue = 0;   // the money shown, counting toward the real value
    float newMoneyValue2 = 0;  // the value the shown money counts toward
    int32_t addOrSub = 0;      // 1 after a rise, -1 after a fall
    float newlyTargettedItemAlpha = 1.0f;
    bool sunKnown = false;     // the ship's system has a sun; false without a ship or a system
    int32_t sunDistance = 0;   // the ship's distance from that sun, as last measured near it
    float sunAngle = 0;        // the angle from that sun to the ship, in degrees, as last measured near it
    bool docked = false;       // the ship is inside a station
};

// The readout of the player's ship.
inline PlayerReadout playerReadout;

}  // namespace game
