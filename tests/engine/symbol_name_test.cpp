// Symbol names: the text reads back whole and NUL-terminated on both sides of the in-place limit, copies own their
// text, and a long name made during a compile takes its block from the compile's pool and gives it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/runtime/symbol_name.h"
#include "engine/runtime/symbol_pool.h"

using namespace kestrel;

namespace {

TEST(SymbolName, TextsOfEveryLengthReadBack) {
    for (const std::string text : {"", "a", "self", "sixsix", "seven77", "a_much_longer_parameter_name_than_most"}) {
        SymbolName name(text);
        EXPECT_EQ(name.view(), text);
        EXPECT_EQ(name.size(), text.size());
        EXPECT_EQ(std::strlen(name.c_str()), text.size()) << text;

        SymbolName copy(name);
        SymbolName moved(std::move(name));
        EXPECT_EQ(copy.view(), text);
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(name.empty());  // a moved-from name is empty, not dangling
        copy = "other";
        EXPECT_EQ(moved.view(), text) << "a copy shares no text";
    }
}

TEST(SymbolName, AssignsFromItsOwnText) {
    SymbolName longName("parameterWithALongName");
    longName = longName.view().substr(9);
    EXPECT_EQ(longName.view(), "WithALongName");
    SymbolName shortName("abc");
    shortName = shortName.view();
    EXPECT_EQ(shortName.view(), "abc");
}

TEST(SymbolName, LongNamesOfACompileUseItsPool) {
    SymbolPool pool;
    const SymbolPool::Active active(pool);
    std::uintptr_t first;
    {
        const SymbolName name("a_name_too_long_for_in_place");
        first = reinterpret_cast<std::uintptr_t>(name.c_str());
    }
    // Released to the pool, the block serves the next name of that size.
    const SymbolName next("another_name_of_the_same_size");
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(next.c_str()), first);
}

}  // namespace
