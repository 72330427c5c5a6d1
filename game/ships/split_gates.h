// Split gates as the player's ship meets them: a gate opened within 24000 units of a player's ship that carries
// the split signature reader is marked on the secondary HUD, and the mark goes when the gate closes. The gates
// themselves (their swirl, drawing and life) are the universe's (game/universe/explosions.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/universe/explosions.h"

namespace game {

// Opens a split gate at (x, y) for the ship named `shipName`, marked when the player's ship can read it.
std::shared_ptr<hyperSpaceGate> openSplitGate(int32_t x, int32_t y, const std::string& shipName);

// Every gate's frame, seen from the player's ship; a gate whose life is over leaves its list and the HUD.
void updateSplitGates();

}  // namespace game
