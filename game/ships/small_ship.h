// The base class of every ship in space (`smallShip`): the player's ship, the NPC kinds, stations and wrecks.
// It owns a ship's state, creates a ship at a station or in open space, brings it in and out of the detailed
// view of the player's star system, advances it (the full step on every second call) and draws it.
//
// Every ship is made through New, which appends it to currentShips; clearYourself takes it out again and
// drops every reference to and from it. Only the ship lists (and yourShip) own ships: what a ship refers to
// (its target and combat target, its attacker, the ship it helps, its nearest station, its orders' objects) it
// holds by weak reference, so that a ship leaves memory when the lists let it go. Firing, damage and distress calls are the combat concern's
// (ship_combat.cpp, distress_calls.cpp); the hold's, ship_cargo.cpp; the crew's, ship_crew.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/base/collision_layers.h"
#include "game/ships/hud_target.h"
#include "game/ships/ship_lists.h"
#include "game/ships/shooter.h"
#include "game/ships/ship_kinds.h"
#include "game/universe/proximity_light.h"
#include "platform/image.h"
#include "platform/object_list.h"
#include "platform/sound.h"
#include "platform/weak_ref.h"

namespace game {

class AIModule;
class asteroidPosition;
class bullet;
class station;
class system;
class taskThing;
class tractorBeam;
class weapon;

// The class a ship was made as, by the classes the game tells apart; a subclass of one counts as it.
enum class ShipClass : uint8_t { Other, Player, Pirate, Police, CargoCarrier, Cleaner, Station, Derelict };

// The roll frame of level flight among a ship image's five.
constexpr int kLevelFrame = 2;

class smallShip : public std::enable_shared_from_this<smallShip> {
    // Set by New; first of the fields, as every pass over the ship lists reads it (see State).
    ShipClass shipClass_ = ShipClass::Other;
    // The places of currentShips holding this ship, kept by the list as ships join and leave it.
    int32_t placesInCurrentShips_ = 0;
    friend void countPlaceInCurrentShips(smallShip& ship, int change);
    friend bool isInCurrentShips(const smallShip* ship);

protected:
    // Only New makes one, so that no ship escapes currentShips.
    class ConstructionKey {
        ConstructionKey() = default;
        friend class smallShip;
    };

public:
    // The initial values below and a fresh seed text (randomSeedText, which draws from the generator).
    // Subclasses take it over with `using smallShip::smallShip;`.
    explicit smallShip(ConstructionKey);
    virtual ~smallShip() = default;
    smallShip(const smallShip&) = delete;
    smallShip& operator=(const smallShip&) = delete;

    // Makes a ship of class T and appends it to currentShips, as every constructed ship is.
    template <class T>
    static std::shared_ptr<T> New() {
        auto ship = std::make_shared<T>(ConstructionKey{});
        ship->shipClass_ = T::kShipClass;
        currentShips.add(ship);
        return ship;
    }

    // The class of the ship, as New made it: a plain load where hot checks would otherwise ask the type system.
    ShipClass shipClass() const { return shipClass_; }
    static constexpr ShipClass kShipClass = ShipClass::Other;

    // Sort order by distance to the player: 1 when the other's is larger, -1 when smaller, 0 when equal.
    int32_t compare(const smallShip& other) const;

    // ---- Creation and the system view ----

    // Places the ship at the station (or, with none, in open space at a random heading), gives it its system,
    // its captain, weapons, kind (`kind`, or a random one; pirates choose their own) and missiles, then calls
    // setup; all but the heading are drawn from its seed text, aside from the generator's sequence.
    virtual void createAt(const std::shared_ptr<station>& at, const std::shared_ptr<system>& in,
                          const std::shared_ptr<loadedShip>& kind, int32_t splitDriveOnly);
    // Copies the kind's values into the ship.
    virtual void makeThisOfShipKind(const std::shared_ptr<loadedShip>& kind);
    // Puts the ship at (x, y) with a random heading and undocked; with `place` also finds its system and
    // nearest station.
    virtual void positionShip(int32_t atX, int32_t atY, int32_t place);
    // Sets the skill level and, for levels 1 to 5, shield, hull and money.
    virtual void setSkillLevel(int32_t level);
    // Stores the drawing scale; a changed scale of a generated ship rebuilds its lights and scales its thrusters.
    virtual void setSize(float s);
    // Takes part in the simulation (with one update at once), or not.
    virtual void setActive();
    virtual void setInactive();
    // The ship outlives the player's star system (specialShips2).
    virtual void makeSpecial();
    // Enters the detailed view of the player's system: registered in destroyedShipNames, given a HUD marker
    // and its damage-smoke point.
    virtual void generateUp();
    virtual void generateDown();
    // The ship leaves the game: every reference it holds and every reference to it is dropped, and it leaves
    // currentShips.
    virtual void clearYourself();

