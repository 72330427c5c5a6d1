// A host-side debugger through the exports: breakpoints stop runs with result 30, the stack view names each level's
// function, module, file and line, every kind of variable is described, steps over, into and out land on the lines
// they should, Stop halts, and ending the debug session gives the module its plain code back. Also the debugger
// link's exports as every host calls them with no debugger attached: they leave the host's last error alone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/context.h"
#include "engine/runtime/debugger_link.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/run_code.h"
#include "engine/runtime/value_text.h"
#include "debugger_peer.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel {
namespace {

// Line numbers below are those of this text.
constexpr const char* kScript = R"(Type Point
    Field x%, y#
End Type
Global total% = 7
Global label$ = "abc"
Global grid%[2]
Function doubled%(a%)
    Local b% = a * 2
    Return b
End Function
Function outer%(n%)
    Local f# = 2
    Local half# = 0.5
    Local big# = 10.0 ^ 20
    Local s$ = "hi"
    Local p.Point = New Point
    Local box.Box = Wrap(5)
    Local none.Point
    Local r% = doubled(n)
    r = r + 1
    Return r
End Function
Function halts%()
    Local k% = 1
    Stop
    k = k + 1
    Return k
End Function
Type Table
    Field cells%[3, 3]
End Type
Function table%(i%, j%)
    Local t.Table = New Table
    t\cells[i, j] = i + j
    t\cells[i - 1, j] = t\cells[i, j] * 2
    Return t\cells[i - 1, j] + t\cells[i, j - 1] + 1
End Function
)";
constexpr int kInnerFirstLine = 8;
constexpr int kInnerReturnLine = 9;
constexpr int kOuterCallLine = 19;
constexpr int kOuterAfterCallLine = 20;
constexpr int kOuterReturnLine = 21;
constexpr int kTableStoreLine = 35;  // an element stored, then one read and stored at decoded indexes

class DebuggingTest : public kestrel_test::EngineTest {
protected:
    void SetUp() override {
        module_ = host.compile(kScript, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
        ASSERT_NE(module_, 0u) << host.lastError();
        ASSERT_EQ(KRL_MapModule_(host.context(), module_), 1) << host.lastError();
        ASSERT_EQ(host.run(module_), 0) << host.lastError();
    }
    void TearDown() override {
        KRL_ClearBreakPoints();
        engine().debugger.endSession();
    }

    // Starts outer(n) and runs until it stops or ends, serving the commands.
    int startOuter(int n) {
        KRL_PushInt(n);
        if (KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "outer")) != 1) return -2;
        return runOn();
    }
    int runOn() {
        int result;
        while ((result = KRL_Run()) >= kestrel_test::kGetCommand) host.serve(result);
        return result;
    }
    // Answers a stop with a step command and runs on.
    int step(int command) {
        KRL_PushInt(command);
        return runOn();
    }
    std::string function(int level) { return KRL_GetContextFuncName(host.context(), level); }
    int line(int level) { return KRL_GetContextSourceLine(host.context(), level); }
    // The level's locals as "name=description".
    std::vector<std::string> locals(int level) {
        std::vector<std::string> found;
        const int count = KRL_CountContextLocals(host.context(), level);
        for (int i = 0; i < count; ++i) {
            const std::string name = KRL_GetContextLocalVarName(host.context(), level, i);
            found.push_back(name + "=" + KRL_GetContextLocalVarDesc(host.context(), level, i));
        }
        return found;
    }
    const Module& module() const { return *engine().modules.moduleOfHandle(module_); }
    const MappedModule& mapping() const { return *engine().findContext(host.context())->mappedModules[0]; }

    KRL_Module module_ = 0;
};

TEST_F(DebuggingTest, ABreakpointStopsTheRunAndTheStackViewNamesEveryLevel) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<STRING>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(20), 30);
    ASSERT_EQ(KRL_GetContextStackHeight(host.context()), 2);
    EXPECT_EQ(function(0), "doubled");
    EXPECT_EQ(line(0), kInnerFirstLine);
    EXPECT_EQ(function(1), "outer");
    EXPECT_EQ(line(1), kOuterCallLine);
    EXPECT_EQ(std::string(KRL_GetContextModuleName(host.context(), 1)), module().name);
    EXPECT_EQ(std::string(KRL_GetContextSourceFileName(host.context(), 0)), "<string>");

    EXPECT_EQ(locals(0), (std::vector<std::string>{"a=20", "b=0"}));
    EXPECT_EQ(locals(1), (std::vector<std::string>{"n=20", "f=2.0", "half=0.5", "big=1e+020", "s=\"hi\"",
                                                   "p=Point:[x=0,y=0.000000]", "box=5", "none=<Null>", "r=0"}));
    ASSERT_EQ(KRL_CountContextGlobals(host.context(), 0), 3);
    EXPECT_EQ(std::string(KRL_GetContextGlobalVarName(host.context(), 0, 1)), "label");
    EXPECT_EQ(std::string(KRL_GetContextGlobalVarDesc(host.context(), 0, 0)), "7");
    EXPECT_EQ(std::string(KRL_GetContextGlobalVarDesc(host.context(), 0, 1)), "\"abc\"");
    EXPECT_EQ(std::string(KRL_GetContextGlobalVarDesc(host.context(), 0, 2)), "");

    // Answering 0 stops again at once, nothing executed; clearing the breakpoints and running on reaches the end.
    ASSERT_EQ(step(0), 30);
    EXPECT_EQ(line(0), kInnerFirstLine);
    EXPECT_EQ(locals(0)[1], "b=0");
    EXPECT_EQ(KRL_ClearBreakPoints(), 1);
    ASSERT_EQ(step(1), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 41);
    EXPECT_EQ(KRL_GetLastError(), 0);
}

