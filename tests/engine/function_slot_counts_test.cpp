// A function record's slot counts come back as they were given, whether they fit in a byte each or not.
#include <gtest/gtest.h>

#include "engine/runtime/function_slot_counts.h"

namespace kestrel {
namespace {

TEST(FunctionSlotCounts, GivesBackEveryCountAsGiven) {
    struct Case {
        SlotCounts locals, parameters, frame;
    };
    const Case cases[] = {
        {{}, {}, {}},
        {{3, 2, 1, 1, 0, 0, 0, 0}, {2, 0, 1, 0, 0, 0, 0, 0}, {9, 2, 4, 1, 0, 0, 0, 1}},
        {{255, 0, 0, 0, 0, 0, 0, 255}, {255, 0, 0, 0, 0, 0, 0, 0}, {255, 255, 255, 255, 255, 255, 255, 255}},
        // One count beyond a byte, in any of the three sets, keeps all of them whole.
        {{256, 1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, {300, 2, 0, 0, 0, 0, 0, 0}},
        {{1, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 70000}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 65536, 0, 0, 0, 0, 0, 0}},
        // Counts a verifier must refuse stay as they were, so that it sees them.
        {{1, 0, 0, 0, 0, 0, 0, 0}, {-1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const FunctionSlotCounts counts(c.locals, c.parameters, c.frame);
        EXPECT_EQ(counts.locals(), c.locals);
        EXPECT_EQ(counts.parameters(), c.parameters);
        EXPECT_EQ(counts.frame(), c.frame);
    }
    EXPECT_EQ(FunctionSlotCounts().frame(), SlotCounts{});
}

}  // namespace
}  // namespace kestrel
