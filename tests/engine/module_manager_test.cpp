// Modules in memory: registration under their names, reference counts and release, the function and annotation
// queries through the exports, and the counts the module file cannot hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module_manager.h"
#include "kestrel.h"

namespace {

using namespace kestrel;

// A module with "_main" and "f%(%,%)" and two annotations; the records carry only their names.
std::unique_ptr<Module> smallModule(const std::string& name) {
    // The 2 sizes the function table that the loop below fills, and the 1 sizes the import list,
    // whose single entry gets its name at the end.
    auto module = std::make_unique<Module>(name, "set", std::vector<Annotation>{{"Author", "me"}, {"kind", "demo"}},
                                           2, 1, 0, 0, 0);
    const char* names[][2] = {{"_main", "_main%()"}, {"f", "f%(%,%)"}};
    for (int i = 0; i < 2; ++i) {
        // The record comes from the module's own store and is made for index i, so it must go into
        // slot i of that same module.
        auto record = module->store.make<FunctionRecord>(*module, i);
        record->signature.setNames(names[i][0], names[i][1]);
        module->setFunction(i, std::move(record));
    }
    // The import is a bare name: no test here registers a lib.bbm, and registering the importer
    // succeeds all the same.
    module->imports[0].moduleName = "lib.bbm";
    return module;
}

class ModuleManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Each pass drops one host reference, so a module that holds two takes two passes. The
        // engine outlives the test, and a t.bbm left in it would make the next test's registration
        // fail.
        while (Module* left = engine().modules.findModule("t.bbm")) {
            engine().modules.releaseHostReference(*left);
        }
    }
};

TEST_F(ModuleManagerTest, QueriesOfARegisteredModule) {
    ASSERT_TRUE(engine().modules.addLoadedModule(smallModule("t.bbm")));
    // Registration took over the unique_ptr, so the module is fetched back by name, here in other
    // case. It starts with one host reference.
    Module* module = engine().modules.findModule("T.BBM");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->hostReferences, 1);
    const KRL_Module handle = module->handle;

    EXPECT_STREQ(KRL_GetModuleName(handle), "t.bbm");
    EXPECT_STREQ(KRL_GetModuleCmdSetName(handle), "set");
    EXPECT_EQ(KRL_CountFunctions(handle), 2);
    EXPECT_STREQ(KRL_GetFunctionName(handle, 1), "f");
    EXPECT_STREQ(KRL_GetFullFuncName(handle, 1), "f%(%,%)");

    // A function index out of range on either side answers null and sets no error; the error is
    // cleared first so that the 0 below proves it.
    clearError();
    EXPECT_EQ(KRL_GetFunctionName(handle, 2), nullptr);
    EXPECT_EQ(KRL_GetFullFuncName(handle, -1), nullptr);
    EXPECT_EQ(getErrorCode(), 0);

    EXPECT_EQ(KRL_FindFunction(handle, "F"), 1);
    EXPECT_EQ(KRL_FindFunction(handle, "F%(%,%)"), 1);
    EXPECT_EQ(KRL_FindFunction(handle, "_MAIN"), 0);
    // The whole short or full name has to match: "f(" is only the start of one, and "f%(%)" has
    // one parameter too few. The answer is -1 because 0 is a valid index, that of _main.
    for (const char* missing : {"f(", "f%(%)", "g", ""}) {
        clearError();
        EXPECT_EQ(KRL_FindFunction(handle, missing), -1) << missing;
        EXPECT_EQ(getErrorCode(), 1);
        EXPECT_EQ(std::string(getErrorMessage()), std::string("Function '") + missing + "' not found");
    }

    EXPECT_EQ(KRL_CountModuleAnnotations(handle), 2);
    EXPECT_STREQ(KRL_GetModuleAnnotationName(handle, 1), "kind");
    EXPECT_STREQ(KRL_GetModuleAnnotationValue(handle, 0), "me");
    EXPECT_STREQ(KRL_FindModuleAnnotationByName(handle, "AUTHOR"), "me");
    // An unknown annotation name answers an empty string without an error, while index 2, one past
    // the last, answers the same empty string with error 1.
    clearError();
    EXPECT_STREQ(KRL_FindModuleAnnotationByName(handle, "none"), "");
    EXPECT_EQ(getErrorCode(), 0);
    EXPECT_STREQ(KRL_GetModuleAnnotationValue(handle, 2), "");
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Invalid module annotation index.");

    EXPECT_EQ(KRL_CountImportedModules(handle), 1);
    EXPECT_STREQ(KRL_GetImportedModule(handle, 0), "lib.bbm");
    clearError();
    EXPECT_STREQ(KRL_GetImportedModule(handle, 1), "");
    EXPECT_STREQ(getErrorMessage(), "Invalid index");
}

