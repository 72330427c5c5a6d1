// Module building while the full pass reads the script: each body is built as soon as it is read, yet the module is
// the one built from the whole program's trees, and build errors wait behind the parse's own errors and come in
// the module's order of functions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/compiler/compilation.h"
#include "engine/compiler/module_builder.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_stream.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel {
namespace {

using Bytes = std::vector<uint8_t>;

class ModuleBuilderTest : public kestrel_test::EngineTest {
protected:
    const CommandSet& commandSet() { return **engine().commandSets.find(host.commandSet()); }

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("module_builder_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

    // Included files are read from the test's folder.
    IncludeResolver includes() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            const auto path = folder_ / name;
            return std::filesystem::exists(path) ? std::optional<std::string>(path.string()) : std::nullopt;
        };
    }

    // The module built body by body while the script is read, written out; empty with the error on failure.
    Bytes builtWhileReading(const std::string& script, const std::string& name, int flags, std::string& error) {
        Module* module = compileModule(script, commandSet(), name, flags, includes());
        if (module == nullptr) {
            error = getErrorMessage();
            return {};
        }
        host.keep(module->handle);
        return written(*module);
    }

    // The module built from the trees of the whole program, kept until the full pass is done.
    Bytes builtAfterReading(const std::string& script, const std::string& name, int flags, std::string& error) {
        try {
            Compilation compilation(&commandSet(), includes());
            compilation.parse(script);
            return written(*buildModule(compilation, name, flags));
        } catch (const CompileError& failure) {
            error = failure.message;
            return {};
        }
    }

    // With each set of flags, the module built while the script is read is the one built from the whole program's
    // trees, to the byte.
    void expectBuiltAlikeEitherWay(const std::string& script) {
        for (int flags : {0, kModuleDebugInfo, kModuleDebugInfo | kModuleVariableInfo}) {
            const std::string name = host.moduleName();
            std::string error;
            const Bytes eager = builtWhileReading(script, name, flags, error);
            ASSERT_FALSE(eager.empty()) << error;
            const Bytes whole = builtAfterReading(script, name, flags, error);
            ASSERT_FALSE(whole.empty()) << error;
            EXPECT_EQ(eager, whole) << "flags " << flags;
        }
    }

    static Bytes written(const Module& module) {
        ModuleStreamWriter out;
        EXPECT_TRUE(module.write(out)) << getErrorMessage();
        return out.bytes();
    }

    std::filesystem::path folder_;
};

// Commands and source files are met in another order in the text than in the module's order of functions (the
// functions, "_main", then the methods), by which their bindings and names are numbered.
TEST_F(ModuleBuilderTest, BindingsAndSourceFilesAreNumberedInTheModulesOrder) {
    write("extra.bb",
          "Function FromInclude%(n%)\n"
          "    Print \"inc\"\n"
          "    Return Twice(n)\n"
          "End Function\n"
          "Type Inc\n"
          "    Method Show()\n"
          "        Get()\n"
          "    End Method\n"
          "End Type\n");
    const std::string script =
        "Type A\n"
        "    Method Go()\n"
        "        Wrap.Box(Twice(3))\n"
        "    End Method\n"
        "End Type\n"
        "Print \"first\"\n"
        "Include \"extra.bb\"\n"
        "Function F%()\n"
        "    Get()\n"
        "    Return FromInclude(2)\n"
        "End Function\n"
        "Local a.A = New A\n"
        "a\\Go()\n"
        "Function G()\n"
        "    Local i.Inc = New Inc\n"
        "    i\\Show()\n"
        "    Print F()\n"
        "End Function\n"
        "G()\n";
    Module* module = compileModule(script, commandSet(), host.moduleName(), kModuleDebugInfo, includes());
    ASSERT_NE(module, nullptr) << getErrorMessage();
    host.keep(module->handle);
    std::vector<int32_t> bound;
    for (const CommandBinding& binding : module->commandBindings) bound.push_back(binding.commandId);
    EXPECT_EQ(bound, (std::vector<int32_t>{kestrel_test::kPrintCommand, kestrel_test::kTwiceCommand,
                                           kestrel_test::kGetCommand, kestrel_test::kWrapCommand}));
    EXPECT_EQ(module->sourceFileNames(), (std::vector<std::string>{"extra.bb", "<string>"}));
    for (const auto& [function, file] : {std::pair{"FromInclude", "extra.bb"}, {"F", "<string>"}, {"A.Go", "<string>"},
                                         {"Inc.Show", "extra.bb"}}) {
        const FunctionRecord* record = module->function(module->findFunction(function));
        ASSERT_NE(record, nullptr) << function;
        EXPECT_EQ(record->lineTable.fileAt(0, false, module->sourceFileNames()), file) << function;
    }
    ASSERT_EQ(KRL_MapModule_(host.context(), module->handle), 1) << getErrorMessage();
    EXPECT_EQ(host.run(module->handle), 0) << getErrorMessage();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"first", "inc", "4"}));

    expectBuiltAlikeEitherWay(script);
}

