// Script arrays: one block per array with the element count of each dimension (size + 1 for a declared size) and
// the cells, first index varying fastest. Each mapped module chains the arrays it created, per element class, and
// frees them with the mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/runtime/fixed_array.h"
#include "engine/runtime/script_text.h"
#include "engine/runtime/value_stack.h"

namespace kestrel {

// Element classes of arrays, in the order of the array value stacks.
enum ArrayClass : int { ARRAY_INT = 0, ARRAY_FLOAT, ARRAY_STRING, ARRAY_OBJECT, ARRAY_CLASS_COUNT };

// Bits of an array's mark: reached by the collector's mark phase; kept for the Delete methods of a collection.
inline constexpr uint32_t kArrayMarked = 1;
inline constexpr uint32_t kArrayKeptForDelete = 2;

struct ScriptArray {
    ScriptArray* next = nullptr;  // the array of the same class created before this one in the same mapping
    uint32_t mark = 0;  // the collector's: kArrayMarked, kArrayKeptForDelete
    ArrayClass elementClass = ARRAY_INT;
    FixedArray<int32_t> counts;  // element count per dimension, the first dimension first
    // Copies of counts for the element steps (setCounts): the element count of a one-dimensional array, 0 for any
    // other, so that one unsigned compare tells an index of a one-dimensional array within it; the counts of the
    // first two dimensions (0 for a dimension the array lacks); and the last count of a two- and of a
    // three-dimensional array, 0 for any other, which check the last index and the array's rank in one compare.
    int32_t lineCount = 0;
    int32_t firstCount = 0;
    int32_t secondCount = 0;
    int32_t planeLastCount = 0;
    int32_t spaceLastCount = 0;
    std::size_t cellCount = 0;
    void* cells = nullptr;

    ScriptArray() = default;
    ScriptArray(const ScriptArray&) = delete;
    ScriptArray& operator=(const ScriptArray&) = delete;
    ~ScriptArray();

    template <class T>
    T* as() const {
        return static_cast<T*>(cells);
    }
    int dimensionCount() const { return static_cast<int>(counts.size()); }
    // Sets counts and their copies.
    void setCounts(FixedArray<int32_t> shape);
};

// The largest number of cells one array may have.
inline constexpr std::size_t kMaxArrayCells = std::size_t{1} << 28;

// Makes an array of the class with the given sizes (element counts size + 1), filled with 0, 0.0, empty texts or
// null. Nothing, with the reason in `error`, when a size is below -1 or the array would be too large.
ScriptArray* createScriptArray(ArrayClass elementClass, const int32_t* sizes, int dimensionCount,
                               const char*& error);

// An array of the class whose cells arrive one at a time, in cell order (read from a stream), for the element
// counts of its dimensions (each at least 0, their product at most kMaxArrayCells). It is refused at once, with
// std::bad_alloc, when the whole array would not fit in the script heap, but it holds, and is charged for, room for a
// few cells only: makeRoomForCell grows it as the cells come, so that a shape the cells never fill costs only what
// arrived. Once every cell is in, it is an array like any other.
ScriptArray* createArrivingArray(ArrayClass elementClass, const std::vector<int32_t>& counts);
// Room in an arriving array for the cell of that index; std::bad_alloc past the heap limit.
void makeRoomForCell(ScriptArray& array, std::size_t index);

// The cell index of the indexes (indexes[0] is the first index), or -1 with the failing index's position (1 for
// the first), the index found and its bound in the out parameters. Indexes are tested last index first.
std::ptrdiff_t arrayCellIndex(const ScriptArray& array, const int32_t* indexes, int& failedPosition,
                              int32_t& failedIndex);

}  // namespace kestrel
