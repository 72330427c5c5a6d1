// Files through the exports of both editions, as a host meets them: scripts compiled from the script repository with
// their includes, modules saved to and loaded from the module repository (once per path, checked against accepted
// signatures), command sets loaded from the command-set repository, and the errors of each.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/module_signatures.h"
#include "engine_host.h"
#include "file_size_limit.h"

namespace kestrel_test {
namespace {

namespace fs = std::filesystem;

// A scratch tree with the three repositories (scripts/, modules/ with out/, sets/) set as roots, and a file outside
// them all.
class ModuleFilesTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(library_.loaded()) << library_.path();
        api_ = EngineApi::of(library_);
        char pattern[] = "/tmp/kestrel-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = fs::canonical(pattern);
        for (const char* folder : {"scripts/lib", "modules/out", "sets"}) fs::create_directories(top_ / folder);
        write("outside.bb", "Print \"outside\"\n");
        ASSERT_EQ(api_.KRL_SetRepository((top_ / "scripts").c_str(), KRL_REPOSITORY_SCRIPT), 1);
        ASSERT_EQ(api_.KRL_SetRepository((top_ / "modules").c_str(), KRL_REPOSITORY_MODULE), 1);
        ASSERT_EQ(api_.KRL_SetRepository((top_ / "sets").c_str(), KRL_REPOSITORY_COMMAND_SET), 1);
    }
    void TearDown() override {
        api_.KRL_SetRepository("", KRL_REPOSITORY_SCRIPT | KRL_REPOSITORY_MODULE | KRL_REPOSITORY_COMMAND_SET);
        api_.KRL_ClearModuleSignatures();
        fs::remove_all(top_);
    }

