// Upgrades and their definition files. Not built yet: no definitions are loaded and the debug overlay stays off.
#pragma once

#include <string>

namespace game {

inline void loadUpgradeDefinitions(const std::string& /*folder*/, const void* /*unused*/) {}
// Sorts upgradeList in descending order of the upgrades' own comparison.
inline void sortUpgradeList() {}
inline void drawUpgradeDebugMenu() {}

}  // namespace game
