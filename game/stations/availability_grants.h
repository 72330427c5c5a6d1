// Weapon and upgrade grants: a mission script can put a weapon or an upgrade on sale in a named star system
// beyond what the system's technology offers; docking asks these lists about the wares a station would not
// otherwise stock. Upgrade grants travel in save games; weapon grants last for the program run. A conversation
// can also make the nearest station stock the basic tractor beam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Stream;
}

namespace game {

// One weapon granted to one system; both names lower case.
class weaponAvailability {
public:
    std::string weaponName;
    std::string system;

    // Appends a grant (duplicates too).
    static void addWeaponAvailability(const std::string& weapon, const std::string& system);
    // 1 when the weapon (any case) is granted to the player's current system, else 0.
    static int32_t checkWeaponAvailability(const std::string& weapon);
    // The stream form: a 32-bit count, then per grant the weapon and the system as sized strings. Loading
    // appends each grant read; it stops at the first record the stream cannot give whole.
    static void saveWeaponAvailabilitiesToStream(platform::Stream& stream);
    static void loadWeaponAvailabilitiesToStream(platform::Stream& stream);
};

// One upgrade granted to one system; both names lower case.
class upgradeAvailability {
public:
    std::string upgradeName;
    std::string system;

    // Appends a grant unless the same upgrade and system (ignoring case) are granted already.
    static void addUpgradeAvailability(const std::string& upgrade, const std::string& system);
    // 1 when the upgrade (any case) is granted to the player's current system, else 0.
    static int32_t checkUpgradeAvailability(const std::string& upgrade);
    // The same stream form as the weapon grants; loading replaces the list (dropping duplicates).
    static void saveUpgradeAvailabilitiesToStream(platform::Stream& stream);
    static void loadUpgradeAvailabilitiesToStream(platform::Stream& stream);
};

inline std::vector<weaponAvailability> weaponAvailabilityList;
inline std::vector<upgradeAvailability> upgradeAvailabilityList;

// Makes the player's nearest station offer "m2 winchester basic tractor beam" (once); a conversation asks for it.
void ensureBasicTractorBeam();

}  // namespace game
