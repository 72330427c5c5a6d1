// Pirates: made on a kind that pirates may fly, with a registration, a skill level, a security value and a
// bounty; reSetup makes a tougher one. They hunt cleaners first and otherwise attack what threatens them, hop
// between planets or roam a belt; now and then one raids the player, the more readily the richer and nearer the
// player is. Beaten, they plead; destroyed by the player, they pay their bounty.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class pirate : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::Pirate;

    // A pirate kind, a registration, a random skill level 1 to 5 (faction 5), its security values and bounty.
    int32_t setup() override;
    // Skill `level` with its bounty, shield and hull; a weapon of that grade; missiles when a 1-in-3 draw hits
    // or the level is 3 or more.
    virtual int32_t reSetup(int32_t level);
    // The ship's cargo, then a load of one good: one the player's system runs short of (else hydrogen fuel),
    // or now and then gold or diamonds.
    int32_t assignInitialCargo() override;
    // Unless attacking (or without orders): the ship's hook, then the chance of a raid on the player.
    int32_t updateSpecial() override;
    // Hunts cleaners first; else attacks a threat, hops between planets or roams a belt, by weight, leaving
    // out the excluded plans (clearing the queue first when `clearFirst`). A non-empty `forced` names the plan
    // to carry out instead ("derelict" visits a wreck of the system, and is reached only so).
    int32_t decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                           const std::string& forced) override;
    // Pirates talk through conversations only.
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }
    // A bounty pirate may pick the player (1 in 1230, within 84000); police and carriers away from their
    // stations (more than 500 units) are threats within 84000 and 144000 units (48000 and 96000 when choosing a
    // target, mode 0); cleaners always. Never a docked or splitting ship or a station.
    int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) override;
    // A random threat among the ships that are not pirates.
    std::shared_ptr<smallShip> checkThreats(int32_t mode) override;

    // One of the pleas of a beaten pirate, in upper case.
    virtual std::string createRandomPlea();
    // The player who destroyed this pirate is paid its bounty, with one of the thanks; nothing for a pirate kept
    // in specialShips2 or for any other killer.
    virtual int32_t offerBounty(const std::shared_ptr<smallShip>& killer);
    // The raid chance of this step is 1 in this many: 59000, halved for a veteran player (more than 27 kills),
    // x 0.7 when the player's hold is worth much, x 0.2 within 12000 units of the player.
    int32_t raidOneIn() const;
    // Hits by other pirates are ignored; a badly damaged pirate hit by a station gun may rethink (1 in 250). A
    // ship's hit is answered at once when the pirate is not fighting, else when the attacker is strong and far
    // enough (1 in 4); a pirate answering the player may bring other pirates in.
    int32_t specialDamage(const Shooter& attacker) override;
    // Killed by the player it pays its bounty and, when the player is short of fuel, throws out some hydrogen
    // fuel; whoever killed it, its captain leaves the wanted list.
    int32_t die(const Shooter& killer) override;
    // Answers an "attack" call by attacking the accused and then taking the old orders up again.
    int32_t receiveDistress(const std::shared_ptr<smallShip>& sender, const std::string& kind,
                            const std::vector<std::shared_ptr<smallShip>>& details) override;

    int32_t bounty = 0;
    float securityAdd = 0;
    int32_t leader = 0, plead_already = 0, lastHitSomething = 0;
    int32_t partOfBounty = 0;  // 1 for a pirate made by a mission script
};

// Places the pirate a little off a random belt of the player's system (not looking up its system again).
void placePirateAtAsteroidBelt(const std::shared_ptr<smallShip>& ship);

}  // namespace game