    // ---- Per frame ----

    // One step of the simulation; the full step runs on every second call. Returns "".
    virtual std::string update();
    // Draws the ship (the arguments are not read); stations and ships other than the player's are written
    // into collision layer 1.
    virtual void Draw(float ignoredX, float ignoredY);

    // ---- Queries ----

    std::shared_ptr<station> getNearestStation() const;
    std::shared_ptr<asteroidPosition> getNearestAsteroidBelt() const;
    std::shared_ptr<system> getClosestSystem() const;

    // ---- Fetching ahead ----

    // A pass over the ships asks the processor to fetch, a few ships ahead of the one it visits, what that ship's
    // update and drawing read, so that the waits for memory overlap. The fields that the passes over every ship
    // and a ship's own update and drawing read (those declared first, under State), with the counts of its
    // references just before them:
    virtual void prefetchOwnFields() const;
    // then the list of its orders, read from those fields; then its current order and its combat pilot, read
    // from that list and those fields. A pass asks each step some ships after the step before, when what it reads
    // has arrived.
    void prefetchOrderList() const;
    void prefetchOrderAndPilot() const;

    // ---- Operations of the concrete ship classes (fatal runtime errors where a class does not define them) ----

    virtual int32_t setup();
    virtual int32_t communicate(const std::shared_ptr<smallShip>& other);
    virtual int32_t die(const Shooter& killer);
    virtual int32_t specialDamage(const Shooter& attacker);
    virtual int32_t isThreat(const std::shared_ptr<smallShip>& other, int32_t mode);
    virtual std::shared_ptr<smallShip> checkThreats(int32_t mode);
    // Empty in the base class.
    virtual int32_t handleCombat() { return 0; }
    virtual int32_t updateSpecial() { return 0; }

    // ---- Orders and docking (ship_orders.cpp; the docking state machines in docking.cpp) ----

    // Chooses the ship's next plan when it has no orders: empty here, each NPC kind plans its own.
    virtual int32_t decideWhatToDo(int32_t /*clearFirst*/, const std::vector<std::string>& /*excluded*/,
                                   const std::string& /*forced*/) {
        return 0;
    }
    // One step of the order: removes it when it was completed, else carries out its mode, then updateSpecial.
    virtual int32_t updateWhatYoureDoing(const std::shared_ptr<taskThing>& task);
    // Appends an existing order to the queue.
    virtual int32_t addTask2(const std::shared_ptr<taskThing>& task);
    // The current order (the first of the queue); null when there is none.
    virtual std::shared_ptr<taskThing> getCurrentTask() const;
    // Marks the current order complete.
    virtual int32_t completeCurrentTask();
    // Empties the queue and takes the ship's name off the docking and undocking lists of every station.
    virtual int32_t clearAllTasks();
    // Puts the queue aside (appended to memory) and clears it; recallPlans gives the ship those orders back.
    virtual int32_t rememberPlans();
    virtual int32_t recallPlans();
    // A standard station visit (go, dock, repair, wait, undock) and then a split to another system. -1 when the
    // ship's system has no station to visit, else 0.
    virtual int32_t decideToGotoStationAndOut();
    // A weighted random pick from "name=weight" entries, leaving out the excluded names (trimmed, any case); ""
    // when nothing can be picked.
    virtual std::string getRandomFromAvailable(const std::vector<std::string>& entries,
                                               const std::vector<std::string>& excluded);
    // One step of the docking and of the undocking state machine (dock_part), run by "dock" and "undock"
    // orders whose object is the station (docking.cpp).
    void dockStep(taskThing& task, station& at);
    void undockStep(taskThing& task, station& at);

