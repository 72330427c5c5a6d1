// Compiling scripts into modules: the compile export with the module queries, golden listings of generated code,
// line tables and variable information, reflection built-ins and module annotations.
#include <array>
#include <string>
#include <vector>

#include "engine/runtime/disassembler.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "engine_host.h"
#include "kestrel.h"

namespace kestrel {
namespace {

constexpr const char* kSmallSet =
    ".set \"small\"\n"
    "Print(s$)\n"
    "Sum%(a%, b%)\n"
    "Global hostGlobal%\n";

// The test host on a command set of its own; modules are compiled through the export and inspected inside.
class CompileTest : public kestrel_test::EngineTest {
protected:
    explicit CompileTest(const char* commandSet = kSmallSet) : EngineTest(commandSet) {}

    // Compiles the script (under a fresh name unless one is given); the module or none.
    Module* compile(const std::string& script, int flags = 0, const std::string& name = {}) {
        const KRL_Module handle = host.compile(script, flags, name);
        return handle ? engine().modules.moduleOfHandle(handle) : nullptr;
    }

    // The code listing of one function of a script.
    std::string listing(const std::string& script, const std::string& function) {
        Module* module = compile(script);
        if (!module) return std::string("error: ") + getErrorMessage();
        FunctionRecord* record = module->function(module->findFunction(function));
        return record ? disassembleCode(record->code) : "no function " + function;
    }
};

TEST_F(CompileTest, CompiledModuleAnswersTheModuleQueries) {
    const char* script = "Function f%(a%,b%)\nReturn a+b\nEnd Function\n";
    const KRL_Module module = host.compile(script, 0, "t.bbm");
    ASSERT_NE(module, 0u) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_CountFunctions(module), 2);
    EXPECT_STREQ(KRL_GetFunctionName(module, 0), "_main");
    EXPECT_STREQ(KRL_GetFunctionName(module, 1), "f");
    EXPECT_STREQ(KRL_GetFullFuncName(module, 1), "f%(%,%)");
    EXPECT_EQ(KRL_FindFunction(module, "F"), 1);
    EXPECT_EQ(KRL_FindFunction(module, "f("), -1);
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetModuleName(module), "t.bbm");
    EXPECT_STREQ(KRL_GetModuleCmdSetName(module), "small");
    // Two int parameters and two int temporaries: a frame of four int cells.
    const std::string listing = disassembleModule(*engine().modules.moduleOfHandle(module));
    EXPECT_NE(listing.find("function 1 f f%(%,%)\nlocals 2 0 0 0 0 0 0 0\nparams 2 0 0 0 0 0 0 0\n"
                           "frame 4 0 0 0 0 0 0 0\n0000 LILOAD 2\n"),
              std::string::npos)
        << listing;

    EXPECT_EQ(host.compile(script, 0, "t.bbm"), 0u);
    EXPECT_EQ(KRL_GetLastError(), 1);
    EXPECT_STREQ(KRL_GetLastErrorMsg(), "Module 't.bbm' already loaded");
    EXPECT_STREQ(KRL_GetModuleName(module), "t.bbm");  // the first module stays loaded
}

