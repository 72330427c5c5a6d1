// Creation, indexing and destruction of script arrays.
#include "engine/runtime/script_array.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace kestrel {

namespace {

std::size_t cellSize(ArrayClass elementClass) {
    switch (elementClass) {
        case ARRAY_INT: return sizeof(int32_t);
        case ARRAY_FLOAT: return sizeof(float);
        case ARRAY_STRING: return sizeof(Text);
        default: return sizeof(ObjectHeader*);
    }
}

// What an array of that many cells is charged to the script heap: its record and its cells.
std::size_t arrayBytes(ArrayClass elementClass, std::size_t cellCount) {
    return sizeof(ScriptArray) + std::max<std::size_t>(cellCount, 1) * cellSize(elementClass);
}

}  // namespace

ScriptArray::~ScriptArray() {
    if (elementClass == ARRAY_STRING) {
        Text* texts = as<Text>();
        for (std::size_t i = 0; i < cellCount; ++i) {
            freeText(texts[i]);
        }
    }
    if (cells) releaseScriptHeap(arrayBytes(elementClass, cellCount));
    std::free(cells);
}

ScriptArray* createScriptArray(ArrayClass elementClass, const int32_t* sizes, int dimensionCount,
                               const char*& error) {
    std::size_t total = 1;
    for (int i = 0; i < dimensionCount; ++i) {
        if (sizes[i] < -1) {
            error = "Invalid array size";
            return nullptr;
        }
        total *= static_cast<std::size_t>(sizes[i]) + 1;
        if (total > kMaxArrayCells) {
            error = "Array too large";
            return nullptr;
        }
    }
    chargeScriptHeap(arrayBytes(elementClass, total));
    auto array = new ScriptArray();
    array->elementClass = elementClass;
    array->counts.assign(sizes, sizes + dimensionCount);
    for (int32_t& count : array->counts) {
        ++count;
    }
    array->cellCount = total;
    array->cells = std::calloc(total == 0 ? 1 : total, cellSize(elementClass));
    if (!array->cells) {
        delete array;
        releaseScriptHeap(arrayBytes(elementClass, total));
        throw std::bad_alloc();
    }
    if (elementClass == ARRAY_STRING) {
        Text* texts = array->as<Text>();
        for (std::size_t i = 0; i < total; ++i) {
            texts[i] = emptyText();
        }
    }
    return array;
}

std::ptrdiff_t arrayCellIndex(const ScriptArray& array, const int32_t* indexes, int& failedPosition,
                              int32_t& failedIndex) {
    std::ptrdiff_t cell = 0;
    for (int d = array.dimensionCount() - 1; d >= 0; --d) {
        const int32_t index = indexes[d];
        if (index < 0 || index >= array.counts[d]) {
            failedPosition = d + 1;
            failedIndex = index;
            return -1;
        }
        cell = cell * array.counts[d] + index;
    }
    return cell;
}

}  // namespace kestrel
