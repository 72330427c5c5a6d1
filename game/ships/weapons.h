// Weapon definitions. Not built yet: no weapons are loaded.
#pragma once

#include <string>

namespace game {

inline void loadAllWeapons(const std::string& /*folder*/) {}

}  // namespace game
