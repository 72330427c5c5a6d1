// The memory a compiled module keeps its function records and their arrays in: blocks handed out one after another
// from a few large chunks, all given back at once when the store goes (to the engine's chunk reserve, where the next
// module's store finds them, chunk_reserve.h). A module of many functions so takes a few dozen chunks instead of
// several heap blocks per function, without a heap header and rounding on each. Nothing goes back earlier: a block
// its record drops (a table made again) stays unused until the store goes, so a store lives as long as the one set
// of records it was made for, and a module that takes over another's records takes its store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace kestrel {

class RecordStore {
public:
    RecordStore() = default;
    RecordStore(RecordStore&& other) noexcept;
    RecordStore& operator=(RecordStore&& other) noexcept;
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;
    // Everything made in the store must be destroyed by then.
    ~RecordStore();

    // Destroys an object made in a store; its room stays the store's.
    struct Destroy {
        template <typename T>
        void operator()(T* object) const noexcept {
            object->~T();
        }
    };
    template <typename T>
    using Owned = std::unique_ptr<T, Destroy>;

    // An object made in the store from the arguments.
    template <typename T, typename... Args>
    Owned<T> make(Args&&... arguments) {
        return Owned<T>(new (allocate<T>(1)) T(std::forward<Args>(arguments)...));
    }

    // Room for `count` objects of T, not constructed, held until the store goes.
    template <typename T>
    T* allocate(std::size_t count) {
        static_assert(alignof(T) <= kAlignment);
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(allocateBytes(count * sizeof(T), alignof(T)));
    }

private:
    struct Chunk;
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);
    // Chunks double from the first size to the largest, so that a small module takes little and a large one few
    // chunks; a block above a quarter of the largest chunk gets a chunk of its own.
    static constexpr std::size_t kFirstChunkBytes = 1024;
    static constexpr std::size_t kLargestChunkBytes = 16 * 1024;

    void* allocateBytes(std::size_t size, std::size_t alignment);
    // A chunk of room for that many bytes, made the newest, or put behind the newest when `behind`.
    std::byte* newChunk(std::size_t bytes, bool behind);
    void release() noexcept;

    Chunk* chunks_ = nullptr;  // the newest first, each naming the one before
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    std::size_t nextChunkBytes_ = kFirstChunkBytes;
};

}  // namespace kestrel
