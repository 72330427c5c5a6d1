// Cleaner ships: the hostile scouts and their heavier capital ships. They exist to hunt the player, fight back
// at any ship but another cleaner, and are hunted first by every other NPC kind. Skill-5 cleaners can cloak and
// uncloak all cleaners together through their combat pilot; a scout's shield may deflect bullets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class cleanerScout : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::Cleaner;

    // The "cleaner scout" kind, an "UNKNOWN" name, a skill level 3 to 5, faction 5, shield 800, hull 300 and
    // no turret weapon.
    int32_t setup() override;
    // Its own skill level again, the plasma cannon and a full load of homing missiles; `level` is not read.
    virtual int32_t reSetup(int32_t level);
    // Now and then, unless fighting, it turns on the player.
    int32_t updateSpecial() override;
    // Attacks the player (clearing the queue first when `clearFirst`); the other arguments are not read.
    int32_t decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                           const std::string& forced) override;
    // Cleaners do not talk.
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }
    // The player (by a chance of 1 in 330, within 192000 units), police within 84000 and cargo carriers within
    // 144000; never a docked or splitting ship or a station.
    int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) override;
    // The player, always.
    std::shared_ptr<smallShip> checkThreats(int32_t mode) override;
    // A ship's hit (but another cleaner's) is answered by attacking it and then taking the old orders up again.
    int32_t specialDamage(const Shooter& attacker) override;
    // Cleaners answer no call for help, and their death brings nothing.
    int32_t receiveDistress(const std::shared_ptr<smallShip>& /*sender*/, const std::string& /*kind*/,
                            const std::vector<std::shared_ptr<smallShip>>& /*details*/) override {
        return 0;
    }
    int32_t die(const Shooter& /*killer*/) override { return 0; }

    int32_t leader = 0, lastHitSomething = 0;
    int32_t bouncyShields = 1;  // 1: its shield deflects bullets unharmed
    std::string attackPreferrence = "anyone";
};

class cleanerCapital : public cleanerScout {
public:
    using cleanerScout::cleanerScout;

    // The "cleaner capital" kind, an "UNKNOWN" name, skill level 5, faction 5, shield 700, hull 1000; its
    // turret weapon is kept.
    int32_t setup() override;
    // Skill level 5, the gatling gun, the ion-cannon turret and a full load of homing missiles.
    int32_t reSetup(int32_t level) override;
    // The capital ship never turns on the player by itself.
    int32_t updateSpecial() override { return 0; }
};

// Every cleaner of currentShips takes three blows of 1000 (fewer when it is destroyed before).
void destroyAllCleaners();

}  // namespace game
