// Programs of several modules: a module imports another's functions and classes with Using, mapping it maps the
// imports first, their main programs run once before the importer's, classes are shared across modules, and what an importing module relies on (the imported module, its functions, its classes' field layouts)
// is checked when it is mapped. Module files go through a module repository in a folder of its own.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine_host.h"
#include "source_files.h"

namespace kestrel_test {
namespace {

namespace fs = std::filesystem;

// The test host's command set with the classes option, under which a type may extend another, and reflection.
const std::string kClassesCommandSet = std::string(kTestCommandSet) + "!classes\n!reflection\n";

class ModuleImportsTest : public EngineTest {
protected:
    ModuleImportsTest() : EngineTest(kClassesCommandSet.c_str()) {
        char pattern[] = "/tmp/kestrel-imports-XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        EXPECT_EQ(api().KRL_SetRepository(folder_.c_str(), KRL_REPOSITORY_MODULE), 1);
    }
    ~ModuleImportsTest() override {
        api().KRL_SetRepository("", KRL_REPOSITORY_MODULE);
        if (!folder_.empty()) fs::remove_all(folder_);
    }

    const EngineApi& api() const { return host.api(); }

    // Compiles the script under the name, saves its file and releases it; false with a test failure.
    bool saveModule(const std::string& name, const std::string& script, int flags = KRL_CF_DEBUG_INFO) {
        const KRL_Module module = api().KRL_CompileString(script.c_str(), host.commandSet(), name.c_str(), flags);
        EXPECT_NE(module, 0u) << name << ": " << host.lastError();
        if (!module) return false;
        const bool saved = api().KRL_SaveModule(module) == 1;
        EXPECT_TRUE(saved) << host.lastError();
        api().KRL_ReleaseModule(module);
        return saved;
    }

    // Loads the module file (the host keeps the reference) and maps it; 1 or 0 as KRL_MapModule_ answers.
    int loadAndMap(const std::string& name, KRL_Module& module) {
        module = api().KRL_LoadModule(name.c_str());
        EXPECT_NE(module, 0u) << host.lastError();
        if (!module) return 0;
        host.keep(module);
        return api().KRL_MapModule_(host.context(), module);
    }

    std::string folder_;
};

// A module with a class P (two fields and two methods), an exported function that calls a method virtually, and a
// main program that prints.
constexpr const char* kModuleA =
    "Print \"a main\"\n"
    "Global made% = 0\n"
    "Type P\n"
    "  Field x%\n"
    "  Field name$\n"
    "  Method Describe$()\n"
    "    Return \"P \" + x\n"
    "  End Method\n"
    "  Method Bump(by%)\n"
    "    x = x + by\n"
    "  End Method\n"
    "  Method ToString$()\n"
    "    Return \"P(\" + x + \")\"\n"
    "  End Method\n"
    "End Type\n"
    "Function MakeP.P(x%)\n"
    "  Local p.P = New P\n"
    "  p\\x = x\n"
    "  made = made + 1\n"
    "  Return p\n"
    "End Function\n"
    "Function Describe$(p.P)\n"
    "  Return p\\Describe()\n"
    "End Function\n"
    "Function Made%()\n"
    "  Return made\n"
    "End Function\n";

TEST_F(ModuleImportsTest, MappingAnImporterMapsItsImportFirstAndSharesItsClasses) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm",
                           "Using \"a.bbm\"\n"
                           "Print \"b main\"\n"
                           "Local p.P = MakeP(3)\n"
                           "p\\Bump(4)\n"
                           "Print p\\Describe()\n"
                           "Local q.P = New P\n"
                           "q\\x = 9\n"
                           "q\\name = \"nine\"\n"
                           "Print Describe(q) + \" \" + q\\name + \" \" + q\\ToString()\n"
                           "Print Describe(MakeP(1))\n"
                           "Local n% = 0\n"
                           "For item.P = Each P\n"
                           "  n = n + 1\n"
                           "Next\n"
                           "Print \"objects of P: \" + n + \", made by a: \" + Made()\n"));
    KRL_Module b = 0;
    ASSERT_EQ(loadAndMap("b.bbm", b), 1) << host.lastError();
    ASSERT_EQ(api().KRL_CountMappedModules(host.context()), 2);
    EXPECT_STREQ(api().KRL_GetModuleName(api().KRL_GetMappedModule(host.context(), 0)), "a.bbm");
    EXPECT_EQ(api().KRL_GetMappedModule(host.context(), 1), b);

    ASSERT_EQ(host.run(b), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"a main", "b main", "P 7", "P 9 nine P(9)", "P 1",
                                                      "objects of P: 3, made by a: 2"}));
    // The import's main program has run: running the importer again does not run it again.
    host.printed.clear();
    ASSERT_EQ(host.run(b), 0) << host.lastError();
    EXPECT_EQ(host.printed.front(), "b main");
}