TEST_F(DebuggingTest, StepsOverIntoAndOutLandOnTheirLines) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kOuterCallLine, 1), 1);
    ASSERT_EQ(startOuter(3), 30);
    ASSERT_EQ(line(0), kOuterCallLine);
    // Into the call, over its first line, out of it: back in the caller at the line after the call.
    ASSERT_EQ(step(3), 30);
    EXPECT_EQ(function(0), "doubled");
    EXPECT_EQ(line(0), kInnerFirstLine);
    ASSERT_EQ(step(2), 30);
    EXPECT_EQ(line(0), kInnerReturnLine);
    EXPECT_EQ(locals(0)[1], "b=6");
    ASSERT_EQ(step(4), 30);
    EXPECT_EQ(function(0), "outer");
    EXPECT_EQ(line(0), kOuterAfterCallLine);
    EXPECT_EQ(locals(0).back(), "r=6");
    ASSERT_EQ(step(2), 30);
    EXPECT_EQ(line(0), kOuterReturnLine);
    ASSERT_EQ(step(1), 0);
    EXPECT_EQ(KRL_PopInt(), 7);

    // Step over does not stop inside the called function.
    ASSERT_EQ(startOuter(1), 30);
    ASSERT_EQ(step(2), 30);
    EXPECT_EQ(function(0), "outer");
    EXPECT_EQ(line(0), kOuterAfterCallLine);
    ASSERT_EQ(step(1), 0);
    EXPECT_EQ(KRL_PopInt(), 3);
}

// Lines of element accesses at decoded indexes stop and report their lines in instrumented code, and give what
// they give undebugged.
TEST_F(DebuggingTest, ElementAccessLinesStopWhereTheyStand) {
    const auto startTable = [&] {
        KRL_PushInt(2);
        KRL_PushInt(2);
        if (KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "table")) != 1) return -2;
        return runOn();
    };
    ASSERT_EQ(startTable(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 9);

    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kTableStoreLine, 1), 1);
    ASSERT_EQ(startTable(), 30);
    EXPECT_EQ(function(0), "table");
    EXPECT_EQ(line(0), kTableStoreLine);
    ASSERT_EQ(step(2), 30);
    EXPECT_EQ(line(0), kTableStoreLine + 1);
    EXPECT_EQ(KRL_ClearBreakPoints(), 1);
    ASSERT_EQ(step(1), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 9);
}

TEST_F(DebuggingTest, StopHaltsOnlyADebuggedContext) {
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "halts")), 1);
    ASSERT_EQ(runOn(), 0);
    EXPECT_EQ(KRL_PopInt(), 2);

    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "halts")), 1);
    ASSERT_EQ(runOn(), 30);
    EXPECT_EQ(line(0), 26);
    EXPECT_EQ(locals(0), std::vector<std::string>{"k=1"});
    ASSERT_EQ(step(1), 0);
    EXPECT_EQ(KRL_PopInt(), 2);
}

// A caller's level names the line of its call, not that of the statement the call returns to.
TEST_F(DebuggingTest, ACallersLevelNamesTheLineOfTheCall) {
    const KRL_Module caller =
        host.compile("Function pause()\n    Stop\n    Local k% = 1\nEnd Function\npause()\nLocal z% = 3\n",
                     KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(caller, 0u) << host.lastError();
    ASSERT_EQ(KRL_MapModule_(host.context(), caller), 1) << host.lastError();
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), caller, "_main")), 1);
    ASSERT_EQ(runOn(), 30);
    EXPECT_EQ(function(0), "pause");
    EXPECT_EQ(line(0), 3);  // Stop halts at the line after it
    EXPECT_EQ(line(1), 5);
    ASSERT_EQ(step(1), 0) << host.lastError();
    KRL_PopInt();
}

TEST_F(DebuggingTest, StepFiveEndsTheCallWithItsDefaultResultAndBadStepsFail) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerReturnLine, 1), 1);
    ASSERT_EQ(startOuter(4), 30);
    ASSERT_EQ(step(5), 0);
    EXPECT_EQ(KRL_PopInt(), 0);  // doubled's default result, not 8

    // A call selected above the suspended one stops at the same breakpoint; a step outside 0 to 5 fails it.
    ASSERT_EQ(startOuter(2), 30);
    KRL_PushInt(9);
    EXPECT_EQ(KRL_Run(), -1);
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "Invalid value returned by KRL_DBG_OnDebugStep()");
}

