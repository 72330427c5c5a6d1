// Upgrades and their definition files. Not built yet: no definitions are loaded (so no fitted upgrade has a
// definition to look up), and the debug overlay stays off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace game {

class upgrade {
public:
    std::string name;        // upper case
    std::string department;  // upper case; effects look upgrades up by it
    float value = 0;         // strength of the effect
};

inline void loadUpgradeDefinitions(const std::string& /*folder*/, const void* /*unused*/) {}
// Sorts upgradeList in descending order of the upgrades' own comparison.
inline void sortUpgradeList() {}
inline void drawUpgradeDebugMenu() {}

// The definition whose name equals the upper-cased `name`; null when there is none.
inline std::shared_ptr<upgrade> findUpgradeDefinition(const std::string& /*name*/) { return nullptr; }

// The definition of the first upgrade fitted to the player's ship (in fitting order) whose department equals
// `department` in upper case; null when none is (fitted_upgrades.cpp).
std::shared_ptr<upgrade> getFittedUpgradeOfDepartment(const std::string& department);

}  // namespace game
