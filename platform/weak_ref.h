// A reference to a game object that does not keep it alive. Game objects have one owner (the list that holds them,
// or a global such as the player's ship); the references objects hold to each other (targets, attackers, the ship
// helped, the nearest station) are these, so that a game object leaves memory when its owner lets it go, and two
// objects that refer to each other never keep each other alive. Once the object is gone the reference reads as
// empty.
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // NOLINT: "no object", as callers write it
    template <class U>
    WeakRef(const std::shared_ptr<U>& object) : ref_(object) {}  // NOLINT: assigned like the shared reference

    // The object, held for as long as the caller keeps the result; null once it is gone.
    std::shared_ptr<T> lock() const { return ref_.lock(); }
    // The object's identity (to compare with `this` or another reference); null once it is gone.
    T* get() const { return ref_.lock().get(); }
    explicit operator bool() const { return !ref_.expired(); }
    void reset() { ref_.reset(); }

    // The same object (an object that is gone compares as none).
    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }
    template <class U>
    friend bool operator==(const WeakRef& a, const std::shared_ptr<U>& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const WeakRef& a, std::nullptr_t) { return !a; }

private:
    std::weak_ptr<T> ref_;
};

}  // namespace platform
