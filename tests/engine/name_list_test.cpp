// Packed name lists: names come back in order and whole, empty names keep their place, and indexes outside the list
// give "".
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/name_list.h"

namespace {

using kestrel::NameList;

TEST(NameListTest, NamesComeBackInOrderWithEmptyNamesInTheirPlace) {
    NameList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.at(0), "");

    const std::string longName(100, 'q');  // beyond what a text keeps in place
    for (std::string_view name : {std::string_view("a"), std::string_view(""), std::string_view(longName),
                                  std::string_view("cut\0off", 7)}) {
        list.add(name);
    }
    list.shrink();
    EXPECT_FALSE(list.empty());
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list.names(), (std::vector<std::string_view>{"a", "", longName, "cut"}));
    EXPECT_EQ(list.at(2), longName);
    EXPECT_EQ(list.at(1), "");
    EXPECT_EQ(list.at(3), "cut");  // a name ends at its first NUL
    EXPECT_EQ(list.at(4), "");
    EXPECT_EQ(list.at(1000), "");
    // Each name is followed by a NUL, so it can be handed out as a C text.
    EXPECT_EQ(list.at(0).data()[1], '\0');

    // A list of one empty name is not an empty list.
    NameList single;
    single.add("");
    EXPECT_FALSE(single.empty());
    EXPECT_EQ(single.names(), (std::vector<std::string_view>{""}));
}

}  // namespace