TEST_F(ModuleManagerTest, ASecondModuleOfTheSameNameIsRefused) {
    ASSERT_TRUE(engine().modules.addLoadedModule(smallModule("t.bbm")));
    Module* first = engine().modules.findModule("t.bbm");
    // Names are compared without regard to case, so T.BBM collides with t.bbm. The refusal adds no
    // reference to the module already there.
    EXPECT_FALSE(engine().modules.addLoadedModule(smallModule("T.bbm")));
    EXPECT_EQ(engine().modules.findModule("t.bbm"), first);
    EXPECT_EQ(first->hostReferences, 1);
}

TEST_F(ModuleManagerTest, TheLastReleaseDestroysTheModule) {
    ASSERT_TRUE(engine().modules.addLoadedModule(smallModule("t.bbm")));
    Module* module = engine().modules.findModule("t.bbm");
    const KRL_Module handle = module->handle;
    // With the reference from registration this makes two, so the first release below leaves the
    // module answering queries and the second destroys it.
    engine().modules.addHostReference(*module);

    EXPECT_EQ(KRL_ReleaseModule(handle), 1);
    EXPECT_EQ(KRL_CountFunctions(handle), 2);
    EXPECT_EQ(KRL_ReleaseModule(handle), 1);
    EXPECT_EQ(engine().modules.findModule("t.bbm"), nullptr);

    // The handle is stale now: every query refuses it.
    clearError();
    EXPECT_EQ(KRL_ReleaseModule(handle), 0);
    EXPECT_EQ(getErrorCode(), kErrModuleHandle);
    EXPECT_STREQ(getErrorMessage(), "Invalid module handle");
    // The failure answer depends on the query: -1 where a count or index of functions is expected,
    // null for the name.
    EXPECT_EQ(KRL_CountFunctions(handle), -1);
    EXPECT_EQ(KRL_GetModuleName(handle), nullptr);
    EXPECT_EQ(KRL_FindFunction(handle, "f"), -1);
    EXPECT_EQ(getErrorCode(), kErrModuleHandle);
    // Handle 0 is refused too, but the annotation count then answers 0, not -1, and the import
    // query null, not the empty string it gives for a bad index.
    EXPECT_EQ(KRL_CountModuleAnnotations(0), 0);
    EXPECT_EQ(KRL_GetImportedModule(0, 0), nullptr);
}

TEST(ModuleLimits, CountsAboveTheFileFormatAreRefused) {
    std::string error;
    // 65535 is the largest value of an unsigned 16-bit number and still passes; 65536 below is the
    // first that fails.
    Module fits("m.bbm", "set", {}, 65535, 0, 0, 0, 0);
    EXPECT_TRUE(fits.fitsFileFormat(error)) << error;

    Module functions("m.bbm", "set", {}, 65536, 0, 0, 0, 0);
    EXPECT_FALSE(functions.fitsFileFormat(error));
    EXPECT_EQ(error, "Module 'm.bbm' has too many functions (65536, at most 65535)");

    Module globals("m.bbm", "set", {}, 1, 0, 0, 0, 0);
    // One entry above the limit is enough for a refusal, even with the other seven at 0, and the
    // message quotes that entry's count.
    globals.globalCounts = {0, 0, 70000, 0, 0, 0, 0, 0};
    EXPECT_FALSE(globals.fitsFileFormat(error));
    EXPECT_EQ(error, "Module 'm.bbm' has too many global variables of one kind (70000, at most 65535)");

    Module frame("m.bbm", "set", {}, 1, 0, 0, 0, 0);
    auto record = frame.store.make<FunctionRecord>(frame, 0);
    record->signature.setNames("deep", "");
    // The 65536 stands in the third group of counts. The module has just one function, so only
    // this record can cause the refusal, and the message uses its short name.
    record->slotCounts = FunctionSlotCounts({}, {}, {0, 65536, 0, 0, 0, 0, 0, 0});
    frame.setFunction(0, std::move(record));
    EXPECT_FALSE(frame.fitsFileFormat(error));
    EXPECT_EQ(error, "Function 'deep' of module 'm.bbm' needs too many stack cells (65536, at most 65535)");
}

}  // namespace
