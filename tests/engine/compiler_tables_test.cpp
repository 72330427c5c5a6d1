// The compiler's tables: function and class indices, root classes, imported modules, method slots, clearing.
#include <gtest/gtest.h>

#include "engine/runtime/compiler_tables.h"

using namespace kestrel;

namespace {

std::unique_ptr<FuncSymbol> function(const std::string& name, ImportedModule* from = nullptr) {
    auto f = std::make_unique<FuncSymbol>(name, TypeDesc(kTypeVoid), "", -1);
    f->importedModule = from;
    return f;
}

FuncSymbol* method(ClassSymbol& cls, const std::string& name) {
    auto m = function(name);
    FuncSymbol* raw = m.get();
    EXPECT_TRUE(cls.addMethod(m));
    return raw;
}

class CompilerTables : public testing::Test {
protected:
    void SetUp() override { clearCompilerTables(); }
    void TearDown() override { clearCompilerTables(); }
};

}  // namespace

TEST_F(CompilerTables, FunctionsAreNumberedFromOneOrByTheirModule) {
    FunctionTable& table = getFunctionTable();
    ImportedModule& other = getImportedModuleTable().add("other");
    auto first = function("first");
    auto imported = function("fromOther", &other);
    auto second = function("second");
    auto clash = function("FIRST");
    FuncSymbol* firstRaw = first.get();
    ASSERT_TRUE(table.add(first));
    ASSERT_TRUE(table.add(imported));
    ASSERT_TRUE(table.add(second));
    EXPECT_FALSE(table.add(clash));
    EXPECT_NE(clash, nullptr);
    EXPECT_EQ(firstRaw->functionIndex, 1);
    EXPECT_EQ(table.find("fromother")->functionIndex, 0);
    EXPECT_EQ(table.find("second")->functionIndex, 3);
    EXPECT_EQ(other.nextFunctionIndex, 1);

    // Built-in commands outlive compilations, as the table keeps them.
    static FuncSymbol builtin("len", TypeDesc(kTypeInt), "", -1);
    static FuncSymbol replacement("LEN", TypeDesc(kTypeInt), "", -1);
    static FuncSymbol shadowed("first", TypeDesc(kTypeInt), "", -1);
    table.addBuiltin(&builtin);
    table.addBuiltin(&replacement);
    table.addBuiltin(&shadowed);
    EXPECT_EQ(table.find("Len"), &replacement);
    EXPECT_EQ(table.find("first"), firstRaw);  // the script's own functions come first

    clearCompilerTables();
    EXPECT_TRUE(table.functions().empty());
    EXPECT_EQ(table.find("second"), nullptr);
    EXPECT_EQ(table.find("len"), &replacement);  // built-in commands stay across compilations
    EXPECT_EQ(table.find("first"), &shadowed);
}

TEST_F(CompilerTables, ClassesAndRootClasses) {
    ClassTable& table = getClassTable();
    EXPECT_EQ(table.find("OBJECT"), &table.objectClass());
    EXPECT_EQ(table.find("collectable")->index, -2);
    EXPECT_EQ(table.collectableClass().parent(), &table.objectClass());

    auto a = std::make_unique<ClassSymbol>("A", "", 1, &table.collectableClass());
    auto b = std::make_unique<ClassSymbol>("B", "", 2);
    auto again = std::make_unique<ClassSymbol>("a", "", 3);
    ImportedModule& lib = getImportedModuleTable().add("lib");
    auto imported = std::make_unique<ClassSymbol>("FromLib", "", 4);
    imported->importedModule = &lib;
    ASSERT_TRUE(table.add(a));
    ASSERT_TRUE(table.add(b));
    ASSERT_TRUE(table.add(imported));
    EXPECT_FALSE(table.add(again));
    EXPECT_EQ(table.find("a")->index, 0);
    EXPECT_EQ(table.find("b")->index, 1);
    EXPECT_EQ(table.find("fromlib")->index, 0);
    ASSERT_EQ(table.collectableClass().subclasses().size(), 1u);

    clearCompilerTables();
    EXPECT_EQ(table.find("a"), nullptr);
    EXPECT_TRUE(table.collectableClass().subclasses().empty());
    EXPECT_EQ(table.objectClass().subclasses().size(), 1u);  // Collectable stays under Object
}

TEST_F(CompilerTables, ImportedModulesKeepTheirFirstRegistration) {
    ImportedModuleTable& table = getImportedModuleTable();
    EXPECT_EQ(table.add("gfx").moduleIndex, 0);
    EXPECT_EQ(table.add("sound").moduleIndex, 1);
    EXPECT_EQ(&table.add("GFX"), table.find("gfx"));
    EXPECT_EQ(table.modules().size(), 2u);
    EXPECT_EQ(table.find("music"), nullptr);
}

TEST_F(CompilerTables, OverridesShareTheirRootsSlot) {
    ClassSymbol base("Base", "", -1);
    ClassSymbol middle("Middle", "", -1, &base);
    ClassSymbol leaf("Leaf", "", -1, &middle);
    FuncSymbol* baseDraw = method(base, "draw");
    FuncSymbol* middleUpdate = method(middle, "update");
    FuncSymbol* leafUpdate = method(leaf, "UPDATE");
    FuncSymbol* leafDraw = method(leaf, "draw");

    MethodSlotTable& slots = getMethodSlotTable();
    EXPECT_EQ(slots.slotOf(*leafUpdate).index, 0);
    EXPECT_EQ(slots.slotOf(*leafUpdate).rootMethod, middleUpdate);
    EXPECT_EQ(slots.slotOf(*leafDraw).index, 1);
    EXPECT_EQ(slots.slotOf(*baseDraw).index, 1);
    EXPECT_EQ(slots.slotOf(*middleUpdate).index, 0);
    EXPECT_EQ(slots.count(), 2);
}

TEST_F(CompilerTables, ClearingEmptiesTheProgramScope) {
    auto global = std::make_unique<VarSymbol>("g", TypeDesc(kTypeInt), STORAGE_GLOBAL, "", -1);
    ASSERT_TRUE(getProgramScope().addVariable(global));
    clearCompilerTables();
    EXPECT_EQ(getProgramScope().findVariable("g"), nullptr);
    auto next = std::make_unique<VarSymbol>("h", TypeDesc(kTypeInt), STORAGE_GLOBAL, "", -1);
    VarSymbol* raw = next.get();
    ASSERT_TRUE(getProgramScope().addVariable(next));
    EXPECT_EQ(raw->slot, 0);
}
