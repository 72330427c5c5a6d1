// Station sentry guns: the gun turrets on a station's hull. A station places its guns (`normalSentry`) from the
// marks in its picture and can turn them all on one target; bullets need their place, and a ship's bullet near
// one ends there. Not built yet: guns neither search, aim, fire nor are drawn.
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

class sentryGun {
public:
    virtual ~sentryGun() = default;

    // A ship's bullet ended on the gun; a gun never loses hull.
    virtual int32_t damageGun(const std::shared_ptr<smallShip>& /*attacker*/, float /*amount*/) { return 0; }

    platform::WeakRef<station> s;  // the station the gun belongs to (specialShips2 owns it)
    float x = 0, y = 0;            // galaxy position
    int32_t image = 0, gunImage = 0;  // base and barrel pictures
    float a = 0, d = 0;  // its place: angle from the station's heading (degrees) and distance from its centre
    int32_t maxRange = 0;
    std::string mode;  // "search" or "destroy"
    std::shared_ptr<weapon> gunWeapon;
    float weaponSpeed = 50;
    int32_t weaponticker = 50;
    platform::WeakRef<smallShip> target;
};

// The kind of gun stations carry.
class normalSentry : public sentryGun {
public:
    // Mounts the gun on the station at distance `distance` and angle `angleOnStation`, searching, with the
    // "plasma cannon".
    void generate(int32_t baseImage, int32_t barrelImage, const std::shared_ptr<station>& on, float distance,
                  float angleOnStation);
    void targetObject(const std::shared_ptr<smallShip>& obj) { target = obj; }
    // The gun attacks the ship.
    void killHim(const std::shared_ptr<smallShip>& obj) {
        targetObject(obj);
        mode = "destroy";
    }

    int32_t turnSpeed = 10;
};

// Every gun of the player's star system.
inline platform::ObjectList<sentryGun> sentryList;

// Every gun's search and fire step, once per frame in the world update.
inline void updateAllSentries() {}
// Empties the list of guns when the world is emptied.
inline void clearSentryList() { sentryList.clear(); }

}  // namespace game
