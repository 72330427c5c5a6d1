// Upgrades and their definition files. Not built yet: no definitions are loaded (so no fitted upgrade has a
// definition to look up) and the debug overlay stays off.
#pragma once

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

// The definition of the first upgrade fitted to the player's ship whose department is `department` (in upper
// case); none while no definitions are loaded.
inline std::shared_ptr<upgrade> getFittedUpgradeOfDepartment(const std::string& /*department*/) { return nullptr; }

}  // namespace game
