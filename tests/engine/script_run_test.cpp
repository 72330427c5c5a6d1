// A host's view of running scripts: each built edition is loaded with dlopen and driven only through its exports.
// Scripts are compiled from text, mapped into contexts and run with the host call protocol: command calls served
// by the host, nested calls while a command is pending, stack traces and time-outs, and hosts that do not keep to
// the protocol. What scripts print and the errors they end with are specified by the script files (scripts/), save
// the tables of element accesses and of comparisons below, which make their scripts from their cases, and the
// recursion over a global array.
#include <string>
#include <vector>

#include "engine_host.h"

namespace kestrel_test {
namespace {

constexpr const char* kFibScript =
    "Global counter%\n"
    "Function fib%(n%)\n"
    "counter = counter + 1\n"
    "If n < 2 Then Return n\n"
    "Return fib(n - 1) + fib(n - 2)\n"
    "End Function\n"
    "Print \"fib=\" + fib(20)\n";

// The test host on one edition, with the calls the protocol tests make by hand.
class ScriptRunTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.loaded()) << engine_.path(); }

    std::string lastError() const { return host_.lastError(); }
    int lastCode() const { return host_.lastCode(); }
    KRL_Module compileAndMap(const char* script) { return host_.load(script); }
    int select(KRL_Module module, const char* function) {
        return api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(host_.context(), module, function));
    }
    int run() const { return api().KRL_Run(); }
    int popInt() const { return api().KRL_PopInt(); }
    std::string popString() const { return api().KRL_PopString(); }
    void pushInt(int value) const { api().KRL_PushInt(value); }
    std::string stackTrace() const { return api().KRL_GetStackTrace(); }
    const EngineApi& api() const { return host_.api(); }

    EngineLibrary engine_{GetParam()};
    ScriptHost host_{EngineApi::of(engine_)};
};

TEST_P(ScriptRunTest, MainProgramServesItsCommandAndFunctionsRunAfterwards) {
    const KRL_Module module = compileAndMap(kFibScript);
    ASSERT_NE(module, 0u);

    // A function other than the main program cannot run before the main program has.
    EXPECT_EQ(select(module, "fib"), 0);
    EXPECT_EQ(lastCode(), 1);
    EXPECT_EQ(lastError(), "Module mapping not initialized (the main program was not called)");

    ASSERT_EQ(select(module, "_main"), 1) << lastError();
    ASSERT_EQ(run(), kPrintCommand) << lastError();
    EXPECT_EQ(popString(), "fib=6765");
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 0);

    pushInt(10);
    ASSERT_EQ(select(module, "FIB"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 55);
}

