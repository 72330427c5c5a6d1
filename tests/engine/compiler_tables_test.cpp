// The compiler's tables: function and class indices, root classes, imported modules, method slots.
#include <gtest/gtest.h>

#include "engine/compiler/compiler_tables.h"

using namespace kestrel;

namespace {

// Passing a module in from marks the symbol as imported, which decides whose counter numbers it
// once a table takes it in.
std::unique_ptr<FuncSymbol> function(const std::string& name, ImportedModule* from = nullptr) {
    auto f = std::make_unique<FuncSymbol>(name, TypeDesc(kTypeVoid), "", -1);
    f->importedModule = from;
    return f;
}

// The raw pointer is read before addMethod, which takes the owning pointer by reference. The
// result is used after m is gone, so it relies on the class keeping the symbol alive.
FuncSymbol* method(ClassSymbol& cls, const std::string& name) {
    auto m = function(name);
    FuncSymbol* raw = m.get();
    EXPECT_TRUE(cls.addMethod(m));
    return raw;
}

// The tables of one compilation.
class CompilerTables : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the indices expected below always start
    // from fresh tables.
    FunctionTable functions;
    ClassTable classes;
    ImportedModuleTable imports;
    MethodSlotTable slots;
};

}  // namespace

TEST_F(CompilerTables, FunctionsAreNumberedFromOneOrByTheirModule) {
    FunctionTable& table = functions;
    ImportedModule& other = imports.add("other");
    auto first = function("first");
    auto imported = function("fromOther", &other);
    auto second = function("second");
    auto clash = function("FIRST");
    // Taken before add, because the table takes over the symbol and the local owner can't be
    // relied on afterwards.
    FuncSymbol* firstRaw = first.get();
    ASSERT_TRUE(table.add(first));
    ASSERT_TRUE(table.add(imported));
    ASSERT_TRUE(table.add(second));
    EXPECT_FALSE(table.add(clash));
    // A refused add leaves the symbol with the caller.
    EXPECT_NE(clash, nullptr);
    EXPECT_EQ(firstRaw->functionIndex, 1);
    EXPECT_EQ(table.find("fromother")->functionIndex, 0);
    // The imported function takes 0 from its own module's counter but still uses up a place in the
    // table, so the indices run 1, 0, 3 and not 1, 0, 2.
    EXPECT_EQ(table.find("second")->functionIndex, 3);
    EXPECT_EQ(other.nextFunctionIndex, 1);

    // Built-in commands are entered by name; the script's own functions come first.
    static FuncSymbol builtin("len", TypeDesc(kTypeInt), "", -1);
    static FuncSymbol replacement("LEN", TypeDesc(kTypeInt), "", -1);
    static FuncSymbol shadowed("first", TypeDesc(kTypeInt), "", -1);
    // Built-ins go in as plain pointers that the caller keeps owning; being static, these outlive
    // the table.
    table.addBuiltin(&builtin);
    table.addBuiltin(&replacement);
    table.addBuiltin(&shadowed);
    // A later built-in replaces an earlier one of the same name, but not a function of the script.
    EXPECT_EQ(table.find("Len"), &replacement);
    EXPECT_EQ(table.find("first"), firstRaw);
}

// The name index grows as functions are added: every name is found in any case, none is found that was not added,
// and a name already in is refused after the growth as before it.
TEST_F(CompilerTables, FunctionNamesAreFoundAcrossTheIndexGrowing) {
    std::vector<FuncSymbol*> added;
    for (int i = 0; i < 1000; ++i) {
        auto f = function("fn" + std::to_string(i));
        added.push_back(f.get());
        ASSERT_TRUE(functions.add(f)) << i;
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(functions.find("FN" + std::to_string(i)), added[static_cast<std::size_t>(i)]) << i;
        auto again = function("Fn" + std::to_string(i));
        EXPECT_FALSE(functions.add(again)) << i;
    }
    // Near misses: one past the last number added, the prefix all names share, and the empty name.
    EXPECT_EQ(functions.find("fn1000"), nullptr);
    EXPECT_EQ(functions.find("fn"), nullptr);
    EXPECT_EQ(functions.find(""), nullptr);
    EXPECT_EQ(functions.functions().size(), 1000u);
}

