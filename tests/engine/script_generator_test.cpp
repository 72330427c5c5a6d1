// Generation through generator scripts: the 'invgen' command set and its numbering, the generator context's
// registry and walks, the invoker's own errors, the shipped outline generator found by the registry and printing
// the game's command set like its golden, and scripts that lack handlers, fail, loop or nest without end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include <unistd.h>

#include "engine/codemodel/invoker_generator.h"
#include "engine/codemodel/statement_nodes.h"
#include "engine/codemodel/scripted/invgen_command_set.h"
#include "engine/codemodel/scripted/invgen_context.h"
#include "engine/codemodel/scripted/invgen_invoker.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"
#include "tests/engine/source_files.h"

namespace {

using namespace kestrel;
using kestrel_test::readFile;
using kestrel_test::sourcePath;

TEST(InvgenCommandSetTest, NumbersTypesAndCommandsAsTheTextSays) {
    const InvgenSet* invgen = InvgenSet::get();
    ASSERT_NE(invgen, nullptr) << KRL_GetLastErrorMsg();
    EXPECT_EQ(invgen->typeCount(), 168);
    EXPECT_EQ(invgen->commandCount(), 175);
    struct Type {
        const char* name;
        int id, below;
    };
    for (const Type& t : {Type{"GenConfig", 0, 0}, Type{"NodeBase", 1, 166}, Type{"NodeCodeModule", 2, 1},
                          Type{"NodeType", 3, 0}, Type{"NodeIf", 80, 0}, Type{"NodeStatement", 54, 52},
                          Type{"NodeStatementList", 106, 0}, Type{"NodeExpression", 107, 60},
                          Type{"NodeBinaryExpr", 127, 18}, Type{"NodeBoolLiteral", 167, 0}}) {
        EXPECT_EQ(invgen->typeId(t.name), t.id) << t.name;
        EXPECT_EQ(invgen->below(t.id), t.below) << t.name;
    }
    struct Command {
        int number;
        const char* name;
    };
    for (const Command& c : {Command{256, "getCmdSetName"}, Command{263, "q_"}, Command{264, "quote"},
                             Command{275, "gen"}, Command{362, "getTestExpr"}, Command{414, "getStmtAt"},
                             Command{430, "getName"}}) {
        ASSERT_NE(invgen->command(c.number), nullptr) << c.number;
        EXPECT_EQ(invgen->command(c.number)->name.view(), c.name) << c.number;
    }
    EXPECT_EQ(invgen->command(255), nullptr);
    EXPECT_EQ(invgen->command(431), nullptr);
    for (int number = 256; number <= 430; ++number) {
        EXPECT_TRUE(invgenServes(*invgen->command(number))) << number;
    }
    // The engine keeps the set for its generator scripts: a host cannot delete it.
    EXPECT_EQ(KRL_DeleteCommandSet(invgen->handle()), 0);
    EXPECT_EQ(KRL_GetLastError(), 4);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid command set handle");
    EXPECT_NE(engine().commandSets.find(invgen->handle()), nullptr);
}

TEST(InvgenContextTest, RegistersOnceAndWalksTheTypeRanges) {
    std::unique_ptr<InvgenContext> context = InvgenContext::create("invgen", false);
    ASSERT_NE(context, nullptr) << KRL_GetLastErrorMsg();
    int a = 0, b = 0, statement = 0, sum = 0, product = 0;
    const int func = 69, stmt = 54, ifType = 80, binary = 127, add = 142, mul = 145;
    const int first = context->registerObject(&a, func);
    const int second = context->registerObject(&b, func);
    EXPECT_EQ(context->first(func), second);
    EXPECT_EQ(context->after(second), first);
    EXPECT_EQ(context->after(first), 0);
    EXPECT_EQ(context->last(func), first);
    EXPECT_EQ(context->registerObject(nullptr, func), 0);
    // A node keeps the handle and type of its first registration.
    const int asStatement = context->registerObject(&statement, stmt);
    EXPECT_EQ(context->registerObject(&statement, ifType), asStatement);
    EXPECT_EQ(context->first(ifType), 0);
    EXPECT_EQ(context->firstRec(stmt), asStatement);
    EXPECT_EQ(context->beforeRec(asStatement, stmt), 0);
    // Over a type with its subtypes: ascending type ids, and 0 at the end, never a sentinel.
    const int asMul = context->registerObject(&product, mul);
    const int asAdd = context->registerObject(&sum, add);
    EXPECT_EQ(context->firstRec(binary), asAdd);
    EXPECT_EQ(context->afterRec(asAdd, binary), asMul);
    EXPECT_EQ(context->afterRec(asMul, binary), 0);
    EXPECT_EQ(context->lastRec(binary), asMul);
    EXPECT_EQ(context->beforeRec(asMul, binary), asAdd);
    // Moving within a type's list, and refused across types.
    EXPECT_TRUE(context->insertBefore(first, second));
    EXPECT_EQ(context->first(func), first);
    EXPECT_FALSE(context->insertAfter(first, asAdd));
    EXPECT_EQ(context->objectToString(0), "[Null]");
    EXPECT_EQ(context->objectToString(9999), "[Null]");
    // An object's text form is the handle the script holds, the same in every run.
    EXPECT_EQ(context->objectToString(first), "[0x00000001]");
    EXPECT_EQ(context->objectToString(second), "[0x00000002]");
    EXPECT_EQ(context->object(9999), nullptr);
}

// The invoker's own errors: each ends the loop with false and its code and whole message, leaving the run where it
// stopped, with what the request had put on the int stack as the invoker left it (a field request with a type id
// past the set's keeps its handle; a field request on a node pops it, GenConfig's field asked of a node's handle
// too, as does a method call on a node of another class). Verified 'invgen' modules never make the field and global requests, so those come from a context of a set
// that has such members, run by the invoker in place of the generator's own.
TEST(InvgenInvokerTest, ItsOwnErrorsEndTheLoopWithTheirMessage) {
    std::unique_ptr<InvgenContext> generator = InvgenContext::create("invgen", false);
    ASSERT_NE(generator, nullptr) << KRL_GetLastErrorMsg();
    InvgenContext::makeCurrent(generator.get());
    struct Comment : ObjComment {
        using ObjComment::ObjComment;
        CodeWriter& gen(CodeWriter& writer) override { return writer; }
    } comment(nullptr, "a node of another class");
    const int node = generator->registerObject(&comment, InvgenSet::get()->typeId("NodeComment"));

    std::string setText = ".set \"members\"\nGlobal g%\nDim arr%(4)\n";
    for (int i = 0; i <= 200; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "T%03d", i);
        setText += std::string("Type ") + name + "\nField f%\nEnd Type\n";
    }
    const KRL_CommandSet members = KRL_CreateCommandSet(setText.c_str());
    ASSERT_NE(members, 0u) << KRL_GetLastErrorMsg();
    const CommandSet& membersSet = **engine().commandSets.find(members);
    ASSERT_EQ(membersSet.findClass("T002", false)->index, 2);
    ASSERT_EQ(membersSet.findClass("T200", false)->index, 200);
    const KRL_Context membersContext = KRL_CreateContext(members, 0);
    const KRL_Module onMembers = KRL_CompileString(
        "Function nodeField%(o.T002)\nReturn o\\f\nEnd Function\n"
        "Function farType%(o.T200)\nReturn o\\f\nEnd Function\n"
        "Function configField%(o.T000)\nReturn o\\f\nEnd Function\n"
        "Function readGlobal%(o.T000)\nReturn g\nEnd Function\n"
        "Function writeGlobal%(o.T000)\ng = 5\nEnd Function\n"
        "Function readElement%(o.T000)\nReturn arr(1)\nEnd Function\n"
        "Function writeElement%(o.T000)\narr(1) = 5\nEnd Function\n",
        members, "members.bbm", 0);
    ASSERT_NE(onMembers, 0u) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_MapModule_(membersContext, onMembers), 1) << KRL_GetLastErrorMsg();
    const KRL_Module onInvgen = KRL_CompileString(
        "Function wrongClass%(n:NodeIf)\nLocal t:NodeExpression = n.getTestExpr()\nEnd Function\n"
        "Function stepped%(n:NodeIf)\nReturn 1\nEnd Function\n",
        InvgenSet::get()->handle(), "on_invgen.bbm", KRL_CF_DEBUG_INFO);
    ASSERT_NE(onInvgen, 0u) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_MapModule_(generator->engineContext(), onInvgen), 1) << KRL_GetLastErrorMsg();
    ASSERT_EQ(KRL_StartDebug(generator->engineContext()), 1);
    ASSERT_EQ(KRL_SetBreakPoint("<STRING>", 5, 1), 1);
    for (const auto& [context, module] :
         {std::pair{membersContext, onMembers}, {generator->engineContext(), onInvgen}}) {
        KRL_SelectContext(context);
        ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context, module, "_main")), 1);
        ASSERT_TRUE(invgenInvoke()) << KRL_GetLastErrorMsg();
        KRL_PopInt();
    }

    const std::string outOfSync = "Fatal error: the invoker seems to be out of sync with the 'invgen' command set";
    enum class Handle { None, Kept, Popped };
    const struct {
        const char* function;
        bool onInvgen;
        int code;
        std::string message;
        Handle handle;
        int intsLeft;  // of those the request put on the stack
    } cases[] = {
        {"farType", false, 1,
         "Fatal error : unknown exposed type or field, the invoker seems to be out of sync with the 'invgen' command "
         "set",
         Handle::Kept, 1},
        {"nodeField", false, 1, outOfSync, Handle::Popped, 0},
        {"configField", false, 1, outOfSync, Handle::Popped, 0},  // GenConfig's type, a node's handle
        {"readGlobal", false, 1, outOfSync, Handle::None, 0},   // 20: the global's id popped
        {"writeGlobal", false, 1, outOfSync, Handle::None, 1},  // 21: the value stays
        {"readElement", false, 1, outOfSync, Handle::None, 1},  // 22: the index stays
        {"writeElement", false, 1, outOfSync, Handle::None, 2},  // 23: the index and the value stay
        {"wrongClass", true, 1, outOfSync, Handle::Popped, 0},
        // A debugger stop at the breakpoint (result 30), last: the context then steps.
        {"stepped", true, 1,
         "Fatal error : unknown command of id 30, the invoker seems to be out of sync with the 'invgen' command set",
         Handle::None, 0},
    };
    for (const auto& c : cases) {
        const KRL_Context context = c.onInvgen ? generator->engineContext() : membersContext;
        KRL_SelectContext(context);
        KRL_PushInt(node);
        ASSERT_EQ(KRL_SelectEntryPoint(KRL_FindEntryPoint(context, c.onInvgen ? onInvgen : onMembers, c.function)), 1)
            << c.function << ": " << KRL_GetLastErrorMsg();
        // The function's frame: its parameter and locals, above which the request puts its ints.
        const Context& running = *engine().findContext(context);
        const int frameTop = running.ints.used();
        clearError();
        EXPECT_FALSE(invgenInvoke()) << c.function;
        EXPECT_EQ(KRL_GetLastError(), c.code) << c.function;
        EXPECT_EQ(KRL_GetLastErrorMsg(), c.message) << c.function;
        EXPECT_EQ(running.ints.used() - frameTop, c.intsLeft) << c.function;
        if (c.handle == Handle::Kept) {
            EXPECT_EQ(*running.ints.top, node) << c.function;
        }
    }

    KRL_ClearBreakPoints();
    KRL_EndDebug(generator->engineContext());
    engine().debugger.endSession();  // the stop's attempt to reach a debugger is forgotten
    KRL_DeleteContext(membersContext);
    KRL_ReleaseModule(onMembers);
    KRL_ReleaseModule(onInvgen);
    KRL_DeleteCommandSet(members);
    InvgenContext::makeCurrent(nullptr);
}

