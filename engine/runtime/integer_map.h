// Integer maps: ordered maps from int32 keys to int32 values that hosts create and use through handles. A value
// cell is a handle of its own that stands for one key of one map, so a host can read and change a value without a
// second lookup; it stays valid until that entry is erased, the map is cleared or the map is deleted.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/runtime/handle_registry.h"

namespace kestrel {

class I2IMap {
public:
    struct Entry {
        int32_t value = 0;
        Handle cell = 0;  // the entry's value cell once one was handed out
    };

    I2IMap() = default;
    I2IMap(const I2IMap&) = delete;
    I2IMap& operator=(const I2IMap&) = delete;
    ~I2IMap();  // invalidates the cells of every entry

    // Adds the entry; false (value unchanged) when the key is present.
    bool insert(int32_t key, int32_t value);

    // The value cell of the key, or 0 when the key is absent. Repeated calls give the same cell.
    Handle findCell(int32_t key);

    // Removes the key's entry and its cell; the number of entries removed (0 or 1).
    int erase(int32_t key);

    // Removes every entry and its cell.
    void clear();

    // Entries in key order (signed).
    const std::map<int32_t, Entry>& entries() const { return entries_; }

private:
    std::map<int32_t, Entry> entries_;  // a balanced tree: nodes do not move when other keys come and go
};

}  // namespace kestrel
