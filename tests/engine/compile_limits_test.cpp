// Scripts at the compiler's size limits: long left-associative chains and long declaration lists compile and run
// whatever their length; nesting compiles up to the parser's depth and gives a compile error beyond it. None of them
// may end the host process, also when the host compiles on a thread with a small stack.
#include <string>

#include "engine_host.h"

namespace kestrel_test {
namespace {

using CompileLimitsTest = EngineTest;

TEST_F(CompileLimitsTest, AFunctionTooLargeForTheStacksFailsOnlyWhenCalled) {
    std::string locals = "Local v0";
    for (int i = 1; i < 4096; ++i) locals += ", v" + std::to_string(i);
    const KRL_Module module =
        host.load("Function big()\n" + locals + "\nEnd Function\nFunction call()\nbig()\nEnd Function\nPrint \"ok\"\n");
    ASSERT_NE(module, 0u);
    EXPECT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"ok"});
    EXPECT_EQ(host.run(module, "big"), -2);
    EXPECT_EQ(host.lastCode(), 13);
    EXPECT_EQ(host.run(module, "call"), -1);
    EXPECT_EQ(host.lastCode(), 13);
    EXPECT_EQ(host.lastError(), "Stack overflow");
}

}  // namespace
}  // namespace kestrel_test
