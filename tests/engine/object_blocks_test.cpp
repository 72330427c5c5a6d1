// A class's object blocks: blocks taken one after another lie side by side, blocks given back are taken again
// before any new chunk is made, an emptied chunk hands out its blocks from its start again, and the chunks that
// emptied go back to the C heap, at the end of a sweep, beyond what the class keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/runtime/object_blocks.h"

namespace kestrel {
namespace {

constexpr std::size_t kBytes = 48;

struct Taken {
    void* block;
    uint32_t chunk;
};

std::vector<Taken> take(ObjectBlocks& blocks, std::size_t count) {
    std::vector<Taken> taken(count);
    for (Taken& t : taken) t.block = blocks.take(kBytes, t.chunk);
    return taken;
}

void giveAll(ObjectBlocks& blocks, const std::vector<Taken>& taken) {
    for (const Taken& t : taken) blocks.give(t.block, t.chunk);
}

TEST(ObjectBlocks, BlocksComeInOrderAndGivenBackOnesAreTakenFirst) {
    ObjectBlocks blocks;
    const std::vector<Taken> first = take(blocks, 40);
    std::set<void*> distinct;
    for (std::size_t i = 0; i < first.size(); ++i) {
        distinct.insert(first[i].block);
        // Within a chunk, each block follows the one before.
        if (i > 0 && first[i].chunk == first[i - 1].chunk) {
            EXPECT_EQ(static_cast<char*>(first[i].block) - static_cast<char*>(first[i - 1].block),
                      static_cast<std::ptrdiff_t>(kBytes));
        }
    }
    EXPECT_EQ(distinct.size(), first.size());
    EXPECT_EQ(blocks.usedBlocks(), 40u);
    const std::size_t chunks = blocks.chunkCount();

    // Every other block given back: they serve the next objects before any new chunk is made.
    std::vector<Taken> kept, back;
    for (std::size_t i = 0; i < first.size(); ++i) (i % 2 ? kept : back).push_back(first[i]);
    giveAll(blocks, back);
    EXPECT_EQ(blocks.usedBlocks(), 20u);
    const std::vector<Taken> again = take(blocks, 20);
    EXPECT_EQ(blocks.chunkCount(), chunks);
    giveAll(blocks, again);
    giveAll(blocks, kept);
    EXPECT_EQ(blocks.usedBlocks(), 0u);
}

TEST(ObjectBlocks, AnEmptiedChunkHandsOutItsBlocksFromItsStartAgain) {
    ObjectBlocks blocks;
    const std::vector<Taken> first = take(blocks, 10);
    // Given back in the order they were taken (a list of given-back blocks would hand them out the other way round).
    giveAll(blocks, first);
    const std::vector<Taken> remade = take(blocks, 10);
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(remade[i].block, first[i].block) << i;
    giveAll(blocks, remade);
}

TEST(ObjectBlocks, EmptiedChunksBeyondTheKeptBytesGoBack) {
    ObjectBlocks blocks;
    // Three times the bytes a class keeps when it has no objects.
    const std::size_t count = 3 * ObjectBlocks::kKeptBytes / kBytes;
    const std::vector<Taken> taken = take(blocks, count);
    const std::size_t chunks = blocks.chunkCount();
    giveAll(blocks, taken);
    EXPECT_EQ(blocks.usedBlocks(), 0u);
    EXPECT_EQ(blocks.chunkCount(), chunks);  // until the sweep's end
    blocks.trim();
    EXPECT_LT(blocks.chunkCount(), chunks / 2);
    // What it keeps is about its bound (a chunk more at most), and serves the next objects.
    EXPECT_LE(blocks.freeBlocks() * kBytes, ObjectBlocks::kKeptBytes + (std::size_t{64} << 10));
    EXPECT_GE(blocks.freeBlocks() * kBytes, ObjectBlocks::kKeptBytes - (std::size_t{64} << 10));
    const std::size_t kept = blocks.chunkCount();
    const std::vector<Taken> next = take(blocks, blocks.freeBlocks());
    EXPECT_EQ(blocks.chunkCount(), kept);
    giveAll(blocks, next);

    // While the class has many objects, it keeps as many free blocks as it uses.
    ObjectBlocks busy;
    const std::vector<Taken> live = take(busy, count);
    const std::vector<Taken> dropped = take(busy, count);
    giveAll(busy, dropped);
    busy.trim();
    EXPECT_GE(busy.freeBlocks() * kBytes + (std::size_t{64} << 10), count * kBytes);
    giveAll(busy, live);
}

TEST(ObjectBlocks, MovedBlocksStayWithTheNewOwner) {
    ObjectBlocks blocks;
    const std::vector<Taken> taken = take(blocks, 20);
    ObjectBlocks moved(std::move(blocks));
    EXPECT_EQ(blocks.chunkCount(), 0u);
    EXPECT_EQ(moved.usedBlocks(), 20u);
    giveAll(moved, taken);
    EXPECT_EQ(moved.usedBlocks(), 0u);
}

}  // namespace
}  // namespace kestrel
