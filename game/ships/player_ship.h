// The player's ship (`yourShip`, class `playerControlled`).
//
// Its per-frame update (player_update.cpp) reads the keyboard and mouse, steers and thrusts, holds the ship in a
// station's docking queue, follows the autopilot's orders, spends split-drive fuel, models the cabin temperature
// near the local star, keeps the ship inside the safe zone and picks its star system, then runs the ship step of
// the base class. The ship holds the player's money (player_money.cpp), the player's record (player_record.h), its
// fuel and the conditions of its departments with the damage they
// take and their repairs (player_systems.cpp), four crew posts whose holders give bonuses to the departments they
// serve (player_crew.cpp), its target with the autopilot course to it (player_targeting.cpp) and its own split
// drive (player_split_drive.cpp).
//
// Its firing, ECM, hits, death and drawing are in player_combat.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/base/camera.h"
#include "game/ships/hud_target.h"
#include "game/ships/player_record.h"
#include "game/ships/small_ship.h"
#include "game/universe/player_view.h"
#include "platform/image.h"
#include "platform/text.h"
#include "platform/weak_ref.h"

namespace platform {
class Stream;
}

namespace game {

class hud_item;
class station;

class playerControlled : public smallShip {
public:
    using smallShip::smallShip;
    static constexpr ShipClass kShipClass = ShipClass::Player;

    // ---- The ship step (player_update.cpp) ----

    // The player's step of the frame: keys, docking queue, autopilot, safe zone, cabin temperature, the ship
    // step, zoom, current system, camera, and the flight controls while undocked outside a conversation.
    // Returns "".
    std::string update() override;

    // ---- Operations of the base class ----

    // The base clean-up; then the tractor beam, the fitted upgrades and the target marker are dropped.
    void clearYourself() override;
    // The base operations, then the crew bonuses are filled again; a new passenger pulses the passengers
    // button for 2500 ms.
    int32_t addCrewmember(const std::string& person, const std::string& post, int32_t wage) override;
    int32_t removeCrewMember(const std::string& person) override;
    // ---- The split drive (player_split_drive.cpp) ----

    // Starts the build-up (the flag is not read): int(warpSpeed x 16) ms, times a fitted "split settings"
    // upgrade's value, and times 3 + 0.01 x condition while the split department is below 40 (each truncated).
    // Nothing while the drive runs or builds up; "You have no fuel to split." without fuel. With the plot's broken
    // drive the build-up is a quarter as long, a second call cancels it, and every call posts the fault message.
    int32_t warpON(int32_t immediate) override;
    // Each ship step: the build-up with its shake and particles, then the jump (gate, sounds, zoom, WarpedTimes);
    // in split drive the speed along the heading: inside the furthest planet's orbit + 2000 it follows the depth
    // in the star's well, beyond it warpSpeedup grows by 0.4 a step up to 63 (plus the navigator's bonus).
    int32_t handleWarp() override;
    // Drops out (keeping 8 along the heading with the "basic split collapse accelerator", else 30) or cancels a
    // build-up; the drive's sounds pause and the zoom returns to 0.7.
    int32_t warpOFF() override;

    // The player's ship needs no set-up, talks to no one, takes no special damage and sees no threats.
    int32_t setup() override { return 0; }
    int32_t communicate(const std::shared_ptr<smallShip>& /*other*/) override { return 0; }
    int32_t specialDamage(const Shooter& /*attacker*/) override { return 0; }
    std::shared_ptr<smallShip> checkThreats(int32_t /*mode*/) override { return nullptr; }

    // ---- Money (player_money.cpp) ----

    // The money changes by `amount`; unless the reason is "none" (any case) the change goes into the record's
    // money history; with the "credit history" upgrade fitted the player-information button pulses.
    void changeMoney(int32_t amount, const std::string& reason);
    // "high", "medium", "low" or "" by what the goods in the hold are worth at base prices (pirates choose their
    // victims by it).
    std::string getCargoWorth() const;
    // The sum of the base prices of the goods of which the hold has at least one unit.
    int32_t getCargoExpense() const;

