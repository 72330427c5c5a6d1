// Creation, indexing and destruction of script arrays, and arrays whose cells arrive one by one.
#include "engine/runtime/script_array.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <utility>

namespace kestrel {

namespace {

// Object cells, the default case, hold pointers. Allocation, growth and heap charge all take the
// cell width from here, so they agree.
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
    // An array without cells is charged for one, because createScriptArray allocates one cell for
    // it.
    return sizeof(ScriptArray) + std::max<std::size_t>(cellCount, 1) * cellSize(elementClass);
}

// The cells an arriving array starts with room for.
constexpr std::size_t kFirstArrivingCells = 64;

// No counts give 1. The product is not tested for overflow, so callers keep it within
// kMaxArrayCells.
std::size_t cellProduct(std::span<const int32_t> counts) {
    std::size_t total = 1;
    for (int32_t count : counts) total *= static_cast<std::size_t>(count);
    return total;
}

}  // namespace

ScriptArray::~ScriptArray() {
    if (elementClass == ARRAY_STRING) {
        Text* texts = as<Text>();
        for (std::size_t i = 0; i < cellCount; ++i) {
            freeText(texts[i]);
        }
    }
    // The amount is worked out again from cellCount, which must therefore match what was charged;
    // makeRoomForCell moves both together.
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
        // A size of -1 wraps to a factor of 0 and gives an array without cells; sizes {2, 3} give
        // 3 * 4 = 12. Testing the limit after each factor keeps the next product within 64 bits.
        total *= static_cast<std::size_t>(sizes[i]) + 1;
        if (total > kMaxArrayCells) {
            error = "Array too large";
            return nullptr;
        }
    }
    chargeScriptHeap(arrayBytes(elementClass, total));
    auto array = new ScriptArray();
    array->elementClass = elementClass;
    FixedArray<int32_t> counts(static_cast<std::size_t>(dimensionCount));
    for (int i = 0; i < dimensionCount; ++i) {
        counts[static_cast<std::size_t>(i)] = sizes[i] + 1;
    }
    array->setCounts(std::move(counts));
    array->cellCount = total;
    // Zeroed memory serves as 0, 0.0 and null. At least one cell is requested, since calloc may
    // answer a request for none with null, which would pass for a failure.
    array->cells = std::calloc(total == 0 ? 1 : total, cellSize(elementClass));
    if (!array->cells) {
        delete array;
        releaseScriptHeap(arrayBytes(elementClass, total));
        throw std::bad_alloc();
    }
    // A string cell may not stay null: freeText and textLength read the header in front of the
    // text.
    if (elementClass == ARRAY_STRING) {
        Text* texts = array->as<Text>();
        for (std::size_t i = 0; i < total; ++i) {
            texts[i] = emptyText();
        }
    }
    return array;
}

ScriptArray* createArrivingArray(ArrayClass elementClass, const std::vector<int32_t>& counts) {
    const std::size_t total = cellProduct(counts);
    requireScriptHeapRoom(arrayBytes(elementClass, total));
    // Sizes are one below counts: 1000 cells start with size 63, so 64 cells, and a total of 0
    // gives size -1.
    const auto firstSize = static_cast<int32_t>(std::min(total, kFirstArrivingCells)) - 1;
    const char* error = nullptr;
    ScriptArray* array = createScriptArray(elementClass, &firstSize, 1, error);
    if (!array) throw std::bad_alloc();  // the size is valid: what fails is memory
    // From here counts describe the whole shape while cellCount is only the room so far, so an
    // index that arrayCellIndex accepts may still lie past the cells.
    array->setCounts(FixedArray<int32_t>(counts));
    return array;
}

// Counts {3, 4} give lineCount 0, firstCount 3, secondCount 4, planeLastCount 4 and spaceLastCount
// 0. Changing counts directly would leave these copies stale.
void ScriptArray::setCounts(FixedArray<int32_t> shape) {
    counts = std::move(shape);
    const std::size_t rank = counts.size();
    lineCount = rank == 1 ? counts[0] : 0;
    firstCount = rank >= 1 ? counts[0] : 0;
    secondCount = rank >= 2 ? counts[1] : 0;
    planeLastCount = rank == 2 ? counts[1] : 0;
    spaceLastCount = rank == 3 ? counts[2] : 0;
}

void makeRoomForCell(ScriptArray& array, std::size_t index) {
    if (index < array.cellCount) return;
    // Doubling keeps the copying in proportion to the cells; the shape caps it, so 64 cells of a
    // 100-cell shape grow to 100. The index must lie within the shape.
    const std::size_t count = std::min(cellProduct({array.counts.data(), array.counts.size()}),
                                       std::max(index + 1, 2 * array.cellCount));
    const std::size_t growth = arrayBytes(array.elementClass, count) - arrayBytes(array.elementClass, array.cellCount);
    chargeScriptHeap(growth);
    // A failed realloc leaves the old block in place, so the array stays valid at its old
    // cellCount.
    void* cells = std::realloc(array.cells, count * cellSize(array.elementClass));
    if (!cells) {
        releaseScriptHeap(growth);
        throw std::bad_alloc();
    }
    array.cells = cells;
    // The added memory is indeterminate, and the destructor frees every text up to cellCount,
    // arrived or not.
    if (array.elementClass == ARRAY_STRING) {
        std::fill(array.as<Text>() + array.cellCount, array.as<Text>() + count, emptyText());
    } else {
        std::memset(static_cast<char*>(cells) + array.cellCount * cellSize(array.elementClass), 0,
                    (count - array.cellCount) * cellSize(array.elementClass));
    }
    array.cellCount = count;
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
        // With counts {3, 4}, indexes {2, 1} give 1, then 1 * 3 + 2 = 5.
        cell = cell * array.counts[d] + index;
    }
    return cell;
}

}  // namespace kestrel
