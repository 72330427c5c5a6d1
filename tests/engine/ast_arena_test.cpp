// The syntax-tree arena: nodes made after a mark are released together, across blocks, and their room is reused
// while the nodes and texts made before the mark stay.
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

}  // namespace
}  // namespace kestrel