// Generator modules compiled into a module repository of the test's own, with a registry of the test's own; the
// registry and the limits are put back as they were.
class ScriptGeneratorTest : public testing::Test {
protected:
    void SetUp() override {
        clearError();
        std::swap(invokerGenerators(), savedRegistry);
        folder = std::filesystem::temp_directory_path() / ("script_generator_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        ASSERT_EQ(KRL_SetRepository(folder.c_str(), 7), 1);
        // The built-in generators are in the registry from the first count on.
        registered = static_cast<std::size_t>(KRL_CountInvokerGenerators());
        gameSet = KRL_CreateCommandSet(readFile(sourcePath("tests/engine/data/2961.bcs")).c_str());
        ASSERT_NE(gameSet, 0u) << KRL_GetLastErrorMsg();
        ASSERT_NE(InvgenSet::get(), nullptr);
    }
    void TearDown() override {
        KRL_DeleteCommandSet(gameSet);
        KRL_SetRepository("", 7);
        std::filesystem::remove_all(folder);
        std::swap(invokerGenerators(), savedRegistry);
        setGeneratorScriptTimeLimit(kDefaultGeneratorScriptTimeLimit);
        setGeneratorOutputLimit(kDefaultGeneratorOutputLimit);
    }
    // Compiles the generator source into the module repository as invgen_NAME.bbm.
    void addGenerator(const std::string& name, const std::string& source) {
        const std::string module = "invgen_" + name + ".bbm";
        const KRL_Module compiled = KRL_CompileString(source.c_str(), InvgenSet::get()->handle(), module.c_str(), 0);
        ASSERT_NE(compiled, 0u) << KRL_GetLastErrorMsg();
        ASSERT_EQ(KRL_SaveModule(compiled), 1);
        KRL_ReleaseModule(compiled);
    }
    // The file the generator writes for the game's command set; "" when the export fails.
    std::string generate(int index, int* result = nullptr) {
        const std::filesystem::path out = folder / "out.txt";
        std::filesystem::remove(out);
        const int answer = KRL_GenerateInvoker(gameSet, out.c_str(), index);
        if (result) *result = answer;
        return readFile(out);
    }

    InvokerGeneratorRegistry savedRegistry;
    std::filesystem::path folder;
    std::size_t registered = 0;
    KRL_CommandSet gameSet = 0;
};

TEST_F(ScriptGeneratorTest, ShippedOutlineGeneratorGivesTheGoldenModule) {
    addGenerator("outline", readFile(sourcePath("data/generators/invgen_outline.bbs")));
    ASSERT_EQ(KRL_CountInvokerGenerators(), static_cast<int>(registered) + 1);
    const int index = static_cast<int>(registered);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(index), "OutlineGenerator");
    EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(index), "Prints the invoker module as a language-neutral outline");
    ASSERT_EQ(KRL_GetInvokerGeneratorFileExtCount(index), 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(index, 0), "txt");
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(index, 1), "outline");
    // Counting again registers nothing twice.
    EXPECT_EQ(KRL_CountInvokerGenerators(), static_cast<int>(registered) + 1);

    int result = 0;
    const std::string text = generate(index, &result);
    ASSERT_EQ(result, 1) << KRL_GetLastErrorMsg();
    EXPECT_EQ(text, readFile(sourcePath("tests/engine/data/2961_invoker_outline.txt")));
    EXPECT_EQ(text.find("<!!! missing"), std::string::npos);
    EXPECT_EQ(generate(index), text) << "a second run prints the same";
}

