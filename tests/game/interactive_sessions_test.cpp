// Interactive sessions: typed lines run against the main program's globals, which keep their values between
// updates; they stand on lines of their own in the console function, none as a blank one; lines that do not
// compile, or whose module cannot replace the session's, leave the old code, and a deleted session frees what it
// held and takes no more lines.
#include "game/scripthost/interactive_sessions.h"

#include <gtest/gtest.h>

#include "game/scripthost/host_handles.h"
#include "tests/game/script_host_fixture.h"

namespace game {
namespace {

class InteractiveSessions : public testing::ScriptHostTest {
protected:
    void SetUp() override {
        testing::ScriptHostTest::SetUp();
        put("game.bcs", KRL_MAIN_CMD_SET_DEF_());
    }
    static int red() { return platform::currentDrawState().red; }
};

TEST_F(InteractiveSessions, TypedLinesSeeTheGlobalsOfEarlierUpdates) {
    const int32_t first = KRL_CreateInteractiveSession("game.bcs", "Global g% = 5", 0);
    const int32_t second = KRL_CreateInteractiveSession("game.bcs", "Global g% = 1", 0);
    const auto record = hostObject<KRL_TInteractiveSession>(first);
    ASSERT_NE(record, nullptr);
    const std::string n = std::to_string(KRL_gInteractiveSessionCounter - 2);
    EXPECT_EQ(record->tmpModuleName1, ".test_interactive_console_tmp_old" + n + ".bbm");
    EXPECT_EQ(hostObject<KRL_TInteractiveSession>(second)->tmpModuleName2,
              ".test_interactive_console_tmp_new" + std::to_string(KRL_gInteractiveSessionCounter - 1) + ".bbm");

    EXPECT_EQ(KRL_UpdateInteractiveSession(first, "g = g * 2"), 1) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_UpdateInteractiveSession(first, "SetColor(g, 0, 0)"), 1) << KRL_GetLastErrorMsg();
    EXPECT_EQ(red(), 10);
    EXPECT_EQ(KRL_UpdateInteractiveSession(second, "SetColor(g, 0, 0)"), 1);
    EXPECT_EQ(red(), 1);

    // Lines that do not compile keep the console function as it was.
    EXPECT_EQ(KRL_UpdateInteractiveSession(first, "g = "), 0);
    EXPECT_EQ(KRL_GetLastError(), 2);
    platform::setColor(0, 0, 0);
    EXPECT_EQ(KRL_UpdateInteractiveSession(first, "SetColor(g + 1, 0, 0)"), 1);
    EXPECT_EQ(red(), 11);
}

// Lines that compile but whose module the engine will not put in place (here they add a function) leave the
// session as it was and open to the next lines, which compile under the same module name.
TEST_F(InteractiveSessions, ARefusedReplacementLeavesTheSessionTakingLines) {
    const int32_t session = KRL_CreateInteractiveSession("game.bcs", "Global g% = 4", 0);
    EXPECT_EQ(KRL_UpdateInteractiveSession(session, "End Function\nFunction more__()"), 0);
    EXPECT_EQ(KRL_GetLastError(), 1) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_UpdateInteractiveSession(session, "SetColor(g, 0, 0)"), 1) << KRL_GetLastErrorMsg();
    EXPECT_EQ(red(), 4);
    KRL_DeleteInteractiveSession(session);
}

// The typed lines stand on lines of their own between the console function's head and its end, an empty text as
// one blank line; a new session's function has none. Where the function ends shows as the last line of the
// session's code that a breakpoint can be set on.
TEST_F(InteractiveSessions, TheTypedLinesEvenNoneStandBetweenTheConsoleFunctionsHeadAndEnd) {
    const int32_t session = KRL_CreateInteractiveSession("game.bcs", "Global g% = 4\nGlobal h% = 5", 0);
    const int32_t context = hostObject<KRL_TInteractiveSession>(session)->hContext;
    const auto lastLineWithCode = [context] {
        EXPECT_EQ(KRL_StartDebug(context), 1);
        int32_t last = 0;
        for (int32_t line = 1; line <= 10; ++line) {
            if (KRL_SetBreakPoint("<string>", line, 1) == 0) continue;
            KRL_SetBreakPoint("<string>", line, 0);
            last = line;
        }
        KRL_EndDebug(context);
        return last;
    };
    EXPECT_EQ(lastLineWithCode(), 4) << "created: the head on line 3, the end below it";
    const struct {
        const char* typed;
        int32_t end;
    } cases[] = {{"", 5}, {"g = h", 5}, {"g = h\nh = g", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(KRL_UpdateInteractiveSession(session, c.typed), 1) << KRL_GetLastErrorMsg();
        EXPECT_EQ(lastLineWithCode(), c.end);
    }
    KRL_DeleteInteractiveSession(session);
}

// A deleted session gives back everything it held, its command set and its own handle too: kept, they would
// pile up with every session made.
TEST_F(InteractiveSessions, DeletingASessionFreesItsCommandSetAndHandleAndItTakesNoMoreLines) {
    EXPECT_EQ(KRL_UpdateInteractiveSession(123456, "g = 1"), 0);
    EXPECT_EQ(KRL_GetLastErrorMsg(), "Invalid session handle");

    const int32_t handles = hostHandleCount();
    const int32_t session = KRL_CreateInteractiveSession("game.bcs", "Global g% = 5", 0);
    const int32_t commandSet = hostObject<KRL_TInteractiveSession>(session)->hCmdSet;
    ASSERT_NE(commandSet, 0);
    const int32_t contexts = KRL_CountContexts();
    EXPECT_EQ(KRL_DeleteInteractiveSession(session), 1);
    EXPECT_EQ(KRL_CountContexts(), contexts - 1);
    EXPECT_EQ(hostHandleCount(), handles);  // the session's own handle is given back
    EXPECT_EQ(KRL_DeleteCommandSet(commandSet), 0) << "the command set is deleted already";
    EXPECT_EQ(KRL_GetLastError(), 4);
    EXPECT_EQ(KRL_UpdateInteractiveSession(session, "g = 1"), 0);
    EXPECT_EQ(KRL_DeleteInteractiveSession(session), 1);
}

}  // namespace
}  // namespace game