TEST_F(CompileTest, GoldenListings) {
    const struct {
        const char* script;
        const char* function;
        const char* code;
    } cases[] = {
        {"Function f%(a%,b%)\nReturn a+b\nEnd Function\n", "f",
         "0000 LILOAD 2\n0005 LILOAD 2\n0010 IADD\n0011 IRET\n0012 ICONST 0\n0017 IRET\n"},
        // The main program marks its module initialised before its default return.
        {"Function g()\nEnd Function\n", "_main", "0000 NOP\n0001 INITIALIZED\n0002 ICONST 0\n0007 IRET\n"},
        {"Print \"hi\"\n", "_main", "0000 SCONST \"hi\"\n0004 CMD -1\n0009 INITIALIZED\n0010 ICONST 0\n0015 IRET\n"},
        // A command-set global is read and written by the host through its variable id.
        {"Function h()\nhostGlobal = Sum(hostGlobal, 2)\nEnd Function\n", "h",
         "0000 ICONST 0\n0005 CMD 20\n0010 ICONST 2\n0015 CMD -1\n0020 ICONST 0\n0025 CMD 21\n"
         "0030 ICONST 0\n0035 IRET\n"},
        // Global arrays: the reference, the indexes first to last, then the element operation.
        {"Dim a%(2, 3)\nFunction e%(i%)\na(i, 1) = i\nReturn a(1, i) + ArraySize(a, 1)\nEnd Function\n", "e",
         "0000 GAILOAD 0\n0005 LILOAD 1\n0010 ICONST 1\n0015 LILOAD 3\n0020 ISETELT\n0021 GAILOAD 0\n"
         "0026 ICONST 1\n0031 LILOAD 2\n0036 IGETELT\n0037 GAILOAD 0\n0042 ICONST 1\n0047 IARRAY_SIZE\n0048 IADD\n"
         "0049 IRET\n0050 ICONST 0\n0055 IRET\n"},
        // A function without a type suffix returns an int.
        {"Function g()\nEnd Function\n", "g", "0000 NOP\n0001 ICONST 0\n0006 IRET\n"},
        {"Function h$(s$)\nEnd Function\n", "h", "0000 NOP\n0001 SCONST \"\"\n0003 SRET\n"},
        // A local above two parameters, read at depth 1 and stored at depth 1.
        {"Function k#(x#, y#)\nLocal z# = x * y\nReturn z\nEnd Function\n", "k",
         "0000 LFLOAD 3\n0005 LFLOAD 3\n0010 FMUL\n0011 LFSTORE 2\n0016 LFLOAD 1\n0021 FRET\n"
         "0022 FCONST 0\n0027 FRET\n"},
        {"Function m%(n%)\nIf n > 0 Then\nReturn 1\nElse\nReturn 2\nEndIf\nEnd Function\n", "m",
         "0000 LILOAD 1\n0005 ICONST 0\n0010 IGT\n0011 JMPF 11 (-> 0027)\n0016 ICONST 1\n0021 IRET\n"
         "0022 JMP 6 (-> 0033)\n0027 ICONST 2\n0032 IRET\n0033 ICONST 0\n0038 IRET\n"},
        // The limit stays on the stack during the loop: the control variable is 5 cells down when it is stored.
        {"Function c()\nLocal i%\nFor i = 1 To 3\nPrint i\nNext\nEnd Function\n", "c",
         "0000 ICONST 3\n0005 IDUP\n0006 ICONST 1\n0011 IDUP\n0012 LISTORE 5\n0017 ILT\n"
         "0018 JMPT 35 (-> 0058)\n0023 LILOAD 2\n0028 I2S\n0029 CMD -1\n0034 IDUP\n0035 LILOAD 3\n"
         "0040 ICONST 1\n0045 IADD\n0046 IDUP\n0047 LISTORE 5\n0052 IGE\n0053 JMPT -35 (-> 0023)\n"
         "0058 IPOP\n0059 ICONST 0\n0064 IRET\n"},
        // "Exit" jumps behind the loop.
        {"Function w(n%)\nWhile n\nn = n - 1\nIf n = 5 Then Exit\nWend\nEnd Function\n", "w",
         "0000 LILOAD 1\n0005 JMPF 47 (-> 0057)\n0010 LILOAD 1\n0015 ICONST 1\n0020 ISUB\n0021 LISTORE 2\n"
         "0026 LILOAD 1\n0031 ICONST 5\n0036 IEQ\n0037 JMPF 5 (-> 0047)\n0042 JMP 10 (-> 0057)\n"
         "0047 LILOAD 1\n0052 JMPT -47 (-> 0010)\n0057 ICONST 0\n0062 IRET\n"},
        // The last "Case" written is tested first; every case ends where the selector is dropped.
        {"Function s(n%)\nSelect n\nCase 1\nPrint \"one\"\nCase 2\nPrint \"two\"\nDefault\nStop\nEnd Select\n"
         "End Function\n",
         "s",
         "0000 LILOAD 1\n0005 IDUP\n0006 ICONST 2\n0011 IEQ\n0012 JMPF 15 (-> 0032)\n0017 SCONST \"two\"\n"
         "0022 CMD -1\n0027 JMP 28 (-> 0060)\n0032 IDUP\n0033 ICONST 1\n0038 IEQ\n0039 JMPF 15 (-> 0059)\n"
         "0044 SCONST \"one\"\n0049 CMD -1\n0054 JMP 1 (-> 0060)\n0059 STOP\n0060 IPOP\n0061 ICONST 0\n"
         "0066 IRET\n"},
        // A text chain is added from its left: each piece is appended to the text made so far.
        {"Function t$(s$, i%)\ns = s + i + \",\"\nReturn s\nEnd Function\n", "t",
         "0000 LSLOAD 1\n0005 LILOAD 1\n0010 I2S\n0011 SADD\n0012 SCONST \",\"\n0015 SADD\n0016 LSSTORE 2\n"
         "0021 LSLOAD 1\n0026 SRET\n0027 SCONST \"\"\n0029 SRET\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listing(c.script, c.function), c.code) << c.script;
    }
}

// Functions go _main, exported functions, methods of exported classes, other functions, methods of other classes;
// classes go exported first. Method slots are the parser's first, then each class's special methods, looked up in
// the order Delete, New, OnWriteObject, OnReadObject, Clone, ToString, Compare.
TEST_F(CompileTest, ModulesNumberFunctionsAndClassesExportedFirst) {
    const char* script =
        "Inner\nType Hidden\nMethod h()\nEnd Method\nEnd Type\nEndInner\n"
        "Function A()\nEnd Function\n"
        "Type T\nField x%, label$\nMethod m1()\nx = x + 1\nEnd Method\nMethod m2()\nEnd Method\n"
        "Method ToString$()\nReturn label\nEnd Method\nMethod Delete()\nEnd Method\nEnd Type\n"
        "Function B()\nLocal t.T = New T\nt\\m1()\nEnd Function\n"
        "Inner\nFunction C()\nEnd Function\nEndInner\n";
    Module* module = compile(script);
    ASSERT_NE(module, nullptr) << getErrorMessage();
    std::vector<std::string> names;
    for (int32_t i = 0; i < module->functionCount(); ++i) names.emplace_back(module->function(i)->signature.shortName());
    EXPECT_EQ(names, (std::vector<std::string>{"_main", "A", "B", "T.m1", "T.m2", "T.ToString", "T.delete", "C",
                                               "Hidden.h"}));
    EXPECT_EQ(module->exportedFunctionCount, 7);
    ASSERT_EQ(module->classCount(), 2);
    EXPECT_EQ(module->exportedClassCount, 1);
    const ClassRecord& t = *module->classRecord(0);
    EXPECT_EQ(t.name, "T");
    EXPECT_EQ(module->classRecord(1)->name, "Hidden");
    EXPECT_EQ(t.firstMethod, 3);
    EXPECT_EQ(t.lastMethod, 6);
    EXPECT_EQ(module->classRecord(1)->firstMethod, 8);
    ASSERT_EQ(module->methodSlotRefs.size(), 3u);
    EXPECT_EQ(module->methodSlotRefs[0].methodName, "m1");
    EXPECT_EQ(module->methodSlotRefs[1].methodName, "delete");
    EXPECT_EQ(module->methodSlotRefs[2].methodName, "ToString");
    EXPECT_EQ(t.specialSlots, (std::array<int32_t, SPECIAL_METHOD_COUNT>{-1, 1, -1, -1, -1, 2, -1}));
    // Fields are addressed 4 bytes apart (an unsuffixed method returns an int); a destructor returns with
    // RET_FROM_DEL.
    EXPECT_EQ(disassembleCode(module->function(3)->code),
              "0000 LRLOAD 1\n0005 IGETFIELD 0\n0010 ICONST 1\n0015 IADD\n0016 LRLOAD 1\n0021 ISETFIELD 0\n"
              "0026 ICONST 0\n0031 IRET\n");
    EXPECT_EQ(disassembleCode(module->function(5)->code),
              "0000 LRLOAD 1\n0005 SGETFIELD 4\n0010 SRET\n0011 SCONST \"\"\n0013 SRET\n");
    EXPECT_EQ(disassembleCode(module->function(6)->code), "0000 NOP\n0001 RET_FROM_DEL\n");
}

TEST_F(CompileTest, FlagsKeepLineTablesAndVariableInformation) {
    const char* script = "Global g%\nFunction f%(a%)\nLocal b$ = \"x\"\nReturn a\nEnd Function\n";
    Module* plain = compile(script, 0);
    ASSERT_NE(plain, nullptr) << getErrorMessage();
    EXPECT_FALSE(plain->function(1)->lineTable.hasLines());
    EXPECT_TRUE(plain->function(1)->localNames.empty());
    EXPECT_TRUE(plain->globalNames.empty());
    EXPECT_EQ(plain->globalCounts[VALUE_INT], 1);

    Module* full = compile(script, KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    ASSERT_NE(full, nullptr) << getErrorMessage();
    EXPECT_EQ(full->flags, 3);
    const FunctionRecord& f = *full->function(1);
    // One entry for the Local line and one for the Return line after it.
    const std::vector<LineTable::LineEntry> lines = f.lineTable.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[1].line, lines[0].line);
    EXPECT_EQ(f.lineTable.lineAt(0, false), lines[0].line);
    EXPECT_EQ(f.lineTable.fileAt(0, false, f.module->sourceFileNames()), "<string>");
    EXPECT_EQ(f.localNames.names(), (std::vector<std::string_view>{"a", "b"}));
    ASSERT_EQ(f.localRecords.size(), 1u);
    EXPECT_EQ(f.localRecords[0].typeCode, VAR_TYPE_STRING);
    EXPECT_EQ(full->globalNames.names(), (std::vector<std::string_view>{"g"}));
}

TEST_F(CompileTest, ExitLeavesOnlyItsLoopWithTheLoopsTemporariesDropped) {
    // Inside the Select inside the For, the selector and the limit are on the int stack: Exit pops both.
    const std::string code = listing(
        "Function e()\nLocal i%\nFor i = 1 To 9\nSelect i\nCase 3\nExit\nEnd Select\nNext\nEnd Function\n", "e");
    EXPECT_NE(code.find("IPOP_x 2\n"), std::string::npos) << code;
    // Nested loops: the inner Exit pops nothing of the outer loop's limit.
    const std::string nested = listing(
        "Function n()\nLocal i%\nFor i = 1 To 9\nWhile i\nExit\nWend\nNext\nEnd Function\n", "n");
    EXPECT_EQ(nested.find("POP_x"), std::string::npos) << nested;
}

TEST_F(CompileTest, ForLoopStepsChooseTheirTests) {
    // Entry test, then the back-edge test after the step is added.
    const struct {
        const char* step;
        const char* entry;
        const char* backEdge;
    } cases[] = {
        {"", "ILT\n", " IGE\n"},
        {" Step -2", "IGT\n", " ILE\n"},
        // A zero step drops the start and the limit copy and skips the body.
        {" Step 0", "IPOP\n0018 IPOP\n0019 ICONST 1\n", " ILE\n"},
    };
    for (const auto& c : cases) {
        const std::string code =
            listing(std::string("Function c()\nLocal i%\nFor i = 9 To 3") + c.step + "\nStop\nNext\nEnd Function\n", "c");
        EXPECT_NE(code.find(std::string("0017 ") + c.entry), std::string::npos) << c.step << "\n" << code;
        EXPECT_NE(code.find(c.backEdge, code.find(" IADD\n")), std::string::npos) << c.step << "\n" << code;
    }
}

class ReflectingCompileTest : public CompileTest {
protected:
    ReflectingCompileTest() : CompileTest(".set \"reflecting\"\n!reflection\n") {}
};

TEST_F(ReflectingCompileTest, ReflectionBuiltInsCallTheirOperation) {
    EXPECT_EQ(listing("Function r$(c%)\nReturn GetClassName(c) + GetFieldName(c, CountClassFields(c) - 1)\n"
                      "End Function\n",
                      "r"),
              "0000 LILOAD 1\n0005 REFLECT_API_PREFIX 9\n0010 LILOAD 1\n0015 LILOAD 2\n"
              "0020 REFLECT_API_PREFIX 17\n0025 ICONST 1\n0030 ISUB\n0031 REFLECT_API_PREFIX 19\n0036 SADD\n"
              "0037 SRET\n0038 SCONST \"\"\n0040 SRET\n");
}

class AnnotatingCompileTest : public CompileTest {
protected:
    AnnotatingCompileTest() : CompileTest(".set \"annotated\"\n!annotations\n") {}
};

TEST_F(AnnotatingCompileTest, ModuleAnnotationsReachTheModule) {
    const KRL_Module module = host.compile("@@Author = \"me\"\n@@kind = \"demo\"\nx = 1\n", 0);
    ASSERT_NE(module, 0u) << KRL_GetLastErrorMsg();
    EXPECT_EQ(KRL_CountModuleAnnotations(module), 2);
    EXPECT_STREQ(KRL_GetModuleAnnotationName(module, 0), "Author");
    EXPECT_STREQ(KRL_FindModuleAnnotationByName(module, "KIND"), "demo");
    EXPECT_EQ(KRL_CountImportedModules(module), 0);
}

}  // namespace
}  // namespace kestrel
