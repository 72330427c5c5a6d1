// Station sentry guns: the gun turrets on a station's hull. What bullets need of them is here: their place, and
// that a ship's bullet near one ends there. Not built yet: no station carries guns (the list stays empty), and
// guns neither search, aim nor fire.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object_list.h"

namespace game {

class smallShip;

class sentryGun {
public:
    virtual ~sentryGun() = default;

    // A ship's bullet ended on the gun; a gun never loses hull.
    virtual int32_t damageGun(const std::shared_ptr<smallShip>& /*attacker*/, float /*amount*/) { return 0; }

    float x = 0, y = 0;  // galaxy position
};

// Every gun of the player's star system.
inline platform::ObjectList<sentryGun> sentryList;

// Every gun's search and fire step, once per frame in the world update.
inline void updateAllSentries() {}
// Empties the list of guns when the world is emptied.
inline void clearSentryList() { sentryList.clear(); }

}  // namespace game
