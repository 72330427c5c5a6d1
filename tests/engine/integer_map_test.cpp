// Integer maps through their exports: first value kept on a repeated insert, cells that follow their entry and die
// with it, erase counts, key order, and refusal of stale or foreign handles.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/integer_map.h"
#include "kestrel.h"

namespace {

class IntegerMapTest : public testing::Test {
protected:
    void SetUp() override {
        kestrel::clearError();
        map_ = KRL_I2IMap_Create_();
    }
    void TearDown() override { KRL_I2IMap_Delete_(map_); }
    KRL_I2IMap map_ = 0;
};

TEST_F(IntegerMapTest, RepeatedInsertKeepsTheFirstValue) {
    ASSERT_NE(map_, 0u);
    EXPECT_EQ(KRL_I2IMap_Insert_(map_, 5, 1), 1);
    EXPECT_EQ(KRL_I2IMap_Insert_(map_, 5, 2), 0);
    EXPECT_EQ(KRL_I2IMap_GetValue_(KRL_I2IMap_Find_(map_, 5)), 1);
    EXPECT_EQ(KRL_GetLastError(), 0);
}

TEST_F(IntegerMapTest, CellsReadAndChangeTheirEntry) {
    KRL_I2IMap_Insert_(map_, -3, 30);
    const KRL_I2ICell cell = KRL_I2IMap_Find_(map_, -3);
    ASSERT_NE(cell, 0u);
    for (int key = 0; key < 100; ++key) {  // other keys do not move the entry
        KRL_I2IMap_Insert_(map_, key, key);
    }
    EXPECT_EQ(KRL_I2IMap_Find_(map_, -3), cell);
    EXPECT_EQ(KRL_I2IMap_SetValue_(cell, 31), 30);
    EXPECT_EQ(KRL_I2IMap_GetValue_(KRL_I2IMap_Find_(map_, -3)), 31);
    EXPECT_EQ(KRL_I2IMap_Find_(map_, 1000), 0u);
    EXPECT_EQ(KRL_GetLastError(), 0);
}

TEST_F(IntegerMapTest, EraseCountsAndEndsTheCell) {
    KRL_I2IMap_Insert_(map_, 7, 70);
    const KRL_I2ICell cell = KRL_I2IMap_Find_(map_, 7);
    EXPECT_EQ(KRL_I2IMap_Erase_(map_, 8), 0);
    EXPECT_EQ(KRL_I2IMap_Erase_(map_, 7), 1);
    EXPECT_EQ(KRL_I2IMap_Erase_(map_, 7), 0);
    EXPECT_EQ(KRL_I2IMap_Find_(map_, 7), 0u);

    // The cell found before the erase is refused, not read from freed memory.
    EXPECT_EQ(KRL_I2IMap_GetValue_(cell), 0);
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid integer map value cell");
    EXPECT_EQ(KRL_I2IMap_SetValue_(cell, 1), 0);
}

TEST_F(IntegerMapTest, ClearAndDeleteEndEveryCell) {
    KRL_I2IMap_Insert_(map_, 1, 10);
    const KRL_I2ICell cleared = KRL_I2IMap_Find_(map_, 1);
    KRL_I2IMap_Clear_(map_);
    EXPECT_EQ(KRL_I2IMap_Find_(map_, 1), 0u);
    EXPECT_EQ(KRL_I2IMap_Insert_(map_, 1, 11), 1);  // the map itself lives on
    EXPECT_FALSE(kestrel::engine().integerMapCells.contains(cleared));

    const KRL_I2IMap other = KRL_I2IMap_Create_();
    KRL_I2IMap_Insert_(other, 2, 20);
    const KRL_I2ICell deleted = KRL_I2IMap_Find_(other, 2);
    KRL_I2IMap_Delete_(other);
    EXPECT_FALSE(kestrel::engine().integerMapCells.contains(deleted));
    EXPECT_EQ(KRL_GetLastError(), 0);

    // Stale or foreign map ids are refused; NULL is accepted by Delete only.
    KRL_I2IMap_Delete_(0);
    EXPECT_EQ(KRL_GetLastError(), 0);
    for (KRL_I2IMap bad : {other, KRL_I2IMap{0}, KRL_I2IMap{deleted}}) {
        kestrel::clearError();
        EXPECT_EQ(KRL_I2IMap_Insert_(bad, 1, 1), 0);
        EXPECT_EQ(KRL_I2IMap_Find_(bad, 1), 0u);
        EXPECT_EQ(KRL_I2IMap_Erase_(bad, 1), 0);
        EXPECT_EQ(KRL_GetLastError(), 1);
        EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid integer map handle");
    }
    kestrel::clearError();
    KRL_I2IMap_Delete_(other);  // deleting twice is refused, not a double free
    EXPECT_EQ(KRL_GetLastError(), 1);
}

TEST(I2IMapTest, KeysAreOrderedAsSignedIntegers) {
    kestrel::I2IMap map;
    for (int key : {3, -1, INT32_MIN, 0, INT32_MAX, -7}) {
        map.insert(key, key);
    }
    std::vector<int> keys;
    for (const auto& [key, entry] : map.entries()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<int>{INT32_MIN, -7, -1, 0, 3, INT32_MAX}));
}

}  // namespace
