// Weapon and upgrade grants: the two lists share their check and their stream form, told apart only by the
// field that names the ware.
#include "game/stations/availability_grants.h"

#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/station.h"
#include "game/ships/upgrades.h"
#include "game/universe/star_system.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {
namespace {

// The name of the player's current system; "" without a ship or a system.
std::string currentSystemName() {
    // Both a missing ship and an expired system end in "", which isGranted takes as being nowhere.
    if (!yourShip) return "";
    const auto here = yourShip->sys.lock();
    return here ? here->name : "";
}

// `ware` is a pointer to the member holding the ware's name, so grant.*ware reads weaponName or
// upgradeName depending on the caller.
template <class Grant>
int32_t isGranted(const std::vector<Grant>& list, std::string Grant::*ware, const std::string& name) {
    const std::string here = currentSystemName();
    // Without this, a grant stored with an empty system name would match a player who is in no
    // system.
    if (here.empty()) return 0;
    for (const Grant& grant : list)
        if (equalsIgnoreCase(grant.*ware, name) && equalsIgnoreCase(grant.system, here)) return 1;
    return 0;
}

template <class Grant>
void saveGrants(const std::vector<Grant>& list, std::string Grant::*ware, platform::Stream& stream) {
    // The count goes first, then ware and system for each grant; loadGrants relies on this order.
    stream.writeInt(static_cast<int32_t>(list.size()));
    for (const Grant& grant : list) {
        stream.writeSizedString(grant.*ware);
        stream.writeSizedString(grant.system);
    }
}

// Reads the count and hands each whole record to `add`; a damaged stream ends the reading.
template <class Add>
void loadGrants(platform::Stream& stream, Add add) {
    const int32_t count = stream.readInt();
    // A zero or negative count reads nothing, and a count larger than the data ends when the
    // stream fails.
    for (int32_t i = 0; i < count && !stream.failed(); ++i) {
        std::string ware = stream.readSizedString();
        std::string system = stream.readSizedString();
        // Checked after both reads, so a record cut off between ware and system is not added.
        // Records read before it stay.
        if (stream.failed()) return;
        add(ware, system);
    }
}

}  // namespace

void weaponAvailability::addWeaponAvailability(const std::string& weapon, const std::string& system) {
    // Stored in lower case, so saves hold lower-case names too; the checks ignore case in any
    // event.
    weaponAvailabilityList.push_back({platform::lower(weapon), platform::lower(system)});
}

int32_t weaponAvailability::checkWeaponAvailability(const std::string& weapon) {
    return isGranted(weaponAvailabilityList, &weaponAvailability::weaponName, weapon);
}

void weaponAvailability::saveWeaponAvailabilitiesToStream(platform::Stream& stream) {
    saveGrants(weaponAvailabilityList, &weaponAvailability::weaponName, stream);
}

void weaponAvailability::loadWeaponAvailabilitiesToStream(platform::Stream& stream) {
    loadGrants(stream, addWeaponAvailability);
}

void upgradeAvailability::addUpgradeAvailability(const std::string& upgrade, const std::string& system) {
    // A grant is a repeat only if upgrade and system both match; the same upgrade in a second
    // system is a new entry.
    for (const upgradeAvailability& grant : upgradeAvailabilityList)
        if (equalsIgnoreCase(grant.upgradeName, upgrade) && equalsIgnoreCase(grant.system, system)) return;
    upgradeAvailabilityList.push_back({platform::lower(upgrade), platform::lower(system)});
}

int32_t upgradeAvailability::checkUpgradeAvailability(const std::string& upgrade) {
    return isGranted(upgradeAvailabilityList, &upgradeAvailability::upgradeName, upgrade);
}

void upgradeAvailability::saveUpgradeAvailabilitiesToStream(platform::Stream& stream) {
    saveGrants(upgradeAvailabilityList, &upgradeAvailability::upgradeName, stream);
}

void upgradeAvailability::loadUpgradeAvailabilitiesToStream(platform::Stream& stream) {
    // Emptied first, so the list ends up with the stream's grants alone. Repeated records are
    // dropped by addUpgradeAvailability, so it can be shorter than the stored count.
    upgradeAvailabilityList.clear();
    loadGrants(stream, addUpgradeAvailability);
}

// Puts the beam on sale at the station nearest the player unless it is already offered there, so
// repeated calls add it once.
void ensureBasicTractorBeam() {
    constexpr const char* kBasicTractorBeam = "m2 winchester basic tractor beam";
    if (!yourShip) return;
    const auto at = yourShip->nearestStation.lock();
    if (!at) return;
    for (const auto& offered : at->upgradesAvailableToBuy)
        if (platform::lower(offered->name) == kBasicTractorBeam) return;
    // When no upgrade of that name is defined, the station's offer stays as it was.
    if (auto beam = getUpgradeByName(kBasicTractorBeam)) at->upgradesAvailableToBuy.add(beam);
}

}  // namespace game
