// Integer handles for host objects. Scripts and the engine's integer maps cannot hold a game object, so the host
// hands out positive integers instead: acquiring an object's handle gives the one it already has or the next
// free integer (the table then keeps the object alive), a handle turns back into its object, and releasing a
// handle lets the object go once nothing else holds it. Each acquisition is released once: an object that two
// holders acquired keeps its handle until both have released it. 0 is never a handle, and handles are not
// reused. A handle names one object of one type: asking for it as another type gives no object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

namespace game {

namespace host_handles_detail {
int32_t handleOf(std::shared_ptr<void> object, std::type_index type, std::string (*text)(const void*));
std::shared_ptr<void> objectOf(int32_t handle, std::type_index type);
}  // namespace host_handles_detail

// How a host object reads as text when a script converts it: "[Object]" unless the type specialises this.
template <class T>
struct HostObjectText {
    static std::string of(const T&) { return "[Object]"; }
};

// The handle of the object (allocated on first request), held once more; 0 for no object.
template <class T>
int32_t acquireHostHandle(const std::shared_ptr<T>& object) {
    if (!object) return 0;
    return host_handles_detail::handleOf(object, typeid(T),
                                         [](const void* o) { return HostObjectText<T>::of(*static_cast<const T*>(o)); });
}

// Holds the handle once more (released like an acquisition); nothing for a handle that names none.
void holdHostHandle(int32_t handle);

// The object the handle names, when it is a T; null for 0, a released handle or an object of another type.
template <class T>
std::shared_ptr<T> hostObject(int32_t handle) {
    return std::static_pointer_cast<T>(host_handles_detail::objectOf(handle, typeid(T)));
}

// The text form of the object the handle names; "[Null]" when it names none.
std::string hostHandleText(int32_t handle);

// Drops one hold on the handle; the last one forgets it, and the object goes when nothing else holds it. Nothing
// happens for a handle that names none.
void releaseHostHandle(int32_t handle);

// The number of handles in use (for tests of what a release frees).
int32_t hostHandleCount();

}  // namespace game
