// Station sentry guns: the gun turrets on a station's hull. A station places its guns (`normalSentry`) from the
// marks in its picture and can turn them all on one target. Each step a gun searches for a hostile ship in range
// (pirates, ships that attacked it, the player with two or more crimes), turns its barrel toward the one it fights,
// leads it and fires its "plasma cannon"; bullets that reach a gun end there but never hurt it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/object_list.h"
#include "platform/weak_ref.h"

namespace game {

class smallShip;
class station;
class weapon;

class sentryGun : public std::enable_shared_from_this<sentryGun> {
public:
    virtual ~sentryGun() = default;

    // One step of the gun; a plain gun does nothing.
    virtual void update() {}
    // Back to full hull.
    void repairGun() { hull = 100; }
    // A ship's bullet ended on the gun; a gun never loses hull.
    virtual int32_t damageGun(const std::shared_ptr<smallShip>& /*attacker*/, float /*amount*/) { return 0; }
    // Places the gun on its station (the station's position and heading) and draws base and barrel there.
    void Draw();
    // Works out the gun's galaxy position from its station; nothing without a station.
    void place();

    platform::WeakRef<station> s;  // the station the gun belongs to (specialShips2 owns it)
    float x = 0, y = 0;            // galaxy position
    float angle = 0;               // kept within one turn
    int32_t image = 0, gunImage = 0;  // base and barrel pictures (indexes into sentryImages)
    float a = 0, d = 0;  // its place: angle from the station's heading (degrees) and distance from its centre
    float gunAngle = 0;  // heading of the barrel in degrees
    int32_t maxRange = 0;
    std::string mode;  // "search" or "destroy"
    std::shared_ptr<weapon> gunWeapon;
    float weaponSpeed = 50;    // reload base in steps
    int32_t weaponticker = 50;  // steps left before the next shot may leave
    float hull = 100;           // below 0 the gun does nothing
    platform::WeakRef<smallShip> target;
};

// The kind of gun stations carry.
class normalSentry : public sentryGun {
public:
    // Mounts the gun on the station at distance `distance` and angle `angleOnStation`, searching, with the
    // "plasma cannon".
    void generate(int32_t baseImage, int32_t barrelImage, const std::shared_ptr<station>& on, float distance,
                  float angleOnStation);
    // Searches for a hostile ship or fights its target: turns the barrel, leads the target and fires.
    void update() override;
    // One shot along the barrel once reloaded; a gun without a weapon never fires.
    void shoot();
    void targetObject(const std::shared_ptr<smallShip>& obj) { target = obj; }
    // The gun attacks the ship.
    void killHim(const std::shared_ptr<smallShip>& obj) {
        targetObject(obj);
        mode = "destroy";
    }
    int32_t turnSpeed = 10;    // largest barrel turn per step in degrees
    int32_t fireAngleMax = 3;  // the barrel fires within this many degrees of the aim line
    platform::WeakRef<smallShip> beenAttackedBy;  // treated as hostile whatever its kind
    float look_angle = 0;  // where the idle barrel points

private:
    void search();
    void fight(int32_t dist);
};

// Every gun of the player's star system.
inline platform::ObjectList<sentryGun> sentryList;

// Every gun's step and drawing, once per frame in the world update.
void updateAllSentries();
// Every gun fighting the player's ship stops and searches again (the player's record was wiped).
void stopSentriesTargetingPlayer();
// Empties the list of guns when the world is emptied.
inline void clearSentryList() { sentryList.clear(); }

}  // namespace game