TEST_F(ModuleImportsTest, AClassOfTheImporterExtendsAnImportedClass) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm",
                           "Using \"a.bbm\"\n"
                           "Type Q Extends P\n"
                           "  Field extra%\n"
                           "  Method Describe$()\n"
                           "    Return \"Q \" + x + \"/\" + extra\n"
                           "  End Method\n"
                           "End Type\n"
                           "Local q.Q = New Q\n"
                           "q\\x = 9\n"
                           "q\\extra = 2\n"
                           "q\\Bump(1)\n"
                           "Local p.P = MakeP(5)\n"
                           // a's function calls the override virtually; Q inherits P's methods and ToString
                           "Print Describe(q) + \" \" + q\\ToString()\n"
                           "Local n% = 0\n"
                           "For item.P = EachSub P\n"
                           "  n = n + 1\n"
                           "Next\n"
                           "Print \"P and below: \" + n + \", \" + (q IsA P) + \" \" + (p IsA Q)\n"));
    KRL_Module b = 0;
    ASSERT_EQ(loadAndMap("b.bbm", b), 1) << host.lastError();
    ASSERT_EQ(host.run(b), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"a main", "Q 10/2 P(10)", "P and below: 2, 1 0"}));
}

// An array field whose elements are of an imported class holds objects of that class, not of the importer's class
// of the same index: a stream reads them back into it and reflection names it.
TEST_F(ModuleImportsTest, AnArrayFieldOfAnImportedClassKeepsThatClass) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm",
                           "Using \"a.bbm\"\n"
                           "Type Holder\n"
                           "  Field ps.P[1]\n"
                           "End Type\n"
                           "Local h.Holder = New Holder\n"
                           "h\\ps[0] = MakeP(4)\n"
                           "h\\ps[1] = MakeP(5)\n"
                           "Print GetClassName(GetFieldClass(GetObjectClass(h), 0))\n"
                           "WriteObject(\"holder\", h)\n"
                           "Local back.Holder = ReadObject(\"holder\") As Holder\n"
                           "Print back\\ps[0]\\x + \" \" + back\\ps[1]\\x\n"));
    KRL_Module b = 0;
    ASSERT_EQ(loadAndMap("b.bbm", b), 1) << host.lastError();
    EXPECT_EQ(host.run(b), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"a main", "P", "4 5"}));
}

// The variable information of a global array of an imported class names that import, so the module file that keeps
// it loads (its class index is no class of the importer's own).
TEST_F(ModuleImportsTest, AGlobalArrayOfAnImportedClassKeepsItsImport) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm",
                           "Using \"a.bbm\"\n"
                           "Dim ps.P(1)\n"
                           "ps(1) = MakeP(6)\n"
                           "Print ps(1)\\x\n",
                           KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO));
    KRL_Module b = 0;
    ASSERT_EQ(loadAndMap("b.bbm", b), 1) << host.lastError();
    EXPECT_EQ(host.run(b), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"a main", "6"}));
}

// Module files written before object-array fields carried their import load and run as ever:
// old_user.bbm imports old_base.bbm's class P and function MakeP; its class Holder has a field kids.Holder[1] and a
// field p.P. Its main program prints p's x and the classes of the two fields, then writes its holder to a stream and
// prints what it reads back.
TEST_F(ModuleImportsTest, ModuleFilesWrittenBeforeArrayFieldsCarriedTheirImportStillLoad) {
    for (const char* name : {"old_base.bbm", "old_user.bbm"}) {
        fs::copy_file(testData("version1_modules") / name, fs::path(folder_) / name);
    }
    KRL_Module user = 0;
    ASSERT_EQ(loadAndMap("old_user.bbm", user), 1) << host.lastError();
    EXPECT_EQ(host.run(user), 0) << host.lastError();
    EXPECT_EQ(host.printed, (std::vector<std::string>{"7 Holder P", "7 1"}));
}