TEST_P(ScriptRunTest, StackTraceAndNestedCallsWhileACommandIsPending) {
    const KRL_Module fib = compileAndMap(kFibScript);
    ASSERT_NE(fib, 0u);
    ASSERT_EQ(select(fib, "_main"), 1);
    ASSERT_EQ(run(), kPrintCommand);
    popString();
    ASSERT_EQ(run(), 0);
    popInt();

    // Both the command and the call of g are followed by more code: each level names its own line.
    const KRL_Module caller = compileAndMap(
        "Function g()\nPrint \"in g\"\nLocal y% = 2\nEnd Function\ng()\nLocal z% = 3\n");
    ASSERT_NE(caller, 0u);
    ASSERT_EQ(select(caller, "_main"), 1);
    ASSERT_EQ(run(), kPrintCommand) << lastError();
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

// Above a run that stands, waiting on a command or failed, an entry point's arguments are only cells above what
// that run owns (a command's arguments and the place of its answer are the host's): too few is refused and touches
// nothing, so the run's own values never become arguments and the waiting run resumes with its locals as they were.
// The host's pops stop at the same line.
TEST_P(ScriptRunTest, AnEntryPointAboveAStandingRunTakesOnlyWhatTheHostPushed) {
    const KRL_Module module = compileAndMap(
        "Function joined$(a$, b$)\nReturn a + \"+\" + b\nEnd Function\n"
        "Function added%(a%, b%)\nReturn a + b\nEnd Function\n"
        "Function waits()\nLocal keep$ = \"mine\"\nPrint \"waiting\"\nPrint keep\nEnd Function\n"
        "Function doubles%()\nLocal k% = 7\nReturn Twice(k) + k\nEnd Function\n"
        "Function fails()\nLocal held$ = \"held\"\nLocal zero% = 0\nPrint held + (1 / zero)\nEnd Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host_.run(module), 0) << lastError();
    const auto refused = [&](const char* function, const char* signature) {
        EXPECT_EQ(select(module, function), 0);
        EXPECT_EQ(lastCode(), 1);
        EXPECT_EQ(lastError(),
                  std::string("The entry point '") + signature + "' takes more arguments than the host pushed");
    };

    // Print waits with its text taken: one text pushed would make the waiting function's local the first argument.
    ASSERT_EQ(select(module, "waits"), 1) << lastError();
    ASSERT_EQ(run(), kPrintCommand) << lastError();
    EXPECT_EQ(popString(), "waiting");
    api().KRL_PushString("one");
    refused("joined", "joined$($,$)");
    api().KRL_PushString("two");
    ASSERT_EQ(select(module, "joined"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popString(), "one+two");
    ASSERT_EQ(run(), kPrintCommand) << lastError();
    EXPECT_EQ(popString(), "mine");
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 0);
    const auto popsNothing = [&](auto popped, auto none) {
        EXPECT_EQ(popped, none);
        EXPECT_EQ(lastCode(), 1);
        EXPECT_EQ(lastError(), "Value stack is empty");
    };

    // Print waits with its text not popped, which the entry point takes as its first argument. The pop the host then
    // makes for Print reaches only the waiting run's own local: it answers as an empty stack does, and a text pushed
    // in its place does not resume the run.
    ASSERT_EQ(select(module, "waits"), 1) << lastError();
    ASSERT_EQ(run(), kPrintCommand) << lastError();
    api().KRL_PushString("two");
    ASSERT_EQ(select(module, "joined"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popString(), "waiting+two");
    popsNothing(popString(), "");
    api().KRL_PushString("host");
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(popString(), "host");
    ASSERT_EQ(run(), kPrintCommand) << lastError();
    EXPECT_EQ(popString(), "mine");
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 0);

    // Twice waits for an int: its argument's cell, taken, and its answer's place are the host's, the local is not.
    ASSERT_EQ(select(module, "doubles"), 1) << lastError();
    ASSERT_EQ(run(), kTwiceCommand) << lastError();
    EXPECT_EQ(popInt(), 7);
    pushInt(1);
    refused("added", "added%(%,%)");
    pushInt(2);
    ASSERT_EQ(select(module, "added"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 3);
    pushInt(14);
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 21);
    // The same with Twice's argument not popped: the entry point's result lies in the place of Twice's answer, where
    // the host pops it; below lies the waiting run's local.
    ASSERT_EQ(select(module, "doubles"), 1) << lastError();
    ASSERT_EQ(run(), kTwiceCommand) << lastError();
    pushInt(1);
    ASSERT_EQ(select(module, "added"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 8);
    popsNothing(popInt(), 0);
    pushInt(14);
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 21);

    // A failed run's values stay its own: the refusal leaves the run standing for its stack trace.
    ASSERT_EQ(select(module, "fails"), 1) << lastError();
    ASSERT_EQ(run(), -1);
    EXPECT_EQ(lastError(), "Line 19 of file '<string>': Division by zero");
    const std::string trace = stackTrace();
    popsNothing(popString(), "");
    api().KRL_PushString("one");
    refused("joined", "joined$($,$)");
    EXPECT_EQ(stackTrace(), trace);
    api().KRL_PushString("two");
    ASSERT_EQ(select(module, "joined"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popString(), "one+two");
    EXPECT_EQ(stackTrace(), "");
}

TEST_P(ScriptRunTest, TimeOutSuspendsAnEndlessLoop) {
    const KRL_Module loop = compileAndMap("Global n%\nLocal inc% = 1\nWhile 1\nn = n + inc\nWend\n");
    ASSERT_NE(loop, 0u);
    ASSERT_EQ(select(loop, "_main"), 1);
    const int mainEntry = api().KRL_GetSelectedEntryPoint();
    ASSERT_EQ(api().KRL_StartTimeOut(50), 1);
    EXPECT_EQ(api().KRL_RunWithTimeOut(), 1);
    // The suspended run owns every cell it left: a pop reaches none of them.
    EXPECT_EQ(popInt(), 0);
    EXPECT_EQ(lastError(), "Value stack is empty");
    // A later run continues the same loop, still inside the main program.
    EXPECT_EQ(api().KRL_GetSelectedEntryPoint(), mainEntry);
    ASSERT_EQ(api().KRL_StartTimeOut(10), 1);
    EXPECT_EQ(api().KRL_RunWithTimeOut(), 1);
    EXPECT_EQ(api().KRL_GetSelectedEntryPoint(), mainEntry);
    // A suspended run asked nothing of the host: it resumes only on the stacks it left.
    pushInt(7);
    EXPECT_EQ(api().KRL_RunWithTimeOut(), -1);
    EXPECT_EQ(lastError(),
              "Cannot resume the run: the value stacks changed while it was suspended (+1 int, +0 float, +0 string, "
              "+0 object cells)");
    popInt();
    EXPECT_EQ(api().KRL_RunWithTimeOut(), 1);
}

// With no entry point selected (a context that never ran, one whose entry point returned, or one whose failed run the
// next entry point ended) there is no run to go on, and every cell is the host's.
TEST_P(ScriptRunTest, AnIdleContextRefusesToRunAndLeavesEveryCellToTheHost) {
    const KRL_Module module = compileAndMap(
        "Function bumped%(n%)\nReturn n + 1\nEnd Function\nFunction fails%()\nLocal z% = 0\nReturn 1 / z\nEnd Function\n");
    ASSERT_NE(module, 0u);
    const auto idle = [&] {
        EXPECT_EQ(run(), -1);
        EXPECT_EQ(lastError(), "No entry point selected");
        pushInt(3);
        pushInt(4);
        EXPECT_EQ(popInt(), 4);
        EXPECT_EQ(popInt(), 3);
        EXPECT_EQ(popInt(), 0);
        EXPECT_EQ(lastError(), "Value stack is empty");
    };
    idle();
    ASSERT_EQ(host_.run(module), 0) << lastError();
    idle();
    ASSERT_EQ(select(module, "fails"), 1) << lastError();
    ASSERT_EQ(run(), -1);
    pushInt(1);
    ASSERT_EQ(select(module, "bumped"), 1) << lastError();
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 2);
    idle();
}

// A command whose one argument is of its answer's class takes its argument from the cell where its answer goes: for
// each class the host pops, that cell is the host's and the cell below it, a local of the waiting run, is not, and
// the answer pushed in its place resumes the run with its locals as they were.
TEST_P(ScriptRunTest, TheHostPopsACommandsArgumentInItsAnswersPlaceAndNoFurther) {
    ScriptHost host(api(), ".set \"same\"\nEcho%(n%)\nHalf#(x#)\nShout$(s$)\n");
    const KRL_Module module = host.load(
        "Function f$()\nLocal a%, b#, c$\nLocal i% = 5\nLocal x# = 0.5\nLocal s$ = \"run\"\n"
        "a = Echo(i)\nb = Half(x)\nc = Shout(s)\n"
        "Return a + \",\" + b + \",\" + c + \",\" + i + \",\" + x + \",\" + s\nEnd Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host.run(module), 0) << host.lastError();
    struct Case {
        int command;
        std::string (*pop)(const EngineApi&);
        std::string argument;
        void (*answer)(const EngineApi&);
    };
    const Case cases[] = {
        {256, [](const EngineApi& a) { return std::to_string(a.KRL_PopInt()); }, "5",
         [](const EngineApi& a) { a.KRL_PushInt(7); }},
        {257, [](const EngineApi& a) { return std::to_string(static_cast<int>(a.KRL_PopFloat() * 100)); }, "50",
         [](const EngineApi& a) { a.KRL_PushFloat(0.25f); }},
        {258, [](const EngineApi& a) { return std::string(a.KRL_PopString()); }, "run",
         [](const EngineApi& a) { a.KRL_PushString("RUN"); }},
    };
    ASSERT_EQ(api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(host.context(), module, "f")), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(run(), c.command) << host.lastError();
        EXPECT_EQ(c.pop(api()), c.argument);
        EXPECT_EQ(c.pop(api()), c.argument == "run" ? "" : "0");
        EXPECT_EQ(host.lastError(), "Value stack is empty");
        c.answer(api());
    }
    ASSERT_EQ(run(), 0) << host.lastError();
    EXPECT_EQ(popString(), "7,0.25,RUN,5,0.5,run");
}

// A host that resumes without the answer a request needs, or with more, cannot make a run read or write outside
// its stacks: the run refuses to go on until the stacks are as the request needs them.
TEST_P(ScriptRunTest, ARunResumesOnlyWhenTheHostAnsweredAsTheRequestNeeds) {
    const KRL_Module module = compileAndMap("Function f%()\nReturn Get() + Get()\nEnd Function\n");
    ASSERT_NE(module, 0u);
    ASSERT_EQ(host_.run(module), 0) << lastError();

    ASSERT_EQ(select(module, "f"), 1);
    ASSERT_EQ(run(), kGetCommand);
    EXPECT_EQ(run(), -1);  // no result pushed
    EXPECT_EQ(lastCode(), 1);
    EXPECT_EQ(lastError(),
              "Cannot resume the run: the value stacks are not as request 256 needs them (-1 int, +0 float, +0 string, "
              "+0 object cells)");
    pushInt(1);
    pushInt(2);
    EXPECT_EQ(run(), -1);  // one value too many
    EXPECT_EQ(lastError(),
              "Cannot resume the run: the value stacks are not as request 256 needs them (+1 int, +0 float, +0 string, "
              "+0 object cells)");
    popInt();
    ASSERT_EQ(run(), kGetCommand);  // answered: the run goes on to the second request
    pushInt(40);
    ASSERT_EQ(run(), 0) << lastError();
    EXPECT_EQ(popInt(), 41);

    // Re-entering the script from each request as deep as the frames allow, then unwinding without answering:
    // every level refuses to resume, and nothing below the stacks is touched.
    int depth = 0;
    while (select(module, "f") == 1 && run() == kGetCommand) ++depth;
    EXPECT_GT(depth, 200);
    for (int level = 0; level < depth; ++level) EXPECT_EQ(run(), -1);
    EXPECT_EQ(lastCode(), 1);
}

// The element types of the element access table: the declaration's suffix, the lines that make `f`, the value the
// element holds first, and `v`, the one stored, the text printed of the element read into `x`, what is printed after
// a read, a store and a read and store back, and the value a read and store back stores, of the element `x`.
struct ElementType {
    const char* name;
    const char* suffix;
    std::vector<std::string> setUp;
    const char* shown;
    const char* read;
    const char* stored;
    const char* storedBack;
    const char* storeBack;
};

// The index forms of the table: a local, a local plus 1, a local minus 1, a constant, an expression, the others
// mixed by dimension, an int global, an int global plus 1 mixed with locals by dimension, a local plus a constant
// beyond 16 bits, a local plus another (w), a local minus another, the int global gw plus a local, a local minus
// another plus 1 and a local mixed by dimension, or a local minus another whose int arithmetic wraps.
enum IndexForm {
    LOCAL, PLUS, MINUS, CONSTANT, EXPRESSION, MIXED, GLOBAL, GLOBAL_MIXED, LARGE,
    SUM, DIFFERENCE, PAIRS_MIXED, WRAPPING
};
constexpr const char* kIndexFormNames[] = {
    "local", "local + 1", "local - 1", "constant", "expression", "mixed", "global", "global + 1 and locals",
    "local + 70000", "local + local", "local - local", "global + local, local - local + 1 and a local",
    "local - local, wrapping"};

// The value of the second variable (the local w and the int global gw) of the forms of two variables.
int32_t secondOf(IndexForm form) { return form == WRAPPING ? INT32_MAX : 5; }

// The text of an index of the form at dimension d that comes to `index`, the local it reads being nd and the global
// gd; `local` is set to the value that both must hold, as script text.
std::string indexOfForm(IndexForm form, int d, int32_t index, std::string& local) {
    const std::string name = (form == GLOBAL || (form == GLOBAL_MIXED && d == 0) ? "g" : "n") + std::to_string(d);
    const auto second = static_cast<uint32_t>(secondOf(form));
    if (form == MIXED) form = static_cast<IndexForm>((d + 2) % 5);  // minus, constant, expression
    if (form == GLOBAL_MIXED) form = d == 0 ? PLUS : d == 1 ? LOCAL : MINUS;
    // The local of a form of two variables, wrapping as the int arithmetic does: the one below -2147483647 is written
    // as a sum.
    const auto wrapped = [](uint32_t value) {
        const auto v = static_cast<int32_t>(value);
        return v == INT32_MIN ? std::string("-2147483647 - 1") : std::to_string(v);
    };
    const auto u = static_cast<uint32_t>(index);
    switch (form) {
        case SUM: local = wrapped(u - second); return name + " + w";
        case DIFFERENCE:
        case WRAPPING: local = wrapped(u + second); return name + " - w";
        case PAIRS_MIXED:
            local = wrapped(d == 0 ? u - second : d == 1 ? u + second - 1 : u);
            return d == 0 ? "gw + " + name : d == 1 ? name + " - w + 1" : name;
        default: break;
    }
    local = std::to_string(form == PLUS       ? index - 1
                           : form == MINUS    ? index + 1
                           : form == LARGE    ? index - 70000
                           : form == CONSTANT ? 0
                                              : index);
    switch (form) {
        case PLUS: return name + " + 1";
        case LARGE: return name + " + 70000";
        case MINUS: return name + " - 1";
        case CONSTANT: return std::to_string(index);
        case EXPRESSION: return name + " * 1";
        default: return name;
    }
}

std::string joined(const std::vector<std::string>& items, const char* between) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : between) + item;
    return text;
}

