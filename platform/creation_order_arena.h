// Storage for many small, short-lived shared objects that a per-frame pass walks in creation order (particles).
// Objects made one after another lie one after another in large blocks, so that walking them in creation order
// walks memory in order instead of hopping across the heap; a block is handed back once its last object is gone.
// A block is one huge page of the system where it grants them, so that a pass over a hundred thousand objects
// needs a few address translations instead of one per 4 KiB page. Made for one thread: the arena and the objects
// in it are used by the thread that runs the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace platform {

class CreationOrderArena {
public:
    static constexpr std::size_t kBlockBytes = 2 * 1024 * 1024;  // a huge page; also the blocks' alignment
    static constexpr std::size_t kLargestObject = kBlockBytes / 16;

    CreationOrderArena() = default;
    // Hands back the blocks nothing lives in; the objects must be gone before the arena is (an arena that objects
    // may outlive, such as one for a global list, is never destroyed).
    ~CreationOrderArena();
    CreationOrderArena(const CreationOrderArena&) = delete;
    CreationOrderArena& operator=(const CreationOrderArena&) = delete;

    // `bytes` (at most kLargestObject) aligned to `alignment` (at most 64), after everything allocated before.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // Releases what allocate returned; the block goes back once nothing in it is left.
    void deallocate(void* object) noexcept;

private:
    struct Block;
    Block* freshBlock();
    void release(Block* block) noexcept;

    Block* current_ = nullptr;
    // Emptied blocks kept for reuse (up to kSpareBlocks): a steady stream of objects empties blocks as fast as it
    // fills them, and a block taken from the system (a fresh mapping, zeroed on first touch) costs far more than
    // a reuse.
    Block* spares_ = nullptr;
    std::size_t spareCount_ = 0;
    static constexpr std::size_t kSpareBlocks = 2;
};

// An allocator over an arena for std::allocate_shared (which puts the object and its counts in one allocation).
template <class T>
class CreationOrderAllocator {
public:
    using value_type = T;

    explicit CreationOrderAllocator(CreationOrderArena& arena) noexcept : arena_(&arena) {}
    template <class U>
    CreationOrderAllocator(const CreationOrderAllocator<U>& other) noexcept : arena_(other.arena()) {}

    T* allocate(std::size_t n) {
        if (n != 1) throw std::bad_alloc();  // allocate_shared asks for one object at a time
        static_assert(sizeof(T) <= CreationOrderArena::kLargestObject, "too large for the arena's blocks");
        return static_cast<T*>(arena_->allocate(sizeof(T), alignof(T)));
    }
    void deallocate(T* object, std::size_t) noexcept { arena_->deallocate(object); }

    CreationOrderArena* arena() const noexcept { return arena_; }
    template <class U>
    bool operator==(const CreationOrderAllocator<U>& other) const noexcept {
        return arena_ == other.arena();
    }

private:
    CreationOrderArena* arena_;
};

// A new T made with `args`, shared, stored in the arena.
template <class T, class... Args>
std::shared_ptr<T> makeInArena(CreationOrderArena& arena, Args&&... args) {
    return std::allocate_shared<T>(CreationOrderAllocator<T>(arena), std::forward<Args>(args)...);
}

// The arena of the objects of type T, one per type, so that a block of short-lived objects goes back as soon as they
// are gone instead of being held by a long-lived object of another type made among them. It lives as long as the
// program, since such objects may outlive any static object.
template <class T>
CreationOrderArena& arenaOf() {
    static auto* const arena = new CreationOrderArena;  // never destroyed
    return *arena;
}

}  // namespace platform
