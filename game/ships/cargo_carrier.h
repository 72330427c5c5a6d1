// Cargo carriers: the civilian traders of a star system. They are made with a registration, a skill level and
// perhaps missiles; a large hold starts with extra cargo. They hunt cleaners first and otherwise visit a
// station of their system before splitting to another, hop between planets or mine a belt. The police are never
// a threat to them; pirates, and a player with a long criminal record, are. Attacked, they fight back, call for
// help and make the player a criminal; destroying them makes the news.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class asteroidPosition;

class cargoCarrier : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::CargoCarrier;

    // A registration, a random skill level 1 to 4 (with its shield, hull and money), faction -1, and with a
    // chance of 1 in 2 between 1 and maxMissiles missiles.
    int32_t setup() override;
    // The ship's cargo; a hold of more than 500 gets extra of one common good.
    int32_t assignInitialCargo() override;
    // Counts the distress-call pause down, then the ship's update.
    std::string update() override;
    // Hunts cleaners first; else plans a station visit, a planet hop or mining by weight, leaving out the
    // excluded plans (clearing the queue first when `clearFirst`). `forced` is not read.
    int32_t decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                           const std::string& forced) override;
    // Traders talk to no one.
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }
    // Pirates within 24000 units (48000 when choosing a target, mode 0), and the player with more than 5
    // crimes on record (more than 3 in mode 0); never a station.
    int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) override;
    // A random threat among the ships that are not police.
    std::shared_ptr<smallShip> checkThreats(int32_t mode) override;

    // Appends the mining of a random ore at the belt: go there, make the asteroid, mine it, remove it.
    void planMining(const std::shared_ptr<asteroidPosition>& belt);
    // A hit by the player may (1 in 8, every time once the carrier fights the player) bring the station's guns
    // and the police down on the player, who is charged with attacking private vessels. Then, unless the
    // attacker is police or a station gun (and only now and then for another carrier), the carrier fights back,
    // plans a repair and a split to another system, and a carrier losing its shield may call for help.
    int32_t specialDamage(const Shooter& attacker) override;
    // Killed by the player, the carrier adds the next crime of destroying private vessels, the third with a
    // news story.
    int32_t die(const Shooter& killer) override;
    // Also the carrier's own countdown, which its update reads first.
    void prefetchOwnFields() const override;

    int32_t sentDistress = 0;  // steps before the next distress call may be sent; counts down to -1
    int32_t onHelpMission = 0, fightDecisionMade = 0;
};

}  // namespace game
