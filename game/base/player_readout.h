// What the HUD shows of the player's ship that the ship itself does not need: the money counting toward its real
// value and the fade of a newly targeted object's marker. The ship's money changes and targeting set it, the
// frame's input step animates the money, the HUD and the station screens read it; a new game and a load start it
// afresh.
#pragma once

#include <cstdint>

namespace game {

struct PlayerReadout {
    float newMoneyValue = 0;   // the money shown, counting toward the real value
    float newMoneyValue2 = 0;  // the value the shown money counts toward
    int32_t addOrSub = 0;      // 1 after a rise, -1 after a fall
    float newlyTargettedItemAlpha = 1.0f;
};

// The readout of the player's ship.
inline PlayerReadout playerReadout;

}  // namespace game