TEST_F(ModuleImportsTest, AnImportMappedAlreadyIsReusedAndReleasedWithItsImporters) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm", "Using \"a.bbm\"\nPrint Describe(MakeP(2))\n"));
    ASSERT_TRUE(saveModule("c.bbm", "Using \"a.bbm\"\nPrint \"c \" + Made()\n"));
    KRL_Module a = 0, b = 0, c = 0;
    ASSERT_EQ(loadAndMap("a.bbm", a), 1) << host.lastError();
    ASSERT_EQ(loadAndMap("b.bbm", b), 1) << host.lastError();
    ASSERT_EQ(loadAndMap("c.bbm", c), 1) << host.lastError();
    EXPECT_EQ(api().KRL_CountMappedModules(host.context()), 3);
    ASSERT_EQ(host.run(b), 0) << host.lastError();
    ASSERT_EQ(host.run(c), 0) << host.lastError();
    // One mapping of a serves both: its global counts the object b made.
    EXPECT_EQ(host.printed, (std::vector<std::string>{"a main", "P 2", "c 1"}));

    // The context's mappings hold the modules: the host's references can go first.
    api().KRL_ReleaseModule(a);
    api().KRL_ReleaseModule(b);
    api().KRL_ReleaseModule(c);
    EXPECT_STREQ(api().KRL_GetModuleName(a), "a.bbm");
    api().KRL_DeleteContext(host.context());
    EXPECT_EQ(api().KRL_GetModuleName(a), nullptr);
    EXPECT_EQ(api().KRL_GetModuleName(c), nullptr);
}

TEST_F(ModuleImportsTest, ChangedFieldsOfAnImportedClassRefuseTheMapping) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm", "Using \"a.bbm\"\nLocal p.P = New P\np\\x = 1\n"));
    // Added methods leave the layout as it was.
    std::string moreMethods = kModuleA;
    moreMethods.insert(moreMethods.find("End Type"), "  Method Twice%()\n    Return 2 * x\n  End Method\n");
    ASSERT_TRUE(saveModule("a.bbm", moreMethods));
    KRL_Module b = 0;
    ASSERT_EQ(loadAndMap("b.bbm", b), 1) << host.lastError();
    api().KRL_DeleteContext(host.context());
    api().KRL_ReleaseModule(b);

    std::string fieldRemoved = kModuleA;
    fieldRemoved.erase(fieldRemoved.find("  Field name$\n"), std::string("  Field name$\n").size());
    ASSERT_TRUE(saveModule("a.bbm", fieldRemoved));
    const KRL_Context context = api().KRL_CreateContext(host.commandSet(), 0);
    b = api().KRL_LoadModule("b.bbm");
    ASSERT_NE(b, 0u) << host.lastError();
    host.keep(b);
    EXPECT_EQ(api().KRL_MapModule_(context, b), 0);
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_EQ(host.lastError(),
              "Fields of class 'P' from module 'a.bbm' (imported by module 'b.bbm') have been modified; please "
              "recompile module 'b.bbm').");
    // The failed mapping is gone; the import mapped for it stays.
    EXPECT_EQ(api().KRL_CountMappedModules(context), 1);
    api().KRL_DeleteContext(context);
}

TEST_F(ModuleImportsTest, MissingImportsAndFunctionsAreClearErrors) {
    // Compiling against a module that is not there.
    EXPECT_EQ(host.compile("Using \"nowhere.bbm\"\nPrint 1\n"), 0u);
    EXPECT_EQ(host.lastCode(), 2);
    EXPECT_EQ(host.lastError(), "Line 1 of file '<string>': Module 'nowhere.bbm' not found");

    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    EXPECT_EQ(host.compile("Using \"a.bbm\"\nUsing \"a.bbm\"\nPrint 1\n"), 0u);
    EXPECT_EQ(host.lastError(), "Line 1 of file '<string>': Duplicate module import (a.bbm)");

    // A class of the script, or of another import, under the name of an imported class.
    ASSERT_TRUE(saveModule("c.bbm", "Type P\n  Field z%\nEnd Type\n"));
    EXPECT_EQ(host.compile("Using \"a.bbm\"\nType P\nEnd Type\n"), 0u);
    EXPECT_EQ(host.lastError(), "Line 2 of file '<string>': Duplicate type name 'P'");
    EXPECT_EQ(host.compile("Using \"a.bbm\"\nUsing \"c.bbm\"\nPrint 1\n"), 0u);
    EXPECT_EQ(host.lastError(),
              "Line 1 of file '<string>': Can't import class 'P' from module 'a.bbm': duplicate class identifier");

    // The imported module's file went away before the importer was mapped.
    ASSERT_TRUE(saveModule("b.bbm", "Using \"a.bbm\"\nPrint Made()\n"));
    fs::remove(fs::path(folder_) / "a.bbm");
    KRL_Module b = 0;
    EXPECT_EQ(loadAndMap("b.bbm", b), 0);
    EXPECT_EQ(host.lastError(), "Imported module 'a.bbm' not found");
    EXPECT_EQ(api().KRL_CountMappedModules(host.context()), 0);

    // The imported module no longer has a function the importer calls.
    std::string withoutMade = kModuleA;
    withoutMade.erase(withoutMade.find("Function Made%()"));
    ASSERT_TRUE(saveModule("a.bbm", withoutMade));
    const KRL_Context context = api().KRL_CreateContext(host.commandSet(), 0);
    EXPECT_EQ(api().KRL_MapModule_(context, b), 0);
    EXPECT_EQ(host.lastError(), "Imported function 'Made%()' not found in module 'a.bbm'");

    // The imported module no longer exports a class the importer uses.
    ASSERT_TRUE(saveModule("d.bbm", "Using \"c.bbm\"\nLocal p.P = New P\n"));
    ASSERT_TRUE(saveModule("c.bbm", "Type R\n  Field z%\nEnd Type\n"));
    KRL_Module d = 0;
    EXPECT_EQ(loadAndMap("d.bbm", d), 0);
    EXPECT_EQ(host.lastError(), "Imported type 'P' not found in module 'c.bbm'");
    api().KRL_DeleteContext(context);
}