TEST_F(CompilerTables, ClassesAndRootClasses) {
    ClassTable& table = classes;
    EXPECT_EQ(table.find("OBJECT"), &table.objectClass());
    EXPECT_EQ(table.find("collectable")->index, -2);
    EXPECT_EQ(table.collectableClass().parent(), &table.objectClass());

    auto a = std::make_unique<ClassSymbol>("A", "", 1, &table.collectableClass());
    auto b = std::make_unique<ClassSymbol>("B", "", 2);
    auto again = std::make_unique<ClassSymbol>("a", "", 3);
    ImportedModule& lib = imports.add("lib");
    auto imported = std::make_unique<ClassSymbol>("FromLib", "", 4);
    imported->importedModule = &lib;
    ASSERT_TRUE(table.add(a));
    ASSERT_TRUE(table.add(b));
    ASSERT_TRUE(table.add(imported));
    EXPECT_FALSE(table.add(again));
    // Classes count from 0, and an imported one counts within its module: A is 0, B is 1, FromLib
    // is 0 again.
    EXPECT_EQ(table.find("a")->index, 0);
    EXPECT_EQ(table.find("b")->index, 1);
    EXPECT_EQ(table.find("fromlib")->index, 0);
    ASSERT_EQ(table.collectableClass().subclasses().size(), 1u);
}

// The table's end destroys Derived, which has to leave its parent's subclass list, or hostType
// would keep a dangling pointer.
TEST_F(CompilerTables, ClassesLeaveParentsThatOutliveTheirTable) {
    ClassSymbol hostType("Host", "", -1);
    {
        ClassTable table;
        auto derived = std::make_unique<ClassSymbol>("Derived", "", 1, &hostType);
        ASSERT_TRUE(table.add(derived));
        EXPECT_EQ(hostType.subclasses().size(), 1u);
    }
    EXPECT_TRUE(hostType.subclasses().empty());
}

TEST_F(CompilerTables, ImportedModulesKeepTheirFirstRegistration) {
    ImportedModuleTable& table = imports;
    EXPECT_EQ(table.add("gfx").moduleIndex, 0);
    EXPECT_EQ(table.add("sound").moduleIndex, 1);
    // Adding a known name in another case returns the existing entry, so the count stays at 2.
    EXPECT_EQ(&table.add("GFX"), table.find("gfx"));
    EXPECT_EQ(table.modules().size(), 2u);
    EXPECT_EQ(table.find("music"), nullptr);
}

TEST_F(CompilerTables, OverridesShareTheirRootsSlot) {
    // Parents are declared before their subclasses, so they are destroyed after them.
    ClassSymbol base("Base", "", -1);
    ClassSymbol middle("Middle", "", -1, &base);
    ClassSymbol leaf("Leaf", "", -1, &middle);
    FuncSymbol* baseDraw = method(base, "draw");
    FuncSymbol* middleUpdate = method(middle, "update");
    FuncSymbol* leafUpdate = method(leaf, "UPDATE");
    FuncSymbol* leafDraw = method(leaf, "draw");

    // Slots are handed out on first request, so the order of these calls matters: update is asked
    // for first and gets 0, draw gets 1. Asking later through the root methods finds the same
    // slots, leaving two for four methods.
    EXPECT_EQ(slots.slotOf(*leafUpdate).index, 0);
    EXPECT_EQ(slots.slotOf(*leafUpdate).rootMethod, middleUpdate);
    EXPECT_EQ(slots.slotOf(*leafDraw).index, 1);
    EXPECT_EQ(slots.slotOf(*baseDraw).index, 1);
    EXPECT_EQ(slots.slotOf(*middleUpdate).index, 0);
    EXPECT_EQ(slots.count(), 2);
}
