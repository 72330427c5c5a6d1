// The chunks of a class's object blocks: made as the class needs more room, growing from a few blocks to
// kChunkBytes, and given back when all their blocks are free and the class keeps enough without them.
#include "engine/runtime/object_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace kestrel {

namespace {

constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
constexpr uint32_t kFirstCapacity = 16;

}  // namespace

ObjectBlocks::ObjectBlocks(ObjectBlocks&& other) noexcept
    : current_(std::exchange(other.current_, nullptr)),
      withRoom_(std::exchange(other.withRoom_, nullptr)),
      chunks_(std::move(other.chunks_)),
      releasedIndexes_(std::move(other.releasedIndexes_)),
      blockBytes_(std::exchange(other.blockBytes_, 0)),
      usedBlocks_(std::exchange(other.usedBlocks_, 0)),
      capacityBlocks_(std::exchange(other.capacityBlocks_, 0)),
      chunkCount_(std::exchange(other.chunkCount_, 0)),
      nextCapacity_(std::exchange(other.nextCapacity_, 0)) {
    other.chunks_.clear();
    other.releasedIndexes_.clear();
}

void* ObjectBlocks::takeSlow(std::size_t bytes, uint32_t& chunkIndex) {
    blockBytes_ = bytes;
    // The current chunk is full (or there is none): it leaves the way it is, on no list, until a block of it is
    // given back.
    Chunk* chunk = withRoom_;
    if (chunk) {
        removeWithRoom(chunk);
    } else {
        chunk = newChunk(bytes);
    }
    current_ = chunk;
    return take(bytes, chunkIndex);
}

ObjectBlocks::Chunk* ObjectBlocks::newChunk(std::size_t bytes) {
    const auto largest = static_cast<uint32_t>(std::max<std::size_t>(1, kChunkBytes / bytes));
    const uint32_t capacity = std::min(std::max(nextCapacity_, kFirstCapacity), largest);
    // Room for the chunk's index first (and for its return in releaseChunk, which must not fail), so that nothing
    // fails once the chunk is made.
    const std::size_t room = 2 * (chunks_.size() + 1);
    if (chunks_.capacity() < chunks_.size() + 1) chunks_.reserve(room);
    if (releasedIndexes_.capacity() < chunks_.size() + 1) releasedIndexes_.reserve(room);
    void* memory = std::malloc(sizeof(Chunk) + capacity * bytes);
    if (!memory) throw std::bad_alloc();
    auto* chunk = new (memory) Chunk{nullptr, nullptr, nullptr, nullptr, nullptr, capacity, 0, 0};
    chunk->fresh = chunk->blocks();
    chunk->end = chunk->fresh + capacity * bytes;
    if (releasedIndexes_.empty()) {
        chunk->index = static_cast<uint32_t>(chunks_.size());
        chunks_.push_back(chunk);
    } else {
        chunk->index = releasedIndexes_.back();
        releasedIndexes_.pop_back();
        chunks_[chunk->index] = chunk;
    }
    capacityBlocks_ += capacity;
    ++chunkCount_;
    nextCapacity_ = std::min(capacity * 2, largest);
    return chunk;
}

void ObjectBlocks::addWithRoom(Chunk* chunk) {
    chunk->prevWithRoom = nullptr;
    chunk->nextWithRoom = withRoom_;
    if (withRoom_) withRoom_->prevWithRoom = chunk;
    withRoom_ = chunk;
}

void ObjectBlocks::removeWithRoom(Chunk* chunk) {
    (chunk->prevWithRoom ? chunk->prevWithRoom->nextWithRoom : withRoom_) = chunk->nextWithRoom;
    if (chunk->nextWithRoom) chunk->nextWithRoom->prevWithRoom = chunk->prevWithRoom;
}

void ObjectBlocks::releaseEmptyChunks() {
    const std::size_t keep = std::max(kKeptBytes, usedBlocks_ * blockBytes_);
    for (Chunk* chunk : chunks_) {
        if (freeBlocks() * blockBytes_ <= keep) return;
        if (!chunk || chunk->used != 0 || chunk == current_) continue;
        removeWithRoom(chunk);
        releaseChunk(chunk);
    }
}

void ObjectBlocks::releaseChunk(Chunk* chunk) {
    capacityBlocks_ -= chunk->capacity;
    --chunkCount_;
    chunks_[chunk->index] = nullptr;
    releasedIndexes_.push_back(chunk->index);
    std::free(chunk);
}

void ObjectBlocks::releaseAll() {
    for (Chunk* chunk : chunks_) std::free(chunk);
    chunks_.clear();
    releasedIndexes_.clear();
    current_ = withRoom_ = nullptr;
    usedBlocks_ = capacityBlocks_ = chunkCount_ = 0;
    nextCapacity_ = 0;
}

}  // namespace kestrel