TEST_F(ModuleImportsTest, AnImportThatDoesNotLoadIsReportedByItsName) {
    ASSERT_TRUE(saveModule("a.bbm", kModuleA));
    ASSERT_TRUE(saveModule("b.bbm", "Using \"a.bbm\"\nPrint Made()\n"));
    // The import's file is there, but not the file its recorded signature names.
    api().KRL_AddModuleSignature("a.bbm", "0123456789abcdef0123456789abcdef");
    KRL_Module b = 0;
    EXPECT_EQ(loadAndMap("b.bbm", b), 0);
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_EQ(host.lastError(), "Imported module 'a.bbm' not found");
    api().KRL_ClearModuleSignatures();
}

TEST_F(ModuleImportsTest, AnImportCycleIsRefusedWithoutEndlessMapping) {
    ASSERT_TRUE(saveModule("a.bbm", "Function F%()\n  Return 1\nEnd Function\n"));
    ASSERT_TRUE(saveModule("b.bbm", "Using \"a.bbm\"\nFunction G%()\n  Return F()\nEnd Function\n"));
    // a.bbm, compiled again, imports the module that imports it.
    ASSERT_TRUE(saveModule("a.bbm", "Using \"b.bbm\"\nFunction F%()\n  Return G()\nEnd Function\n"));
    KRL_Module a = 0;
    EXPECT_EQ(loadAndMap("a.bbm", a), 0);
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_EQ(host.lastError(), "Cyclic import: module 'b.bbm' imports module 'a.bbm', which imports it in turn");
    EXPECT_EQ(api().KRL_CountMappedModules(host.context()), 0);
}

// Modules that import each other can be loaded without being mapped; a new module that imports one of them links
// them by name when it replaces an old one, and that link is refused where it comes back to a module it is linking.
TEST_F(ModuleImportsTest, AnImportCycleAmongLoadedModulesIsRefusedWhereItIsLinked) {
    ASSERT_TRUE(saveModule("a.bbm", "Function F%()\n  Return 1\nEnd Function\n"));
    ASSERT_TRUE(saveModule("b.bbm", "Using \"a.bbm\"\nFunction G%()\n  Return F()\nEnd Function\n"));
    ASSERT_TRUE(saveModule("a.bbm", "Using \"b.bbm\"\nFunction F%()\n  Return G()\nEnd Function\n"));
    for (const char* name : {"a.bbm", "b.bbm"}) {
        const KRL_Module loaded = api().KRL_LoadModule(name);
        ASSERT_NE(loaded, 0u) << name << ": " << host.lastError();
        host.keep(loaded);
    }
    const std::string user = "Using \"a.bbm\"\nFunction H%()\n  Return F()\nEnd Function\n";
    const int flags = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;  // as replacement needs
    const KRL_Module old = host.compile(user, flags, "old.bbm");
    const KRL_Module candidate = host.compile(user, flags, "new.bbm");
    ASSERT_NE(old, 0u) << host.lastError();
    ASSERT_NE(candidate, 0u) << host.lastError();
    EXPECT_EQ(api().KRL_ReplaceModule(old, candidate), 0);
    EXPECT_EQ(host.lastCode(), 1);
    EXPECT_EQ(host.lastError(), "Module 'a.bbm' cannot be linked: it imports itself through its imports");
    EXPECT_STREQ(api().KRL_GetModuleName(candidate), "new.bbm");
}

}  // namespace
}  // namespace kestrel_test