// A host starts a call halted with an empty file and line 0: the run stops before the function's first statement,
// whatever line that is; a main program stops before it runs its imports' main programs too.
TEST_F(DebuggingTest, LineZeroOfTheCurrentFunctionHaltsBeforeItsFirstStatement) {
    // The imported module's file lies in a module repository of the test's own.
    struct Repository {
        char folder[32] = "/tmp/kestrel-halt-XXXXXX";
        Repository() { KRL_SetRepository(mkdtemp(folder), KRL_REPOSITORY_MODULE); }
        ~Repository() {
            KRL_SetRepository("", KRL_REPOSITORY_MODULE);
            std::filesystem::remove_all(folder);
        }
    } repository;
    const KRL_Module imported = KRL_CompileString("Print \"import\"\n", host.commandSet(), "halt_import.bbm",
                                                  KRL_CF_DEBUG_INFO);
    ASSERT_NE(imported, 0u) << host.lastError();
    ASSERT_EQ(KRL_SaveModule(imported), 1) << host.lastError();
    KRL_ReleaseModule(imported);
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);

    const struct {
        const char* what;
        const char* script;
        const char* function;
        std::vector<std::string> printed;
    } cases[] = {
        {"a function", "Global g% = 1\nFunction f%()\n\n    Print \"f\"\n    Return g\nEnd Function\n", "f", {"f"}},
        {"a main program", "\n\nPrint \"main\"\n", "_main", {"main"}},
        {"a main program with an import", "Using \"halt_import.bbm\"\nPrint \"main\"\n", "_main",
         {"import", "main"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const KRL_Module module = host.compile(c.script);
        ASSERT_NE(module, 0u) << host.lastError();
        ASSERT_EQ(KRL_MapModule_(host.context(), module), 1) << host.lastError();
        if (std::string(c.function) != "_main") {
            ASSERT_EQ(host.run(module), 0) << host.lastError();
        }
        host.printed.clear();
        ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module, c.function)), 1);
        ASSERT_EQ(KRL_SetBreakPoint("", 0, 1), 1);
        ASSERT_EQ(runOn(), 30);
        EXPECT_EQ(function(0), c.function);
        EXPECT_TRUE(host.printed.empty());
        ASSERT_EQ(step(1), 0) << host.lastError();
        KRL_PopInt();
        EXPECT_EQ(host.printed, c.printed);
    }
}

TEST_F(DebuggingTest, EndingTheSessionGivesTheModuleItsPlainCodeBack) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    const FunctionRecord& outer = *module().function(module().findFunction("outer"));
    EXPECT_TRUE(runsHooked(outer));
    EXPECT_GT(mapping().functions[static_cast<std::size_t>(outer.functionIndex)].runCode.size(), outer.code.size());
    ASSERT_EQ(KRL_EndDebug(host.context()), 1);
    EXPECT_FALSE(runsHooked(outer));
    EXPECT_TRUE(module().instrumented.empty());
    for (const FunctionEntry& entry : mapping().functions) {
        EXPECT_EQ(entry.runCode, prepareRunCode({entry.record->code.data(), entry.record->code.size()},
                                                mapping().zeroIntGlobal()));
    }
    EXPECT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 0);

    // Started again, breakpoints and steps work as before.
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(1), 30);
    EXPECT_EQ(line(0), kInnerFirstLine);
    // Ending the session at a stop puts the suspended run back on the plain code, where it runs to its end without
    // waiting for the debugger's answer.
    ASSERT_EQ(KRL_EndDebug(host.context()), 1);
    ASSERT_EQ(runOn(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 3);
}

// Ending the session lets every stop of the context go, not just the current one: a stop below an entry point
// selected above it, and a stop in code that stays hooked because another context debugs the module. Each run then
// goes on without the debugger's answer.
TEST_F(DebuggingTest, EndingTheSessionLetsEveryStopOfTheContextGo) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(1), 30);
    KRL_PushInt(5);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "doubled")), 1);
    ASSERT_EQ(runOn(), 30);
    ASSERT_EQ(KRL_EndDebug(host.context()), 1);
    ASSERT_EQ(runOn(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 10);
    ASSERT_EQ(runOn(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 3);

    const KRL_Context other = KRL_CreateContext(host.commandSet(), 0);
    ASSERT_EQ(KRL_MapModule_(other, module_), 1) << host.lastError();
    ASSERT_EQ(KRL_StartDebug(other), 1);
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(startOuter(2), 30);
    ASSERT_EQ(KRL_EndDebug(host.context()), 1);
    EXPECT_TRUE(runsHooked(*module().function(module().findFunction("doubled"))));
    ASSERT_EQ(runOn(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 5);
    KRL_DeleteContext(other);
}

TEST_F(DebuggingTest, QueriesCheckTheirContextLevelAndIndex) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    EXPECT_EQ(KRL_GetContextStackHeight(host.context()), -1);  // no frame in use
    const KRL_Context context = host.context();
    const auto failsWith = [](auto result, auto failure, const char* message) {
        EXPECT_EQ(result, failure);
        EXPECT_EQ(KRL_GetLastError(), 7);
        EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), message);
    };
    failsWith(KRL_GetContextSourceLine(context, 0), -1, "Invalid stack height");
    failsWith(std::string(KRL_GetContextFuncName(context, 0)), std::string(), "Invalid stack height");
    failsWith(KRL_GetContextStackHeight(0), -1, "Invalid context handle");
    failsWith(KRL_StartDebug(12345), 0, "Invalid context handle");
    failsWith(KRL_EndDebug(0), 0, "Invalid context handle");

    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(1), 30);
    const int locals = KRL_CountContextLocals(context, 0);
    const int globals = KRL_CountContextGlobals(context, 0);
    failsWith(KRL_CountContextLocals(context, 2), -1, "Invalid stack height");
    failsWith(std::string(KRL_GetContextLocalVarName(context, 0, locals)), std::string(), "Invalid local variable index");
    failsWith(std::string(KRL_GetContextLocalVarDesc(context, 1, -1)), std::string(), "Invalid local variable index");
    failsWith(std::string(KRL_GetContextGlobalVarDesc(context, 0, globals)), std::string(),
              "Invalid global variable index");
    failsWith(std::string(KRL_GetContextGlobalVarName(context, -1, 0)), std::string(), "Invalid stack height");
    ASSERT_EQ(step(1), 0);
    KRL_PopInt();
}

