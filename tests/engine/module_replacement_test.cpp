// Replacing a loaded module by a recompiled one through KRL_ReplaceModule: what may differ (the code of functions
// no context is executing), what may not (each refusal with its message, both modules left as they were), and that
// mappings, globals and a suspended run go on with the new content under the old handle.
#include <string>

#include "engine_host.h"

namespace kestrel_test {
namespace {

// Replacement compares global variables by name and type, so modules compiled without
// KRL_CF_VARIABLES_INFO are refused, as the first case of EachDifferenceIsRefusedWithItsMessage
// shows.
constexpr int kWithNames = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;

// Main program first, so that a changed function leaves the main program's code as it was.
constexpr const char* kCounter =
    "Global count% = 0\n"
    "Print \"r \" + Work(1)\n"
    "Function Work%(n%)\n"
    "  count = count + n\n"
    "  Return Get() + n\n"
    "End Function\n"
    "Function Value%(a%)\n"
    "  Return count + a\n"
    "End Function\n";

// Changes only the first occurrence, in a copy of the text. The pattern must occur: otherwise find
// gives npos and std::string::replace throws std::out_of_range, so a mistyped pattern can't pass
// as an unchanged script.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not matched again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

class ModuleReplacementTest : public EngineTest {
protected:
    const EngineApi& api() const { return host.api(); }