    void write(const std::string& path, const std::string& text) { std::ofstream(top_ / path, std::ios::binary) << text; }
    std::vector<uint8_t> bytesOf(const std::string& path) {
        std::ifstream file(top_ / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Compiles a file of the script repository into a module the host keeps; 0 on failure.
    KRL_Module compileFile(ScriptHost& host, const char* script, const char* destination, int flags = 0) {
        const KRL_Module module = api_.KRL_CompileFile(script, host.commandSet(), destination, flags);
        if (module) host.keep(module);
        return module;
    }
    // Maps the module into the host's context and runs its main program; what it printed.
    std::vector<std::string> run(ScriptHost& host, KRL_Module module) {
        EXPECT_EQ(api_.KRL_MapModule_(host.context(), module), 1) << host.lastError();
        host.printed.clear();
        EXPECT_EQ(host.run(module), 0) << host.lastError();
        return host.printed;
    }
    void expectError(int code, const std::string& message) {
        EXPECT_EQ(api_.KRL_GetLastError(), code);
        EXPECT_EQ(std::string(api_.KRL_GetLastErrorMsg()), message);
    }

    EngineLibrary library_{GetParam()};
    EngineApi api_;
    fs::path top_;
};

TEST_P(ModuleFilesTest, ACompiledFileIsSavedLoadedOnceAndRunsTheSame) {
    write("scripts/main.bb", "Include \"lib/greet.bb\"\nPrint greet(\"file\")\nPrint \"\" + Twice(21)\n");
    write("scripts/lib/greet.bb", "Function greet$(who$)\nReturn \"hello \" + who\nEnd Function\n");
    const std::vector<std::string> expected = {"hello file", "42"};
    {
        ScriptHost host(api_);
        const KRL_Module module =
            compileFile(host, "main.bb", "out/main.bbm", KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
        ASSERT_NE(module, 0u) << host.lastError();
        EXPECT_STREQ(api_.KRL_GetModuleName(module), "out/main.bbm");
        EXPECT_FALSE(fs::exists(top_ / "modules/out/main.bbm"));  // nothing is written until it is saved
        EXPECT_EQ(run(host, module), expected);
        EXPECT_EQ(api_.KRL_SaveModule(module), 1) << host.lastError();
        EXPECT_TRUE(fs::exists(top_ / "modules/out/main.bbm"));
    }  // the host releases the module and deletes the context that mapped it

    ScriptHost host(api_);
    const KRL_Module loaded = api_.KRL_LoadModule("OUT\\Main.bbm");
    ASSERT_NE(loaded, 0u) << host.lastError();
    host.keep(loaded);
    EXPECT_STREQ(api_.KRL_GetModuleName(loaded), "out/main.bbm");
    EXPECT_EQ(api_.KRL_LoadModule("out/main.bbm"), loaded);
    EXPECT_EQ(api_.KRL_ReleaseModule(loaded), 1);
    EXPECT_EQ(run(host, loaded), expected);
}

TEST_P(ModuleFilesTest, AcceptedSignaturesGuardTheLoad) {
    ScriptHost host(api_);
    const KRL_Module module = host.compile("Print \"signed\"\n", 0, "t.bbm");
    ASSERT_NE(module, 0u) << host.lastError();
    ASSERT_EQ(api_.KRL_SaveModule(module), 1);
    std::string digest = kestrel::md5Text(bytesOf("modules/t.bbm"));
    if (GetParam() == std::string(kFullEdition)) {
        EXPECT_EQ(api_.KRL_SignModule("t.bbm"), digest);
        EXPECT_STREQ(api_.KRL_SignModule("missing.bbm"), "");
        expectError(3, "File missing.bbm not found");
    } else {
        EXPECT_STREQ(api_.KRL_SignModule("t.bbm"), "");
        expectError(1, "Function KRL_SignModule disabled");
    }

    for (char& c : digest) c = static_cast<char>(toupper(c));
    api_.KRL_AddModuleSignature("T.BBM", digest.c_str());
    const KRL_Module loaded = api_.KRL_LoadModule("t.bbm");
    EXPECT_EQ(loaded, module);  // the compiled module is loaded under that path already
    host.keep(loaded);

    api_.KRL_AddModuleSignature("t.bbm", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(api_.KRL_LoadModule("t.bbm"), 0u);
    expectError(1, "Signature mismatch for module t.bbm");
    api_.KRL_ClearModuleSignatures();
    const KRL_Module again = api_.KRL_LoadModule("t.bbm");
    EXPECT_EQ(again, module);
    host.keep(again);
}

TEST_P(ModuleFilesTest, FilesThatCannotBeUsedAreRefusedWithTheirReason) {
    ScriptHost host(api_);
    write("modules/notes.bbm", "just some text\n");
    write("x.bbm", "");
    write("scripts/main.bb", "Print \"x\"\n");

    EXPECT_EQ(api_.KRL_LoadModule("../x.bbm"), 0u);
    expectError(3, "Module '../x.bbm' not found");
    EXPECT_EQ(api_.KRL_LoadModule("missing.bbm"), 0u);
    expectError(3, "Module 'missing.bbm' not found");
    EXPECT_EQ(api_.KRL_LoadModule("notes.bbm"), 0u);
    expectError(1, "Invalid module file format");
    EXPECT_EQ(api_.KRL_SaveModule(0), 0);
    EXPECT_EQ(api_.KRL_GetLastError(), 5);

    EXPECT_EQ(compileFile(host, "nope.bb", "n.bbm"), 0u);
    expectError(3, "Script file 'nope.bb', not found");
    EXPECT_EQ(compileFile(host, "lib", "n.bbm"), 0u);  // a folder exists, but it cannot be read as a script
    expectError(3, "Source file 'lib' not found");
    EXPECT_EQ(compileFile(host, "../outside.bb", "n.bbm"), 0u);
    expectError(3, "Script file '../outside.bb', not found");
    EXPECT_EQ(compileFile(host, "main.bb", "no/n.bbm"), 0u);
    expectError(1, "Invalid destination file 'no/n.bbm'");
    EXPECT_EQ(api_.KRL_CompileString("Print \"x\"\n", host.commandSet(), "../n.bbm", 0), 0u);
    expectError(1, "Invalid destination file '../n.bbm'");
    EXPECT_EQ(api_.KRL_CompileFile("main.bb", 0, "n.bbm", 0), 0u);
    expectError(4, "Invalid Command set handle");

    // A saved module whose folder has gone cannot be written again.
    const KRL_Module module = compileFile(host, "main.bb", "out/gone.bbm");
    ASSERT_NE(module, 0u) << host.lastError();
    fs::remove_all(top_ / "modules/out");
    EXPECT_EQ(api_.KRL_SaveModule(module), 0);
    expectError(3, "Unable to find file 'out/gone.bbm'");
}

// A save that cannot be written whole (the process may write no file past a few bytes) fails with its own code and
// the file's name as the other failures give it, and the older file at that name keeps its bytes, with nothing left
// beside it.
TEST_P(ModuleFilesTest, ASaveThatCannotBeCompletedKeepsTheOlderFile) {
    ScriptHost host(api_);
    const KRL_Module module = host.compile("Print \"new\"\n", 0, "out/kept.bbm");
    ASSERT_NE(module, 0u) << host.lastError();
    ASSERT_EQ(api_.KRL_SaveModule(module), 1);
    ASSERT_GT(bytesOf("modules/out/kept.bbm").size(), 16u);
    write("modules/out/kept.bbm", "the older file");
    const std::optional<int> saved = withFileSizeLimit(16, [&] { return api_.KRL_SaveModule(module); });
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved, 0);
    expectError(1, "Write error (file 'out/kept.bbm')");
    const std::vector<uint8_t> older = bytesOf("modules/out/kept.bbm");
    EXPECT_EQ(std::string(older.begin(), older.end()), "the older file");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(top_ / "modules/out")) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"kept.bbm"});
}