TEST_F(ScriptGeneratorTest, MissingHandlersPrintTheirMarker) {
    const std::string config = "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n";
    addGenerator("bare", "@@name = \"Bare\"\n" + config);
    // Handlers are found without regard to case.
    addGenerator("partial", "p_(\"head\"); n_()\n" + config +
                                "Function codemodule_GEN%(m:NodeCodeModule)\n"
                                "    p_(m.getName() + \": \")\n    Local f:NodeFunc = m.getFuncAt(0)\n    f.gen(); n_()\n"
                                "    p_(\"end\")\n    Return 0\nEnd Function\n");
    const int count = KRL_CountInvokerGenerators();
    ASSERT_EQ(count, static_cast<int>(registered) + 2);
    // The listing is sorted: invgen_bare before invgen_partial. What the annotations leave out has its default.
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(count - 2), "Bare");
    EXPECT_STREQ(KRL_GetInvokerGeneratorDescr(count - 2), "No description");
    EXPECT_EQ(KRL_GetInvokerGeneratorFileExtCount(count - 2), 0);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(count - 1), "Unknown generator");
    int result = 0;
    EXPECT_EQ(generate(count - 2, &result), "<!!! missing CodeModule_gen !!!>");
    EXPECT_EQ(result, 1);
    // The generation succeeds, and the look-up of the last handler the script lacks leaves its "not found".
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Function 'ScriptCurrentContext_gen' not found");
    const std::string partial = generate(count - 1, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(partial, "head\r\ntest: <!!! missing IntFunc_gen !!!>\r\nend") << partial;
}