    // Runs the entry point with one int argument to its end; its int result.
    int call(KRL_Module module, const char* function, int argument) {
        // The argument goes on the stack before the run and the result comes off after it. The
        // check is an EXPECT because gtest's ASSERT macros return without a value, which a
        // function returning int can't do.
        api().KRL_PushInt(argument);
        EXPECT_EQ(host.run(module, function), 0) << host.lastError();
        return api().KRL_PopInt();
    }
};

TEST_F(ModuleReplacementTest, AnIdenticalOrChangedRecompilationTakesOverTheMapping) {
    const KRL_Module old = host.compile(kCounter, kWithNames, "old.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    ASSERT_EQ(api().KRL_MapModule_(host.context(), old), 1) << host.lastError();
    // The main program calls Work(1), which raises count from 0 to 1, so Value(10) answers 1 + 10
    // = 11.
    ASSERT_EQ(host.run(old), 0) << host.lastError();
    EXPECT_EQ(call(old, "Value", 10), 11);

    const KRL_Module same = api().KRL_CompileString(kCounter, host.commandSet(), "same.bbm", kWithNames);
    ASSERT_NE(same, 0u) << host.lastError();
    // A successful replacement consumes the new module, so its handle must not be released
    // afterwards; after a refusal the candidate still exists and the tests release it themselves.
    EXPECT_EQ(api().KRL_ReplaceModule(old, same), 1) << host.lastError();
    EXPECT_EQ(api().KRL_GetModuleName(same), nullptr);  // the new module's record went with the call
    EXPECT_STREQ(api().KRL_GetModuleName(old), "old.bbm");

    const KRL_Module changed = api().KRL_CompileString(
        replaced(kCounter, "Return count + a", "Return count + 100 * a").c_str(), host.commandSet(), "changed.bbm",
        kWithNames);
    ASSERT_NE(changed, 0u) << host.lastError();
    EXPECT_EQ(api().KRL_ReplaceModule(old, changed), 1) << host.lastError();
    // The global kept its value; the function runs its new code.
    EXPECT_EQ(call(old, "Value", 2), 201);
}

TEST_F(ModuleReplacementTest, ARunSuspendedInAFunctionGoesOnOnlyWithThatFunctionUnchanged) {
    const KRL_Module old = host.compile(kCounter, kWithNames, "old.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    ASSERT_EQ(api().KRL_MapModule_(host.context(), old), 1) << host.lastError();
    // The run is driven by hand so that it stops at its first host command and stays suspended.
    // Work has already added n by then, so count is 1.
    ASSERT_EQ(api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(host.context(), old, "_main")), 1);
    ASSERT_EQ(api().KRL_Run(), kGetCommand);  // suspended in Work

    // The edit touches only what follows the Get() the run is waiting in, yet the replacement is
    // refused: the function's code is compared as a whole, not from the point of suspension.
    const KRL_Module changed = api().KRL_CompileString(replaced(kCounter, "Get() + n", "Get() + 2 * n").c_str(),
                                                       host.commandSet(), "changed.bbm", kWithNames);
    ASSERT_NE(changed, 0u) << host.lastError();
    EXPECT_EQ(api().KRL_ReplaceModule(old, changed), 0);
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_EQ(host.lastError(),
              "Cannot replace module 'old.bbm' with module 'changed.bbm' : the code of function or method 'Work' must "
              "be identical because it is currently execting");
    api().KRL_ReleaseModule(changed);

    // Another function may change under the suspended run, which then goes on where it stood.
    const KRL_Module other = api().KRL_CompileString(
        replaced(kCounter, "Return count + a", "Return count - a").c_str(), host.commandSet(), "other.bbm", kWithNames);
    ASSERT_NE(other, 0u) << host.lastError();
    ASSERT_EQ(api().KRL_ReplaceModule(old, other), 1) << host.lastError();
    // The pushed 42 is the answer to the pending Get command. Work, still with its old code,
    // returns 42 + 1 = 43; the refused version would have given 44.
    api().KRL_PushInt(42);
    ASSERT_EQ(api().KRL_Run(), kPrintCommand) << host.lastError();
    EXPECT_STREQ(api().KRL_PopString(), "r 43");
    ASSERT_EQ(api().KRL_Run(), 0) << host.lastError();
    // Takes the finished main program's int result off the stack before the next call pushes its
    // argument.
    api().KRL_PopInt();
    // Work ran once, so count is 1 and the new body gives 1 - 3 = -2.
    EXPECT_EQ(call(old, "Value", 3), -2);
}

// A function a suspended run returns to counts as executing as well as the one it stands in.
TEST_F(ModuleReplacementTest, AFunctionASuspendedRunReturnsToMustKeepItsCode) {
    // Get() stands in the inner function, so at suspension two script functions are active below
    // the main program: Callee, which waits for the answer, and Caller, which waits for Callee.
    const std::string nested =
        "Print \"r \" + Caller(1)\nFunction Caller%(n%)\n  Return Callee(n) + 1\nEnd Function\n"
        "Function Callee%(n%)\n  Return Get() + n\nEnd Function\n";
    const KRL_Module old = host.compile(nested.c_str(), kWithNames, "old.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    ASSERT_EQ(api().KRL_MapModule_(host.context(), old), 1) << host.lastError();
    ASSERT_EQ(api().KRL_SelectEntryPoint(api().KRL_FindEntryPoint(host.context(), old, "_main")), 1);
    ASSERT_EQ(api().KRL_Run(), kGetCommand);  // suspended in Callee, called by Caller

    // Only Caller differs and Callee is identical, so the refusal can come only from the function
    // being returned to.
    const KRL_Module changed = api().KRL_CompileString(replaced(nested, "Callee(n) + 1", "Callee(n) + 2").c_str(),
                                                       host.commandSet(), "changed.bbm", kWithNames);
    ASSERT_NE(changed, 0u) << host.lastError();
    EXPECT_EQ(api().KRL_ReplaceModule(old, changed), 0);
    EXPECT_EQ(host.lastError(),
              "Cannot replace module 'old.bbm' with module 'changed.bbm' : the code of function or method 'Caller' must "
              "be identical because it is currently execting");
    api().KRL_ReleaseModule(changed);
    // The refusal left the run intact: Callee returns 40 + 1 = 41 and the old Caller adds 1,
    // giving 42.
    api().KRL_PushInt(40);
    ASSERT_EQ(api().KRL_Run(), kPrintCommand) << host.lastError();
    EXPECT_STREQ(api().KRL_PopString(), "r 42");
}

TEST_F(ModuleReplacementTest, EachDifferenceIsRefusedWithItsMessage) {
    // The old module is not mapped in this test, so these refusals, even the one about main
    // program code, don't depend on a context using it.
    const KRL_Module old = host.compile(kCounter, kWithNames, "old.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    const std::string prefix = "Cannot replace module 'old.bbm' with module 'new.bbm' : ";
    struct Case {
        std::string script;
        // Flags vary by case because the first one keeps the script identical and drops only the
        // variable information.
        int flags;
        std::string message;
    };
    // The cases also pin the order of the checks. Those that edit a Global line alter the main
    // program's text too, yet the message names the global variable, so globals are compared
    // before main program code. Renaming Value to Other keeps the number of functions at three,
    // which lets the comparison get as far as the names.
    const Case cases[] = {
        {kCounter, KRL_CF_DEBUG_INFO,
         "replacement only possible with modules compiled with global variables symbolic information "
         "(KRL_CF_VARIABLES_INFO)"},
        {replaced(kCounter, "Global count% = 0\n", "Global count% = 0\nGlobal extra% = 0\n"), kWithNames,
         "there is a different number of global variables in the new module"},
        {replacedAll(kCounter, "count", "total"), kWithNames,
         "global variable 'count' deplaced or removed in the new module"},
        {replaced(kCounter, "Global count% = 0", "Global count# = 0"), kWithNames,
         "global variable 'count' has a different type in the new module"},
        {replaced(kCounter, "Work(1)", "Work(2)"), kWithNames, "main program code must be identical"},
        {std::string(kCounter) + "Function More()\nEnd Function\n", kWithNames,
         "there is a different number of functions and methods in the new module"},
        {replaced(kCounter, "Value%(a%)", "Other%(a%)"), kWithNames,
         "function or method 'Value' deplaced or removed in the new module"},
        {replaced(kCounter, "Value%(a%)", "Value%(a#)"), kWithNames,
         "function or method 'Value' has a different signature in the new module"},
        {std::string(kCounter) + "Type T\nField f%\nEnd Type\n", kWithNames,
         "there is a different number of types in the new module"},
    };
    // All cases run against the same old module, so each one also relies on the refusals before it
    // having left that module usable.
    for (const Case& c : cases) {
        const KRL_Module candidate =
            api().KRL_CompileString(c.script.c_str(), host.commandSet(), "new.bbm", c.flags);
        ASSERT_NE(candidate, 0u) << c.script << host.lastError();
        EXPECT_EQ(api().KRL_ReplaceModule(old, candidate), 0) << c.script;
        EXPECT_EQ(host.lastError(), prefix + c.message) << c.script;
        EXPECT_EQ(host.lastCode(), 1);
        // Both modules stay as they were.
        EXPECT_STREQ(api().KRL_GetModuleName(candidate), "new.bbm");
        // Every candidate is compiled under the name new.bbm, which the expected messages contain,
        // so each is released before the next is compiled.
        api().KRL_ReleaseModule(candidate);
    }
    // The three are the main program, Work and Value; the refused candidate with More had four.
    EXPECT_EQ(api().KRL_CountFunctions(old), 3);
}

// A mapping keeps the mappings of its module's imports, so a new module must import the same modules, even where
// the module it imports instead offers the same functions.
TEST_F(ModuleReplacementTest, ANewModuleThatImportsOtherModulesIsRefused) {
    const TemporaryRepository repository(api());
    // Both libraries have the same text, so the importers differ in nothing but the name after
    // Using. They are saved before the importers are compiled, since a Using whose module can't be
    // found fails the compilation.
    const std::string library = "Function Helper%()\n  Return 1\nEnd Function\n";
    for (const char* name : {"first.bbm", "second.bbm"}) {
        const KRL_Module imported = host.compile(library, kWithNames, name);
        ASSERT_NE(imported, 0u) << name << ": " << host.lastError();
        ASSERT_EQ(api().KRL_SaveModule(imported), 1) << name << ": " << host.lastError();
    }
    const KRL_Module old =
        host.compile("Using \"first.bbm\"\n" + std::string(kCounter), kWithNames, "old.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    const KRL_Module candidate = api().KRL_CompileString(("Using \"second.bbm\"\n" + std::string(kCounter)).c_str(),
                                                         host.commandSet(), "new.bbm", kWithNames);
    ASSERT_NE(candidate, 0u) << host.lastError();
    EXPECT_EQ(api().KRL_ReplaceModule(old, candidate), 0);
    EXPECT_EQ(host.lastError(),
              "Cannot replace module 'old.bbm' with module 'new.bbm' : the new module imports other modules");
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_STREQ(api().KRL_GetModuleName(candidate), "new.bbm");
    // The old module still records its own import after the refusal.
    EXPECT_STREQ(api().KRL_GetImportedModule(old, 0), "first.bbm");
    api().KRL_ReleaseModule(candidate);
}

TEST_F(ModuleReplacementTest, FieldsAndUseOfTheNewModuleAreChecked) {
    const std::string withType = std::string(kCounter) + "Type T\n  Field f%\n  Field g$\nEnd Type\n";
    const KRL_Module old = host.compile(withType, kWithNames, "old.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    const std::string prefix = "Cannot replace module 'old.bbm' with module 'new.bbm' : ";
    // Each edit gets past the checks before it: renaming T to U keeps the number of types,
    // dropping g changes only the field count, and turning g$ into g# keeps count and names so
    // that just the field's type differs.
    const std::pair<std::string, std::string> cases[] = {
        {replaced(withType, "Type T", "Type U"), "type 'T' deplaced or removed in the new module"},
        {replaced(withType, "  Field g$\n", ""), "the exported type 'T' has a different number of fields in the new "
                                                 "module"},
        {replaced(withType, "Field g$", "Field g#"), "the fields 'g' of type 'T' is different in the new module"},
    };
    for (const auto& [script, message] : cases) {
        const KRL_Module candidate = api().KRL_CompileString(script.c_str(), host.commandSet(), "new.bbm", kWithNames);
        ASSERT_NE(candidate, 0u) << script << host.lastError();
        EXPECT_EQ(api().KRL_ReplaceModule(old, candidate), 0);
        EXPECT_EQ(host.lastError(), prefix + message);
        api().KRL_ReleaseModule(candidate);
    }

    // A module mapped somewhere (or the old module itself) is in use.
    const KRL_Module mapped = host.compile(withType, kWithNames, "new.bbm");
    ASSERT_EQ(api().KRL_MapModule_(host.context(), mapped), 1) << host.lastError();
    EXPECT_EQ(api().KRL_ReplaceModule(old, mapped), 0);
    EXPECT_EQ(host.lastError(), prefix + "the new module is already in use");
    EXPECT_EQ(api().KRL_ReplaceModule(old, old), 0);
    // Handle 0 fails as an invalid handle with code 5, whereas a refused comparison reports code
    // 1.
    EXPECT_EQ(api().KRL_ReplaceModule(old, 0), 0);
    EXPECT_EQ(host.lastCode(), 5);
    EXPECT_EQ(host.lastError(), "Invalid module handle");
}

}  // namespace
}  // namespace kestrel_test