    // ---- Flight and the split drive (ship_flight.cpp; the player's ship has its own split drive) ----

    // Turns a step toward the heading `target`, landing on it when it lies within a degree or within the step,
    // and brings both into (-360, 360). The second argument is not read. Returns 0.
    virtual int32_t turnShip(float& target, float ignored);
    // One steering step toward a point `distance` away on the heading `bearing`: the split drive far out, thrust
    // near, coasting between. Returns 1 when the distance is below `stopDistance`, else 0. The last two
    // arguments are not read.
    virtual int32_t GoThere(int32_t distance, float bearing, int32_t stopDistance, float ignored,
                            const std::string& ignoredText);
    // Each ship step: advances the split drive's build-up and its sounds.
    virtual int32_t handleWarp();
    // Starts the build-up (engaging at the next step when `immediate`), or drops out when the drive is on.
    virtual int32_t warpON(int32_t immediate);
    // Drops out of the split drive at 12 units a step, and cancels a build-up.
    virtual int32_t warpOFF();

    // Steering pieces. Aligned: the heading lies within 2 degrees of the bearing.
    bool alignedWith(float bearing) const;
    // turnShip toward the bearing.
    void turnToward(float bearing);
    // Adds `amount` to the velocity along the heading; sets the velocity to `speed` along it; the speed.
    void thrust(double amount);
    void setVelocityAlongHeading(double speed);
    double speed() const;

    // ---- Weapons (fitting by name in weapons.cpp; switching and firing in ship_combat.cpp) ----

    // Fits the front weapon: the first definition of that name ignoring case, or for "random" (exactly that
    // case) a random gun; weaponSpeed and weaponticker become its ticker. 1 when fitted; 0 leaves the weapon as
    // it was (an unknown name with the trace line "could not find weapon " + name).
    virtual int32_t setMainWeaponByName(const std::string& weaponName);
    // The same for the turret weapon, turret_weaponSpeed and turret_weaponticker.
    virtual int32_t setTurretWeaponByName(const std::string& weaponName);
    // Selects entry `index` of weaponSlots as front weapon, with its reload period; nothing for an index the
    // slots do not have.
    virtual int32_t switchToWeapon(int32_t index);

    // Each shot fires the weapon's bulletCount bullets; a weapon fires only when its reload countdown (counted
    // down by update) is at 0, and each attempt restarts it from the weapon's reload period. The sound of a shot
    // is heard from the ship at the player's ship.

    // The front gun, from 25 units ahead with the ship's velocity; a missile fitted there homes on the ship's
    // target. Without a front weapon the ship is given a random gun instead (with a trace line).
    virtual int32_t shootBaby();
    // The turret along `direction`, from 25 units behind the ship with its velocity.
    virtual int32_t shootTurret(float direction);
    // The turret of an NPC along turretAngle, from the kind's turret mount (not turned with the ship), at rest.
    virtual int32_t shootTurretBaby();
    // Launches the armed missile at the ship's target and returns it. With none armed the first missile on board
    // is armed and launched, and the result is null; null too when no missile is on board.
    virtual std::shared_ptr<bullet> fireMissile();
    // 1 when a missile is nearer than `range` pixels to the ship on screen.
    virtual int32_t missilesAround(int32_t range) const;
    // An NPC's ECM burst (not in the split drive): every missile within skill_level x 110 units ends in a glow.
    virtual int32_t fire_AI_ECM();
    // The pirates of currentShips fighting this ship.
    virtual int32_t countPiratesTargettingMe() const;

    // ---- Damage ----

    // The bullet hit the ship at (atX, atY): its shooter attacks the ship, the bullet is spent, the ship damaged.
    virtual int32_t checkBulletHit(bullet& b, int32_t atX, int32_t atY);
    // A hit of `amount` at (atX, atY). The shield takes it while it is up (a hit never spills over into the
    // hull); then the hull, with sparks and debris. A hull at 0 or below destroys the ship: a blast, its cargo
    // scattered, the player's kill score, its `die`, and (but for the player's ship) clearYourself. Stations
    // take no damage here.
    virtual int32_t damage(const Shooter& attacker, float amount, int32_t atX, int32_t atY);
    // Full shield and hull, every running light on again.
    virtual int32_t repair();
    // The explosion of a destroyed ship: explosions, its cargo jettisoned, attackers forget it, stations' docking
    // lists drop its name.
    virtual int32_t dieExplosion();

