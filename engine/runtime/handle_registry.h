// Handles that cross the exported interface: non-zero 32-bit ids, one registry per family (command sets, modules,
// contexts, integer maps, integer-map value cells). An id carries its family in the top four bits and a serial
// number below. Serials are never reused, so a stale id or an id of another family is found to be invalid instead
// of reaching freed or foreign memory; once a family has given out all its 2^28 - 1 serials, it refuses to make
// more ("Out of handles"). An id is found in constant time (id_table.h).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/runtime/error_state.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/id_table.h"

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
// objects owned elsewhere).
template <class V>
class HandleRegistry {
public:
    static constexpr int kFamilyShift = 28;
    static constexpr uint32_t kSerialMask = (uint32_t{1} << kFamilyShift) - 1;

    // `lastSerial`: the serial given out last, which tests set near the end of the serials.
    explicit HandleRegistry(HandleFamily family, uint32_t lastSerial = 0)
        : family_(static_cast<uint32_t>(family)), serial_(lastSerial) {}
    HandleRegistry(const HandleRegistry&) = delete;
    HandleRegistry& operator=(const HandleRegistry&) = delete;

    // Registers the value under a new id and returns the id (never 0). LimitReached ("Out of handles"), the value
    // dropped, once every serial of the family has been given out.
    Handle add(V value) {
        if (serial_ >= kSerialMask) throw LimitReached("Out of handles");
        const Handle id = (family_ << kFamilyShift) | ++serial_;
        entries_.add(id, std::move(value));
        return id;
    }

    // The value registered under the id, or nullptr for 0, a stale id or an id of another family.
    V* find(Handle id) { return entries_.find(id); }
    const V* find(Handle id) const { return entries_.find(id); }

    // As find, but an invalid id also sets the family's invalid-handle error (the code and message given).
    V* findOrFail(Handle id, int errorCode, const char* message) {
        V* value = find(id);
        if (!value) {
            setError(errorCode, "%s", message);
        }
        return value;
    }

    bool contains(Handle id) const { return entries_.contains(id); }

    // Unregisters the id and hands its value back; nothing for an unknown id.
    std::optional<V> remove(Handle id) { return entries_.remove(id); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Unregisters every entry.
    void clear() { entries_.clear(); }

private:
    uint32_t family_;
    uint32_t serial_;  // the serial given out last
    IdTable<V> entries_;
};

}  // namespace kestrel
