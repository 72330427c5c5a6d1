// Storage for many small, short-lived shared objects that a per-frame pass walks in creation order (particles).
// Objects made one after another lie one after another in large blocks, so that walking them in creation order
// walks memory in order instead of hopping across the heap; a block is handed back once its last object is gone.
// Made for one thread: the arena and the objects in it are used by the thread that runs the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace platform {

class CreationOrderArena {
public:
    static constexpr std::size_t kBlockBytes = 64 * 1024;  // also the blocks' alignment
    static constexpr std::size_t kLargestObject = kBlockBytes / 16;

    // `bytes` (at most kLargestObject) aligned to `alignment` (at most 64), after everything allocated before.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // Releases what allocate returned; the block goes back once nothing in it is left.
    void deallocate(void* object) noexcept;

private:
    struct Block;
    Block* freshBlock();
    void release(Block* block) noexcept;

    // Plain pointers only, so that the arena needs no destructor: objects may outlive it at program end (a
    // global list released after it), and a block still in use then stays with the process.
    Block* current_ = nullptr;
    Block* spare_ = nullptr;  // one emptied block kept, so that a steady stream of objects does not churn blocks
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

}  // namespace platform