    // ---- Distress calls (distress_calls.cpp) ----

    // Sends the call ("attack" with the attacker first in `details`, or "stranded") to the ships of
    // currentShips in order; after each receiver the broadcast stops with a chance of 1 in 4 ("attack") or 1 in
    // 5 ("stranded"). Other kinds reach nobody.
    virtual int32_t sendDistress(const std::string& kind, const std::vector<std::shared_ptr<smallShip>>& details);
    // A call from `sender`: a station may call the police, the player is told, another ship answers an attack
    // when its response rating is above 70 and may turn the player down otherwise.
    virtual int32_t receiveDistress(const std::shared_ptr<smallShip>& sender, const std::string& kind,
                                    const std::vector<std::shared_ptr<smallShip>>& details);

    // ---- Cargo (ship_cargo.cpp) and crew (ship_crew.cpp) ----

    // Free tonnes of the hold: the usable capacity less the goods and the upgrades carried; saturated at the
    // int32 range (an overfull hold is short of INT32_MIN at most).
    virtual int32_t getCargoFree() const;
    // The same, counted wide: each good may hold up to INT32_MAX tonnes, so their sum can pass any int32.
    int64_t freeCargoTonnes() const;
    // Empties the hold of goods; the room the upgrades take stays taken.
    virtual int32_t clearCargo();
    // An empty hold, but for one ship in five 3 to 5 tonnes of hydrogen fuel.
    virtual int32_t assignInitialCargo();
    // Throws `tonnes` of good `good` (0 to 31; another index throws nothing) overboard in a debris piece. The
    // player's ship is fined for dumping within 890 units of its nearest station. Another ship is heard
    // jettisoning it (unless `silent`) and the player is told; one time in 30 it throws out a loot upgrade
    // instead and keeps its goods.
    virtual int32_t ejectCargo(int32_t good, int32_t tonnes, int32_t silent);
    // Puts the person into the post ("captain", "pilot", "navigator", "engineer", "tactical"; any case) or, on
    // the player's ship, into the passenger quarters while they hold no more than passenger_quarters names;
    // another post sets nothing. The player character taking a post makes it their job. The crew-change hook
    // gets the wage, or for -1 the pay the person expects (ship_crew.cpp). Returns 0.
    virtual int32_t addCrewmember(const std::string& person, const std::string& post, int32_t wage);
    // Empties every post the person holds and removes every passenger entry of that name. Returns 0.
    virtual int32_t removeCrewMember(const std::string& person);
    // The captain and every filled post of pilot, navigator, engineer and tactical.
    int32_t countCrewOnBoard() const;

    // ---- State (the ship's record; names as the game's other parts use them) ----

