// Police ships: made on the "police viper" with a "GP-" registration, a skill level 3 to 5 and an officer as
// captain. They hunt cleaners first, repair when badly damaged, and otherwise attack a threat, hop between planets
// or roam a belt; on patrol they keep scanning for pirates and for a player with a criminal record. They answer
// distress calls and attacks, launch from stations and are sent after a player who breaks the law; killing them
// climbs a ladder of crimes with news stories at its top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ships/small_ship.h"

namespace game {

class station;
class system;

class police : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::Police;

    int32_t setup() override;
    // The ship's cargo; with a chance of 11 in 12 the hold is 40 to 80 percent hydrogen fuel.
    int32_t assignInitialCargo() override;
    // The ship's hook; then, when not fighting, a chance of 1 in 800 to scan for a threat and attack it.
    int32_t updateSpecial() override;
    // Hunts cleaners first; badly damaged (hull below 40), one time in three, repairs at a station of its
    // system; else attacks a threat, hops between planets or roams a belt by weight, leaving out the excluded
    // plans (clearing the queue first when `clearFirst`). `forced` is not read.
    int32_t decideWhatToDo(int32_t clearFirst, const std::vector<std::string>& excluded,
                           const std::string& forced) override;
    // Officers talk through conversations only.
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }
    // On patrol (mode not 0): pirates within 24000 units and a player with more than 2 crimes. Choosing a target
    // (mode 0): every cleaner, pirates within 48000 and a player with more than 1 crime. Never a station.
    int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) override;
    // A random threat among the ships that are not police.
    std::shared_ptr<smallShip> checkThreats(int32_t mode) override;
    // A hit by a ship is answered by attacking it, unless the officer is fighting already: then only a pirate
    // draws it away (1 in 12). A player who hits an officer is charged with attacking one, and may bring every
    // other officer down on him (1 in 8). Hits by station guns are ignored.
    int32_t specialDamage(const Shooter& attacker) override;
    // Killed by the player, the officer raises the player's crime by one rung of the ladder of officer kills,
    // with a news story at the upper rungs; then it explodes.
    int32_t die(const Shooter& killer) override;
    // A bullet hit: the bullet is spent and the officer damaged (the shooter is not recorded as attacker).
    int32_t checkBulletHit(bullet& b, int32_t atX, int32_t atY) override;
    // Answers an "attack" call by attacking the accused and then taking the old orders up again.
    int32_t receiveDistress(const std::shared_ptr<smallShip>& sender, const std::string& kind,
                            const std::vector<std::shared_ptr<smallShip>>& details) override;
};

// True for a criminal-record line of the officer-kill ladder: the line each killed officer climbs where it
// stands in the record.
bool isOfficerKillRung(std::string_view entry);

// When police were last called to the player's system (milliseconds; 0: no call waiting).
inline int32_t policeCalledAt = 0;

// The police ships of currentShips in the player's star system.
int32_t countPoliceInPlayerSystem();
// Records a police call now.
void recordPoliceCall();

// Every police ship fighting the player drops its orders.
void callOffPoliceFromPlayer();
// A new police ship made at the station (none: in open space) in the system.
std::shared_ptr<police> newPoliceAt(const std::shared_ptr<station>& at, const std::shared_ptr<system>& in);
// Sends 1 to 3 police ships out of the station, each undocking after a wait of 1 to 25 seconds.
void launchPoliceFromStation(const std::shared_ptr<station>& from);
// Sends police out of the player's nearest station to attack the player (one ship for -1, else one or two) and
// turns its guns on the player, who is sent out of its docking queue.
void sendPoliceAfterPlayer(int32_t count);

}  // namespace game
