// The engine's script heap: a script that keeps taking memory (texts, objects never deleted, arrays, the built-in
// containers) stops with "Out of memory" at the limit of its command set, or at the default limit when the set gives
// none; the host and the context go on, and every byte charged is given back when the values go.
#include <string>
#include <vector>

#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/script_text.h"
#include "engine_host.h"

namespace kestrel_test {
namespace {

std::string withOptions(const std::string& options) { return std::string(kTestCommandSet) + options; }

// Runs the script to its end in a host of its own on the command set; the run result, with the last error.
struct Outcome {
    int result;
    std::string error;
    std::vector<std::string> printed;
};
Outcome runAlone(const std::string& commandSet, const std::string& script) {
    ScriptHost host(EngineApi::linked(), commandSet.c_str());
    Outcome outcome{host.runScript(script), host.lastError(), {}};
    // The context is still usable after running out. What the script keeps may leave less room than any new text
    // takes, so the next script prints the empty text, which takes none.
    EXPECT_EQ(host.runScript("Print \"\"\n"), 0) << host.lastError();
    outcome.printed = host.printed;
    return outcome;
}

TEST(ScriptHeapTest, ScriptsThatKeepTakingMemoryStopAtTheLimitOfTheirCommandSet) {
    const std::string limited = withOptions("!classes\n!heapLimit 16\n");
    // The engine keeps the text the host popped last: the same one after each run.
    runAlone(limited, "");
    const std::size_t before = kestrel::engine().scriptHeapBytes;
    for (const std::string& script : {
             // A text that doubles for ever.
             std::string("Local s$ = \"x\"\nRepeat\ns = s + s\nForever\n"),
             // Texts kept in an array, each a copy.
             "Dim keep$(100000)\nLocal s$ = \"" + std::string(100, 'k') + "\"\nFor i = 0 To 100000\nkeep(i) = s + i + s\nNext\n",
             // Objects of 400 KB each, never deleted.
             std::string("Type Big\nField cells%[100000]\nEnd Type\nRepeat\nLocal b.Big = New Big\nForever\n"),
             // One array beyond the limit.
             std::string("Dim cells%(100000000)\n"),
         }) {
        SCOPED_TRACE(script);
        const Outcome outcome = runAlone(limited, script);
        EXPECT_EQ(outcome.result, -1);
        EXPECT_EQ(outcome.error, "Out of memory");
        EXPECT_EQ(outcome.printed, std::vector<std::string>{""});
        // What the script took has gone with its context and module.
        EXPECT_EQ(kestrel::engine().scriptHeapBytes, before);
    }
    // Below the limit the same kinds of values are fine.
    const Outcome fits = runAlone(limited, "Dim cells%(1000000)\nLocal s$ = \"x\"\nFor i = 1 To 20\ns = s + s\nNext\n"
                                           "Print \"fits\"\n");
    EXPECT_EQ(fits.result, 0) << fits.error;
    EXPECT_EQ(fits.printed, (std::vector<std::string>{"fits", ""}));
    EXPECT_EQ(kestrel::engine().scriptHeapBytes, before);
}

// The storage of the built-in containers counts: entries, the containers themselves and the object handles' tables
// (a dictionary's keys: tests/engine/scripts/builtins). Each script below keeps its objects few or small and takes
// tens of megabytes in containers, so it runs to its end when they are not counted.
TEST(ScriptHeapTest, FillingTheBuiltInContainersStopsAtTheLimit) {
    const std::string limited = withOptions("!classes\n!heapLimit 8\n");
    runAlone(limited, "");
    const std::size_t before = kestrel::engine().scriptHeapBytes;
    for (const std::string& script : {
             // Short keys: the entries and the dictionary's index.
             std::string("Local d% = CreateDictionary()\nFor i = 1 To 600000\nAddDicElement d, i, Null\nNext\n"),
             std::string("Local l% = CreateList()\nFor i = 1 To 2000000\nInsertListElement l, -1, Null\nNext\n"),
             // Bags (and lists) that each hold the one object.
             std::string("Type T\nEnd Type\nLocal t.T = New T\n"
                         "For i = 1 To 500000\nAddBagElement CreateBag(), t\nNext\n"),
             std::string("Type T\nEnd Type\nLocal t.T = New T\n"
                         "For i = 1 To 500000\nInsertListElement CreateList(), 0, t\nNext\n"),
             // A handle per object, the objects far smaller than their handles.
             std::string("Type T\nEnd Type\nFor i = 1 To 100000\nObjectToHandle(New T, 0)\nNext\n"),
         }) {
        SCOPED_TRACE(script);
        const Outcome outcome = runAlone(limited, script + "Print \"done\"\n");
        EXPECT_EQ(outcome.result, -1);
        EXPECT_EQ(outcome.error, "Out of memory");
        EXPECT_EQ(outcome.printed, std::vector<std::string>{""});
        EXPECT_EQ(kestrel::engine().scriptHeapBytes, before);
    }
}

// A text chain onto a global that runs out of memory before its store leaves the global with the text it had, as
// when the pieces are joined to a copy.
TEST(ScriptHeapTest, AChainThatRunsOutOfMemoryLeavesItsVariableAsItWas) {
    ScriptHost host(EngineApi::linked(), withOptions("!heapLimit 16\n").c_str());
    // g takes 2 MB and big 8 MB; g with "x" fits, g with big too does not.
    const KRL_Module module = host.load(
        "Global g$ = \"g\"\n"
        "Function show()\nPrint g\nEnd Function\n"
        "Function grow()\n"
        "Local i%, big$ = \"b\"\n"
        "For i = 1 To 21\ng = g + g\nbig = big + big\nNext\n"
        "big = big + big\nbig = big + big\n"
        "g = g + \"x\" + big\n"
        "End Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(host.run(module, "grow"), -1);
    EXPECT_EQ(host.lastError(), "Out of memory");
    ASSERT_EQ(host.run(module, "show"), 0) << host.lastError();
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_TRUE(host.printed[0] == std::string(std::size_t{1} << 21, 'g'))
        << host.printed[0].size() << " bytes";
}

TEST(ScriptHeapTest, WithoutALimitOfItsOwnAScriptStopsAtTheDefault) {
    // Two arrays of 800 MB each (never touched, so they take no pages): one fits under the default of 1 GB, two do
    // not; a command set may allow more.
    const std::string twoLarge = "Dim a%(200000000)\nDim b%(200000000)\nPrint \"both\"\n";
    const Outcome byDefault = runAlone(kTestCommandSet, twoLarge);
    EXPECT_EQ(byDefault.result, -1);
    EXPECT_EQ(byDefault.error, "Out of memory");
    const Outcome allowed = runAlone(withOptions("!heapLimit 2048\n"), twoLarge);
    EXPECT_EQ(allowed.result, 0) << allowed.error;
    EXPECT_EQ(allowed.printed, (std::vector<std::string>{"both", ""}));
}

// Texts of one character are shared, not made: a million of them cost only the array's cells (8 MB of the 16),
// where a block each would be 24 MB more. Whoever joins onto one gets a text of its own; the shared one stays.
TEST(ScriptHeapTest, OneCharacterTextsTakeNoMemoryAndStayUnchanged) {
    const std::string limited = withOptions("!classes\n!heapLimit 16\n");
    // A shared text is counted as any other: once its cells have gone, its count is back where it was (a count
    // that drifted would reach 0 and free the shared text in a long run).
    const auto countOf = [](char c) {
        return kestrel::headerOf(kestrel::characterText(c)).references;
    };
    const uint32_t sevens = countOf('7');
    const Outcome many = runAlone(limited,
                                  "Dim keep$(1000000)\nLocal i%\nFor i = 0 To 1000000\nkeep(i) = i Mod 10\nNext\n"
                                  "Print keep(7) + keep(1000000)\n");
    EXPECT_EQ(many.result, 0) << many.error;
    EXPECT_EQ(many.printed, (std::vector<std::string>{"70", ""}));
    EXPECT_EQ(countOf('7'), sevens);

    // Each line builds on one-character texts (constants, a number's digit, a text read from a variable) the ways
    // that may grow a text in place, then prints the pieces again.
    const struct {
        const char* script;
        std::vector<std::string> printed;
    } cases[] = {
        {"Local a$ = \"x\"\nLocal b$ = a\nb = b + \"y\"\nPrint a\nPrint b\nPrint \"x\"\n", {"x", "xy", "x"}},
        {"Local c$\nLocal i%\nFor i = 1 To 3\nc = c + \"z\"\nNext\nPrint c\nPrint \"z\"\n", {"zzz", "z"}},
        {"Local k$ = 5\nk = k + 6\nk = k + 7\nPrint k\nPrint 5\n", {"567", "5"}},
        {"Local s$ = \"q\"\ns = s + s\ns = s + s\nPrint s\nPrint \"q\" + \"\"\n", {"qqqq", "q"}},
        {"Local e$ = \"\xC3\"\nLocal f$ = e + \"\xA9\"\nPrint e\nPrint f\nPrint \"\xFF\"\n", {"\xC3", "\xC3\xA9", "\xFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome outcome = runAlone(kTestCommandSet, c.script);
        EXPECT_EQ(outcome.result, 0) << outcome.error;
        std::vector<std::string> expected = c.printed;
        expected.push_back("");
        EXPECT_EQ(outcome.printed, expected);
    }
}

// A host that runs again after every failure: a failed run keeps its frames and values for the stack trace until
// the next selection on its context, which lets them go. A thousand failures that each held a text of 1 MB under a
// limit of 64 MB leave the heap and the stacks where they were, and so does a failure in a call the host made while a
// command waited; after "Stack overflow" the context selects and runs again.
TEST(ScriptHeapTest, AFailedRunsValuesGoWhenTheNextEntryPointIsSelected) {
    ScriptHost host(EngineApi::linked(), withOptions("!heapLimit 64\n").c_str());
    const KRL_Module module = host.load(
        "Global zero%\n"
        "Function fail%()\n"
        "Local i%, big$ = \"b\"\n"
        "For i = 1 To 20\nbig = big + big\nNext\n"
        "Return i / zero\n"
        "End Function\n"
        "Function deep%(n%)\nReturn deep(n + 1)\nEnd Function\n"
        "Function failInAChain$()\n"
        "Local i%, big$ = \"b\"\n"
        "For i = 1 To 20\nbig = big + big\nNext\n"
        "big = big + \"x\" + (i / zero)\n"
        "Return big\n"
        "End Function\n"
        "Function add%(a%, b%)\nReturn a + b\nEnd Function\n"
        "Print \"waiting\"\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    const EngineApi& api = host.api();
    const kestrel::Context& context = *kestrel::engine().findContext(host.context());
    const auto addsUp = [&] {
        api.KRL_PushInt(2);
        api.KRL_PushInt(3);
        return host.run(module, "add") == 0 && api.KRL_PopInt() == 5;
    };
    ASSERT_TRUE(addsUp()) << host.lastError();
    const int intsBetweenRuns = context.ints.used();
    const int stringsBetweenRuns = context.strings.used();

    ASSERT_EQ(host.run(module, "fail"), -1);
    const std::size_t heapAfterAFailure = kestrel::engine().scriptHeapBytes;
    for (int run = 1; run < 1000; ++run) {
        ASSERT_EQ(host.run(module, "fail"), -1) << "run " << run;
        ASSERT_EQ(host.lastError(), "Line 7 of file '<string>': Division by zero") << "run " << run;
        ASSERT_EQ(kestrel::engine().scriptHeapBytes, heapAfterAFailure) << "run " << run;
        ASSERT_EQ(context.frames.used(), 2) << "run " << run;
    }
    EXPECT_EQ(std::string(api.KRL_GetStackTrace()), "fail%() <<string>:7>");
    ASSERT_TRUE(addsUp()) << host.lastError();
    EXPECT_EQ(context.frames.used(), 0);
    EXPECT_EQ(context.ints.used(), intsBetweenRuns);
    EXPECT_EQ(context.strings.used(), stringsBetweenRuns);
    EXPECT_LT(kestrel::engine().scriptHeapBytes, heapAfterAFailure - (std::size_t{1} << 20));

    // The main program waits on its Print while the host calls fail: both runs end at the next selection.
    ASSERT_EQ(api.KRL_SelectEntryPoint(api.KRL_FindEntryPoint(host.context(), module, "_main")), 1);
    ASSERT_EQ(api.KRL_Run(), kPrintCommand);
    EXPECT_EQ(std::string(api.KRL_PopString()), "waiting");
    EXPECT_EQ(host.run(module, "fail"), -1);
    EXPECT_EQ(std::string(api.KRL_GetStackTrace()), "fail%() <<string>:7>");
    ASSERT_TRUE(addsUp()) << host.lastError();
    EXPECT_EQ(context.frames.used(), 0);
    EXPECT_EQ(context.ints.used(), intsBetweenRuns);

    // A run that fails inside a text chain onto its variable: the text the chain started from goes too.
    ASSERT_EQ(host.run(module, "failInAChain"), -1);
    const std::size_t heapAfterAFailedChain = kestrel::engine().scriptHeapBytes;
    ASSERT_TRUE(addsUp()) << host.lastError();
    EXPECT_LT(kestrel::engine().scriptHeapBytes, heapAfterAFailedChain - (std::size_t{1} << 20));

    api.KRL_PushInt(0);
    EXPECT_EQ(host.run(module, "deep"), -1);
    EXPECT_EQ(host.lastCode(), 13);
    ASSERT_TRUE(addsUp()) << host.lastError();
    EXPECT_EQ(context.frames.used(), 0);
    EXPECT_EQ(context.ints.used(), intsBetweenRuns);
}

}  // namespace
}  // namespace kestrel_test