    // Declared in the order a frame reads them: first the fields that the passes over every ship read (the copy
    // check, the stations' threat scans, the world update and drawing passes, the search for ships hunting the
    // player), next to the class tag and the owner's counts, which the lists' snapshots touch anyway; then those
    // a ship's own update and drawing read. A frame thus reads the first eleven of a ship's forty-three cache lines,
    // so that the passes of a large fight find them still in the nearer caches.
    std::string name;  // registration; the key of docking queues and lookups
    std::string crew_captain;
    platform::WeakRef<smallShip> combatTarget;
    std::weak_ptr<system> sys;  // the star system the ship is in (the universe owns it)
    double x = 0, y = 0;
    int32_t docked = 1;  // 1 while inside a station
    int32_t beenGenerated = 0;  // 1 while part of the player's system view
    int32_t active = 0;  // 1 while taking part in the simulation
    int32_t warp = 0;  // 1 while the split drive is engaged
    int32_t drawnOnce = 0;  // set by Draw; the world's drawing pass clears it
    // Then what a ship's own update and drawing read every frame.
    float angle = 0;  // heading in degrees: the velocity direction (cos angle, sin angle)
    double vx = 0, vy = 0;
    double dx = 0, dy = 0;  // screen position, set by Draw
    int32_t gridx = 0, gridy = 0;  // galaxy-map position
    int32_t updatesPerCycle = 0;  // updates since the frame loop last reset it
    float rndFireX = 0, rndFireY = 0;  // damage-smoke point: distance and angle from the centre
    float roll = 0, rollVX = 0;
    float amount_turned = 0;  // heading at the end of the last Draw (roll animation)
    float size = 1.0f;
    float showShieldAmount = 0;  // alpha of the shield flash
    float shield = 0, hull = 0;
    int32_t skill_level = 1;
    int32_t dirty = 1;  // alternate-call toggle of update
    int32_t closeStation = 0;  // distance to the nearest station, kept by update (pirates prey away from stations)
    int32_t weaponSpeed = 0, weaponticker = 0;
    int32_t turret_weaponticker = 0, turret_weaponSpeed = 0;
    int32_t timeToUpdate = 0;  // milliseconds the last update took
    int32_t immediateWarpSetting = 0;
    int32_t warpBuildUpTime = 0, warpBuildUpStart = 0;  // the split drive's build-up, looked at by each update
    float warpSpeed = 250.0f;  // the flight values of the ship's kind, read by each steering step
    float enginePower = 0.02f;
    float turnSpeed = 0.79f;
    int32_t visible = 1;  // 0: drawn faintly, without lights, trails, gauges or turret
    int32_t shieldColour_red = 255, shieldColour_green = 255, shieldColour_blue = 255;
    platform::WeakRef<station> nearestStation;  // specialShips2 owns it
    platform::ImagePtr image;  // five roll frames
    std::shared_ptr<AIModule> AI;    // the combat pilot while fighting
    std::shared_ptr<tractorBeam> tractor;
    std::shared_ptr<weapon> currentWeapon, turretWeapon;
    HudTarget target;  // current target: a ship, or for the player any object in space (with its kind)
    platform::ObjectList<taskThing> tasks;  // the order queue; the first entry is the current order
    platform::ObjectList<thrusterPositionT> thrusterPositions;
    platform::ObjectList<proximity_light> proximity_Lights;

