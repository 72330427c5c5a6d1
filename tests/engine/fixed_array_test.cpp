// A fixed array destroys each element once, whether it goes out of scope, is moved from or is assigned over.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/fixed_array.h"

namespace kestrel {
namespace {

TEST(FixedArray, OwnsEachElementOnceAcrossMoves) {
    const auto shared = std::make_shared<int>(7);
    {
        FixedArray<std::shared_ptr<int>> first(std::vector<std::shared_ptr<int>>(3, shared));
        EXPECT_EQ(shared.use_count(), 4);
        FixedArray<std::shared_ptr<int>> second(std::move(first));
        EXPECT_TRUE(first.empty());
        EXPECT_EQ(first.begin(), first.end());
        ASSERT_EQ(second.size(), 3u);
        EXPECT_EQ(*second[2], 7);
        EXPECT_EQ(shared.use_count(), 4);
        second = FixedArray<std::shared_ptr<int>>(2);  // value-initialised: empty pointers
        EXPECT_EQ(shared.use_count(), 1);
        EXPECT_EQ(second[1], nullptr);
        second[0] = shared;
        EXPECT_EQ(shared.use_count(), 2);
    }
    EXPECT_EQ(shared.use_count(), 1);
    EXPECT_TRUE(FixedArray<int>(0).empty());
}

}  // namespace
}  // namespace kestrel
