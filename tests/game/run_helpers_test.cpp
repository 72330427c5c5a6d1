// The run helpers: contexts of the set "2961", the load-and-run helpers with the modules and contexts they leave
// behind, the call wrappers, and the serialisation streams' integer coding.
#include "game/scripthost/run_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/debugger_peer.h"
#include "tests/game/script_host_fixture.h"

namespace game {
namespace {

using RunHelpers = testing::ScriptHostTest;

// The set handle is read between the two creations, so its equality afterwards shows that the
// second context joined the set already there instead of replacing it.
TEST_F(RunHelpers, ContextsShareOneCommandSetOfTheirOwnName) {
    const int32_t first = KRL_CreateContext(0);
    const int32_t set = KRL_gMainCmdSet_;
    const int32_t second = KRL_CreateContext(1);
    EXPECT_NE(first, second);
    EXPECT_EQ(KRL_gMainCmdSet_, set);
    EXPECT_EQ(KRL_GetContextCmdSetName(first), "2961");
    EXPECT_EQ(KRL_GetContextCmdSetName(second), "2961");
    EXPECT_EQ(KRL_IsContextDynamic(second), 1);
}

TEST_F(RunHelpers, LoadAndInvokeRunsTheMainProgramOrAFunctionAndLeavesNothingBehind) {
    // Blue tells which code ran: the main program leaves 3, paint leaves 6.
    const int32_t module = compile("Global runs% = 0\nSetColor(1, 2, 3)\nFunction paint%()\n  SetColor(4, 5, 6)\n"
                                   "  Return 7\nEnd Function\n");
    ASSERT_EQ(KRL_SaveModule(module), 1) << KRL_GetLastErrorMsg();
    // The name is fetched while the handle is still valid; after the release the helper has to
    // load the saved module from its file.
    const std::string name = KRL_GetModuleName(module);
    KRL_ReleaseModule(module);

    EXPECT_EQ(KRL_HELPER_LoadAndInvoke(name, "_MAIN", 0, 0, 0), 1);
    EXPECT_EQ(platform::currentDrawState().blue, 3);
    EXPECT_EQ(KRL_CountContexts(), 0);
    EXPECT_EQ(KRL_HELPER_LoadAndInvoke(name, "paint", 0, 0, 0), 1);
    EXPECT_EQ(platform::currentDrawState().blue, 6);
    // An unknown function fails after the module was found, a missing file fails before that. Both
    // give 0, and the counts below show that neither path leaves a context behind or selected.
    EXPECT_EQ(KRL_HELPER_LoadAndInvoke(name, "nothing", 0, 0, 0), 0);
    EXPECT_EQ(KRL_HELPER_LoadAndInvoke("missing.bbm", "", 0, 0, 0), 0);
    EXPECT_EQ(KRL_CountContexts(), 0);
    EXPECT_EQ(KRL_GetSelectedContext(), 0);
}

// A module mapped with the start-halted flag into a debugged context stops once for the debugger, before the main
// program's first statement; the debugger's continue lets the main program run.
TEST_F(RunHelpers, MapModuleStartedHaltedStopsOnceForTheDebugger) {
    const int32_t module = compile("\nSetColor(1, 2, 3)\nSetColor(4, 5, 6)\n", KRL_CF_DEBUG_INFO);
    const int32_t context = KRL_CreateContext(0);
    ASSERT_EQ(KRL_StartDebug(context), 1);
    std::vector<kestrel_test::Update> stops;
    kestrel_test::DebuggerPeer peer;
    peer.play([&](kestrel_test::DebuggerPeer& p) {
        p.accept();
        while (!p.failed() && !p.released()) {
            // Polling with a limit instead of blocking in a read lets the loop look again at
            // released() once no more updates come.
            if (p.quiet(50)) continue;
            const kestrel_test::Update update = p.readUpdate();
            if (!(update.flags & kestrel_test::kUpdateStack)) continue;  // a log-only message wants no answer
            stops.push_back(update);
            p.sendCommand(1);
        }
    });
    EXPECT_EQ(KRL_MapModule(context, module, 1), 1) << KRL_GetLastErrorMsg();
    // The peer's loop ends on failure or release, so the release has to come before finish.
    peer.release();
    peer.finish();
    ASSERT_FALSE(peer.failed());
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_EQ(stops[0].frames.size(), 1u);
    EXPECT_EQ(stops[0].frames[0].function, "_main");
    EXPECT_EQ(stops[0].frames[0].line, 2);
    // Blue 6 comes from the second SetColor, so the program ran to its end after the single stop.
    EXPECT_EQ(platform::currentDrawState().blue, 6);
}

TEST_F(RunHelpers, InterpretFileNumbersItsTemporaryModules) {
    put("game.bcs", KRL_MAIN_CMD_SET_DEF_());
    put("script.bb", "SetColor(9, 9, 9)\n");
    put("broken.bb", "SetColor(\n");
    // The counter is compared with its value at the start, so earlier runs do not matter. It goes
    // up by one for a script that runs and stays put for one that does not compile: n + 1, n + 1,
    // n + 2.
    const int32_t counter = KRL_TempModuleCounter;
    EXPECT_EQ(KRL_HELPER_InterpretFile("script.bb", "game.bcs", "", 0, 0, 0, 0), 1);
    EXPECT_EQ(platform::currentDrawState().red, 9);
    EXPECT_EQ(KRL_TempModuleCounter, counter + 1);
    EXPECT_EQ(KRL_HELPER_InterpretFile("broken.bb", "game.bcs", "", 0, 0, 0, 0), 0);
    EXPECT_EQ(KRL_GetLastError(), 2);
    EXPECT_EQ(KRL_TempModuleCounter, counter + 1);
    EXPECT_EQ(KRL_HELPER_InterpretFile("script.bb", "game.bcs", "", 0, 0, 0, 0), 1);
    EXPECT_EQ(KRL_TempModuleCounter, counter + 2);
}

TEST_F(RunHelpers, CallWrappersRunTheFunctionByEntryPointOrName) {
    load("Function update%()\n  Return 41 + 1\nEnd Function\nFunction getInfo$()\n  Return \"a,b\"\nEnd Function\n");
    EXPECT_EQ(KRL_CallByName_update("", "update", 0), 42);  // "" is the module mapped last
    // The capitals still find getInfo: function names are matched without regard to case.
    EXPECT_EQ(KRL_CallByName_getInfo("", "GETINFO", 0), "a,b");

    EXPECT_EQ(KRL_Call_update(-1), 0);
    EXPECT_EQ(KRL_GetLastError(), 6);
    EXPECT_EQ(KRL_GetLastErrorMsg(), "Invalid entry point");
    EXPECT_EQ(KRL_Call_getInfo(-1), "");
    EXPECT_EQ(KRL_CallByName_init("", "init", 0), 0);  // no such function
}

TEST_F(RunHelpers, SerialisedIntegersTakeTheirShortestFormAndReadBack) {
    // 63 and -64 are the last values that fit one byte, 64 the first that needs two. The smallest
    // integer is written as a difference because 2147483648 does not fit an int.
    const std::vector<int32_t> values = {0, -1, 1, 63, -64, 64, 2147483647, -2147483647 - 1};
    const int32_t out = KRL_OpenWriteSerializationStream("ints.bin");
    ASSERT_NE(out, 0);
    for (const int32_t v : values) KRL_SerializeInt(out, v);
    KRL_SerializeString(out, "ok");
    KRL_CloseWriteSerializationStream(out);

    const std::string written = get("ints.bin");
    const std::vector<uint8_t> bytes(written.begin(), written.end());
    ASSERT_GE(bytes.size(), 8u);
    // A value v is coded as 2v, or -2v - 1 when negative, in groups of seven bits, highest group
    // first, with the top bit set on the last byte. So -64 gives 127 and the byte 0xFF, while 64
    // gives 128 and the bytes 0x01 0x80. The final 0x0F is the first byte of 2147483647.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x80, 0x81, 0x82, 0xFE, 0xFF, 0x01, 0x80, 0x0F}));

    const int32_t in = KRL_OpenReadSerializationStream("ints.bin");
    ASSERT_NE(in, 0);
    for (const int32_t v : values) EXPECT_EQ(KRL_UnserializeInt(in), v);
    EXPECT_EQ(KRL_UnserializeString(in), "ok");
    KRL_CloseReadSerializationStream(in);
    EXPECT_EQ(KRL_OpenReadSerializationStream("absent.bin"), 0);
}

}  // namespace
}  // namespace game
