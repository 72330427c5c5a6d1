// The in-flight HUD and the cockpit warning lamps. Not built yet: nothing is drawn.
#pragma once

namespace game {

inline void drawHud() {}
inline void updateWarningLights() {}

}  // namespace game