// The main program is built item by item as the top level is read, and its locals are counted only at its end:
// locals of each kind declared after code that uses earlier ones, loops, items of an included file and the
// functions between them give the module built from the whole program's tree.
TEST_F(ModuleBuilderTest, TheMainProgramBuiltItemByItemIsTheOneBuiltWhole) {
    write("middle.bb",
          "Local fromInclude$ = \"inc\"\n"
          "Print fromInclude\n"
          "Function InInclude%(n%)\n"
          "    Return n + 1\n"
          "End Function\n");
    const std::string script =
        "Local a% = 1\n"
        "Global g# = 2.5\n"
        "Function F%(x%)\n"
        "    Local y% = x * 2\n"
        "    Return y\n"
        "End Function\n"
        "Local b# = a + g\n"
        "For i = 1 To 3\n"
        "    a = a + F(i)\n"
        "Next\n"
        "Include \"middle.bb\"\n"
        "Local s$ = \"x\" + a\n"
        "Global late%[2]\n"
        "late[1] = a\n"
        "Select a\n"
        "Case 13\n"
        "    Print s + \" \" + late[1]\n"
        "Default\n"
        "    Print b\n"
        "End Select\n"
        "Local c% = InInclude(a) + i\n"
        "Print c + \" \" + b\n";
    expectBuiltAlikeEitherWay(script);
}

// The main program's closing instructions take the line of its last top-level item, also where that item is a
// declaration or a blank line that makes no code.
TEST_F(ModuleBuilderTest, TheMainProgramClosesOnTheLineOfItsLastItem) {
    const struct {
        const char* script;
        std::vector<int32_t> lines;  // of the main program's line entries
    } cases[] = {
        {"Function F()\nEnd Function\n", {2}},
        {"Print 1\nFunction F()\nEnd Function\n\n\n", {1, 5}},
        {"Function F()\nEnd Function\nPrint 1\nFunction G()\nEnd Function\n; note\n\nType T\nEnd Type\n",
         {3, 9}},
        {"Print 1\n\n\nGlobal g\n\n", {1, 5}},
        {"Print 1\nFunction F()\nEnd Function\nPrint 2", {1, 4}},
    };
    for (const auto& test : cases) {
        Module* module = compileModule(test.script, commandSet(), host.moduleName(), kModuleDebugInfo);
        ASSERT_NE(module, nullptr) << getErrorMessage();
        host.keep(module->handle);
        std::vector<int32_t> lines;
        for (const LineTable::LineEntry& entry : module->function(0)->lineTable.lines()) lines.push_back(entry.line);
        EXPECT_EQ(lines, test.lines) << test.script;
    }
}