    // ---- Fuel and department conditions (player_systems.cpp) ----

    // With `flag` set, hydrogen fuel in the hold and the tank not full: one unit of hydrogen fuel becomes one
    // fuel cell (the tank capped at fuelcells). Returns 0.
    int32_t refuel(int32_t flag);
    // 1 with less than 2 cells of fuel and no hydrogen fuel in the hold.
    int32_t areYouDesperateForFuel() const;
    // The condition of "engines", "thrusters", "warp" or "weapons" (any case) in percent, truncated; 0 for any
    // other word.
    int32_t getDamage(const std::string& department) const;
    // Sets a department's condition (never below 0); other words change nothing.
    void setDamage(const std::string& department, float value);
    // The ship's repair, then every department at 100.
    int32_t repair() override;
    // The ship's damage; a hit that leaves the shield down then takes Rnd(20, 30) off one department, drawn with
    // Rand(1, 4): engines, split drive, weapons or thrusters (never below 0).
    int32_t damage(const Shooter& attacker, float amount, int32_t atX, int32_t atY) override;
    // How long a repair of the department takes, by its condition: below 20 "HOURS", below 40 "HALF AN HOUR",
    // below 80 "A FEW MINUTES", below 90 "NOT LONG", exactly 100 "PERFECT", else "".
    std::string EstimateTimeToRepair(const std::string& department) const;
    // The four conditions added up (in 64 bits: no conditions overflow it).
    int64_t getTotalDamageAmount() const;
    // The station's repair quote: 200 less (the total / 4 + hull) (0 for a whole ship, 200 for a wreck), held to
    // 0 to 200 so that no condition or hull makes a negative price, and its price at $18 a point.
    int32_t getDamageQuote() const;
    int32_t getDamageCost() const;
    // One step of in-flight repairs by the crew: each department under a repair order gains its serving crew
    // member's bonus; an order whose department was above 100 before the step ends with it at 100. The flight
    // never takes this step: a repair order only marks its department (the HUD's box blinks), and repairs are
    // bought at a station.
    void updateYourShipRepairs();

    // ---- Crew posts (player_crew.cpp) ----

    // The person takes post `toPost` (pilot, navigator, engineer or tactical, any case; other texts change
    // nothing); its former holder moves to `fromPost`, or `fromPost` falls vacant when `toPost` was vacant.
    void swapCrew(const std::string& person, const std::string& toPost, const std::string& fromPost);
    // The person takes the first vacant post of pilot, navigator, engineer and tactical; nothing when all are
    // filled. Returns 0.
    int32_t addNextAvailableCrew(const std::string& person);
    // Each post's bonus: 0 when vacant, else the holder's skill for the post.
    void fillCrewBonuses();
    // The bonus of the post serving "engines", "thrusters", "warp" or "weapons" (any case); 0 for other words.
    float getMultiplier(const std::string& department) const;

    // ---- Set-up and queries (player_ship.cpp) ----

    // A fresh ship of the kind: skill level 1, no faction, every department whole, the kind's values, a full
    // tank of the kind's fuel cells, no passengers, and the camera over the ship.
    void setupYourShip(const std::shared_ptr<loadedShip>& kind);
    // 1 when any ship of currentShips has the player's ship as its combat target.
    int32_t anyShipsTargettingMe() const;
    // Split jumps and dockings made, and half the player character's kills.
    int32_t getExperience() const;
    // One of the few systems nearest to the player other than its own: the systems are sorted nearest first,
    // then one of the first Rand(2, 4) + 1 others is picked. Null when there is no other system.
    std::shared_ptr<system> getRandomCloseSystem();

    // ---- Upgrades (fitted in upgrade_fitting.cpp) ----