// A debugger detached and attached again at stops sees the variables of every frame that stood meanwhile: all of
// them when nothing ran, those below a run that returned meanwhile.
TEST_F(DebuggingTest, ADebuggerAttachedAgainSeesTheVariablesOfTheStandingFrames) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(20), 30);
    KRL_PushInt(5);
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), module_, "doubled")), 1);
    ASSERT_EQ(runOn(), 30);
    const auto view = [&] {
        std::vector<std::vector<std::string>> levels;
        for (int level = 0; level < KRL_GetContextStackHeight(host.context()); ++level) levels.push_back(locals(level));
        return levels;
    };
    const std::vector<std::vector<std::string>> attached = view();
    ASSERT_EQ(attached.size(), 4u);  // doubled(5), the host, doubled(20), outer(20)
    EXPECT_EQ(attached[0], (std::vector<std::string>{"a=5", "b=0"}));
    EXPECT_EQ(attached[2], (std::vector<std::string>{"a=20", "b=0"}));
    ASSERT_EQ(KRL_EndDebug(host.context()), 1);
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    EXPECT_EQ(view(), attached);

    // Detached, the run above goes on to its end; attached again, the frames below it show theirs.
    ASSERT_EQ(KRL_EndDebug(host.context()), 1);
    ASSERT_EQ(runOn(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 10);
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    EXPECT_EQ(view(), std::vector<std::vector<std::string>>(attached.begin() + 2, attached.end()));
    // The stop let go stops again at its line, where the debugger attached again answers.
    ASSERT_EQ(runOn(), 30);
    EXPECT_EQ(line(0), kInnerFirstLine);
    ASSERT_EQ(step(1), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 41);
}

// A stop whose code lost its line hook (the module replaced by one without line information) still takes the answer
// the host pushes, before the run goes on at the same instruction: 0 stops again there, 5 ends the run with the
// default result and leaves the call standing, and a run without the answer is refused, changing nothing.
TEST_F(DebuggingTest, AStopWhoseHookIsGoneTakesTheAnswerAside) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(20), 30);
    const KRL_Module plain = host.compile(kScript, KRL_CF_VARIABLES_INFO);
    ASSERT_NE(plain, 0u) << host.lastError();
    ASSERT_EQ(KRL_ReplaceModule(module_, plain), 1) << host.lastError();
    EXPECT_EQ(line(0), -1);

    EXPECT_EQ(runOn(), -1);
    EXPECT_EQ(host.lastError(), "Cannot resume the run: the value stacks are not as request 30 needs them (-1 int, "
                                "+0 float, +0 string, +0 object cells)");
    ASSERT_EQ(step(0), 30) << host.lastError();
    EXPECT_EQ(function(0), "doubled");
    EXPECT_EQ(locals(0), (std::vector<std::string>{"a=20", "b=0"}));
    // The answer was taken: no cell of the host's is left.
    EXPECT_EQ(KRL_PopInt(), 0);
    EXPECT_EQ(host.lastError(), "Value stack is empty");
    ASSERT_EQ(step(5), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 0);
    ASSERT_EQ(runOn(), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 41);
}

