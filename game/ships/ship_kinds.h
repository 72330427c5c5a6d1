// Ship kinds and their definition files. Not built yet: no kinds are loaded and the debug key does nothing.
#pragma once

#include <string>

namespace game {

inline void loadAllShipKinds(const std::string& /*folder*/) {}
inline void debugCycleShipKind() {}

}  // namespace game
