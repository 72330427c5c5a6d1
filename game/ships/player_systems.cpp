// The player's fuel and the conditions of its departments: refuelling from hydrogen in the hold, the condition
// of engines, thrusters, split drive and weapons, and the repair that restores them.
#include <array>
#include <string_view>

#include "game/ships/player_ship.h"
#include "game/stations/goods.h"
#include "platform/maths.h"
#include "platform/text.h"

namespace game {

namespace {

// The departments and their entries in systemStatus.
struct Department {
    std::string_view word;
    size_t index;
};
constexpr std::array<Department, 4> kDepartments = {{{"thrusters", 1}, {"warp", 2}, {"engines", 3}, {"weapons", 4}}};

const Department* findDepartment(const std::string& word) {
    const std::string lower = platform::lower(word);
    for (const Department& d : kDepartments)
        if (d.word == lower) return &d;
    return nullptr;
}

}  // namespace

int32_t playerControlled::refuel(int32_t flag) {
    const int32_t hydrogen = getGoodIndex("hydrogen fuel");
    if (flag == 0 || cargo[hydrogen] <= 0 || fuel >= static_cast<float>(fuelcells)) return 0;
    fuel += 1;
    --cargo[hydrogen];
    if (fuel > static_cast<float>(fuelcells)) fuel = static_cast<float>(fuelcells);
    return 0;
}

int32_t playerControlled::areYouDesperateForFuel() const {
    return fuel < 2.0f && cargo[getGoodIndex("hydrogen fuel")] <= 0 ? 1 : 0;
}

int32_t playerControlled::repair() {
    smallShip::repair();
    for (const Department& d : kDepartments) systemStatus[d.index] = 100;
    return 0;
}

int32_t playerControlled::getDamage(const std::string& department) const {
    const Department* d = findDepartment(department);
    return d ? platform::toInt(systemStatus[d->index]) : 0;
}

void playerControlled::setDamage(const std::string& department, float value) {
    if (const Department* d = findDepartment(department)) systemStatus[d->index] = value < 0 ? 0 : value;
}

}  // namespace game
