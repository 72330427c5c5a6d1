// A record store hands out blocks that keep their alignment and never overlap, small ones and ones larger than any
// chunk alike, and arrays and objects made in it destroy their elements once while the store keeps the room.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/runtime/fixed_array.h"
#include "engine/runtime/record_store.h"

namespace kestrel {
namespace {

TEST(RecordStore, BlocksKeepTheirAlignmentAndNeverOverlap) {
    RecordStore store;
    std::map<uintptr_t, std::size_t> blocks;  // start, size
    auto note = [&](const void* block, std::size_t size, std::size_t alignment) {
        const auto start = reinterpret_cast<uintptr_t>(block);
        EXPECT_EQ(start % alignment, 0u) << size;
        std::memset(const_cast<void*>(block), 0xAB, size);  // the whole block is writable
        blocks.emplace(start, size);
    };
    // Odd byte counts between 8-byte records, and blocks past a quarter chunk and past a whole chunk.
    for (std::size_t round = 0; round < 400; ++round) {
        const std::size_t bytes = 1 + round % 61;
        note(store.allocate<char>(bytes), bytes, 1);
        note(store.allocate<uint64_t>(3), 3 * sizeof(uint64_t), alignof(uint64_t));
        if (round % 100 == 7) note(store.allocate<char>(20000), 20000, 1);
        if (round % 100 == 9) note(store.allocate<uint64_t>(20000), 20000 * sizeof(uint64_t), alignof(uint64_t));
    }
    uintptr_t end = 0;
    for (const auto& [start, size] : blocks) {
        EXPECT_GE(start, end) << "block overlaps the one before";
        end = start + size;
    }
    EXPECT_THROW(store.allocate<uint64_t>(SIZE_MAX / 4), std::bad_array_new_length);
}

TEST(RecordStore, ArraysAndObjectsInAStoreDestroyTheirElementsOnce) {
    const auto shared = std::make_shared<int>(7);
    RecordStore store;
    {
        FixedArray<std::shared_ptr<int>> stored(std::vector<std::shared_ptr<int>>(3, shared), &store);
        EXPECT_EQ(shared.use_count(), 4);
        FixedArray<std::shared_ptr<int>> moved(std::move(stored));
        EXPECT_TRUE(stored.empty());
        EXPECT_EQ(shared.use_count(), 4);
        // Assigned over by a heap array, and back: each block goes back to where it came from.
        moved = FixedArray<std::shared_ptr<int>>(std::vector<std::shared_ptr<int>>(2, shared));
        EXPECT_EQ(shared.use_count(), 3);
        moved = FixedArray<std::shared_ptr<int>>(1, &store);
        EXPECT_EQ(shared.use_count(), 1);
        EXPECT_EQ(moved[0], nullptr);

        auto object = store.make<std::shared_ptr<int>>(shared);
        EXPECT_EQ(shared.use_count(), 2);
        object.reset();
        EXPECT_EQ(shared.use_count(), 1);
        object = store.make<std::shared_ptr<int>>(shared);
    }
    EXPECT_EQ(shared.use_count(), 1);

    // A store taken over gives its blocks with it; the one it replaces goes.
    RecordStore other;
    FixedArray<int> numbers(std::vector<int>{1, 2, 3}, &other);
    store = std::move(other);
    EXPECT_EQ(numbers[2], 3);
}

}  // namespace
}  // namespace kestrel