TEST_P(ModuleFilesTest, IncludesResolveInTheScriptRepository) {
    ScriptHost host(api_);
    // A chain of included files, each including the next: 20 open at once compile, a 21st does not.
    write("scripts/top.bb", "Include \"n1.bb\"\n");
    for (int i = 1; i < 20; ++i) {
        write("scripts/n" + std::to_string(i) + ".bb", "Include \"n" + std::to_string(i + 1) + ".bb\"\n");
    }
    write("scripts/n20.bb", "Print \"deep\"\n");
    const KRL_Module deep = compileFile(host, "top.bb", "deep.bbm");
    ASSERT_NE(deep, 0u) << host.lastError();
    EXPECT_EQ(run(host, deep), std::vector<std::string>{"deep"});
    write("scripts/n20.bb", "Include \"n21.bb\"\n");
    write("scripts/n21.bb", "Print \"too deep\"\n");
    EXPECT_EQ(compileFile(host, "top.bb", "tooDeep.bbm"), 0u);
    expectError(2, "Line 1 of file 'n20.bb': Included files nested too deeply");

    // Errors name the file and line where they stand, the including file again after the include.
    write("scripts/lib/bad.bb", "Print \"a\"\nPrint 1 +\n");
    write("scripts/uses_bad.bb", "Print \"ok\"\nInclude \"lib/bad.bb\"\n");
    EXPECT_EQ(compileFile(host, "uses_bad.bb", "bad.bbm"), 0u);
    EXPECT_EQ(api_.KRL_GetLastError(), 2);
    EXPECT_EQ(std::string(api_.KRL_GetLastErrorMsg()).rfind("Line 2 of file 'lib/bad.bb': ", 0), 0u)
        << api_.KRL_GetLastErrorMsg();
    write("scripts/after.bb", "Include \"lib/greet2.bb\"\nPrint 1 +\n");
    write("scripts/lib/greet2.bb", "Print \"fine\"\n");
    EXPECT_EQ(compileFile(host, "after.bb", "after.bbm"), 0u);
    const std::string after = api_.KRL_GetLastErrorMsg();
    EXPECT_EQ(after.rfind("Line 2 of file '" + (top_ / "scripts/after.bb").string() + "': ", 0), 0u) << after;

    // Names that do not resolve inside the script repository, also from a script text.
    EXPECT_EQ(api_.KRL_CompileString("Include \"missing.bb\"\n", host.commandSet(), "m.bbm", 0), 0u);
    expectError(2, "Line 1 of file '<string>': Include file 'missing.bb' not found");
    EXPECT_EQ(api_.KRL_CompileString("Include \"../outside.bb\"\n", host.commandSet(), "m.bbm", 0), 0u);
    expectError(2, "Line 1 of file '<string>': Include file '../outside.bb' not found");
    const std::string outside = (top_ / "outside.bb").string();
    EXPECT_EQ(api_.KRL_CompileString(("Include \"" + outside + "\"\n").c_str(), host.commandSet(), "m.bbm", 0), 0u);
    expectError(2, "Line 1 of file '<string>': Include file '" + outside + "' not found");
    const KRL_Module fromText = api_.KRL_CompileString("Include \"lib/greet2.bb\"\n", host.commandSet(), "t.bbm", 0);
    ASSERT_NE(fromText, 0u) << host.lastError();
    host.keep(fromText);
    EXPECT_EQ(run(host, fromText), std::vector<std::string>{"fine"});
}