TEST_F(ScriptGeneratorTest, WriterCommandsPrintAtTheIndentLevel) {
    // Short and long names are one command each; the level may go below 0, which indents nothing.
    addGenerator("writer", "@@extensions = \"a|\"\n"
                           "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n"
                           "Function CodeModule_gen%(m:NodeCodeModule)\n"
                           "    i_(2); p_(getCmdSetName()); n_()\n"
                           "    unindent(5); print(\"b\"); newline()\n"
                           "    indent(4); p_(\"c\"); q_(); p_(\"abc\"); q_(); n_()\n"
                           "    quote(); print(\"x\")\n"
                           "    Return 7\nEnd Function\n");
    const int index = KRL_CountInvokerGenerators() - 1;
    ASSERT_EQ(KRL_GetInvokerGeneratorFileExtCount(index), 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(index, 0), "a");
    EXPECT_STREQ(KRL_GetInvokerGeneratorFileExt(index, 1), "");
    int result = 0;
    EXPECT_EQ(generate(index, &result), "\t\t2961\r\nb\r\n\tc\"abc\"\r\n\t\"x");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();

    // The level stops at 1000 either way, so that one line cannot carry billions of tabs.
    addGenerator("writer_deep", "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n"
                                "Function CodeModule_gen%(m:NodeCodeModule)\n"
                                "    i_(2000000000); i_(2000000000); p_(\"x\"); n_()\n"
                                "    u_(2000000000); u_(2000000000); u_(2000000000); i_(1001); p_(\"y\")\n"
                                "    Return 0\nEnd Function\n");
    EXPECT_EQ(generate(KRL_CountInvokerGenerators() - 1, &result), std::string(1000, '\t') + "x\r\n\ty");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
}

