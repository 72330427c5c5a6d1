// Handles that cross the exported interface: non-zero 32-bit ids, one registry per family (command sets, modules,
// contexts, integer maps, integer-map value cells). An id carries its family in the top four bits and a serial
// number below; serials are not reused while the id space lasts, so a stale id or an id of another family is found
// to be invalid instead of reaching freed or foreign memory.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "engine/runtime/error_state.h"

namespace kestrel {

using Handle = uint32_t;

enum class HandleFamily : uint32_t {
    CommandSet = 1,
    Module = 2,
    Context = 3,
    IntegerMap = 4,
    IntegerMapCell = 5,
};

// Maps ids of one family to values of type V (an owning pointer for objects the registry owns, a plain pointer for
// objects owned elsewhere). Iteration is in id order, which is the order of registration until the id space wraps.
template <class V>
class HandleRegistry {
public:
    static constexpr int kFamilyShift = 28;
    static constexpr uint32_t kSerialMask = (uint32_t{1} << kFamilyShift) - 1;

    explicit HandleRegistry(HandleFamily family) : family_(static_cast<uint32_t>(family)) {}
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // Registers the value under a new id and returns the id (never 0).
    Handle add(V value) {
        Handle id = nextId();
        entries_.emplace(id, std::move(value));
        return id;
    }

    // The value registered under the id, or nullptr for 0, a stale id or an id of another family.
    V* find(Handle id) {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* find(Handle id) const {
        auto it = entries_.find(id);
        return it == entries_.end() ? nullptr : &it->second;
    }

    // As find, but an invalid id also sets the family's invalid-handle error (the code and message given).
    V* findOrFail(Handle id, int errorCode, const char* message) {
        V* value = find(id);
        if (!value) {
            setError(errorCode, "%s", message);
        }
        return value;
    }

    bool contains(Handle id) const { return entries_.count(id) != 0; }

    // Unregisters the id and hands its value back; nothing for an unknown id.
    std::optional<V> remove(Handle id) {
        auto it = entries_.find(id);
        if (it == entries_.end()) {
            return std::nullopt;
        }
        std::optional<V> value(std::move(it->second));
        entries_.erase(it);
        return value;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Entries as (id, value) pairs in id order; the registry must not change during the walk.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Unregisters every entry.
    void clear() { entries_.clear(); }

private:
    Handle nextId() {
        for (;;) {
            // When the id space is used up, numbering starts again, skipping ids still alive.
            serial_ = serial_ >= kSerialMask ? 1 : serial_ + 1;
            Handle id = (family_ << kFamilyShift) | serial_;
            if (!entries_.count(id)) {
                return id;
            }
        }
    }

    uint32_t family_;
    uint32_t serial_ = 0;
    std::map<Handle, V> entries_;
};

}  // namespace kestrel