// Without a script root the host has chosen no containment: an Include resolves against the process's current
// folder, out through ".." or from the top as well.
TEST_P(ModuleFilesTest, IncludesWithoutAScriptRootResolveAgainstTheCurrentFolder) {
    ScriptHost host(api_);
    write("scripts/lib/greet2.bb", "Print \"fine\"\n");
    ASSERT_EQ(api_.KRL_SetRepository("", KRL_REPOSITORY_SCRIPT), 1);
    struct CurrentFolder {
        fs::path before = fs::current_path();
        ~CurrentFolder() { fs::current_path(before); }
    } restored;
    fs::current_path(top_ / "scripts");
    const struct {
        std::string name;
        std::string printed;
    } cases[] = {
        {"lib/greet2.bb", "fine"},
        {"../outside.bb", "outside"},
        {"lib/../../outside.bb", "outside"},
        {(top_ / "outside.bb").string(), "outside"},
    };
    int made = 0;
    for (const auto& c : cases) {
        const std::string destination = "t" + std::to_string(++made) + ".bbm";
        const KRL_Module module = api_.KRL_CompileString(("Include \"" + c.name + "\"\n").c_str(),
                                                         host.commandSet(), destination.c_str(), 0);
        ASSERT_NE(module, 0u) << c.name << ": " << host.lastError();
        host.keep(module);
        EXPECT_EQ(run(host, module), std::vector<std::string>{c.printed}) << c.name;
    }
    EXPECT_EQ(api_.KRL_CompileString("Include \"../missing.bb\"\n", host.commandSet(), "m.bbm", 0), 0u);
    expectError(2, "Line 1 of file '<string>': Include file '../missing.bb' not found");
}