// One case of the element access table: an element of an array of the type with the sizes, a global or an array
// field of an object in a local, accessed once at indexes of the form. Each index comes to the target's, (1, 2) or
// (1, 2, 3), save index `position` (from 1; 0: none), which comes to one below 0 or one past its dimension's last.
// A copy stores the element at all indexes 0, read at a local holding 0 and holding the value a store stores, in the
// element at the case's indexes.
enum ElementAccess { READ, STORE, READ_AND_STORE, COPY };
constexpr const char* kElementAccessNames[] = {"read", "store", "read and store back", "copy"};
struct ElementCase {
    bool field;
    const ElementType& type;
    const std::vector<int32_t>& sizes;
    IndexForm form;
    ElementAccess access;
    int position;
    bool pastTheEnd;
};

// The script of the case; `line` is set to the access's line and `found` to the index at `position`.
std::string elementCaseScript(const ElementCase& c, int& line, int32_t& found) {
    const auto rank = static_cast<int>(c.sizes.size());
    std::vector<std::string> sizeTexts, targetTexts, indexes, locals(3, "0");
    for (int d = 0; d < rank; ++d) {
        const auto i = static_cast<std::size_t>(d);
        sizeTexts.push_back(std::to_string(c.sizes[i]));
        targetTexts.push_back(std::to_string(d + 1));
        int32_t index = d + 1;
        if (d + 1 == c.position) index = found = c.pastTheEnd ? c.sizes[i] + 1 : -1;
        indexes.push_back(indexOfForm(c.form, d, index, locals[i]));
    }
    const auto elementAt = [&](const std::vector<std::string>& at) {
        return c.field ? "b\\g[" + joined(at, ", ") + "]" : "a(" + joined(at, ", ") + ")";
    };
    const std::string target = elementAt(targetTexts);
    const std::string element = elementAt(indexes);
    const std::string source = elementAt(std::vector<std::string>(static_cast<std::size_t>(rank), "z"));
    const std::string suffix = c.type.suffix;
    std::vector<std::string> lines = {"Type Cell", "    Field n%", "End Type"};
    if (c.field) {
        lines.insert(lines.end(), {"Type Holder", "    Field g" + suffix + "[" + joined(sizeTexts, ", ") + "]",
                                   "End Type", "Local b.Holder = New Holder"});
    } else {
        lines.push_back("Dim a" + suffix + "(" + joined(sizeTexts, ", ") + ")");
    }
    lines.push_back("Local n0% = " + locals[0] + ", n1% = " + locals[1] + ", n2% = " + locals[2] +
                    ", w% = " + std::to_string(secondOf(c.form)) + ", z%, x" + suffix);
    lines.insert(lines.end(), {"Global g0%, g1%, g2%, gw%", "g0 = n0", "g1 = n1", "g2 = n2", "gw = w"});
    lines.insert(lines.end(), c.type.setUp.begin(), c.type.setUp.end());
    lines.push_back(target + " = f");
    if (c.access == COPY) lines.push_back(source + " = v");
    std::string storeBack = c.type.storeBack;
    storeBack.replace(storeBack.find('x'), 1, element);
    lines.push_back(c.access == READ             ? "x = " + element
                    : c.access == STORE          ? element + " = v"
                    : c.access == READ_AND_STORE ? element + " = " + storeBack
                                                 : element + " = " + source);
    line = static_cast<int>(lines.size());
    if (c.access != READ) lines.push_back("x = " + target);
    lines.push_back(std::string("Print ") + c.type.shown);
    return joined(lines, "\n") + "\n";
}

