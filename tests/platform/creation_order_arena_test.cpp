// The creation-order arena: objects made one after another lie one after another, and memory comes back for reuse
// once the objects in it are gone, whatever order they go in.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "platform/creation_order_arena.h"

namespace platform {
namespace {

struct Small {
    double x = 0, y = 0;
    int id = 0;
};

struct alignas(64) Aligned {
    char bytes[40] = {};
};

std::uintptr_t addressOf(const void* object) { return reinterpret_cast<std::uintptr_t>(object); }

// Enough objects to fill `blocks` blocks (each takes more than its own size, its counts beside it).
constexpr int blocksWorth(int blocks) {
    return static_cast<int>(static_cast<std::size_t>(blocks) * CreationOrderArena::kBlockBytes / sizeof(Small)) + 1;
}

std::vector<std::shared_ptr<Small>> makeMany(CreationOrderArena& arena, int count) {
    std::vector<std::shared_ptr<Small>> made;
    for (int i = 0; i < count; ++i) made.push_back(makeInArena<Small>(arena, Small{1.0, 2.0, i}));
    return made;
}

// Each object follows the one made before it, a short step on, but where a block fills and the next begins.
TEST(CreationOrderArena, ObjectsMadeInSequenceLieInSequence) {
    CreationOrderArena arena;
    constexpr int kCount = blocksWorth(2);
    const auto made = makeMany(arena, kCount);
    constexpr std::uintptr_t kLongestStep = 128;  // the object with its counts
    int breaks = 0;
    for (std::size_t i = 1; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->id, static_cast<int>(i));
        const std::uintptr_t before = addressOf(made[i - 1].get()), at = addressOf(made[i].get());
        if (at <= before || at - before > kLongestStep) ++breaks;
    }
    EXPECT_LE(breaks, static_cast<int>(kCount * kLongestStep / CreationOrderArena::kBlockBytes) + 1);
}

// Memory freed comes back: the objects made after all others are gone fill the same place again, whether the
// last block or earlier ones emptied first, and an object kept from an early block keeps only its block.
TEST(CreationOrderArena, EmptiedBlocksAreReused) {
    CreationOrderArena arena;
    auto first = makeMany(arena, 10);
    const std::uintptr_t firstPlace = addressOf(first.front().get());
    first.clear();
    EXPECT_EQ(addressOf(makeInArena<Small>(arena).get()), firstPlace) << "an empty current block starts again";

    auto many = makeMany(arena, blocksWorth(3));
    const auto kept = many[1];
    many.clear();  // every block but the kept object's and the current one empties
    auto again = makeMany(arena, blocksWorth(3));
    const std::uintptr_t keptAt = addressOf(kept.get());
    for (const auto& object : again) {
        const std::uintptr_t at = addressOf(object.get());
        EXPECT_TRUE(at + sizeof(Small) <= keptAt || at >= keptAt + sizeof(Small)) << "no overlap with a live object";
    }
    EXPECT_EQ(kept->id, 1);
}

// A weak reference outliving its object keeps the counts (in the same allocation) valid until it goes too.
TEST(CreationOrderArena, WeakReferencesOutliveTheirObject) {
    CreationOrderArena arena;
    std::weak_ptr<Small> watcher;
    {
        auto object = makeInArena<Small>(arena);
        watcher = object;
        auto more = makeMany(arena, blocksWorth(1));  // the block of `object` is no longer the current one
    }
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(watcher.lock(), nullptr);
}

TEST(CreationOrderArena, AlignmentAndSizeLimits) {
    CreationOrderArena arena;
    std::vector<std::shared_ptr<Aligned>> aligned;
    for (int i = 0; i < 100; ++i) {
        makeInArena<Small>(arena);  // an odd size between them
        aligned.push_back(makeInArena<Aligned>(arena));
        EXPECT_EQ(addressOf(aligned.back().get()) % 64, 0u);
    }
    EXPECT_THROW(arena.allocate(CreationOrderArena::kLargestObject + 1, 8), std::bad_alloc);
    EXPECT_THROW(arena.allocate(8, 128), std::bad_alloc);
}

}  // namespace
}  // namespace platform
