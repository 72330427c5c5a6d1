// The syntax-tree arena: nodes made after a mark are released together, across blocks, and their room is reused
// while the nodes and texts made before the mark stay; a list too long for any block still gets its room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/ast.h"

namespace kestrel {
namespace {

TEST(AstArenaTest, ReleasingToAMarkReusesTheRoomAndKeepsWhatCameBefore) {
    AstArena arena;
    AstNode* kept = arena.create(EMPTY_STMT);
    kept->intValue = 7;
    const std::string* keptText = arena.keepText("kept");
    // Enough nodes after the mark to fill several blocks, one with children of its own.
    for (int round = 0; round < 3; ++round) {
        const AstArena::Mark mark = arena.mark();
        std::vector<AstNode*> made;
        for (int i = 0; i < 5000; ++i) made.push_back(arena.create(EMPTY_STMT));
        for (AstNode* child : made) made.front()->children.push_back(arena, child);
        arena.keepText("dropped");
        arena.release(mark);
        AstNode* next = arena.create(EMPTY_STMT);
        EXPECT_EQ(next, made.front()) << "round " << round;
        EXPECT_EQ(next->children.size(), 0u);
        for (int i = 1; i < 5000; ++i) EXPECT_EQ(arena.create(EMPTY_STMT), made[static_cast<std::size_t>(i)]);
        arena.release(mark);
    }
    EXPECT_EQ(kept->intValue, 7);
    EXPECT_EQ(*keptText, "kept");
    EXPECT_EQ(arena.create(EMPTY_STMT), kept + 1);
}

// A statement list past a huge page needs room larger than any block: it gets a block of its own, the blocks kept
// for reuse that are too small for it stay for later nodes, and after a release the same room serves the same list.
TEST(AstArenaTest, AListLargerThanAnyBlockGetsRoomOfItsOwnAndItsRoomIsReused) {
    AstArena arena;
    std::vector<AstNode*> nodes;
    for (int i = 0; i < 1000; ++i) nodes.push_back(arena.create(EMPTY_STMT));
    const AstArena::Mark mark = arena.mark();
    // Blocks up to a huge page, kept empty for reuse.
    AstNode* firstAfterMark = arena.create(EMPTY_STMT);
    for (int i = 0; i < 50000; ++i) arena.create(EMPTY_STMT);
    arena.release(mark);

    constexpr std::size_t kChildren = 400000;  // 3.2 MB of child pointers
    AstNode* const* firstRoom = nullptr;
    for (int round = 0; round < 2; ++round) {
        AstNode* list = arena.create(STMT_LIST);
        EXPECT_EQ(list, firstAfterMark);
        for (std::size_t i = 0; i < kChildren; ++i) list->children.push_back(arena, nodes[i % nodes.size()]);
        AstNode* after = arena.create(EMPTY_STMT);
        after->intValue = 5;
        ASSERT_EQ(list->children.size(), kChildren);
        for (std::size_t i = 0; i < kChildren; i += 997) ASSERT_EQ(list->children[i], nodes[i % nodes.size()]) << i;
        EXPECT_EQ(list->children.back(), nodes[(kChildren - 1) % nodes.size()]);
        EXPECT_EQ(after->intValue, 5);
        if (round == 0) firstRoom = list->children.begin();
        EXPECT_EQ(list->children.begin(), firstRoom) << "round " << round;
        arena.release(mark);
    }
    EXPECT_EQ(arena.create(EMPTY_STMT), firstAfterMark);
}

}  // namespace
}  // namespace kestrel