// Elements of one-, two- and three-dimensional arrays of each element type, global ones and array fields of an
// object in a local, read, stored from a local, read and stored back, and copied from another element of the array,
// at indexes of each form, within their bounds and with each index in turn one below 0 or one past its dimension's
// last: the element's value, or the failure on the access's line naming that index.
TEST_P(ScriptRunTest, ElementAccessesAtEveryIndexFormCheckEachIndex) {
    const ElementType types[] = {
        {"int", "%", {"Local f% = 40, v% = 2"}, "x", "40", "2", "42", "x + v"},
        {"int, a constant added", "%", {"Local f% = 40, v% = 2"}, "x", "40", "2", "42", "x + 2"},
        {"float", "#", {"Local f# = 1.5, v# = 0.25"}, "x", "1.5", "0.25", "1.75", "x + v"},
        {"text", "$", {"Local f$ = \"ab\", v$ = \"c\""}, "x", "ab", "c", "abc", "x + v"},
        {"object", ".Cell", {"Local f.Cell = New Cell, v.Cell = New Cell", "f\\n = 40", "v\\n = 2"}, "x\\n", "40", "2",
         "40", "x"},
    };
    const std::vector<int32_t> shapes[] = {{3}, {2, 3}, {2, 3, 4}};  // the sizes: element counts one more
    std::vector<ElementCase> cases;
    for (const bool field : {false, true}) {
        for (const ElementType& type : types) {
            for (const std::vector<int32_t>& sizes : shapes) {
                for (int form = LOCAL; form <= WRAPPING; ++form) {
                    for (const ElementAccess access : {READ, STORE, READ_AND_STORE, COPY}) {
                        for (int position = 0; position <= static_cast<int>(sizes.size()); ++position) {
                            for (const bool past : {false, true}) {
                                if (position == 0 && past) continue;
                                cases.push_back({field, type, sizes, static_cast<IndexForm>(form), access, position,
                                                 past});
                            }
                        }
                    }
                }
            }
        }
    }
    for (const ElementCase& c : cases) {
        int line = 0;
        int32_t found = 0;
        const std::string script = elementCaseScript(c, line, found);
        const std::string what = std::string(c.field ? "field, " : "global, ") + c.type.name + ", " +
                                 kIndexFormNames[c.form] + ", " + kElementAccessNames[c.access] + ":\n" + script;
        host_.renewContext();
        host_.printed.clear();
        const int result = host_.runScript(script);
        if (c.position == 0) {
            ASSERT_EQ(result, 0) << what << lastError();
            const char* expected = c.access == READ             ? c.type.read
                                   : c.access == READ_AND_STORE ? c.type.storedBack
                                                                : c.type.stored;
            EXPECT_EQ(host_.printed, std::vector<std::string>{expected}) << what;
            continue;
        }
        ASSERT_EQ(result, -1) << what;
        EXPECT_EQ(lastCode(), 10) << what;
        EXPECT_EQ(lastError(), "Line " + std::to_string(line) + " of file '<string>': Index #" +
                                   std::to_string(c.position) + " out of bound, found " + std::to_string(found) +
                                   " but should be in [0.." +
                                   std::to_string(c.sizes[static_cast<std::size_t>(c.position - 1)]) + "]")
            << what;
        EXPECT_TRUE(host_.printed.empty()) << what;
    }
}

