// Cleaner ships: their set-up, their hunt for the player, their threats and answer to hits, and their clearing.
#include "game/ships/cleaners.h"

#include "game/base/geometry.h"
#include "game/ships/cargo_carrier.h"
#include "game/ships/npc_plans.h"
#include "game/ships/player_ship.h"
#include "game/ships/police.h"
#include "game/ships/ship_orders.h"
#include "game/ships/weapons.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

using platform::Rand;

// Three blows sum to 3000, against the 1100 of shield and hull together that a scout's setup gives
// and the 1700 of a capital ship's.
constexpr int32_t kClearingBlows = 3;
constexpr float kClearingBlow = 1000;

// The cleaners' common set-up on the kind: name, skill level, faction, then shield and hull.
void setupCleaner(cleanerScout& ship, const std::shared_ptr<loadedShip>& kind, int32_t level, float shield,
                  float hull) {
    ship.makeThisOfShipKind(kind);
    ship.name = "UNKNOWN " + platform::intToText(Rand(1, 34544));
    ship.skill_level = level;
    ship.faction = 5;
    ship.setSkillLevel(ship.skill_level);
    // Shield and hull are set after setSkillLevel, which brings values of its own for them; set
    // earlier, the cleaner's figures would be lost.
    ship.shield = shield;
    ship.hull = hull;
}

// Every missile the kind can carry, each a random homing one.
void loadFullMissiles(smallShip& ship) {
    // A pick that yields no weapon is skipped, so fewer than maxMissiles may be loaded.
    for (int32_t i = 0; i < ship.maxMissiles; ++i)
        if (auto missile = getRandomHomingWeapon()) ship.missilesOnBoard.add(missile);
}

}  // namespace

int32_t cleanerScout::setup() {
    setupCleaner(*this, getCleanerScoutKind(), Rand(3, 5), 800, 300);
    // A ship with a turret weapon is sent into "runaway" whenever its combat pilot re-selects a
    // mode; without one the scout keeps the other modes open.
    turretWeapon.reset();
    return 0;
}

int32_t cleanerScout::reSetup(int32_t) {
    setSkillLevel(skill_level);
    setMainWeaponByName("plasma cannon");
    loadFullMissiles(*this);
    return 0;
}

int32_t cleanerScout::updateSpecial() {
    const auto task = getCurrentTask();
    // An idle ship and one already attacking leave before the draw. For the others the chance is 1
    // in 6200 per call.
    if (!task || platform::lower(task->mode) == "attack" || Rand(1, 6200) != 1) return 0;
    clearAllTasks();
    orderAttack(*this, yourShip);
    return 0;
}

int32_t cleanerScout::decideWhatToDo(int32_t clearFirst, const std::vector<std::string>&, const std::string&) {
    if (clearFirst != 0) clearAllTasks();
    // Without a player to hunt nothing is planned; the next step asks again.
    orderAttack(*this, checkThreats(0));
    return 0;
}

int32_t cleanerScout::isThreat(const std::shared_ptr<smallShip>& other, int32_t) {
    if (!other || other->docked != 0 || other->warp != 0 || dynamic_cast<const station*>(other.get())) return 0;
    const float d = getDistance(x, y, other->x, other->y);
    // The player's ship is settled here, whatever the outcome. The draw comes before the distance
    // test, so it is made even when the player is far away.
    if (isYourShip(other.get())) return Rand(1, 330) == 1 && d < 192000 ? 1 : 0;
    if (dynamic_cast<const police*>(other.get())) return d < 84000 ? 1 : 0;
    if (dynamic_cast<const cargoCarrier*>(other.get())) return d < 144000 ? 1 : 0;
    return 0;
}

std::shared_ptr<smallShip> cleanerScout::checkThreats(int32_t) { return yourShip; }

int32_t cleanerScout::specialDamage(const Shooter& attacker) {
    const auto enemy = attacker.ship();
    // A hit without a ship behind it gets no answer. Capital ships derive from the scout, so the
    // cast spares them too.
    if (enemy && !dynamic_cast<const cleanerScout*>(enemy.get())) orderAttackAndRecall(*this, enemy);
    return 0;
}

void destroyAllCleaners() {
    for (const auto& cleaner : shipsOfClass<cleanerScout>(currentShips))
        for (int blow = 0; blow < kClearingBlows && currentShips.contains(cleaner); ++blow)
            cleaner->damage(nullptr, kClearingBlow, 0, 0);
}

int32_t cleanerCapital::setup() {
    setupCleaner(*this, getCleanerCapitalKind(), 5, 700, 1000);
    return 0;
}

int32_t cleanerCapital::reSetup(int32_t) {
    setSkillLevel(5);
    setMainWeaponByName("alecto 5 gattling gun");
    // Having a turret weapon makes the combat pilot choose "runaway", the mode that aims and fires
    // it.
    setTurretWeaponByName("ion cannon ii");
    loadFullMissiles(*this);
    return 0;
}

}  // namespace game
