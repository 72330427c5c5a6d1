// A host's view of running scripts: each built edition is loaded with dlopen and driven only through its exports.
// Scripts are compiled from text, mapped into contexts and run with the host call protocol: command calls served
// by the host, nested calls while a command is pending, run-time errors, stack traces and time-outs.
#include <gtest/gtest.h>

#include <string>

#include "engine_library.h"

namespace kestrel_test {
namespace {

constexpr const char* kCommandSet = ".set \"host\"\nPrint(s$)\n";
constexpr int kPrint = 256;

constexpr const char* kFibScript =
    "Global counter%\n"
    "Function fib%(n%)\n"
    "counter = counter + 1\n"
    "If n < 2 Then Return n\n"
    "Return fib(n - 1) + fib(n - 2)\n"
    "End Function\n"
    "Print \"fib=\" + fib(20)\n";

class ScriptRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine_.loaded()) << engine_.path();
        commandSet_ = KRL_FN(engine_, KRL_CreateCommandSet)(kCommandSet);
        ASSERT_NE(commandSet_, 0u) << lastError();
        KRL_FN(engine_, KRL_SelectContext)(0);
        context_ = KRL_FN(engine_, KRL_CreateContext)(commandSet_, 0);
        ASSERT_NE(context_, 0u) << lastError();
    }
    void TearDown() override {
        KRL_FN(engine_, KRL_DeleteAllContexts)();
        for (KRL_Module module : modules_) {
            KRL_FN(engine_, KRL_ReleaseModule)(module);
        }
        KRL_FN(engine_, KRL_DeleteCommandSet)(commandSet_);
    }

    std::string lastError() const { return KRL_FN(engine_, KRL_GetLastErrorMsg)(); }
    int lastCode() const { return KRL_FN(engine_, KRL_GetLastError)(); }

    // Compiles the script as a module of that name and maps it into the context.
    KRL_Module compileAndMap(const char* script, const char* name) {
        const KRL_Module module = KRL_FN(engine_, KRL_CompileString)(script, commandSet_, name, 1);
        EXPECT_NE(module, 0u) << lastError();
        if (module == 0) {
            return 0;
        }
        modules_.push_back(module);
        EXPECT_EQ(KRL_FN(engine_, KRL_MapModule_)(context_, module), 1) << lastError();
        return module;
    }

    int select(KRL_Module module, const char* function) {
        return KRL_FN(engine_, KRL_SelectEntryPoint)(KRL_FN(engine_, KRL_FindEntryPoint)(context_, module, function));
    }
    int run() const { return KRL_FN(engine_, KRL_Run)(); }
    int popInt() const { return KRL_FN(engine_, KRL_PopInt)(); }
    std::string popString() const { return KRL_FN(engine_, KRL_PopString)(); }
    void pushInt(int value) const { KRL_FN(engine_, KRL_PushInt)(value); }
    std::string stackTrace() const { return KRL_FN(engine_, KRL_GetStackTrace)(); }

    EngineLibrary engine_{GetParam()};
    KRL_CommandSet commandSet_ = 0;
    KRL_Context context_ = 0;
    std::vector<KRL_Module> modules_;
};

TEST_P(ScriptRunTest, MainProgramServesItsCommandAndFunctionsRunAfterwards) {
    const KRL_Module module = compileAndMap(kFibScript, "fib");
    ASSERT_NE(module, 0u);

    // A function other than the main program cannot run before the main program has.
    EXPECT_EQ(select(module, "fib"), 0);
    EXPECT_EQ(lastCode(), 1);
    EXPECT_EQ(lastError(), "Module mapping not initialized (the main program was not called)");

    ASSERT_EQ(select(module, "_main"), 1) << lastError();
    ASSERT_EQ(run(), kPrint) << lastError();
    EXPECT_EQ(popString(), "fib=6765");
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 0);

    pushInt(10);
    ASSERT_EQ(select(module, "FIB"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 55);
}

TEST_P(ScriptRunTest, RunTimeErrorsReachTheHost) {
    const KRL_Module division = compileAndMap("Local a% = 1\nLocal x%\nx = 1 / 0\n", "division");
    ASSERT_NE(division, 0u);
    ASSERT_EQ(select(division, "_main"), 1) << lastError();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(lastCode(), 9);
    EXPECT_EQ(lastError(), "Line 3 of file '<string>': Division by zero");

    const KRL_Module deep = compileAndMap(
        "Function r%(n%)\nIf n = 0 Then Return 0\nReturn r(n - 1) + 1\nEnd Function\nPrint \"\" + r(600)\n", "deep");
    ASSERT_NE(deep, 0u);
    ASSERT_EQ(select(deep, "_main"), 1) << lastError();
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(lastCode(), 13);
    EXPECT_EQ(lastError(), "Stack overflow");
}

TEST_P(ScriptRunTest, StackTraceAndNestedCallsWhileACommandIsPending) {
    const KRL_Module fib = compileAndMap(kFibScript, "fib");
    ASSERT_NE(fib, 0u);
    ASSERT_EQ(select(fib, "_main"), 1);
    ASSERT_EQ(run(), kPrint);
    popString();
    ASSERT_EQ(run(), 0);
    popInt();

    // Both the command and the call of g are followed by more code: each level names its own line.
    const KRL_Module caller = compileAndMap(
        "Function g()\nPrint \"in g\"\nLocal y% = 2\nEnd Function\ng()\nLocal z% = 3\n", "caller");
    ASSERT_NE(caller, 0u);
    ASSERT_EQ(select(caller, "_main"), 1);
    ASSERT_EQ(run(), kPrint) << lastError();
    EXPECT_EQ(stackTrace(), "g%() <<string>:2>\r\n_main%() <<string>:5>");
    EXPECT_EQ(popString(), "in g");

    // While Print is pending, the host calls fib in the same context; then the outer run goes on.
    pushInt(10);
    ASSERT_EQ(select(fib, "fib"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 55);
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 0);
    EXPECT_EQ(stackTrace(), "");
}

TEST_P(ScriptRunTest, TimeOutSuspendsAnEndlessLoop) {
    const KRL_Module loop = compileAndMap("Global n%\nWhile 1\nn = n + 1\nWend\n", "loop");
    ASSERT_NE(loop, 0u);
    ASSERT_EQ(select(loop, "_main"), 1);
    const int mainEntry = KRL_FN(engine_, KRL_GetSelectedEntryPoint)();
    ASSERT_EQ(KRL_FN(engine_, KRL_StartTimeOut)(50), 1);
    EXPECT_EQ(KRL_FN(engine_, KRL_RunWithTimeOut)(), 1);
    // A later run continues the same loop, still inside the main program.
    EXPECT_EQ(KRL_FN(engine_, KRL_GetSelectedEntryPoint)(), mainEntry);
    ASSERT_EQ(KRL_FN(engine_, KRL_StartTimeOut)(10), 1);
    EXPECT_EQ(KRL_FN(engine_, KRL_RunWithTimeOut)(), 1);
    EXPECT_EQ(KRL_FN(engine_, KRL_GetSelectedEntryPoint)(), mainEntry);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ScriptRunTest, ::testing::Values(kFullEdition, kRuntimeEdition),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == kFullEdition ? "Full" : "Runtime");
                         });

}  // namespace
}  // namespace kestrel_test