    // 1 when the upper-cased name is among the fitted upgrades.
    int32_t hasUpgrade(const std::string& upgradeName) const;
    // How many fitted upgrades have that name (any case).
    int32_t countUpgradesOwned(const std::string& upgradeName) const;
    // How many fitted upgrades have a definition of that department (any case) (fitted_upgrades.cpp).
    int32_t countUpgradesOwnedOfDept(const std::string& department) const;
    // Removes every fitted upgrade and frees the cargo space they took.
    int32_t clearUpgrades();

    // ---- Targeting (player_targeting.cpp) ----

    // Makes the object the player's target (no object drops it): switches a flying autopilot off, records the
    // object's kind and name for the target panel, its position and its captain's portrait, makes its HUD marker
    // special (creating one when it has none) and slides the target panel in; suspect equipment learns it was
    // targeted. `flag` 1 also gives the object a marker on the main layer. With the "autopilot" upgrade a
    // course to the object is queued (flown once the autopilot is switched on). Returns 0.
    int32_t targetObject(const HudTarget& object, int32_t flag);
    // The autopilot's orders to the target: go to a station and dock, or fly to anything else; the sun gets no
    // course (with a message), and neither does a cargo container or anything within 600 units, whose old
    // orders stay.
    void layInAutopilotCourse(const HudTarget& object);
    // Seconds to cover `distance` at `speed`.
    static float getETAForDistance(float distance, float speed);
    // 1 when `other` threatens the player: a cleaner always; a pirate, or a police ship while the player's
    // criminal record has more than 3 entries, within 48000 units; never a docked or splitting ship or a
    // station.
    int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode) override;
    // The time to the target at the measured speed: "NEVER" below 1.5 units per second; up to 60 seconds the
    // first four characters of the seconds + " s", past 60 (however little) the minute form of getTimeFromSeconds.
    std::string getETA() const;
    // Up to 60 seconds the first four characters of the number + " s"; else two-digit minutes ":" two-digit
    // seconds + " M", or + " HR" beyond 60 minutes.
    static std::string getTimeFromSeconds(int32_t seconds);

    // ---- Firing, hits and drawing (player_combat.cpp) ----

    // The front gun, from the kind's gun point, while its reload countdown is at 0: the tactical officer's
    // bonus shortens the reload and strengthens each bullet (its damage times the weapon's damage plus a
    // hundredth of the bonus); a missile fitted there homes on the target ship.
    int32_t shootBaby() override;
    // An ECM pulse (not in the split drive): every missile in flight within twice the fitted ECM's value ends.
    int32_t fireECM();
    // A bullet hit: the ship is damaged and the screen shakes.
    int32_t checkBulletHit(bullet& b, int32_t atX, int32_t atY) override;
    // Destroyed: the ship explodes and the death screen opens.
    int32_t die(const Shooter& killer) override;
    // The ship at the centre of the screen (the arguments are not read), banking as it turns, tinted in a
    // nebula, written into collision layer 1 so that bullets find it, with its trails, running lights, tractor
    // beam, shield flash, ECM range and split streak.
    void Draw(float ignoredX, float ignoredY) override;

    // ---- State ----

