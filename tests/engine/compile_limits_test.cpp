// Scripts at the compiler's size limits: long left-associative chains and long declaration lists compile and run
// whatever their length; nesting compiles up to the parser's depth and gives a compile error beyond it. None of them
// may end the host process, also when the host compiles on a thread with a small stack, where every other export
// that reads a file or parses works as well.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "engine/codemodel/invoker_generator.h"
#include "engine/codemodel/scripted/invgen_command_set.h"
#include "engine_host.h"
#include "tests/engine/source_files.h"

namespace kestrel_test {
namespace {

std::string repeated(const std::string& text, int count) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// "x = 0 + 1 + 1 ..." with the given number of added terms, printed.
std::string intChain(int terms) { return "Local x% = 0" + repeated(" + 1", terms) + "\nPrint x\n"; }

// n Ifs, each in the block of the one before; the innermost prints.
std::string nestedIfs(int n) {
    return repeated("If 1 Then\n", n) + "Print \"deep\"\n" + repeated("EndIf\n", n);
}

using CompileLimitsTest = EngineTest;

TEST_F(CompileLimitsTest, LongLeftAssociativeChainsCompileAndRun) {
    EXPECT_EQ(host.runScript(intChain(15000)), 0) << host.lastError();
    EXPECT_EQ(host.runScript("Local s$ = \"\"" + repeated(" + \"a\"", 5000) + "\nPrint s\n"), 0) << host.lastError();
    // Each operand of a mixed chain is converted on the way.
    EXPECT_EQ(host.runScript("Local s$ = \"n\"" + repeated(" + 1 * 2", 3000) + "\nPrint s\n"), 0) << host.lastError();
    ASSERT_EQ(host.printed.size(), 3u);
    EXPECT_EQ(host.printed[0], "15000");
    EXPECT_EQ(host.printed[1], repeated("a", 5000));
    EXPECT_EQ(host.printed[2], "n" + repeated("2", 3000));
}

TEST_F(CompileLimitsTest, LongDeclarationListsCompile) {
    std::string names = "Local v0";
    for (int i = 1; i < 40000; ++i) names += ", v" + std::to_string(i);
    const std::string zeros = "0" + repeated(", 0", 19999);
    for (const std::string& script : {names + "\n", "Dim a(" + zeros + ")\n", "Global g[" + zeros + "]\n"}) {
        const KRL_Module module = host.compile(script);
        ASSERT_NE(module, 0u) << host.lastError();
        // Each needs more than the 4096 cells of a value stack: the module maps, and running it is refused.
        ASSERT_EQ(host.api().KRL_MapModule_(host.context(), module), 1) << host.lastError();
        EXPECT_EQ(host.run(module), -2);
        EXPECT_EQ(host.lastCode(), 13);
        EXPECT_EQ(host.lastError(), "Stack overflow");
    }
}

TEST_F(CompileLimitsTest, AFunctionTooLargeForTheStacksFailsOnlyWhenCalled) {
    std::string locals = "Local v0";
    for (int i = 1; i < 4096; ++i) locals += ", v" + std::to_string(i);
    const KRL_Module module =
        host.load("Function big()\n" + locals + "\nEnd Function\nFunction call()\nbig()\nEnd Function\nPrint \"ok\"\n");
    ASSERT_NE(module, 0u);
    EXPECT_EQ(host.run(module), 0) << host.lastError();
    EXPECT_EQ(host.printed, std::vector<std::string>{"ok"});
    EXPECT_EQ(host.run(module, "big"), -2);
    EXPECT_EQ(host.lastCode(), 13);
    EXPECT_EQ(host.run(module, "call"), -1);
    EXPECT_EQ(host.lastCode(), 13);
    EXPECT_EQ(host.lastError(), "Stack overflow");
}

TEST_F(CompileLimitsTest, NestingCompilesUpToTheParsersDepth) {
    std::string elseIfs = "Local n% = 2000\nIf n = 0 Then\nPrint \"0\"\n";
    for (int i = 1; i <= 2000; ++i) elseIfs += "ElseIf n = " + std::to_string(i) + " Then\nPrint \"" + std::to_string(i) + "\"\n";
    elseIfs += "EndIf\n";
    EXPECT_EQ(host.runScript(elseIfs), 0) << host.lastError();
    EXPECT_EQ(host.runScript(nestedIfs(2500)), 0) << host.lastError();
    EXPECT_EQ(host.runScript("Print " + repeated("(", 2000) + "7" + repeated(")", 2000) + "\n"), 0)
        << host.lastError();
    EXPECT_EQ(host.runScript("Print " + repeated("-", 2001) + "7\n"), 0) << host.lastError();
    EXPECT_EQ(host.runScript("Print " + repeated("Not ", 2001) + "0\n"), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"2000", "deep", "7", "-7", "1"}));
}