// Comparisons of each kind taken by a conditional jump, by the kind of their operands (two int locals, an int local
// and a constant on either side, an int element and a local, two float locals, a float local and a constant) and by
// the outcome of comparing them (less, equal, greater, and a NaN on the left or right for floats): an If's branch
// and a Repeat loop's Until both follow the comparison, which holds as the outcome gives; with a NaN, =, < and <=
// hold and <>, > and >= do not.
TEST_P(ScriptRunTest, ComparisonsBranchByOperandKindAndOutcome) {
    struct Operands {
        const char* name;
        const char* declarations;
        const char* left;
        const char* right;
        std::vector<std::pair<const char*, const char*>> values;  // the locals a and b, by outcome
    };
    const std::vector<Operands> kinds = {
        {"int locals", "Local a%, b%", "a", "b", {{"1", "2"}, {"2", "2"}, {"3", "2"}}},
        {"int local, constant", "Local a%, b%", "a", "2", {{"1", "0"}, {"2", "0"}, {"3", "0"}}},
        {"constant, int local", "Local a%, b%", "2", "b", {{"0", "3"}, {"0", "2"}, {"0", "1"}}},
        {"int element, local", "Dim e%(3)\nLocal a%, b%", "e(a)", "b", {{"1", "9"}, {"2", "9"}, {"3", "9"}}},
        {"float locals", "Local a#, b#", "a", "b", {{"-1.5", "0.5"}, {"0.5", "0.5"}, {"2.5", "0.5"}}},
        {"float local, constant", "Local a#, b#", "a", "0.5", {{"-1.5", "0"}, {"0.5", "0"}, {"2.5", "0"}}},
        {"float NaN, local", "Local a#, b#, z#", "a", "b", {{"z / z", "1.0"}}},
        {"float local, NaN", "Local a#, b#, z#", "a", "b", {{"1.0", "z / z"}}},
    };
    const std::pair<const char*, const char*> comparisons[] = {{"=", "0"},  {"<>", "1"}, {">", "2"},
                                                               {">=", "3"}, {"<", "4"},  {"<=", "5"}};
    // Whether each comparison holds on each outcome: less, equal, greater, unordered.
    constexpr bool kHolds[6][4] = {{false, true, false, true},  {true, false, true, false},
                                   {false, false, true, false}, {false, true, true, false},
                                   {true, false, false, true},  {true, true, false, true}};
    for (const Operands& kind : kinds) {
        for (std::size_t outcome = 0; outcome < kind.values.size(); ++outcome) {
            const bool unordered = kind.values.size() == 1;
            for (std::size_t c = 0; c < std::size(comparisons); ++c) {
                const std::string condition =
                    std::string(kind.left) + " " + comparisons[c].first + " " + kind.right;
                const std::string script =
                    std::string(kind.declarations) + "\nLocal r%, n%\n" +
                    (std::string(kind.left) == "e(a)" ? "e(1) = 8\ne(2) = 9\ne(3) = 10\n" : "") +
                    "a = " + kind.values[outcome].first + "\nb = " + kind.values[outcome].second + "\n" +
                    "If " + condition + " Then r = 1 Else r = 2\n" +
                    "Repeat\n    n = n + 1\n    If n > 1 Then Exit\nUntil " + condition + "\n" +
                    "Print r + \",\" + n\n";
                const bool holds = kHolds[c][unordered ? 3 : outcome];
                host_.renewContext();
                host_.printed.clear();
                ASSERT_EQ(host_.runScript(script), 0) << script << lastError();
                EXPECT_EQ(host_.printed, std::vector<std::string>{holds ? "1,1" : "2,2"}) << kind.name << ":\n"
                                                                                           << script;
            }
        }
    }
}

