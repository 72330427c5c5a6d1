// Line tables kept as compact differences: entries of any size and direction come back as they were given, the
// lookups answer from them, and the tables of one module keep each file name once.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/runtime/line_table.h"

namespace {

using kestrel::LineTable;

TEST(LineTableTest, EntriesOfAnySizeComeBackAsGivenAndAnswerTheLookups) {
    // Lines that go back, jumps of many bytes, the largest line a file can hold, and two entries at one offset.
    const std::vector<LineTable::LineEntry> lines = {
        {0, 7}, {5, 3}, {5, 4}, {70000, INT_MAX}, {70001, 1}, {1 << 28, 200}};
    const std::vector<LineTable::FileEntry> files = {{"main.bb", 0}, {"inc.bb", 5}, {"main.bb", 70001}};
    LineTable::FileNames names;
    const LineTable table(lines, files, names);
    EXPECT_EQ(table.lines(), lines);
    const std::vector<LineTable::FileEntry> back = table.files(names);
    ASSERT_EQ(back.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(back[i].name, files[i].name) << i;
        EXPECT_EQ(back[i].offset, files[i].offset) << i;
    }

    const struct {
        int32_t position;
        int32_t line;
        const char* file;
    } cases[] = {{0, 7, "main.bb"},         {4, 7, "main.bb"},     {5, 4, "inc.bb"},
                 {69999, 4, "inc.bb"},      {70000, INT_MAX, "inc.bb"}, {70001, 1, "main.bb"},
                 {(1 << 28) - 1, 1, "main.bb"}, {1 << 28, 200, "main.bb"}, {INT_MAX, 200, "main.bb"}};
    for (const auto& c : cases) {
        EXPECT_EQ(table.lineAt(c.position, false), c.line) << c.position;
        EXPECT_EQ(table.fileAt(c.position, false, names), c.file) << c.position;
    }

    // A second table of the module shares the names: each name is kept once.
    const LineTable other({{0, 1}}, {{"inc.bb", 0}, {"third.bb", 2}}, names);
    EXPECT_EQ(names, (LineTable::FileNames{"main.bb", "inc.bb", "third.bb"}));
    EXPECT_EQ(other.fileAt(1, false, names), "inc.bb");
    EXPECT_EQ(other.fileAt(2, false, names), "third.bb");
}

TEST(LineTableTest, TablesWithoutEntriesOfOneKindAnswerAsEmpty) {
    LineTable::FileNames names;
    const LineTable filesOnly({}, {{"main.bb", 0}}, names);
    EXPECT_FALSE(filesOnly.hasLines());
    EXPECT_TRUE(filesOnly.hasFiles());
    EXPECT_EQ(filesOnly.lineAt(3, false), -1);
    EXPECT_EQ(filesOnly.fileAt(3, true, names), "main.bb");

    const LineTable linesOnly({{2, 9}}, {}, names);
    EXPECT_TRUE(linesOnly.hasLines());
    EXPECT_FALSE(linesOnly.hasFiles());
    EXPECT_EQ(linesOnly.lineAt(1, false), 0);
    EXPECT_EQ(linesOnly.lineAt(2, true), 9);
    EXPECT_EQ(linesOnly.fileAt(2, false, names), "");
    EXPECT_TRUE(linesOnly.files(names).empty());
}

}  // namespace
