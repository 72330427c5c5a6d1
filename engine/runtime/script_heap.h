// The engine's script heap: the memory that scripts' values hold across every context (texts, objects, arrays, the
// storage of the built-in containers and of the object records in progress), counted as it is allocated and freed,
// so that a script cannot take the host's memory. While a context is selected, the heap may not grow past that
// context's limit (the "!heapLimit" option of the command set it was made for, in megabytes, else
// kDefaultHeapLimitMegabytes); an allocation past it fails as running out of memory does, which ends the run with
// "Out of memory". The count is the Engine's (engine.h).
#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace kestrel {

inline constexpr std::size_t kDefaultHeapLimitMegabytes = 1024;

// Throws std::bad_alloc when that many bytes more would take the heap past the limit; charges nothing.
void requireScriptHeapRoom(std::size_t bytes);
// Charges an allocation of that many bytes; throws std::bad_alloc, charging nothing, when the heap would grow past
// the limit.
void chargeScriptHeap(std::size_t bytes);
// Gives back what a freed value was charged.
void releaseScriptHeap(std::size_t bytes) noexcept;

// An allocator for the standard containers whose storage scripts fill: what it hands out is charged to the script
// heap, so that growing such a container past the limit fails as running out of memory does.
template <class T>
struct ScriptHeapAllocator {
    using value_type = T;

    ScriptHeapAllocator() = default;
    template <class U>
    ScriptHeapAllocator(const ScriptHeapAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = count * sizeof(T);
        chargeScriptHeap(bytes);
        try {
            return static_cast<T*>(::operator new(bytes));
        } catch (...) {
            releaseScriptHeap(bytes);
            throw;
        }
    }
    void deallocate(T* cells, std::size_t count) noexcept {
        releaseScriptHeap(count * sizeof(T));
        ::operator delete(cells);
    }

    template <class U>
    bool operator==(const ScriptHeapAllocator<U>&) const noexcept {
        return true;
    }
};

// A byte string whose storage is charged to the script heap (a dictionary key, a name read from a stream).
using HeapString = std::basic_string<char, std::char_traits<char>, ScriptHeapAllocator<char>>;

}  // namespace kestrel
