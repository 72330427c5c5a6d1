// The id table under the engine's handle registries and container stores, against an ordered map of the same
// entries: ids found and refused through growth, removals that move entries back, shrinking and refilling, for ids
// issued one after another and for ids that share their low bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/id_table.h"

namespace {

using kestrel::IdTable;

class IdTableAgainstAMap {
public:
    void add(uint32_t id) {
        table.add(id, std::make_unique<uint32_t>(id * 3 + 1));
        expected[id] = id * 3 + 1;
    }
    void remove(uint32_t id) {
        const auto taken = table.remove(id);
        ASSERT_EQ(taken.has_value(), expected.erase(id) == 1) << id;
        if (taken) {
            EXPECT_EQ(**taken, id * 3 + 1) << id;
        }
    }
    // Every entry is found with its own value; every id in `probed` without an entry is refused.
    void check(const char* when, const std::vector<uint32_t>& probed) {
        ASSERT_EQ(table.size(), expected.size()) << when;
        for (const auto& [id, value] : expected) {
            const std::unique_ptr<uint32_t>* found = table.find(id);
            ASSERT_NE(found, nullptr) << when << " " << id;
            EXPECT_EQ(**found, value) << when << " " << id;
        }
        for (uint32_t id : probed) EXPECT_EQ(table.contains(id), expected.count(id) == 1) << when << " " << id;
        EXPECT_FALSE(table.contains(0)) << when;
        std::size_t visited = 0;
        table.forEach([&](uint32_t id, std::unique_ptr<uint32_t>& value) {
            ++visited;
            EXPECT_EQ(*value, id * 3 + 1) << when;
        });
        EXPECT_EQ(visited, expected.size()) << when;
    }

    IdTable<std::unique_ptr<uint32_t>> table;
    std::map<uint32_t, uint32_t> expected;
};

TEST(IdTable, FindsEveryIdItHoldsThroughGrowthRemovalsAndShrinking) {
    // Consecutive ids (as stores and registries issue them, the registries with their family in the top bits) and
    // ids 4096 apart, whose low bits are all alike.
    const struct {
        const char* what;
        uint32_t first, step;
    } kinds[] = {{"consecutive", 1, 1}, {"family ids", (3u << 28) | 1, 1}, {"4096 apart", 7, 4096}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        IdTableAgainstAMap t;
        std::vector<uint32_t> ids;
        for (uint32_t n = 0; n < 6000; ++n) ids.push_back(kind.first + n * kind.step);
        for (std::size_t n = 0; n < 3000; ++n) t.add(ids[n]);
        t.check("filled", ids);
        // Removals in an order unlike the additions, most of them, so that the table shrinks.
        for (std::size_t n = 0; n < 3000; ++n) {
            if (n % 17 != 0) t.remove(ids[n * 7 % 3000]);
        }
        t.remove(ids[5999]);  // never added
        t.check("after removals", ids);
        for (std::size_t n = 3000; n < 6000; ++n) t.add(ids[n]);
        t.check("refilled", ids);
        t.table.clear();
        t.expected.clear();
        t.check("cleared", ids);
        t.add(ids[10]);
        t.check("after clearing", ids);
    }
}

}  // namespace
