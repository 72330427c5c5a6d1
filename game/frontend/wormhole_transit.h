// The player's ship through a wormhole: the modal transit a hole asks for (universeRequests.wormholeTransit) when
// the ship flies into it. The ship drops out of its split drive, a swirl grows white for 3500 ms, the ship moves to
// the far end and flies off at a random heading, then a white veil fades over the stars (about 14 s) and the star
// system found there loads. The holes themselves are bodies of the universe (game/universe/wormholes.h).
#pragma once

#include <cstdint>

namespace game {

// The transit of the player's ship to (destinationX, destinationY), frame by frame until it is over.
void carryThroughWormhole(int32_t destinationX, int32_t destinationY);

}  // namespace game