TEST_F(CompileLimitsTest, NestingBeyondTheParsersDepthIsACompileError) {
    for (const std::string& script : {nestedIfs(10001), "x = " + repeated("(", 10001) + "1" + repeated(")", 10001) + "\n"}) {
        EXPECT_EQ(host.compile(script), 0u);
        EXPECT_EQ(host.lastCode(), 2);
        EXPECT_NE(host.lastError().find("parser stack overflow"), std::string::npos) << host.lastError();
    }
}

constexpr int kAllRepositories = KRL_REPOSITORY_SCRIPT | KRL_REPOSITORY_MODULE | KRL_REPOSITORY_COMMAND_SET;

// The stacks of the host threads the engine is called on.
constexpr std::size_t kHostStacks[] = {std::size_t{64} << 10, std::size_t{128} << 10, std::size_t{192} << 10,
                                       std::size_t{256} << 10, std::size_t{8} << 20};

// A host may compile on any thread: small ones compile as the main thread does, and nothing nests past the end of
// any stack. The command set of such a host, nested deeply, is read there as well.
TEST_F(CompileLimitsTest, CompilingWorksOnAHostThreadOfAnyStackSize) {
    for (const std::size_t stack : kHostStacks) {
        SCOPED_TRACE("stack of " + std::to_string(stack >> 10) + " KB");
        host.printed.clear();
        runWithStack(stack, [&] {
            EXPECT_EQ(host.runScript("Print \"hello\"\n"), 0) << host.lastError();
            EXPECT_EQ(host.runScript("Print " + repeated("(", 200) + "7" + repeated(")", 200) + "\n"), 0)
                << host.lastError();
            EXPECT_EQ(host.runScript(nestedIfs(200)), 0) << host.lastError();
            EXPECT_NE(host.compile(intChain(20000)), 0u) << host.lastError();
            EXPECT_NE(host.compile("Local s$ = \"\"" + repeated(" + \"a\"", 20000) + "\n"), 0u) << host.lastError();
            for (const std::string& script :
                 {nestedIfs(9000), "x = " + repeated("(", 9000) + "1" + repeated(")", 9000) + "\n",
                  "x = " + repeated("Abs(", 9000) + "1" + repeated(")", 9000) + "\n"}) {
                if (host.compile(script) == 0) {
                    EXPECT_EQ(host.lastCode(), 2) << host.lastError();
                }
            }
            EXPECT_EQ(host.compile(nestedIfs(10001)), 0u);
            EXPECT_NE(host.lastError().find("parser stack overflow"), std::string::npos) << host.lastError();

            const KRL_CommandSet nested = host.api().KRL_CreateCommandSet(
                (repeated(".set \"n\"\n", 250) + "Get%()\n" + repeated(".endset\n", 249)).c_str());
            EXPECT_NE(nested, 0u) << host.lastError();
            host.api().KRL_DeleteCommandSet(nested);
        });
        EXPECT_EQ(host.printed, (std::vector<std::string>{"hello", "7", "deep"}));
    }
}

