// Ship orders (`taskThing`): the entries of a ship's order queue, the first being the current order, and what an
// order is about. The queue operations, the order modes and the docking and undocking state machines are
// smallShip's (ship_orders.cpp, docking.cpp); the NPC kinds' planning fills the queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

namespace game {

class asteroidPosition;
class body;
class smallShip;
class system;

// What an order is about: a ship (stations included), a body, an asteroid belt or a star system; or nothing.
// It keeps the family it was given, so that a reader asking for a class the object is not gets null.
class OrderObject {
public:
    OrderObject() = default;
    OrderObject(std::nullptr_t) {}  // NOLINT: "no object", as callers write it

    template <class T>
    OrderObject(std::shared_ptr<T> object) {  // NOLINT: converts like the shared reference it holds
        if (!object) return;
        if constexpr (std::is_base_of_v<smallShip, T>) ref_ = std::shared_ptr<smallShip>(std::move(object));
        else if constexpr (std::is_base_of_v<body, T>) ref_ = std::shared_ptr<body>(std::move(object));
        else if constexpr (std::is_same_v<T, asteroidPosition> || std::is_same_v<T, system>) ref_ = std::move(object);
        else static_assert(sizeof(T) == 0, "an order is about a ship, a body, a belt or a system");
    }

    // The object as a T when it is one (a class derived from smallShip or body is checked); null otherwise.
    template <class T>
    std::shared_ptr<T> as() const {
        if constexpr (std::is_base_of_v<smallShip, T>) return cast<smallShip, T>();
        else if constexpr (std::is_base_of_v<body, T>) return cast<body, T>();
        else if (const auto* held = std::get_if<std::shared_ptr<T>>(&ref_)) return *held;
        else return nullptr;
    }

    explicit operator bool() const { return ref_.index() != 0; }

private:
    template <class Base, class T>
    std::shared_ptr<T> cast() const {
        const auto* held = std::get_if<std::shared_ptr<Base>>(&ref_);
        if (!held) return nullptr;
        if constexpr (std::is_same_v<Base, T>) return *held;
        else return std::dynamic_pointer_cast<T>(*held);
    }

    std::variant<std::monostate, std::shared_ptr<smallShip>, std::shared_ptr<body>, std::shared_ptr<asteroidPosition>,
                 std::shared_ptr<system>>
        ref_;
};

class taskThing {
public:
    // A new order with those fields, appended to the end of the ship's queue.
    static std::shared_ptr<taskThing> Create(const std::shared_ptr<smallShip>& ship, const std::string& mode,
                                             int32_t atX, int32_t atY, const std::string& description);

    std::string mode;  // the kind of order, compared lower-cased
    int32_t x = 0, y = 0;  // the target point; "asteroid roam" keeps its idle timer here while idling
    float distance = 0;    // distance to the target point, recomputed on each step
    float angle = 0;       // the heading that flies toward the target point, recomputed on each step
    std::string description;
    int32_t complete = 0;  // 1 when done: the next step removes the order
    int32_t m = 0;         // start time in milliseconds; 0: not started
    int32_t m1 = 0;        // duration in milliseconds (the good's index for the special-asteroid orders)
    int32_t j = 0;
    int32_t k = 0;  // "asteroid roam": 1 while idling; "mine": the asteroid kind
    int32_t l = 0;  // "mine": the good the mining yields
    int32_t n = 0;  // "mine": time of the last yield
    float o = 0, p = 0;
    OrderObject obj;  // the order's object: target ship, station, belt, body or system
    int32_t gotoDistance = 479;  // arrival distance of "asteroid roam" legs
    int32_t pauseM = 0;  // when the countdown timers were paused
};

}  // namespace game