TEST_F(ScriptGeneratorTest, CommandSetFileMakesTheScriptRebuiltFromItsSource) {
    const std::string head = "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n"
                             "Function CodeModule_gen%(m:NodeCodeModule)\n    p_(";
    const std::string tail = ")\n    Return 0\nEnd Function\n";
    addGenerator("REBUILT", head + "\"stored\"" + tail);
    std::filesystem::rename(folder / "invgen_REBUILT.bbm", folder / "invgen_REBUILT.BBM");
    const int index = KRL_CountInvokerGenerators() - 1;
    ASSERT_STREQ(KRL_GetInvokerGeneratorName(index), "Unknown generator");
    EXPECT_EQ(generate(index), "stored");
    // With "invgen.bcs" in the command-set repository the source beside the module is compiled and saved.
    std::ofstream(folder / "invgen_REBUILT.bbs") << head + "\"rebuilt\"" + tail;
    std::ofstream(folder / "invgen.bcs") << KRL_MAIN_CMD_SET_DEF_invgen;
    int result = 0;
    EXPECT_EQ(generate(index, &result), "rebuilt");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
    // A source that does not compile fails the generation with its compile error.
    std::ofstream(folder / "invgen_REBUILT.bbs") << "Function (";
    EXPECT_EQ(generate(index, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(KRL_GetLastError(), 2);
    // An "invgen.bcs" that does not parse gives the rebuild no command set: the stored module is not used either.
    std::ofstream(folder / "invgen_REBUILT.bbs") << head + "\"rebuilt\"" + tail;
    std::ofstream(folder / "invgen.bcs") << ".set \"invgen\"\nbroken(\n";
    EXPECT_EQ(generate(index, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(KRL_GetLastError(), 4);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Invalid Command set handle");
}

// A script that fails, loops, nests without end or writes without bound fails the generation with its own error;
// the file it would have replaced stays as it was, and nothing is left beside it.
TEST_F(ScriptGeneratorTest, FailingOrRunawayScriptsGiveTheirErrors) {
    setGeneratorScriptTimeLimit(300);
    setGeneratorOutputLimit(4096);
    const std::string config = "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n";
    // The module's first function is printed from within the module's handler; its handler goes on below.
    const std::string nested = config + "Function CodeModule_gen%(m:NodeCodeModule)\n    p_(\"x\")\n"
                                        "    Local f:NodeFunc = m.getFuncAt(0)\n    f.gen()\n    p_(\"y\")\n"
                                        "    Return 0\nEnd Function\nFunction IntFunc_gen%(f:NodeIntFunc)\n";
    struct Case {
        const char* name;
        std::string source;
        int code;
        const char* message;  // the start of the last error's message
    };
    const Case cases[] = {
        {"a_null", config + "Function CodeModule_gen%(m:NodeCodeModule)\n    p_(\"x\")\n"
                            "    Local f:NodeFunc = Null\n    f.gen()\n    p_(\"y\")\n    Return 0\nEnd Function\n",
         11, "Object does not exist"},
        {"b_loop", "Function initGenConfig%(config:GenConfig)\n    While 1\n    Wend\n    Return 0\nEnd Function\n", 1,
         "Generator script stopped: it ran longer than 300 ms"},
        {"c_nesting", config + "Function CodeModule_gen%(m:NodeCodeModule)\n    m.gen()\n    Return 0\nEnd Function\n",
         1, "Generator script stopped: node printing nested deeper than"},
        {"d_no_config", "Function CodeModule_gen%(m:NodeCodeModule)\n    Return 0\nEnd Function\n", 1,
         "Function 'initGenConfig' not found"},
        {"e_main_fails", "Local f:NodeFunc = Null\nf.gen()\n" + config, 11, "Object does not exist"},
        // A handler that fails inside another's run ends both, with its own error: a getter on Null, a script
        // error.
        {"f_nested_fails", nested + "    Local n:NodeFunc = Null\n    Return n.getLocalVarCount()\nEnd Function\n", 11,
         "Object does not exist"},
        {"g_nested_script_error", nested + "    Local zero% = 0\n    Return 1 / zero\nEnd Function\n", 9,
         "Line -1 of file '': Division by zero"},
        {"h_flood", "Function initGenConfig%(config:GenConfig)\n    While 1\n        p_(\"0123456789\"); n_()\n"
                    "    Wend\n    Return 0\nEnd Function\n",
         1, "Generator script stopped: its output would grow past 4096 bytes"},
        {"i_after_null", config + "Function CodeModule_gen%(m:NodeCodeModule)\n    Local f:NodeFunc = Null\n"
                                  "    p_(\"x\")\n    Local g:NodeFunc = After f\n    Return 0\nEnd Function\n",
         11, "Object does not exist"},
    };
    for (const Case& c : cases) addGenerator(c.name, c.source);
    const int count = KRL_CountInvokerGenerators();
    ASSERT_EQ(count, static_cast<int>(registered + std::size(cases)));
    const std::filesystem::path out = folder / "out.txt";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::ofstream(out) << "old";
        clearError();
        EXPECT_EQ(KRL_GenerateInvoker(gameSet, out.c_str(), static_cast<int>(registered + i)), 0) << c.name;
        EXPECT_EQ(KRL_GetLastError(), c.code) << c.name << ": " << KRL_GetLastErrorMsg();
        EXPECT_EQ(std::string(KRL_GetLastErrorMsg()).rfind(c.message, 0), 0u) << c.name << ": " << KRL_GetLastErrorMsg();
        EXPECT_EQ(readFile(out), "old") << c.name;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            EXPECT_NE(entry.path().extension(), ".tmp") << c.name << ": " << entry.path();
        }
    }
}

// Generator modules are known by their folder: another repository's module of the same name is a generator of its
// own, and an entry whose module is no longer in the repository's folder is refused, never run from elsewhere.
TEST_F(ScriptGeneratorTest, EachRepositoryGivesItsOwnGenerators) {
    const auto printing = [](const char* text) {
        return std::string("@@name = \"") + text + "\"\n" +
               "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n"
               "Function CodeModule_gen%(m:NodeCodeModule)\n    p_(\"" + text + "\")\n    Return 0\nEnd Function\n";
    };
    addGenerator("same", printing("first"));
    const int first = KRL_CountInvokerGenerators() - 1;
    ASSERT_STREQ(KRL_GetInvokerGeneratorName(first), "first");

    const std::filesystem::path other = folder / "other";
    std::filesystem::create_directories(other);
    ASSERT_EQ(KRL_SetRepository(other.c_str(), 7), 1);
    addGenerator("same", printing("second"));
    const int second = KRL_CountInvokerGenerators() - 1;
    EXPECT_EQ(second, first + 1);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(second), "second");
    int result = 0;
    EXPECT_EQ(generate(second, &result), "second");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
    EXPECT_EQ(generate(first, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(KRL_GetLastError(), 3);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Module 'invgen_same.bbm' not found");

    ASSERT_EQ(KRL_SetRepository(folder.c_str(), 7), 1);
    EXPECT_EQ(KRL_CountInvokerGenerators(), second + 1);
    EXPECT_EQ(generate(first, &result), "first");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
}

// A module added after a count is listed from the next count on. Reading a module clears the last error first, so
// after a count the last error is what reading its last new module left: none when it was read, its load error when
// it could not be (a damaged file, a link out of the repository's root), listed with the defaults all the same. A
// count that reads no new module leaves the host's error alone.
TEST_F(ScriptGeneratorTest, ModulesJoinTheRegistryAtTheNextCount) {
    const int count = KRL_CountInvokerGenerators();
    addGenerator("late", "@@name = \"Late\"\nFunction initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n");
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(count), "");
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Generator invoker index out of bounds");
    KRL_SetLastError(77, "the host's own");
    EXPECT_EQ(KRL_CountInvokerGenerators(), count + 1);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(count), "Late");
    EXPECT_EQ(KRL_GetLastError(), 0);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "");
    KRL_SetLastError(77, "the host's own");
    EXPECT_EQ(KRL_CountInvokerGenerators(), count + 1);
    EXPECT_EQ(KRL_GetLastError(), 77);

    // A valid generator module outside the root, which a link inside the root leads to.
    const std::filesystem::path outside = folder / "invgen_late.bbm";
    const std::filesystem::path root = folder / "root";
    std::filesystem::create_directories(root);
    ASSERT_EQ(KRL_SetRepository(root.c_str(), 7), 1);
    struct Case {
        const char* file;
        bool linkOut;  // a link to the module outside, else a file that is no module
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"invgen_damaged.bbm", false, 1, "Invalid module file format"},
        {"invgen_linked.bbm", true, 3, "Module 'invgen_linked.bbm' not found"},
    };
    int listed = KRL_CountInvokerGenerators();
    for (const Case& c : cases) {
        if (c.linkOut) {
            std::filesystem::create_symlink(outside, root / c.file);
        } else {
            std::ofstream(root / c.file) << "not a module";
        }
        KRL_SetLastError(77, "the host's own");
        EXPECT_EQ(KRL_CountInvokerGenerators(), listed + 1) << c.file;
        EXPECT_STREQ(KRL_GetInvokerGeneratorName(listed), "Unknown generator") << c.file;
        EXPECT_EQ(KRL_GetLastError(), c.code) << c.file;
        EXPECT_STREQ(KRL_GetLastErrorMsg(), c.message) << c.file;
        ++listed;
    }
    // A module that could not be read is followed by one that can: the later read clears the earlier error.
    std::ofstream(root / "invgen_x_damaged.bbm") << "not a module";
    std::filesystem::copy_file(outside, root / "invgen_y_good.bbm");
    KRL_SetLastError(77, "the host's own");
    EXPECT_EQ(KRL_CountInvokerGenerators(), listed + 2);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(listed), "Unknown generator");
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(listed + 1), "Late");
    EXPECT_EQ(KRL_GetLastError(), 0) << KRL_GetLastErrorMsg();

    // A folder named like a module is listed too, and fails as a module that cannot be opened.
    std::filesystem::create_directory(root / "invgen_z_folder.bbm");
    KRL_SetLastError(77, "the host's own");
    EXPECT_EQ(KRL_CountInvokerGenerators(), listed + 3);
    EXPECT_STREQ(KRL_GetInvokerGeneratorName(listed + 2), "Unknown generator");
    EXPECT_EQ(KRL_GetLastError(), 3) << KRL_GetLastErrorMsg();
}

