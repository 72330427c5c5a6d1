// The memory of one class's objects: blocks of one size carved from chunks that the class owns, so that making and
// dropping objects costs no call of the C heap and the objects made one after another lie side by side (a tree made
// depth first is then walked in address order). Each chunk hands out its blocks in order and keeps those given back
// for its next objects; a chunk whose blocks are all free starts again from its first block. Objects are made from
// one chunk until it is full, then from another chunk that has room. After a sweep, chunks with no object go back
// to the C heap unless the class keeps them for its next objects (while its free blocks stay within kKeptBytes or
// the bytes its objects use, whichever is more).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {

class ObjectBlocks {
public:
    // The most bytes of free blocks a class keeps however few objects it has.
    static constexpr std::size_t kKeptBytes = std::size_t{4} << 20;

    ObjectBlocks() = default;
    ObjectBlocks(const ObjectBlocks&) = delete;
    ObjectBlocks& operator=(const ObjectBlocks&) = delete;
    ObjectBlocks(ObjectBlocks&& other) noexcept;
    ObjectBlocks& operator=(ObjectBlocks&&) = delete;
    ~ObjectBlocks() { releaseAll(); }

    // A block of `bytes` (the same on every call; a multiple of 8); throws std::bad_alloc. `chunkIndex` receives
    // the number that give() needs back with the block.
    void* take(std::size_t bytes, uint32_t& chunkIndex) {
        Chunk* chunk = current_;
        void* block;
        if (chunk && chunk->free) {
            block = chunk->free;
            chunk->free = chunk->free->next;
        } else if (chunk && chunk->fresh != chunk->end) [[likely]] {
            block = chunk->fresh;
            chunk->fresh += bytes;
        } else {
            return takeSlow(bytes, chunkIndex);
        }
        ++chunk->used;
        ++usedBlocks_;
        chunkIndex = chunk->index;
        return block;
    }
    // Gives back a block that take() handed out with that chunk number.
    void give(void* block, uint32_t chunkIndex) {
        Chunk* chunk = chunks_[chunkIndex];
        --usedBlocks_;
        if (chunk->used-- == chunk->capacity && chunk != current_) addWithRoom(chunk);
        if (chunk->used == 0) {
            // Made afresh from its start: the next objects lie in the order they are made.
            chunk->free = nullptr;
            chunk->fresh = chunk->blocks();
            return;
        }
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = chunk->free;
        chunk->free = freed;
    }
    // Gives the chunks with no block in use back to the C heap while the free blocks are more than the class keeps;
    // called after the frees of a sweep.
    void trim() {
        if (freeBlocks() * blockBytes_ > std::max(kKeptBytes, usedBlocks_ * blockBytes_)) releaseEmptyChunks();
    }
    // Frees every chunk (every block must have been given back or be of no further use).
    void releaseAll();

    std::size_t usedBlocks() const { return usedBlocks_; }
    std::size_t freeBlocks() const { return capacityBlocks_ - usedBlocks_; }
    std::size_t chunkCount() const { return chunkCount_; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    // A chunk's header, followed by its blocks: those given back, then those never handed out since the chunk was
    // made or last emptied, from `fresh` to `end`.
    struct alignas(16) Chunk {
        Chunk* prevWithRoom;  // neighbours on the list of chunks with free blocks (the current chunk is on none)
        Chunk* nextWithRoom;
        FreeBlock* free;      // the blocks given back
        unsigned char* fresh;
        unsigned char* end;
        uint32_t capacity;
        uint32_t used;
        uint32_t index;       // its place in chunks_

        unsigned char* blocks() { return reinterpret_cast<unsigned char*>(this + 1); }
    };

    void* takeSlow(std::size_t bytes, uint32_t& chunkIndex);
    Chunk* newChunk(std::size_t bytes);
    void addWithRoom(Chunk* chunk);
    void removeWithRoom(Chunk* chunk);
    void releaseEmptyChunks();
    void releaseChunk(Chunk* chunk);

    Chunk* current_ = nullptr;                  // the chunk objects are made from
    Chunk* withRoom_ = nullptr;                 // the other chunks with free blocks
    std::vector<Chunk*> chunks_;                // by index; null where a chunk was released
    std::vector<uint32_t> releasedIndexes_;     // the null places of chunks_, for the next chunks
    std::size_t blockBytes_ = 0;
    std::size_t usedBlocks_ = 0;
    std::size_t capacityBlocks_ = 0;
    std::size_t chunkCount_ = 0;
    uint32_t nextCapacity_ = 0;                 // blocks of the next chunk: the chunks grow as the class has more
};

}  // namespace kestrel
