// Wormholes and comets. Not built yet: start-up creates none.
#pragma once

namespace game {

inline int createWormholes() { return 0; }

}  // namespace game