    PlayerRecord record;    // what the player has done, kept from ship to ship
    std::string dockedWith;              // the station the ship is docked with
    platform::ImagePtr targetPersonImage2;  // the portrait of the targeted ship's captain
    int32_t tractorSpeedCheck = 0;  // clock of the last drop out of split drive
    int32_t autopilot = 0;          // 1 while the autopilot flies the ship
    int32_t warp_Scramble = 0;  // clock when the split drive was scrambled; 0: not scrambled
    platform::WeakRef<station> askedPersmissionFrom;
    std::string targetName, targetClass;  // its name and kind ("Station", "Pirate", "System", ...)
    int32_t targetX = 0, targetY = 0;     // its galaxy position, kept current by its marker
    platform::WeakRef<hud_item> targetHudItem;  // the marker targeting last made (its layer owns it)
    int32_t mapxx = 0, mapyy = 0;  // the ship on the galaxy map
    int32_t readyToEjectCargo = 0;  // clock of a pending ejection; 0: none
    int32_t readyToEjectCargoIndex = 0;
    int32_t lastKeyUp = 0;
    int32_t auto_engaged = 0;  // clock when autofly was engaged; 0: off
    float fuel = 0;          // split-drive fuel in cells
    int32_t fuelcells = 0;   // tank size in cells
    HudTarget tractorEnabled;             // what the tractor beam may take now
    int32_t targettedObjectDistance = 0;  // kept by the target panel
    float cabinTemperature = 0;
    float realTemperature = 21.43f;  // the outside temperature the cabin rests on
    float vel = 0;                   // speed in units per second, measured once a second
    platform::TextList upgrades;     // names of the fitted upgrades, upper case
    platform::ImagePtr lastPersonYouSpokeTosImage;
    std::string lastPersonYouSpokeTosName;
    int32_t lastSecondX = 0, lastSecondY = 0, lastSecondAgo = 0;  // the last speed sample
    int32_t tractorTargetX = 0, tractorTargetY = 0;
    float ETA = 0;  // seconds to the target at the measured speed
    int32_t repair_engines = 0, repair_warp = 0, repair_weapons = 0, repair_thrusters = 0;
    int32_t incomingTransmission = 0;
    std::array<float, 6> systemStatus{};  // department conditions: 1 thrusters, 2 warp, 3 engines, 4 weapons
    std::array<float, 6> crewBonus{};     // bonus per crew post, 1 to 4
    std::array<int32_t, 6> crewWarning{}, crewleaving{};
    std::array<std::string, 6> crewLeavingName;
    int32_t crew_pilot_resign = 0, crew_engineer_resign = 0, crew_navigator_resign = 0, crew_tactical_resign = 0;
    int32_t manual_fix_on = 0;
    int32_t doManualCheck = 0;
    float manualCheckValue = 0;
    int32_t warnedYou = 0;     // frames spent outside the safe zone
    int32_t missilesAroundYou = 0;
    float ecmEnergy = 0;
    int32_t getToldToWait = 0;  // set by a station that puts the ship in its docking queue
    std::string changeSystemTo;  // a system to switch to at the next update
    int32_t lockedInToQueue = 0;  // 1 while held at the docking-queue slot
    int32_t goneToFastSpeed = 0;    // 1 while splitting at outer-system speed
    float distanceToFastSpeed = 0;  // how far toward the edge of the sun's gravity well, 0..1

private:
    // The build-up's length at that many milliseconds per unit of split speed (player_split_drive.cpp).
    int32_t splitBuildUpTime(float millisecondsPerSpeed) const;
    // One step in split drive: the velocity along the heading.
    void splitDriveStep();

    // Steps of update (player_update.cpp).
    void holdInDockingQueue(const station& at);
    void targetNearestOnKey();
    void feelTheLocalStar();
    void followCurrentSystem();
    void flightControls(int32_t now);
    bool maySteer() const;
    void steer(int32_t now, float thrust, float turn);

    // The system the last update found the ship in: moving nearer to another one loads that one. (The world
    // update gives every ship its nearest system before the ship's own step.)
    std::weak_ptr<system> systemSeen_;
};

// The player's ship; null before the first game.
inline std::shared_ptr<playerControlled> yourShip;

// The system the player's ship is in; null without a ship or system.
inline std::shared_ptr<system> playerSystem() { return yourShip ? yourShip->sys.lock() : nullptr; }

// The player's ship as the universe reads it (where it is, its system, split drive and docking); an absent view
// without a ship.
PlayerView playerView();

// Copies into playerReadout what the widgets read of the player's ship's place: its system's sun (distance and
// angle as last measured near it) and whether it is docked; with no ship, no sun and not docked.
void refreshPlayerReadout();

// True for the player's ship.
inline bool isYourShip(const smallShip* ship) { return yourShip && ship == yourShip.get(); }

}  // namespace game