// A recursive function that reads a global array at a global index, or at the global plus a local, and keeps locals
// of every kind: its result, each call's locals kept across the calls it makes, and a read past the array's last in
// the deepest call failing on its line.
TEST_P(ScriptRunTest, RecursionReadingAGlobalArrayAtAGlobalIndexKeepsItsLocals) {
    for (const std::string index : {"pos", "pos + zero"}) {
        const std::string functions =
            "Dim tk%(20), grid%(3, 3)\n"
            "Global pos%\n"
            "Function walk%(depth%)\n"
            "    Local here%, f# = 0.5, s$ = \"d\" + depth, other%, zero%\n"
            "    here = tk(" + index + ") + grid(pos Mod 4, 1)\n"
            "    pos = pos + 1\n"
            "    If depth > 0 Then other = walk(depth - 1)\n"
            "    If s <> \"d\" + depth Or f <> 0.5 Then Return -1\n"
            "    Return here * 100 + other Mod 100\n"
            "End Function\n"
            "Local i%\n"
            "For i = 0 To 20\n"
            "    tk(i) = i * 3\n"
            "Next\n"
            "grid(2, 1) = 1000\n";
        // walk at pos p returns (3p, plus 1000 where p Mod 4 is 2) * 100 plus the next call's result Mod 100.
        int expected = 0;
        for (int p = 5; p >= 0; --p) expected = (3 * p + (p % 4 == 2 ? 1000 : 0)) * 100 + expected % 100;
        host_.renewContext();
        host_.printed.clear();
        ASSERT_EQ(host_.runScript(functions + "Print walk(5) + \",\" + pos\n"), 0) << index << lastError();
        EXPECT_EQ(host_.printed, std::vector<std::string>{std::to_string(expected) + ",6"}) << index;

        host_.renewContext();
        host_.printed.clear();
        ASSERT_EQ(host_.runScript(functions + "pos = 16\nPrint walk(5)\n"), -1) << index;
        EXPECT_EQ(lastCode(), 10) << index;
        EXPECT_EQ(lastError(), "Line 5 of file '<string>': Index #1 out of bound, found 21 but should be in [0..20]")
            << index;
        EXPECT_TRUE(host_.printed.empty()) << index;
    }
}

