// Run-time errors and stack traces of compiled scripts name the line and file of the statement they come from:
// on the first line, after blank lines, comments, continued lines and two-line strings, in functions, loops and
// one-line Ifs, and in included files. Scripts are compiled with line tables and run in-process.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/compiler/module_builder.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel {
namespace {

class ErrorLinesTest : public kestrel_test::EngineTest {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("error_lines_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // The division ends the included file without a line end.
        write("divide.bb", "; included\n\nx = x / 0");
        write("quiet.bb", "x = 2\n\nx = 3\n");
        write("helper.bb", "Function half%(d%)\nReturn 1 / d\nEnd Function\n");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

    // Compiles the script with line tables, its includes read from the test's folder, maps it and runs its main
    // program; the run's result.
    int runMain(const std::string& script) {
        const IncludeResolver includes = [this](const std::string& included) -> std::optional<std::string> {
            const auto path = folder_ / included;
            return std::filesystem::exists(path) ? std::optional<std::string>(path.string()) : std::nullopt;
        };
        Module* compiled = compileModule(script, **engine().commandSets.find(host.commandSet()), host.moduleName(),
                                         KRL_CF_DEBUG_INFO, includes);
        if (compiled == nullptr) {
            ADD_FAILURE() << "compile: " << getErrorMessage();
            return -2;
        }
        host.keep(compiled->handle);
        const int mapped = KRL_MapModule_(host.context(), compiled->handle);
        if (mapped != 1 || KRL_SelectEntryPoint(KRL_FindEntryPoint(host.context(), compiled->handle, "_main")) != 1) {
            ADD_FAILURE() << "map or select: " << getErrorMessage();
            return -2;
        }
        return KRL_Run();
    }

    std::filesystem::path folder_;
};

TEST_F(ErrorLinesTest, RunTimeErrorsNameTheLineOfTheirStatement) {
    const struct {
        const char* what;
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"first line", "x = 1 / 0\n", 9, "Line 1 of file '<string>': Division by zero"},
        {"first line without a line end", "x = 1 / 0", 9, "Line 1 of file '<string>': Division by zero"},
        {"after blank lines and comments", "\n\n; note\nLocal x% = 0 ; zero\nx = 5 / x\n", 9,
         "Line 5 of file '<string>': Division by zero"},
        {"after a continued statement", "Local x% = 1 + ..\n   2\nx = x / 0\n", 9,
         "Line 3 of file '<string>': Division by zero"},
        {"division on the continued line", "Local x% = 0\nx = 1 + ..\n  4 / x\n", 9,
         "Line 3 of file '<string>': Division by zero"},
        {"after a two-line string", "Local s$ = \"a\nb\"\nLocal x% = 0\nx = 1 Mod x\n", 9,
         "Line 4 of file '<string>': Division by zero"},
        {"one-line If", "Local x%\nIf 1 Then x = 1 / x\n", 9, "Line 2 of file '<string>': Division by zero"},
        {"loop body", "Local i%\nWhile i < 3\n  i = i + 1\n  If i = 2 Then i = i / 0\nWend\n", 9,
         "Line 4 of file '<string>': Division by zero"},
        {"after a loop", "Local i%, x%\nFor i = 1 To 2\nx = x + i\nNext\nx = i / 0\n", 9,
         "Line 5 of file '<string>': Division by zero"},
        {"array index", "Dim a%(2)\nLocal i% = 3\n\na(i) = 1\n", 10,
         "Line 4 of file '<string>': Index #1 out of bound, found 3 but should be in [0..2]"},
        {"function", "Function f%(d%)\n\n  Return 10 / d\nEnd Function\nPrint \"\" + f(0)\n", 9,
         "Line 3 of file '<string>': Division by zero"},
        {"included file", "Local x% = 1\nInclude \"divide.bb\"\n", 9, "Line 3 of file 'divide.bb': Division by zero"},
        {"after an included file", "Local x% = 1\nInclude \"quiet.bb\"\nx = x / 0\n", 9,
         "Line 3 of file '<string>': Division by zero"},
        {"function of an included file", "Include \"helper.bb\"\nPrint \"\" + half(0)\n", 9,
         "Line 2 of file 'helper.bb': Division by zero"},
    };
    for (const auto& test : cases) {
        clearError();
        EXPECT_EQ(runMain(test.script), -1) << test.what;
        EXPECT_EQ(getErrorCode(), test.code) << test.what;
        EXPECT_STREQ(getErrorMessage(), test.message) << test.what;
    }
}

TEST_F(ErrorLinesTest, StackTraceOfAFailedRunNamesEachLevelsLine) {
    // The failing function lies in an included file; the main program calls it on its second line and goes on.
    ASSERT_EQ(runMain("Include \"helper.bb\"\nPrint \"\" + half(0)\nPrint \"after\"\n"), -1);
    EXPECT_STREQ(KRL_GetStackTrace(), "half%(%) <helper.bb:2>\r\n_main%() <<string>:2>");
}

}  // namespace
}  // namespace kestrel
