// Exports of the integer maps. Valid use never sets the last error; a stale or foreign map or cell id is refused
// with code 1 and the failure result 0.
#include <utility>

#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/integer_map.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// Gives C callers integer maps through numeric handles, which the engine's tables resolve to the
// objects on every call. A map handle serves to insert, find, erase and clear by key; a find hands
// out a second kind of handle, a cell, through which a value is read or replaced without its map
// or key. Each body runs inside guardedExport.
constexpr const char* kInvalidMap = "Invalid integer map handle";

I2IMap* findMap(KRL_I2IMap handle) {
    auto* map = engine().integerMaps.findOrFail(handle, kErrGeneral, kInvalidMap);
    return map ? map->get() : nullptr;
}

// The table holds pointers to the values, so the extra dereference yields the int's own address
// and a write through it changes the value in place.
int32_t* findCell(KRL_I2ICell handle) {
    auto* cell = engine().integerMapCells.findOrFail(handle, kErrGeneral, "Invalid integer map value cell");
    return cell ? *cell : nullptr;
}

}  // namespace

extern "C" {

KRL_I2IMap KRL_I2IMap_Create_(void) {
    return guardedExport(KRL_I2IMap{0}, [] { return engine().integerMaps.add(std::make_unique<I2IMap>()); });
}

void KRL_I2IMap_Delete_(KRL_I2IMap map) {
    // Zero is what a failed creation returns, so deleting it does nothing and sets no error.
    if (map == 0) {
        return;
    }
    guardedExport([&] {
        if (!engine().integerMaps.remove(map)) {
            setError(kErrGeneral, "%s", kInvalidMap);
        }
    });
}

KRL_I2ICell KRL_I2IMap_Find_(KRL_I2IMap map, int key) {
    return guardedExport(KRL_I2ICell{0}, [&] {
        I2IMap* found = findMap(map);
        return found ? found->findCell(key) : KRL_I2ICell{0};
    });
}

int KRL_I2IMap_Insert_(KRL_I2IMap map, int key, int value) {
    return guardedExport(0, [&] {
        I2IMap* found = findMap(map);
        return found && found->insert(key, value) ? 1 : 0;
    });
}

int KRL_I2IMap_SetValue_(KRL_I2ICell cell, int value) {
    return guardedExport(0, [&] {
        int32_t* slot = findCell(cell);
        // Returns the value replaced: a cell holding 5 set to 9 gives 5. A previous value of 0
        // looks like a refused cell; only the last error tells them apart.
        return slot ? std::exchange(*slot, value) : 0;
    });
}

int KRL_I2IMap_GetValue_(KRL_I2ICell cell) {
    return guardedExport(0, [&] {
        const int32_t* slot = findCell(cell);
        return slot ? *slot : 0;
    });
}

int KRL_I2IMap_Erase_(KRL_I2IMap map, int key) {
    return guardedExport(0, [&] {
        I2IMap* found = findMap(map);
        return found ? found->erase(key) : 0;
    });
}

int KRL_I2IMap_Clear_(KRL_I2IMap map) {
    return guardedExport(0, [&] {
        I2IMap* found = findMap(map);
        if (found) {
            found->clear();
        }
        // The 1 means the map was found, even if it was already empty.
        return found ? 1 : 0;
    });
}

}  // extern "C"