// Element reads take array cells whatever the form of their indexes: entering a function that reads an int array
// element, decoded (gg(j)) or not (gg(Three())), is refused with "Stack overflow" where its read would take the last
// of the 4095 int array cells that frames may use, and goes on one cell below, through a call, a pointer call, a
// method call, the host's selection or a call in it alike. Element reads whose index is a call keep their arrays
// pushed while the call runs: nest keeps 23 a level, so that 178 levels keep 4094 cells, which a read around the
// leaf's call makes 4095. A leaf that may take the last cell without doing so has the reader entered with every stack
// checked, one that takes no array cells without; the host's selection stands above that leaf, whose frame is still
// in use.
TEST_P(ScriptRunTest, ElementReadsOfEveryFormAreRefusedAtTheArrayStackBound) {
    ScriptHost host(api(), (std::string(kTestCommandSet) + "!funcpointers\n!classes\n").c_str());
    struct Leaf {
        const char* what;
        const char* body;  // "{call}" stands for the reader's call
        bool fits;
    };
    const Leaf leaves[] = {
        {"4094 cells", "Return {call}", true},
        {"4094 cells, the leaf may take the last", "If Three() = 0 Then Return gg(Three())\nReturn {call}", true},
        {"4095 cells", "Return gg({call})", false},
    };
    struct Way {
        const char* what;
        std::string call;      // the leaf's
        std::string selected;  // what the host selects while the leaf's Get() waits, if anything
    };
    std::string nested = "deep(n - 1)";
    for (int i = 0; i < 23; ++i) nested = "gg(" + nested + ")";
    for (const std::string reader : {"decoded", "undecoded"}) {
        const Way ways[] = {{"call", reader + "(3)", ""},
                            {"pointer call", "p(3)", ""},
                            {"method call", "r\\" + reader + "(3)", ""},
                            {"host's selection", "Get()", reader},
                            {"call in the host's selection", "Get()", "calls"}};
        for (const Way& way : ways) {
            for (const Leaf& leaf : leaves) {
                SCOPED_TRACE(reader + ", " + way.what + ", " + leaf.what);
                std::string body = leaf.body;
                body.replace(body.find("{call}"), 6, way.call);
                const std::string script =
                    "Dim gg%(3)\n"
                    "Function Three%()\nReturn 3\nEnd Function\n"
                    "Function decoded%(j%)\nReturn gg(j)\nEnd Function\n"
                    "Function undecoded%(j%)\nReturn gg(Three())\nEnd Function\n"
                    "Function calls%(j%)\nReturn " + reader + "(j)\nEnd Function\n"
                    "Type Reader\n"
                    "Method decoded%(j%)\nReturn gg(j)\nEnd Method\n"
                    "Method undecoded%(j%)\nReturn gg(Three())\nEnd Method\n"
                    "End Type\n"
                    "Function leaf%()\nLocal p%(j%) = " + reader + "\nLocal r.Reader = New Reader\n" + body +
                    "\nEnd Function\n"
                    "Function deep%(n%)\nIf n = 0 Then Return leaf()\nReturn nest(n)\nEnd Function\n"
                    "Function nest%(n%)\nReturn " + nested + "\nEnd Function\n"
                    "Local i%\nFor i = 0 To 3\ngg(i) = i\nNext\n";
                host.renewContext();
                const KRL_Module module = host.load(script);
                ASSERT_NE(module, 0u);
                ASSERT_EQ(host.run(module), 0) << lastError();
                const auto selects = [&](const std::string& function) {
                    const int entry = api().KRL_FindEntryPoint(host.context(), module, function.c_str());
                    return api().KRL_SelectEntryPoint(entry);
                };
                pushInt(178);
                ASSERT_EQ(selects("deep"), 1) << lastError();
                int result = run();
                bool refusedSelection = false;
                if (!way.selected.empty()) {
                    ASSERT_EQ(result, kGetCommand) << lastError();
                    pushInt(3);
                    refusedSelection = selects(way.selected) == 0;
                    if (!refusedSelection && (result = run()) == 0) {
                        pushInt(popInt());  // the answer to Get()
                        result = run();
                    }
                }
                if (leaf.fits) {
                    ASSERT_FALSE(refusedSelection) << lastError();
                    ASSERT_EQ(result, 0) << lastError();
                    EXPECT_EQ(popInt(), 3);
                } else {
                    // Only the reader's own selection is refused; the caller's is not, but its call is.
                    EXPECT_EQ(refusedSelection, way.selected == reader);
                    if (!refusedSelection) {
                        EXPECT_EQ(result, -1);
                    }
                    EXPECT_EQ(lastCode(), 13);
                    EXPECT_EQ(lastError(), "Stack overflow");
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ScriptRunTest, ::testing::Values(kFullEdition, kRuntimeEdition),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param == kFullEdition ? "Full" : "Runtime");
                         });

}  // namespace
}  // namespace kestrel_test