// Included files are read again each time they are included: a chain of files that each include the next more than
// once stays within the depth limits yet would read an exponential number of files, so each compile and each
// command-set parse reads a bounded number of included files and bytes.
TEST_P(ModuleFilesTest, IncludeFanOutIsBounded) {
    ScriptHost host(api_);
    // Scripts: f1 includes f2 twice, ..., f_{n-1} includes f_n twice; f_n counts.
    const auto scriptChain = [&](const std::string& prefix, int n) {
        for (int i = 1; i < n; ++i) {
            const std::string next = "Include \"" + prefix + std::to_string(i + 1) + ".bb\"\n";
            write("scripts/" + prefix + std::to_string(i) + ".bb", next + next);
        }
        write("scripts/" + prefix + std::to_string(n) + ".bb", "n = n + 1\n");
        write("scripts/" + prefix + ".bb", "Include \"" + prefix + "1.bb\"\nPrint n\n");
    };
    scriptChain("few", 7);
    const KRL_Module few = compileFile(host, "few.bb", "few.bbm");
    ASSERT_NE(few, 0u) << host.lastError();
    EXPECT_EQ(run(host, few), std::vector<std::string>{"64"});
    scriptChain("many", 20);
    EXPECT_EQ(compileFile(host, "many.bb", "many.bbm"), 0u);
    EXPECT_EQ(api_.KRL_GetLastError(), 2);
    EXPECT_NE(std::string(api_.KRL_GetLastErrorMsg()).find("Too many included files (more than 4096 in one compilation)"),
              std::string::npos) << api_.KRL_GetLastErrorMsg();
    // Few large files: the bytes are counted too.
    write("scripts/large.bb", std::string(4 << 20, '\'') + "\n");
    std::string includesLarge;
    for (int i = 0; i < 17; ++i) includesLarge += "Include \"large.bb\"\n";
    write("scripts/larges.bb", includesLarge);
    EXPECT_EQ(compileFile(host, "larges.bb", "larges.bbm"), 0u);
    EXPECT_EQ(api_.KRL_GetLastError(), 2);
    EXPECT_NE(std::string(api_.KRL_GetLastErrorMsg()).find("Included files too large (more than 64 MB in one compilation)"),
              std::string::npos) << api_.KRL_GetLastErrorMsg();

    // Command sets: c1 includes c2 five times, ..., up to the inclusion depth of 10; the last sets an option.
    for (int i = 1; i < 10; ++i) {
        std::string text;
        for (int k = 0; k < 5; ++k) text += "Include \"c" + std::to_string(i + 1) + ".bcs\"\n";
        write("sets/c" + std::to_string(i) + ".bcs", text);
    }
    write("sets/c10.bcs", "!classes\n");
    const KRL_CommandSet fewSets = api_.KRL_CreateCommandSet(".set \"few\"\nInclude \"c8.bcs\"\n");
    EXPECT_NE(fewSets, 0u) << api_.KRL_GetLastErrorMsg();
    api_.KRL_DeleteCommandSet(fewSets);
    EXPECT_EQ(api_.KRL_CreateCommandSet(".set \"many\"\nInclude \"c1.bcs\"\n"), 0u);
    EXPECT_EQ(api_.KRL_GetLastError(), 2);
    EXPECT_EQ(std::string(api_.KRL_GetLastErrorMsg()).rfind("Command set parse error: too many included files (more "
                                                            "than 4096, line ", 0), 0u) << api_.KRL_GetLastErrorMsg();
}

TEST_P(ModuleFilesTest, CommandSetsLoadFromTheCommandSetRepository) {
    write("sets/common.bcs", "Print(s$)\nGet%()\nTwice%(n%)\n");
    write("sets/host.bcs", ".set \"files\"\nInclude \"common.bcs\"\nShout(s$)\n");
    const KRL_CommandSet set = api_.KRL_LoadCommandSet("HOST.bcs");
    ASSERT_NE(set, 0u) << api_.KRL_GetLastErrorMsg();
    const KRL_Module module = api_.KRL_CompileString("Shout \"a\"\nPrint \"b\"\n", set, "cs.bbm", 0);
    EXPECT_NE(module, 0u) << api_.KRL_GetLastErrorMsg();
    api_.KRL_ReleaseModule(module);
    api_.KRL_DeleteCommandSet(set);

    const KRL_CommandSet fromText = api_.KRL_CreateCommandSet(".set \"t\"\nImport \"common.bcs\"\n");
    EXPECT_NE(fromText, 0u) << api_.KRL_GetLastErrorMsg();
    api_.KRL_DeleteCommandSet(fromText);

    EXPECT_EQ(api_.KRL_LoadCommandSet("nope.bcs"), 0u);
    expectError(3, "Command set file 'nope.bcs' not found");
    write("sets/broken.bcs", ".set \"b\"\nInclude \"gone.bcs\"\n");
    EXPECT_EQ(api_.KRL_LoadCommandSet("broken.bcs"), 0u);
    expectError(3, "Command set parse error: unable to open file 'gone.bcs'");
    EXPECT_EQ(api_.KRL_CreateCommandSet(".set \"t\"\nInclude \"../outside.bb\"\n"), 0u);
    expectError(3, "Command set parse error: unable to open file '../outside.bb'");
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ModuleFilesTest, testing::Values(kFullEdition, kRuntimeEdition),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == kFullEdition ? "Full" : "Runtime";
                         });

}  // namespace
}  // namespace kestrel_test