// A replacement that would leave a suspended run inside an instruction is refused up front and changes nothing.
TEST_F(DebuggingTest, AReplacementThatWouldPutARunInsideAnInstructionIsRefused) {
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<string>", kInnerFirstLine, 1), 1);
    ASSERT_EQ(startOuter(20), 30);
    // The caller's return position moved one byte into the instruction it returns to.
    CallFrame& caller = engine().findContext(host.context())->frames.at(2);
    ASSERT_EQ(caller.entry->record->signature.shortName(), "outer");
    ++caller.codeOffset;
    const KRL_Module again = host.compile(kScript, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(again, 0u) << host.lastError();
    const FunctionRecord* before = module().function(0);
    EXPECT_EQ(KRL_ReplaceModule(module_, again), 0);
    EXPECT_EQ(host.lastError(), "Cannot replace module '" + module().name + "' with module '" +
                                    engine().modules.moduleOfHandle(again)->name +
                                    "' : a suspended run stands where no instruction of function or method 'outer' "
                                    "begins");
    EXPECT_EQ(module().function(0), before);
    --caller.codeOffset;
    ASSERT_EQ(step(1), 0) << host.lastError();
    EXPECT_EQ(KRL_PopInt(), 41);
    KRL_ReleaseModule(again);
}

TEST_F(DebuggingTest, AModuleWithoutVariableInformationShowsNoVariables) {
    const KRL_Module plain = host.compile("Function f%()\n    Local x% = 1\n    Return x\nEnd Function\n");
    ASSERT_EQ(KRL_MapModule_(host.context(), plain), 1);
    ASSERT_EQ(host.run(plain), 0);
    ASSERT_EQ(KRL_StartDebug(host.context()), 1);
    // Its lines still take breakpoints: the module carries line tables.
    ASSERT_EQ(KRL_SetBreakPoint(nullptr, 2, 1), 0);  // no current function
    ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), plain, "f")), 1);
    ASSERT_EQ(KRL_SetBreakPoint("", 2, 1), 1);
    ASSERT_EQ(runOn(), 30);
    EXPECT_EQ(KRL_CountContextLocals(host.context(), 0), 0);
    EXPECT_EQ(KRL_CountContextGlobals(host.context(), 0), 0);
    EXPECT_EQ(std::string(KRL_GetContextLocalVarName(host.context(), 0, 0)), "");
    EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "Invalid local variable index");
    ASSERT_EQ(step(1), 0);
    EXPECT_EQ(KRL_PopInt(), 1);
}

TEST(DescribeValue, EachKindHasItsText) {
    const auto record = [](int32_t type, int32_t flags = 0) {
        VarRecord r;
        r.typeCode = type;
        r.flags = flags;
        return r;
    };
    const int32_t handle = 17;
    // ".0" goes after every text without ".", "e" or "E", the special values' included.
    const float floats[] = {2.0f, 0.5f, 1e20f, -3.0f, kFloatNaN, kFloatInfinity, kFloatNegativeInfinity};
    const char* const floatTexts[] = {"2.0", "0.5", "1e+020", "-3.0", "NaN.0", "Infinity.0", "-Infinity.0"};
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(describeValue(record(VAR_TYPE_FLOAT), &floats[i]), floatTexts[i]);
    }
    EXPECT_EQ(describeValue(record(VAR_TYPE_INT), &handle), "17");
    EXPECT_EQ(describeValue(record(VAR_TYPE_FUNCTION_POINTER), &handle), "17");
    EXPECT_EQ(describeValue(record(0, VAR_HOST_TYPE), &handle), "17");
    EXPECT_EQ(describeValue(record(VAR_TYPE_INT, VAR_ARRAY), &handle), "");
    const Text text = newText("abc");
    EXPECT_EQ(describeValue(record(VAR_TYPE_STRING), &text), "\"abc\"");
    freeText(text);
    ObjectHeader* none = nullptr;
    EXPECT_EQ(describeValue(record(0), &none), "<Null>");
}

// What every host does after each run, with no debugger attached: the script's own error reaches it whole, and a
// clean run leaves none.
TEST_F(DebuggingTest, TheLinkExportsLeaveTheHostsLastErrorAlone) {
    // A port that refuses connections stands for a debugger that is not there.
    const kestrel_test::RefusingPort closed = kestrel_test::bindRefusingPort();
    ASSERT_NE(closed.number, 0);
    const std::string port = std::to_string(closed.number);
    setenv(kDebuggerPortVariable, port.c_str(), 1);

    const KRL_Module failing = host.compile("Function f%()\n    Local zero% = 0\n    Return 1 / zero\nEnd Function\n");
    ASSERT_EQ(KRL_MapModule_(host.context(), failing), 1);
    ASSERT_EQ(host.run(failing), 0);
    for (const bool debugging : {false, true}) {
        SCOPED_TRACE(debugging ? "debugging" : "not debugging");
        if (debugging) {
            ASSERT_EQ(KRL_StartDebug(host.context()), 1);
            ASSERT_EQ(KRL_SetBreakPoint("<string>", 3, 1), 1);
        }
        ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), failing, "f")), 1);
        int result = runOn();
        while (result == 30) result = step(KRL_OnDebugStep());  // no debugger answers: 1, run on
        ASSERT_EQ(result, -1);
        KRL_ReportDebugError(KRL_GetLastErrorMsg());
        KRL_DebugLog("note", "", 0);
        KRL_FlushDebugLog();
        EXPECT_EQ(KRL_GetLastError(), 9);
        EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "Line 3 of file '<string>': Division by zero");

        KRL_SetLastError(0, "");
        ASSERT_EQ(startOuter(2), 0);
        EXPECT_EQ(KRL_PopInt(), 5);
        KRL_FlushDebugLog();
        EXPECT_EQ(KRL_GetLastError(), 0);
        EXPECT_EQ(std::string(KRL_GetLastErrorMsg()), "");
    }
    EXPECT_FALSE(engine().debugger.connected());
    unsetenv(kDebuggerPortVariable);
    close(closed.socket);
}

