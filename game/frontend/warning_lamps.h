// The cockpit warning lamps. Not built yet: start-up creates none and nothing is drawn.
#pragma once

namespace game {

inline void updateWarningLights() {}
inline void setupWarningLights() {}

}  // namespace game
