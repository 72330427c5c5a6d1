// A reference to an object in space that the HUD can mark and the player can target: a ship (stations and
// wrecks included), a body (planets, moons, suns, buoys), a star system, an asteroid belt, a split gate, a
// cargo container, a debris piece or a single asteroid. It does not keep the object alive: the object's own list
// owns it, and a target or marker whose object has left the game reads as no object. It remembers which of these
// families the object belongs to, so that the HUD can read the object's own fields; the exact class within a
// family is asked of the object itself (as<pirate>(), as<planet>()).
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <variant>

namespace game {

class smallShip;
class body;
class system;
class asteroidPosition;
class hyperSpaceGate;
class cargoContainer;
class TExplosionBit;
class TAsteroid;

class HudTarget {
public:
    HudTarget() = default;
    HudTarget(std::nullptr_t) {}  // NOLINT: "no object", as callers write it

    // Any shared object of the families above (or of a class derived from one of them).
    template <class T>
    HudTarget(const std::shared_ptr<T>& object) {  // NOLINT: references convert like the shared pointers they hold
        if (!object) return;
        if constexpr (std::is_base_of_v<smallShip, T>) ref_ = std::weak_ptr<smallShip>(object);
        else if constexpr (std::is_base_of_v<body, T>) ref_ = std::weak_ptr<body>(object);
        else if constexpr (std::is_same_v<T, system>) ref_ = std::weak_ptr<system>(object);
        else if constexpr (std::is_same_v<T, asteroidPosition>) ref_ = std::weak_ptr<asteroidPosition>(object);
        else if constexpr (std::is_same_v<T, hyperSpaceGate>) ref_ = std::weak_ptr<hyperSpaceGate>(object);
        else if constexpr (std::is_base_of_v<cargoContainer, T>) ref_ = std::weak_ptr<cargoContainer>(object);
        else if constexpr (std::is_same_v<T, TExplosionBit>) ref_ = std::weak_ptr<TExplosionBit>(object);
        else if constexpr (std::is_same_v<T, TAsteroid>) ref_ = std::weak_ptr<TAsteroid>(object);
        else static_assert(sizeof(T) == 0, "not an object in space");
    }

    // The object as a T: the object of a family held as that family's class, or, for a class derived from the
    // family's class, the object when it is of that class. Null otherwise, and once the object is gone.
    template <class T>
    std::shared_ptr<T> as() const {
        if constexpr (std::is_base_of_v<smallShip, T>) return cast<smallShip, T>();
        else if constexpr (std::is_base_of_v<body, T>) return cast<body, T>();
        else if constexpr (std::is_base_of_v<cargoContainer, T>) return cast<cargoContainer, T>();
        else if (const auto* held = std::get_if<std::weak_ptr<T>>(&ref_)) return held->lock();
        else return nullptr;
    }

    // The object's identity: its address as the family's class (what callers compare with `this` or `.get()`);
    // null once the object is gone.
    const void* get() const;
    // The object as an untyped shared reference (for fields that hold any object).
    std::shared_ptr<void> shared() const;
    // True while there is an object and it is still in the game.
    explicit operator bool() const;
    void reset() { ref_ = std::monostate{}; }

    // The same object (an object that is gone compares as none).
    friend bool operator==(const HudTarget& a, const HudTarget& b) { return a.get() == b.get(); }

    // The object's position in the galaxy (0, 0 for no object).
    double x() const;
    double y() const;

private:
    template <class Base, class T>
    std::shared_ptr<T> cast() const {
        const auto* held = std::get_if<std::weak_ptr<Base>>(&ref_);
        if (!held) return nullptr;
        if constexpr (std::is_same_v<Base, T>) return held->lock();
        else return std::dynamic_pointer_cast<T>(held->lock());
    }

    std::variant<std::monostate, std::weak_ptr<smallShip>, std::weak_ptr<body>, std::weak_ptr<system>,
                 std::weak_ptr<asteroidPosition>, std::weak_ptr<hyperSpaceGate>, std::weak_ptr<cargoContainer>,
                 std::weak_ptr<TExplosionBit>, std::weak_ptr<TAsteroid>>
        ref_;
};

}  // namespace game