// The engine opens no window: a script error reported while the selected context is debugged is shown on stderr
// (where a message box would show it); otherwise nothing is shown.
TEST_F(DebuggingTest, AReportedScriptErrorGoesToStderrOnlyWhileDebugging) {
    const kestrel_test::RefusingPort closed = kestrel_test::bindRefusingPort();
    ASSERT_NE(closed.number, 0);
    const std::string port = std::to_string(closed.number);
    setenv(kDebuggerPortVariable, port.c_str(), 1);
    ASSERT_EQ(KRL_SelectContext(host.context()), 1);
    for (const bool debugging : {false, true}) {
        if (debugging) {
            ASSERT_EQ(KRL_StartDebug(host.context()), 1);
        }
        ::testing::internal::CaptureStderr();
        KRL_ReportDebugError("Line 3 of file 'a.bb': Division by zero");
        const std::string shown = ::testing::internal::GetCapturedStderr();
        if (debugging) {
            EXPECT_NE(shown.find("Script error: Line 3 of file 'a.bb': Division by zero\n"), std::string::npos) << shown;
        } else {
            EXPECT_EQ(shown, "");
        }
    }
    KRL_EndDebug(host.context());
    unsetenv(kDebuggerPortVariable);
    close(closed.socket);
}

// A run standing at a debugger stop goes on exactly where it stopped, at the step that takes the debugger's answer,
// whatever the host did meanwhile, in either edition: nothing; an entry point selected and run above the stop (its
// own stops answered with run on), without arguments or with the host's int, float and text; a collection whose
// Delete method the host runs (stopping in it too); or the module replaced by a recompilation of the same source,
// or of an edit that keeps the running code and moves its lines (the stopped line joined to the one before or after
// it, split in two, a blank line inside the function, lines added or removed above it, no line information, the
// edit undone at the same stop, the edit made at a stop of a run above). The stop is at a statement and at a For
// loop's header. It is then answered with each step command, every later stop with the same one up to a stop at the
// Return: the result and the host commands are those of the stop left alone, so are the int locals at every stop
// (at the last one where an edit moved the lines), no cell is left over, and an invalid answer is refused whatever
// came between.
class StoppedRunTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.loaded()) << engine_.path(); }
    const kestrel_test::EngineApi& api() const { return host_.api(); }

    // The test command set with classes, for a Collectable class.
    static inline const std::string commandSet_ = std::string(kestrel_test::kTestCommandSet) + "!classes\n";
    kestrel_test::EngineLibrary engine_{GetParam()};
    kestrel_test::ScriptHost host_{kestrel_test::EngineApi::of(engine_), commandSet_.c_str()};
};

