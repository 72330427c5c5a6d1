// Who fired a shot or dealt a hit: a ship, a station's sentry gun, or nothing (a blast). A bullet keeps its
// shooter, a hit passes it on to the ship's damage, and the ship's reactions (specialDamage, die) tell the two
// kinds apart, since a gun is answered differently from a ship.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace game {

class sentryGun;
class smallShip;

class Shooter {
public:
    Shooter() = default;
    Shooter(std::nullptr_t) {}  // NOLINT: "no shooter", as callers write it

    template <class T>
    Shooter(std::shared_ptr<T> object) {  // NOLINT: converts like the shared reference it holds
        if constexpr (std::is_base_of_v<smallShip, T>) ship_ = std::move(object);
        else if constexpr (std::is_base_of_v<sentryGun, T>) gun_ = std::move(object);
        else static_assert(sizeof(T) == 0, "a shot comes from a ship or a sentry gun");
    }

    // The shooter when it is a ship (or gun); null otherwise.
    const std::shared_ptr<smallShip>& ship() const { return ship_; }
    const std::shared_ptr<sentryGun>& gun() const { return gun_; }

    // True when the shooter is that very ship (or gun).
    bool is(const smallShip* ship) const { return ship && ship_.get() == ship; }
    bool is(const sentryGun* gun) const { return gun && gun_.get() == gun; }

    explicit operator bool() const { return ship_ || gun_; }

private:
    std::shared_ptr<smallShip> ship_;
    std::shared_ptr<sentryGun> gun_;
};

}  // namespace game
