// Weapon definitions. Not built yet: no weapons are loaded, ships get none and there are no missiles to hand out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class weapon;

inline void loadAllWeapons(const std::string& /*folder*/) {}

// The name of a random weapon of that grade; "" while there are none.
inline std::string getRandomWeaponOfGrade(int32_t /*grade*/) { return ""; }

// A random homing weapon (a missile) of the definitions; null while there are none.
inline std::shared_ptr<weapon> getRandomHomingWeapon() { return nullptr; }

}  // namespace game