TEST_P(StoppedRunTest, ItGoesOnWhereItStoppedWhateverTheHostDidMeanwhile) {
    // Line numbers below are those of this text.
    const std::string script = R"(Function side%()
    Return Get()
End Function
Function mixed%(a%, b#, c$)
    Print c
    Return a + b * 2
End Function
Function adjust%(n%)
    Return n - 11 + 22 - 33
End Function
Function loops%()
    Local i% = 11, j% = 22, k% = 33, n%, total%
    Local a%, b%, c%
    For a = 1 To 2
        For b = 1 To 2
            For c = 1 To 2
                n = Twice(a * 100 + b * 10 + c)
                total = total + adjust(n) + i - 11 + j - 22 + k - 33
            Next
        Next
    Next
    Return total
End Function
Type Bin Extends Collectable
    Method Delete()
        Print "binned"
    End Method
End Type
Function litter%()
    Local thrown.Bin = New Bin
    Return 0
End Function
)";
    constexpr int kLoopHeaderLine = 16;
    constexpr int kLoopLine = 17;
    constexpr int kFlags = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;
    const KRL_Module module = host_.compile(script, kFlags);
    ASSERT_NE(module, 0u) << host_.lastError();
    ASSERT_EQ(api().KRL_MapModule_(host_.context(), module), 1) << host_.lastError();
    ASSERT_EQ(host_.run(module), 0) << host_.lastError();
    ASSERT_EQ(api().KRL_StartDebug(host_.context()), 1);

    int twiceCalls = 0;
    const auto runServing = [&] {
        int result;
        while ((result = api().KRL_Run()) >= kestrel_test::kGetCommand) {
            if (result == kestrel_test::kTwiceCommand) ++twiceCalls;
            host_.serve(result);
        }
        return result;
    };
    // Script code run above the loop's stop to its end, its own stops answered with run on.
    const auto runThroughStops = [&] {
        int result = runServing();
        while (result == 30) {
            api().KRL_PushInt(1);
            result = runServing();
        }
        EXPECT_EQ(result, 0) << host_.lastError();
    };
    // An entry point run so; its int result.
    const auto runAbove = [&](const char* function) {
        EXPECT_EQ(api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(host_.context(), module, function)), 1)
            << host_.lastError();
        runThroughStops();
        return api().KRL_PopInt();
    };
    // Level 0 at a stop: its function and line, and its int locals.
    const auto stopView = [&] {
        const KRL_Context context = host_.context();
        std::string view = std::string(api().KRL_GetContextFuncName(context, 0)) + "@" +
                           std::to_string(api().KRL_GetContextSourceLine(context, 0));
        for (int i = 0; i < api().KRL_CountContextLocals(context, 0); ++i) {
            view += std::string(" ") + api().KRL_GetContextLocalVarName(context, 0, i) + "=" +
                    api().KRL_GetContextLocalVarDesc(context, 0, i);
        }
        return view;
    };

    // The script with one edit made; the code of `loops`, which runs, stays the same, its lines do not.
    const auto edited = [&](const std::string& from, const std::string& to) {
        const std::size_t at = script.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? script : script.substr(0, at) + to + script.substr(at + from.size());
    };
    // The text the module holds and whether it has lines; it is put back before the next stop once `replaced`.
    std::string current = script;
    bool currentHasLines = true;
    bool replaced = false;
    const auto replaceBy = [&](const std::string& text, int flags) {
        const KRL_Module again =
            api().KRL_CompileString(text.c_str(), host_.commandSet(), host_.moduleName().c_str(), flags);
        ASSERT_NE(again, 0u) << host_.lastError();
        EXPECT_EQ(api().KRL_ReplaceModule(module, again), 1) << host_.lastError();
        current = text;
        currentHasLines = (flags & KRL_CF_DEBUG_INFO) != 0;
        replaced = text != script || !currentHasLines;
    };
    const auto replaceAtStop = [&](const std::string& text, int flags) -> std::function<void()> {
        return [&replaceBy, text, flags] { replaceBy(text, flags); };
    };
    // The stopped line joined to the one before and to the one after, and split in two, at a statement and at the
    // header of a For loop.
    const std::string statementJoinedBefore = edited("For c = 1 To 2\n                n", "For c = 1 To 2 : n");
    const std::string headerJoinedBefore = edited("For b = 1 To 2\n            For c", "For b = 1 To 2 : For c");
    const std::map<int, std::vector<std::pair<const char*, std::string>>> lineEdits{
        {kLoopLine,
         {{"the line joined to the one before", statementJoinedBefore},
          {"the line joined to the one after", edited("+ c)\n                total", "+ c) : total")},
          {"the line split in two", edited("Twice(a * 100 + b", "Twice(a * 100 + ..\n    b")}}},
        {kLoopHeaderLine,
         {{"the line joined to the one before", headerJoinedBefore},
          {"the line joined to the one after", statementJoinedBefore},
          {"the line split in two", edited("For c = 1 To 2", "For c = 1 To ..\n    2")}}},
    };

    struct Row {
        const char* what;
        int stopLine;
        std::function<void()> meanwhile;
    };
    std::vector<Row> rows;
    for (const int stopLine : {kLoopLine, kLoopHeaderLine}) {
        rows.push_back({"nothing", stopLine, [] {}});
        rows.push_back({"an entry point without arguments", stopLine, [&] { EXPECT_EQ(runAbove("side"), 42); }});
        rows.push_back({"an entry point with the host's int, float and text", stopLine, [&] {
                            api().KRL_PushInt(5);
                            api().KRL_PushFloat(2.5f);
                            api().KRL_PushString("abc");
                            host_.printed.clear();
                            EXPECT_EQ(runAbove("mixed"), 10);
                            EXPECT_EQ(host_.printed, std::vector<std::string>{"abc"});
                        }});
        rows.push_back({"the collector's Delete method run by the host", stopLine, [&] {
                            host_.printed.clear();
                            EXPECT_EQ(runAbove("litter"), 0);
                            ASSERT_EQ(api().KRL_GarbageCollect_(host_.context()), 1);
                            runThroughStops();
                            EXPECT_EQ(host_.printed, std::vector<std::string>{"binned"});
                        }});
        rows.push_back({"the module replaced by the same source", stopLine, replaceAtStop(script, kFlags)});
        for (const auto& [what, text] : lineEdits.at(stopLine)) {
            rows.push_back({what, stopLine, replaceAtStop(text, kFlags)});
        }
        rows.push_back({"a blank line inside the function", stopLine,
                        replaceAtStop(edited("    Local a%, b%, c%\n", "    Local a%, b%, c%\n\n"), kFlags)});
        rows.push_back({"a line added above", stopLine,
                        replaceAtStop(edited("    Local a%, b%, c%", "    Local a%, b%\n    Local c%"), kFlags)});
        rows.push_back({"a line removed above", stopLine,
                        replaceAtStop(edited("total%\n    Local a%", "total%, a%"), kFlags)});
        rows.push_back({"a module without line information", stopLine,
                        replaceAtStop(script, kFlags & ~KRL_CF_DEBUG_INFO)});
        rows.push_back({"the line joined to the one before and split again", stopLine, [&, stopLine] {
                            replaceBy(stopLine == kLoopLine ? statementJoinedBefore : headerJoinedBefore, kFlags);
                            replaceBy(script, kFlags);
                        }});
        // The same function entered again above the stop stops there too, where the module is replaced; that run is
        // let run to its end, and the stop below it goes on.
        rows.push_back({"the line joined to the one before at a stop above it", stopLine, [&, stopLine] {
                            ASSERT_EQ(api().KRL_SelectEntryPoint(
                                          api().KRL_FindEntryPoint(host_.context(), module, "loops")),
                                      1);
                            int result = runServing();
                            while (result == 30 && api().KRL_GetContextSourceLine(host_.context(), 0) != stopLine) {
                                api().KRL_PushInt(1);
                                result = runServing();
                            }
                            ASSERT_EQ(result, 30) << host_.lastError();
                            replaceBy(stopLine == kLoopLine ? statementJoinedBefore : headerJoinedBefore, kFlags);
                            twiceCalls = 0;
                            api().KRL_PushInt(1);
                            runThroughStops();
                            EXPECT_EQ(api().KRL_PopInt(), 2488);
                            EXPECT_EQ(twiceCalls, 8);
                            twiceCalls = 0;
                        }});
    }
    const struct {
        const char* what;
        int answer;
    } answers[] = {{"run on", 1}, {"step over", 2}, {"step into", 3}};

    struct Outcome {
        std::vector<std::string> stops;
        int result = 0;
        int twiceCalls = 0;
    };
    // The locals of a stop's view, without its line.
    const auto localsOf = [](const std::string& view) { return view.substr(view.find(' ')); };
    std::map<int, std::vector<Outcome>> alone;  // rows "nothing", per stop line and answer
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SCOPED_TRACE("stopped at line " + std::to_string(row.stopLine));
        const auto stopInTheLoop = [&] {
            if (replaced) {
                ASSERT_NO_FATAL_FAILURE(replaceBy(script, kFlags));
            }
            api().KRL_ClearBreakPoints();
            ASSERT_EQ(api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(host_.context(), module, "loops")), 1);
            ASSERT_EQ(api().KRL_SetBreakPoint("", row.stopLine, 1), 1);
            twiceCalls = 0;
            // A step left over from the case before stops at the first line: on to the breakpoint.
            int result = runServing();
            while (result == 30 && api().KRL_GetContextSourceLine(host_.context(), 0) != row.stopLine) {
                api().KRL_PushInt(1);
                result = runServing();
            }
            ASSERT_EQ(result, 30) << host_.lastError();
            row.meanwhile();
            api().KRL_ClearBreakPoints();
            const std::size_t returnAt = current.find("    Return total");
            const int returnLine = static_cast<int>(std::count(current.begin(), current.begin() + returnAt, '\n')) + 1;
            ASSERT_EQ(api().KRL_SetBreakPoint("", returnLine, 1), currentHasLines ? 1 : 0);
        };
        for (std::size_t a = 0; a < std::size(answers); ++a) {
            SCOPED_TRACE(answers[a].what);
            ASSERT_NO_FATAL_FAILURE(stopInTheLoop());
            Outcome outcome;
            outcome.stops.push_back(stopView());
            int result = 30;
            while (result == 30) {
                api().KRL_PushInt(answers[a].answer);
                result = runServing();
                if (result == 30) outcome.stops.push_back(stopView());
            }
            ASSERT_EQ(result, 0) << host_.lastError();
            outcome.result = api().KRL_PopInt();
            outcome.twiceCalls = twiceCalls;
            // Every answer was taken: no cell is left.
            EXPECT_EQ(api().KRL_PopInt(), 0);
            EXPECT_EQ(host_.lastError(), "Value stack is empty");
            std::vector<Outcome>& baseline = alone[row.stopLine];
            if (baseline.size() < std::size(answers)) {
                EXPECT_EQ(outcome.result, 2488);
                EXPECT_EQ(outcome.twiceCalls, 8);
                EXPECT_EQ(outcome.stops.front(), "loops@" + std::to_string(row.stopLine) +
                                                     " i=11 j=22 k=33 n=0 total=0 a=1 b=1 c=" +
                                                     (row.stopLine == kLoopLine ? "1" : "0"));
                EXPECT_EQ(outcome.stops.back(), "loops@22 i=11 j=22 k=33 n=444 total=2488 a=3 b=3 c=3");
                baseline.push_back(outcome);
                continue;
            }
            EXPECT_EQ(outcome.result, baseline[a].result);
            EXPECT_EQ(outcome.twiceCalls, baseline[a].twiceCalls);
            // Where the lines moved, the last stop is still at the Return with the same locals.
            if (!replaced) {
                EXPECT_EQ(outcome.stops, baseline[a].stops);
            } else if (currentHasLines) {
                EXPECT_EQ(localsOf(outcome.stops.back()), localsOf(baseline[a].stops.back()));
            }
        }
        SCOPED_TRACE("an invalid answer");
        ASSERT_NO_FATAL_FAILURE(stopInTheLoop());
        api().KRL_PushInt(7);
        EXPECT_EQ(runServing(), -1);
        EXPECT_EQ(host_.lastCode(), 1);
        EXPECT_EQ(host_.lastError(), "Invalid value returned by KRL_DBG_OnDebugStep()");
    }
    // Steps into stop inside adjust, steps over do not.
    EXPECT_GT(alone[kLoopLine][2].stops.size(), alone[kLoopLine][1].stops.size());
    api().KRL_ClearBreakPoints();
    api().KRL_EndDebug(host_.context());
}

INSTANTIATE_TEST_SUITE_P(BothEditions, StoppedRunTest,
                         testing::Values(kestrel_test::kFullEdition, kestrel_test::kRuntimeEdition),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == kestrel_test::kFullEdition ? "Full" : "Runtime");
                         });

}  // namespace
}  // namespace kestrel