// A handler that prints the same child twice runs the child's handler twice with the one handle the node has; a
// generation that follows a failed one starts afresh and prints everything.
TEST_F(ScriptGeneratorTest, ChildPrintedTwiceKeepsItsHandleAndANewGenerationStartsAfresh) {
    const std::string config = "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n";
    addGenerator("a_fails", config + "Function CodeModule_gen%(m:NodeCodeModule)\n    p_(\"x\")\n"
                                     "    Local f:NodeFunc = Null\n    f.gen()\n    Return 0\nEnd Function\n");
    addGenerator("b_twice", "Global seen:NodeFunc = Null\n" + config +
                                "Function CodeModule_gen%(m:NodeCodeModule)\n    Local f:NodeFunc = m.getFuncAt(0)\n"
                                "    f.gen()\n    f.gen()\n    Return 0\nEnd Function\n"
                                "Function IntFunc_gen%(f:NodeIntFunc)\n    If seen = Null\n        p_(\"first\")\n"
                                "    Else\n        p_(\" again \" + (seen = f))\n    EndIf\n    seen = f\n"
                                "    Return 0\nEnd Function\n");
    const int count = KRL_CountInvokerGenerators();
    ASSERT_EQ(count, static_cast<int>(registered) + 2);
    int result = 0;
    generate(count - 2, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(KRL_GetLastError(), 11);
    EXPECT_EQ(generate(count - 1, &result), "first again 1");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
}

TEST_F(ScriptGeneratorTest, InitGenConfigChoosesTheObjectOrientedForm) {
    // The outline generator asking for the object-oriented form: any value but 0 sets the flag, which reads back
    // as 1, and the module differs from the plain one.
    std::string source = readFile(sourcePath("data/generators/invgen_outline.bbs"));
    const std::string plain = "    config.generateAsOO = 0\n";
    ASSERT_NE(source.find(plain), std::string::npos);
    source.replace(source.find(plain), plain.size(),
                   "    config.generateAsOO = 5\n    p_(\"OO=\" + config.generateAsOO); n_()\n");
    addGenerator("outline", source);
    ASSERT_EQ(KRL_CountInvokerGenerators(), static_cast<int>(registered) + 1);
    int result = 0;
    const std::string text = generate(static_cast<int>(registered), &result);
    ASSERT_EQ(result, 1) << KRL_GetLastErrorMsg();
    const std::string header = "' Invoker module outline for the command set '2961'\r\nOO=1\r\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    const std::string golden = readFile(sourcePath("tests/engine/data/2961_invoker_outline.txt"));
    EXPECT_NE(text.substr(header.size()), golden.substr(golden.find('\n') + 1));
}

// A script's index outside a list's count reaches no node: the getter answers Null.
TEST_F(ScriptGeneratorTest, IndexedGettersAnswerNullOutsideTheCount) {
    addGenerator("bounds", "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n"
                           "Function CodeModule_gen%(m:NodeCodeModule)\n"
                           "    Local n% = m.getFuncCount()\n"
                           "    p_((m.getFuncAt(0) <> Null) + \" \" + (m.getFuncAt(n - 1) <> Null) + \" \")\n"
                           "    p_((m.getFuncAt(-1) = Null) + \" \" + (m.getFuncAt(n) = Null) + \" \")\n"
                           "    p_((m.getFuncAt(2000000000) = Null) + \" \" + (m.getConstAt(-7) = Null))\n"
                           "    Return 0\nEnd Function\n");
    int result = 0;
    EXPECT_EQ(generate(KRL_CountInvokerGenerators() - 1, &result), "1 1 1 1 1 1");
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
}

// The engine's requests on the nodes a script holds: a type's first and last, a node's neighbours, moving a node
// within its type's list, and a node's text. Nodes enter the front of their type's list when first handed over.
TEST_F(ScriptGeneratorTest, ScriptsWalkTheNodesTheyHold) {
    addGenerator("walks", "Function initGenConfig%(config:GenConfig)\n    Return 0\nEnd Function\n"
                          "Function CodeModule_gen%(m:NodeCodeModule)\n"
                          "    Local a:NodeFunc = m.getFuncAt(0)\n"
                          "    Local b:NodeFunc = m.getFuncAt(1)\n"
                          "    p_((First NodeFunc = b) + \" \" + (After b = a) + \" \" + (After a = Null) + \" \")\n"
                          "    p_((Last NodeFunc = a) + \" \" + (Before a = b) + \" \" + (Before b = Null) + \" \")\n"
                          "    Insert b After a\n"
                          "    p_((First NodeFunc = a) + \" \" + (Last NodeFunc = b) + \" \" + Str(a))\n"
                          "    Return 0\nEnd Function\n");
    int result = 0;
    const std::string text = generate(KRL_CountInvokerGenerators() - 1, &result);
    EXPECT_EQ(result, 1) << KRL_GetLastErrorMsg();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(1 1 1 1 1 1 1 1 \[0x[0-9a-f]{8}\])"))) << text;
}

}  // namespace