    std::string dock_part = "none";  // step of the docking and undocking state machines
    int32_t partOfASpaceBattle = 0, infoOpen = 0;
    std::string combatCommand, stationDockedName;
    int32_t distanceToPlayer = 0;
    float ShootFromAngle = 0, shootFromD = 0;
    float turretFromAngle = 0, turretFromD = 0;
    int32_t maxMissiles = 0;
    std::string commsPerson;
    int32_t inView = 0, rollFrame = 0, inASpaceBattle = 0;
    float targetFutureX = 0, targetFutureY = 0;
    std::string rep;
    std::array<int32_t, 6> combatData{};
    std::array<float, 6> combatFloatData{};
    std::string combatMode2;
    platform::WeakRef<smallShip> busyAttacking, beingAttackedBy, attacking_last;
    std::string shipLoaderName;    // the kind the ship was made of
    float shakeBuildUp = 0;
    platform::ObjectList<weapon> weaponSlots;
    int32_t maxWeaponSlots = 0;
    float debugAngle = 0;
    int32_t currentWeaponIndex = 0;
    float turretAngle = 0;
    int32_t turretPoint = 0;
    float warpSpeedup = 0;
    int32_t beingEscorted = 0;
    float securityRating = 1.0f;
    platform::WeakRef<smallShip> shipHelping;
    int32_t ok_to_dock = 0, askedforpermission = 0;
    std::string stationState = "relaxing";
    std::string combatmode;
    std::optional<platform::ObjectList<taskThing>> memory;  // orders put aside; none until rememberPlans
    std::array<int32_t, 9> pInt{};
    std::array<std::string, 9> pStr;
    std::array<std::shared_ptr<void>, 9> pObj;
    int32_t distressCallSent = 0;
    platform::ObjectList<weapon> missilesOnBoard;
    float distanceToTarget = 0, targetAngle = 0;
    int32_t getOrders = 1, planNumber = 0;
    int32_t createdWarpBlast = 0;
    std::string currentPlanIndex;
    int32_t playerIsResponsible = 0, make_it_so = 1;
    int32_t weaponID = 0;
    std::array<platform::WeakRef<smallShip>, 9> formationAngleTakenUp;
    platform::ChannelId otherShipWarpChannel = 0;
    std::string dock_mode = "a";
    std::shared_ptr<weapon> armedMissile;
    int32_t cargoSize = 100;
    float actualCargoSize = 0;
    int32_t initialCargoSize = 0;
    int32_t passenger_quarters = 4;
    std::string imageFileName;  // the kind's picture, also the source of the light positions
    int32_t cost = 0;
    int32_t maxCrew = 1;
    int32_t faction = 0;
    std::array<int32_t, 34> cargo{};  // tonnes per good 0..31; 32: taken by upgrades
    int32_t money = 0;
    std::string crew_navigator, crew_engineer, crew_tactical, crew_pilot;
    std::vector<std::string> crew_passengers;
    std::array<int32_t, 6> crewWages{}, crewComplained{};
    std::string randomSeed;  // makes the captain's name reproducible
    int32_t updateTime = 0;
    int32_t roamX = 0, roamY = 0, roamD = 0;
    float RoamAngleTemp = 0;
    std::string roamMode = "none", roamInfo;
    int32_t roamTime = 0;
    float turny_roamAngle = 0;
    int32_t timeWaitTime = 0;
    platform::WeakRef<smallShip> shipToFollow;
    int32_t firstCommandGiven = 0;
    int32_t combatFriendly = 0;  // 1 for the lawful fighter kinds
    int32_t changeCourseFor = 0;
    float oldChangeDirection = 0, newChangeDirection = 0;
    platform::ChannelId warpChannel = 0, warpBuildChannel = 0;

protected:
    // Stations and wrecks do not move, take no orders and keep roll frame 0.
    bool isStationOrDerelict() const;
    // Appends between 1 and maxMissiles random homing missiles (the count is one draw).
    void loadRandomMissiles();
    // White and opaque at the ship's scale (size x zoom); dx, dy become its screen position.
    void beginDraw();
    // One bullet of the weapon from (fromX, fromY) with the base velocity, heading `direction` plus a random
    // spread with the bullet speed added along it, fired by this ship at `target`.
    std::shared_ptr<bullet> fireBullet(const std::shared_ptr<weapon>& w, double fromX, double fromY, double baseVx,
                                       double baseVy, float direction, const std::shared_ptr<smallShip>& target);
    // One shot: the weapon's bulletCount bullets, as fireBullet.
    void fireShot(const std::shared_ptr<weapon>& w, double fromX, double fromY, double baseVx, double baseVy,
                  float direction, const std::shared_ptr<smallShip>& target);
    // An ECM burst's effect: every missile in flight nearer than `reach` ends in a small glow.
    void jamMissilesWithin(float reach);
    // The sound heard from the ship at the player's ship.
    void playSoundFromHere(const platform::SoundPtr& sound) const;

private:
    // A fatal runtime error: the ship's class does not define an operation it was asked for.
    [[noreturn]] void undefinedOperation(const char* operation) const;
    // Steps 5 and 6 of Draw for a visible ship: trails, running lights, combat gauges, turret.
    void drawDetails(int frame);
};

// The levels of setSkillLevel: shield, hull and money.
struct SkillLevelValues {
    float shield, hull;
    int32_t money;
};
inline constexpr std::array<SkillLevelValues, 5> kSkillLevels = {{
    {100, 100, 5000}, {100, 130, 9000}, {100, 180, 14000}, {140, 150, 27000}, {200, 200, 50000},
}};

// Shield regeneration per update by skill level 1 to 5 (x 0.9) and the colour of the shield flash.
struct ShieldRegeneration {
    float rate;
    int32_t r, g, b;
};
inline constexpr std::array<ShieldRegeneration, 5> kShieldRegeneration = {{
    {0.0002f, 123, 213, 237}, {0.0005f, 123, 237, 209}, {0.0008f, 166, 123, 237},
    {0.002f, 237, 230, 123},  {0.006f, 249, 140, 33},
}};

}  // namespace game
