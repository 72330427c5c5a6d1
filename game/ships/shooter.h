// Who fired a shot or dealt a hit: a ship, a station's sentry gun, or nothing (a blast). A bullet keeps its
// shooter, a hit passes it on to the ship's damage, and the ship's reactions (specialDamage, die) tell the two
// kinds apart, since a gun is answered differently from a ship. A shooter does not keep the ship or gun alive: a
// bullet still in flight when its ship is destroyed has no shooter any more.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/weak_ref.h"

namespace game {

class sentryGun;
class smallShip;

class Shooter {
public:
    Shooter() = default;
    Shooter(std::nullptr_t) {}  // NOLINT: "no shooter", as callers write it

    template <class T>
    Shooter(const std::shared_ptr<T>& object) {  // NOLINT: converts like the shared reference it holds
        if constexpr (std::is_base_of_v<smallShip, T>) ship_ = object;
        else if constexpr (std::is_base_of_v<sentryGun, T>) gun_ = object;
        else static_assert(sizeof(T) == 0, "a shot comes from a ship or a sentry gun");
    }

    // The shooter when it is a ship (or gun) still in the game; null otherwise.
    std::shared_ptr<smallShip> ship() const { return ship_.lock(); }
    std::shared_ptr<sentryGun> gun() const { return gun_.lock(); }

    // True when the shooter is that very ship (or gun).
    bool is(const smallShip* ship) const { return ship && ship_.get() == ship; }
    bool is(const sentryGun* gun) const { return gun && gun_.get() == gun; }

    explicit operator bool() const { return static_cast<bool>(ship_) || static_cast<bool>(gun_); }

private:
    platform::WeakRef<smallShip> ship_;
    platform::WeakRef<sentryGun> gun_;
};

}  // namespace game