// Every export that reads a file or parses works on a host thread of any stack size, on files as small as a line.
TEST_F(CompileLimitsTest, FileReadingExportsWorkOnAHostThreadOfAnyStackSize) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("small_stack_exports_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    kestrel::InvokerGeneratorRegistry registry;
    std::swap(kestrel::invokerGenerators(), registry);
    const EngineApi& api = host.api();
    ASSERT_EQ(api.KRL_SetRepository(folder.c_str(), kAllRepositories), 1);
    std::ofstream(folder / "hello.bbs") << "Print \"hello\"\n";
    std::ofstream(folder / "nested.bbs") << "Function F%()\n" + nestedIfs(100) + "End Function\n";
    std::ofstream(folder / "test.bcs") << kTestCommandSet;
    const KRL_Module saved = api.KRL_CompileString("Function Twelve%()\nReturn 12\nEnd Function\n",
                                                   host.commandSet(), "saved.bbm", 0);
    ASSERT_NE(saved, 0u) << host.lastError();
    ASSERT_EQ(api.KRL_SaveModule(saved), 1) << host.lastError();
    api.KRL_ReleaseModule(saved);
    // Two generator scripts: one that prints the module, one whose handler prints itself until nesting ends it.
    const std::string outline = readFile(sourcePath("data/generators/invgen_outline.bbs"));
    const std::string deep = "Function initGenConfig%(config:GenConfig)\nReturn 0\nEnd Function\n"
                             "Function CodeModule_gen%(m:NodeCodeModule)\nm.gen()\nReturn 0\nEnd Function\n";
    for (const auto& [name, source] : {std::pair{"invgen_outline.bbm", outline}, std::pair{"invgen_deep.bbm", deep}}) {
        const KRL_Module generator =
            api.KRL_CompileString(source.c_str(), kestrel::InvgenSet::get()->handle(), name, 0);
        ASSERT_NE(generator, 0u) << host.lastError();
        ASSERT_EQ(api.KRL_SaveModule(generator), 1) << host.lastError();
        api.KRL_ReleaseModule(generator);
    }
    const std::string out = (folder / "out.txt").string();

    struct Export {
        const char* name;
        std::function<bool()> works;
    };
    const Export exports[] = {
        {"KRL_CompileFile",
         [&] {
             const KRL_Module module = api.KRL_CompileFile("hello.bbs", host.commandSet(), "hello.bbm", 0);
             api.KRL_ReleaseModule(module);
             return module != 0;
         }},
        {"KRL_CompileString with an import",
         [&] {
             const KRL_Module module =
                 api.KRL_CompileString("Using \"saved.bbm\"\nPrint Twelve()\n", host.commandSet(), "user.bbm", 0);
             api.KRL_ReleaseModule(module);
             return module != 0;
         }},
        {"KRL_LoadModule",
         [&] {
             const KRL_Module module = api.KRL_LoadModule("saved.bbm");
             api.KRL_ReleaseModule(module);
             return module != 0;
         }},
        {"KRL_SaveModule",
         [&] {
             const KRL_Module module = api.KRL_LoadModule("saved.bbm");
             const bool written = module != 0 && api.KRL_SaveModule(module) == 1;
             api.KRL_ReleaseModule(module);
             return written;
         }},
        {"KRL_LoadCommandSet",
         [&] {
             const KRL_CommandSet set = api.KRL_LoadCommandSet("test.bcs");
             api.KRL_DeleteCommandSet(set);
             return set != 0;
         }},
        {"KRL_SignModule", [&] { return std::string(api.KRL_SignModule("saved.bbm")).size() == 32; }},
        {"KRL_GenerateDoc",
         [&] { return api.KRL_GenerateDoc("nested.bbs", host.commandSet(), out.c_str(), "", "", "", 0, 1) == 1; }},
        {"KRL_CountInvokerGenerators", [&] { return api.KRL_CountInvokerGenerators() == 4; }},
        {"KRL_GenerateInvoker, built in",
         [&] { return api.KRL_GenerateInvoker(host.commandSet(), out.c_str(), 1) == 1; }},
        {"KRL_GenerateInvoker, a script",
         [&] { return api.KRL_GenerateInvoker(host.commandSet(), out.c_str(), 3) == 1; }},
        {"KRL_GenerateInvoker, a script nesting to the limit",
         [&] {
             return api.KRL_GenerateInvoker(host.commandSet(), out.c_str(), 2) == 0 &&
                    host.lastError().starts_with("Generator script stopped: node printing nested deeper than");
         }},
    };
    for (const std::size_t stack : kHostStacks) {
        runWithStack(stack, [&] {
            for (const Export& e : exports) {
                EXPECT_TRUE(e.works()) << e.name << " on a stack of " << (stack >> 10) << " KB: " << host.lastError();
            }
        });
    }
    api.KRL_SetRepository("", kAllRepositories);
    std::swap(kestrel::invokerGenerators(), registry);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kestrel_test