TEST_F(ModuleBuilderTest, BuildErrorsWaitForTheParseAndComeInTheModulesOrder) {
    write("early.bb",
          "Type InInclude\n"
          "    Method Bad()\n"
          "        K = 5\n"
          "    End Method\n"
          "End Type\n"
          "Function Early()\n"
          "    K = 4\n"
          "End Function\n");
    write("main_part.bb", "Print 0\nK = 5\nPrint 2\n");
    write("after.bb", "Print 3\n");
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        // A function's error comes before the main program's, which comes before a method's, whatever the text's
        // order.
        {"Const K = 3\nType T\n    Method M()\n        K = 4\n    End Method\nEnd Type\nFunction C()\n    K = 6\n"
         "End Function\nK = 7\n",
         "Line 8 of file '<string>': Constant 'K' cannot be assigned"},
        {"Const K = 3\nType T\n    Method M()\n        K = 4\n    End Method\nEnd Type\nK = 7\n",
         "Line 7 of file '<string>': Constant 'K' cannot be assigned"},
        // Methods come class by class, the exported classes first.
        {"Const K = 3\nInner\nType Y\n    Method My()\n        K = 2\n    End Method\nEnd Type\nEndInner\n"
         "Type X\n    Method Mx()\n        K = 3\n    End Method\nEnd Type\n",
         "Line 11 of file '<string>': Constant 'K' cannot be assigned"},
        {"Const K = 3\nInclude \"early.bb\"\nFunction Later()\n    K = 9\nEnd Function\n",
         "Line 7 of file 'early.bb': Constant 'K' cannot be assigned"},
        // The main program's error names the file its statement was read from, also after the items that follow.
        {"Const K = 3\nInclude \"main_part.bb\"\nPrint 1\nInclude \"after.bb\"\nPrint 4\n",
         "Line 2 of file 'main_part.bb': Constant 'K' cannot be assigned"},
        {"Const K = 3\nIf 1\n    Include \"after.bb\"\n    Print 4\nEndIf\nPrint \"a\" + \"b\" + \"c\"\nK = 6\n",
         "Line 7 of file '<string>': Constant 'K' cannot be assigned"},
        // Errors of the parse found after a body that cannot be built still come first.
        {"Const K = 3\nFunction C()\n    K = 6\nEnd Function\nFunction D()\n    x = )\nEnd Function\n",
         "Line 6 of file '<string>': parse error"},
        {"Const K = 3\nFunction C()\n    K = 6\nEnd Function\nFunction D()\n    Local n% = Undeclared(3)\n"
         "End Function\n",
         "Line 6 of file '<string>': Function or Method 'Undeclared' not found"},
        // So do the checks of declarations made once the parse is done.
        {"Const K = 3\nFunction B(x.Missing)\n    K = 1\nEnd Function\n", "Line 2 : type 'Missing' not found"},
        {"Const K = 3\nInner\nType Secret\nEnd Type\nFunction Helper()\n    K = 2\nEnd Function\nEndInner\n"
         "Function Exp.Secret()\n    Return Null\nEnd Function\n",
         "The type 'Secret' must be exported as it is the type of the return value of the exported function 'Exp'"},
    };
    for (const auto& test : cases) {
        std::string eagerError;
        std::string wholeError;
        const std::string name = host.moduleName();
        EXPECT_TRUE(builtWhileReading(test.script, name, 0, eagerError).empty()) << test.script;
        EXPECT_TRUE(builtAfterReading(test.script, name, 0, wholeError).empty()) << test.script;
        EXPECT_EQ(eagerError, test.error) << test.script;
        EXPECT_EQ(wholeError, test.error) << test.script;
    }
}

// A compile takes the chunks that earlier compiles and released modules gave back, written all over by them: the
// module it builds and the errors it reports are those of the same compile before, also right after compiles that
// failed half-way (in the declarations, or in a body once the functions before it were built).
TEST_F(ModuleBuilderTest, ALaterCompileBuildsTheSameModuleAndErrorsOnTheChunksOfEarlierOnes) {
    std::string program = "Const LIMIT% = 1000\nGlobal total%\nType Point\n    Field x%, y#, name$\nEnd Type\n";
    for (int k = 1; k <= 400; ++k) {
        const std::string n = std::to_string(k);
        program += "Function f" + n + "%(a%, b#)\n"
                   "    Local x% = a * 2 + " + n + ", s$ = \"text " + n + "\", p.Point = New Point\n"
                   "    If x > LIMIT Then x = x - b Else p\\x = x\n"
                   "    s = s + x\n"
                   "    Return x + Twice(x)" + (k > 1 ? " + f" + std::to_string(k - 1) + "(x, b)" : "") + "\n"
                   "End Function\n";
    }
    program += "Function Long%(a%)\n";  // code past a record chunk's quarter: a chunk of its own
    for (int line = 0; line < 600; ++line) program += "    a = a * 3 + " + std::to_string(line) + "\n";
    program += "    Return a\nEnd Function\ntotal = f400(1, 2.5) + Long(3)\n";
    const std::string brokenBody = program + "Function Tail%()\n    Return Undeclared(3)\nEnd Function\n";
    const std::string brokenHead = "Function Broken%(a%, )\nEnd Function\n" + program;
    const std::string bodyError = "Line " + std::to_string(std::count(program.begin(), program.end(), '\n') + 2) +
                                  " of file '<string>': Function or Method 'Undeclared' not found";
    const std::string headError = "Line 1 of file '<string>': parse error";

    for (int flags : {0, kModuleDebugInfo | kModuleVariableInfo}) {
        std::string error;
        const Bytes first = builtWhileReading(program, host.moduleName(), flags, error);
        ASSERT_FALSE(first.empty()) << error;
        for (const std::string* broken : {&brokenBody, &brokenHead, &brokenBody}) {
            std::string brokenError;
            EXPECT_TRUE(builtWhileReading(*broken, host.moduleName(), flags, brokenError).empty());
            EXPECT_EQ(brokenError, broken == &brokenBody ? bodyError : headError);
            const Bytes again = builtWhileReading(program, host.moduleName(), flags, error);
            ASSERT_FALSE(again.empty()) << error;
            EXPECT_TRUE(again == first) << "flags " << flags << ", after the error " << brokenError;
        }
    }
}

}  // namespace
}  // namespace kestrel
