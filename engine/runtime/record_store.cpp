// Record stores: chunks from the engine's chunk reserve, handed out from the front of the newest one, and given
// back to it when the store goes.
#include "engine/runtime/record_store.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/engine.h"

namespace kestrel {

// Hands out small blocks by moving next_ towards end_ in the current chunk, and gives each block
// above a quarter of the largest chunk size a chunk of its own. This header starts each chunk and
// links it to the one before, so release can walk the list and give each chunk back with its full
// size. Moving a store carries the list and the free range over together and leaves the source
// empty, starting again at the first chunk size.
struct RecordStore::Chunk {
    Chunk* previous;
    std::size_t bytes;  // the whole chunk, header included
};

namespace {

// The chunk header (Chunk), rounded so that the room behind it starts fully aligned.
constexpr std::size_t kHeaderBytes = (sizeof(void*) + sizeof(std::size_t) + alignof(std::max_align_t) - 1) /
                                     alignof(std::max_align_t) * alignof(std::max_align_t);

// The outer modulo leaves an aligned address where it is: with alignment 8, 0x1005 moves by 3 to
// 0x1008, and 0x1008 by 0.
std::byte* alignUp(std::byte* at, std::size_t alignment) {
    const auto address = reinterpret_cast<uintptr_t>(at);
    return at + ((alignment - address % alignment) % alignment);
}

}  // namespace

RecordStore::RecordStore(RecordStore&& other) noexcept
    : chunks_(std::exchange(other.chunks_, nullptr)),
      next_(std::exchange(other.next_, nullptr)),
      end_(std::exchange(other.end_, nullptr)),
      nextChunkBytes_(std::exchange(other.nextChunkBytes_, kFirstChunkBytes)) {}

RecordStore& RecordStore::operator=(RecordStore&& other) noexcept {
    if (this != &other) {
        release();
        chunks_ = std::exchange(other.chunks_, nullptr);
        next_ = std::exchange(other.next_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        nextChunkBytes_ = std::exchange(other.nextChunkBytes_, kFirstChunkBytes);
    }
    return *this;
}

RecordStore::~RecordStore() { release(); }

void RecordStore::release() noexcept {
    ChunkReserve& reserve = engine().chunkReserve;
    while (chunks_) {
        // The link is read before give, because it lies in the chunk being given back.
        Chunk* previous = chunks_->previous;
        reserve.give(chunks_, chunks_->bytes);
        chunks_ = previous;
    }
    next_ = end_ = nullptr;
}

void* RecordStore::allocateBytes(std::size_t size, std::size_t alignment) {
    size = std::max<std::size_t>(size, 1);
    if (next_) {
        std::byte* at = alignUp(next_, alignment);
        // Aligning can carry the address past end_, where the subtraction would wrap to a huge
        // size, so this order of tests matters.
        if (at <= end_ && size <= static_cast<std::size_t>(end_ - at)) {
            next_ = at + size;
            return at;
        }
    }
    // Room behind a chunk header is fully aligned.
    if (size > kLargestChunkBytes / 4) return newChunk(size, true);
    // A block can exceed the planned chunk: 3000 bytes while 1024 is next gets exactly 3000 bytes
    // of room.
    const std::size_t room = std::max(nextChunkBytes_ - kHeaderBytes, size);
    std::byte* at = newChunk(room, false);
    nextChunkBytes_ = std::min(nextChunkBytes_ * 2, kLargestChunkBytes);
    next_ = at + size;
    end_ = at + room;
    return at;
}

std::byte* RecordStore::newChunk(std::size_t bytes, bool behind) {
    static_assert(sizeof(Chunk) <= kHeaderBytes);
    if (bytes > SIZE_MAX - kHeaderBytes) throw std::bad_array_new_length();
    auto* chunk = static_cast<Chunk*>(engine().chunkReserve.take(kHeaderBytes + bytes));
    chunk->bytes = kHeaderBytes + bytes;
    // With no chunk yet, a large block's chunk becomes the head while next_ stays null, so the
    // next small block opens another.
    if (behind && chunks_) {
        chunk->previous = chunks_->previous;
        chunks_->previous = chunk;
    } else {
        chunk->previous = chunks_;
        chunks_ = chunk;
    }
    return reinterpret_cast<std::byte*>(chunk) + kHeaderBytes;
}

}  // namespace kestrel
