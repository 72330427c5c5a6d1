// Integer maps and their value cells.
#include "engine/runtime/integer_map.h"

#include "engine/runtime/engine.h"

namespace kestrel {

I2IMap::~I2IMap() { clear(); }

bool I2IMap::insert(int32_t key, int32_t value) { return entries_.try_emplace(key, Entry{value, 0}).second; }

Handle I2IMap::findCell(int32_t key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return 0;
    }
    Entry& entry = it->second;
    if (entry.cell == 0) {
        // The registry keeps the address of the value inside the map node, which stays put until
        // the entry is erased. Cells are made on first request, so entries never asked for cost no
        // handle.
        entry.cell = engine().integerMapCells.add(&entry.value);
    }
    return entry.cell;
}

int I2IMap::erase(int32_t key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return 0;
    }
    // The cell goes before the entry, since it points into the node about to be freed.
    if (it->second.cell != 0) {
        engine().integerMapCells.remove(it->second.cell);
    }
    entries_.erase(it);
    return 1;
}

void I2IMap::clear() {
    for (const auto& [key, entry] : entries_) {
        if (entry.cell != 0) {
            engine().integerMapCells.remove(entry.cell);
        }
    }
    entries_.clear();
}

}  // namespace kestrel
