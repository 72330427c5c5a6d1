// The player's fuel and the conditions of its departments: refuelling from hydrogen in the hold, the condition
// of engines, thrusters, split drive and weapons, the damage hits through the shield do them, the repair and its
// price, the repair-time texts, and the crew's in-flight repairs.
#include <algorithm>
#include <array>
#include <string_view>

#include "game/base/diagnostics.h"
#include "game/ships/departments.h"
#include "game/ships/player_ship.h"
#include "game/base/goods_table.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

const ShipDepartment* findDepartment(const std::string& word) { return findShipDepartment(platform::lower(word)); }

// A hit through the shield takes Rnd(20, 30) off the department it strikes.
constexpr double kHitLeast = 20, kHitMost = 30;

// The repair quote of a wreck (every condition and the hull at 0), the most a quote can be.
constexpr int64_t kWreckQuote = 200;

// A whole repair costs this much per point of the quote.
constexpr int32_t kDollarsPerRepairPoint = 18;

// How long a repair takes: the text of the first band the condition lies below.
struct RepairTimeBand {
    int32_t below;
    std::string_view text;
};
constexpr std::array<RepairTimeBand, 4> kRepairTimes = {{
    {20, "HOURS"}, {40, "HALF AN HOUR"}, {80, "A FEW MINUTES"}, {90, "NOT LONG"},
}};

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

int32_t playerControlled::damage(const Shooter& attacker, float amount, int32_t atX, int32_t atY) {
    smallShip::damage(attacker, amount, atX, atY);
    if (shield > 0) return 0;
    const int32_t draw = platform::Rand(1, 4);
    for (const ShipDepartment& d : kShipDepartments) {
        if (d.hitDraw != draw) continue;
        const std::string word(d.word);
        setDamage(word, static_cast<float>(getDamage(word) - platform::Rnd(kHitLeast, kHitMost)));
    }
    return 0;
}

int32_t playerControlled::repair() {
    smallShip::repair();
    for (const ShipDepartment& d : kShipDepartments) systemStatus[d.statusIndex] = kPerfectCondition;
    return 0;
}

int32_t playerControlled::getDamage(const std::string& department) const {
    const ShipDepartment* d = findDepartment(department);
    return d ? platform::toInt(systemStatus[d->statusIndex]) : 0;
}

void playerControlled::setDamage(const std::string& department, float value) {
    if (const ShipDepartment* d = findDepartment(department)) systemStatus[d->statusIndex] = value < 0 ? 0 : value;
}

std::string playerControlled::EstimateTimeToRepair(const std::string& department) const {
    const int32_t condition = getDamage(department);
    for (const RepairTimeBand& band : kRepairTimes)
        if (condition < band.below) return std::string(band.text);
    return condition == kPerfectCondition ? "PERFECT" : "";
}

int64_t playerControlled::getTotalDamageAmount() const {
    int64_t total = 0;
    for (const ShipDepartment& d : kShipDepartments) total += getDamage(std::string(d.word));
    return total;
}

int32_t playerControlled::getDamageQuote() const {
    const int64_t quote =
        kWreckQuote - platform::toInt(static_cast<double>(getTotalDamageAmount() / 4) + static_cast<double>(hull));
    return static_cast<int32_t>(std::clamp<int64_t>(quote, 0, kWreckQuote));
}

int32_t playerControlled::getDamageCost() const { return getDamageQuote() * kDollarsPerRepairPoint; }

void playerControlled::updateYourShipRepairs() {
    std::array<bool, kShipDepartments.size()> wasWhole{};
    for (size_t i = 0; i < kShipDepartments.size(); ++i) {
        const ShipDepartment& d = kShipDepartments[i];
        if (this->*d.repairOrder == 0) continue;
        const std::string word(d.word);
        const float before = systemStatus[d.statusIndex];
        wasWhole[i] = before > kPerfectCondition;
        setDamage(word, static_cast<float>(getDamage(word)) + getMultiplier(word));
        debugLog("repairing " + word + ": " + platform::floatToText(systemStatus[d.statusIndex]));
    }
    for (size_t i = 0; i < kShipDepartments.size(); ++i) {
        const ShipDepartment& d = kShipDepartments[i];
        if (this->*d.repairOrder == 0 || !wasWhole[i]) continue;
        this->*d.repairOrder = 0;
        systemStatus[d.statusIndex] = kPerfectCondition;
    }
}

}  // namespace game
