// Classes of modules that no compiler made: linking refuses class records that name what the module lacks, chains
// without end, and overrides, method-slot references and special methods whose calls would not match the called
// method; the verifier refuses class, field and method-slot operands outside the module's classes; and at run time
// a field access or a virtual call on an object of another class than the code was made for, or a class walk from
// a deleted object, fails cleanly.
#include <array>
#include <string>
#include <vector>

#include "bytecode_fixture.h"

namespace kestrel_test {
namespace {

// A method "<cls>.<name>" that takes only its receiver and returns nothing.
FunctionDraft method(const std::string& cls, const std::string& name, SlotCounts params = {0, 0, 0, 1}) {
    Assembler code;
    code.op(RET);
    return FunctionDraft{cls + "." + name, cls + "." + name + "()", code, params, params, {}};
}

// A main program with the code (ending in its own return) and room for two ints and two objects.
FunctionDraft mainWith(Assembler code) { return FunctionDraft{"_main", "_main%()", code, {}, {}, {2, 0, 1, 2}}; }

Assembler returning(Assembler code) {
    code.op(ICONST, 0).op(IRET);
    return code;
}

class ClassChecksTest : public BytecodeTest {
protected:
    // Registers and maps a module with the functions and classes; "mapped", or the mapping's error.
    std::string mapWith(std::vector<FunctionDraft> functions, ClassDrafts classes) {
        const std::string name = "c" + std::to_string(count_++) + ".bbm";
        Module* module = registerModule(name, std::move(functions), {}, {}, std::move(classes));
        if (!module) return "not registered";
        modules_.push_back(module);
        return KRL_MapModule_(context_, module->handle) == 1 ? "mapped" : getErrorMessage();
    }
    std::string lastName() const { return "c" + std::to_string(count_ - 1) + ".bbm"; }

    int count_ = 0;
};

TEST_F(ClassChecksTest, LinkingRefusesClassRecordsThatCallsCouldNotTrust) {
    const FunctionDraft main = mainWith(returning({}));
    constexpr std::array<int32_t, SPECIAL_METHOD_COUNT> newIsRef0 = {0, -1, -1, -1, -1, -1, -1};
    constexpr std::array<int32_t, SPECIAL_METHOD_COUNT> deleteIsRef0 = {-1, 0, -1, -1, -1, -1, -1};
    const struct {
        const char* what;
        std::vector<FunctionDraft> functions;
        ClassDrafts classes;
        const char* error;
    } cases[] = {
        {"a class that extends itself", {main}, {{ClassDraft{"A", {}, -1, -2, 0}}, {}}, "its classes extend each other"},
        {"a parent the module lacks", {main}, {{ClassDraft{"A", {}, -1, -2, 4}}, {}},
         "class 'A' extends a class the module does not have"},
        {"methods beyond the functions", {main}, {{ClassDraft{"A", {}, 1, 2}}, {}},
         "the methods of class 'A' are not functions of the module"},
        {"a method two classes claim", {main, method("A", "m")},
         {{ClassDraft{"A", {}, 1, 1}, ClassDraft{"B", {}, 1, 1}}, {}},
         "the methods of class 'B' are not functions of the module"},
        {"an override of another signature", {main, method("A", "m"), method("B", "m", {1, 0, 0, 1})},
         {{ClassDraft{"A", {}, 1, 1}, ClassDraft{"B", {}, 2, 2, 0}}, {}},
         "method 'm' of class 'B' overrides a method of another signature"},
        {"a New method that takes more than its object", {main, method("A", "New", {1, 0, 0, 1})},
         {{ClassDraft{"A", {}, 1, 1, kParentObject, newIsRef0}}, {{"New", 0, -1}}},
         "the New method of class 'A' has another signature"},
        {"a Delete method of an unrelated class", {main, method("B", "Delete")},
         {{ClassDraft{"A", {}, -1, -2, kParentObject, deleteIsRef0}, ClassDraft{"B", {}, 1, 1}}, {{"Delete", 1, -1}}},
         "the Delete method of class 'A' is not one of its methods"},
    };
    for (const auto& c : cases) {
        const std::string result = mapWith(c.functions, c.classes);
        EXPECT_EQ(result, "Module '" + lastName() + "' cannot be linked: " + c.error) << c.what;
    }
    EXPECT_EQ(mapWith({main, method("A", "m")}, {{ClassDraft{"A", {}, 1, 1}}, {{"zz", 0, -1}}}),
              "Linking error : couldn't find any suitable method for A.zz");
    // The same shapes done right map.
    EXPECT_EQ(mapWith({main, method("A", "New")}, {{ClassDraft{"A", {VALUE_INT}, 1, 1, kParentObject, newIsRef0}},
                                                   {{"New", 0, -1}}}),
              "mapped");
}

TEST_F(ClassChecksTest, TheVerifierRefusesClassFieldAndMethodOperandsOutsideTheModule) {
    const ClassDrafts classes{{ClassDraft{"A", {VALUE_INT, VALUE_STRING}, 1, 1}}, {{"m", 0, -1}}};
    const struct {
        const char* what;
        Assembler code;
        const char* reason;
    } cases[] = {
        {"a class the module lacks", returning(Assembler().op(NEW, 1).op(RPOP)), "class that does not exist at offset 0"},
        {"Delete Each of a class the module lacks", returning(Assembler().op(DEL_EACH, -1)),
         "class that does not exist at offset 0"},
        {"a class of an import", returning(Assembler().op(NULL_REF).op(ISA, 0, 0).op(IPOP)),
         "class that does not exist at offset 1"},
        {"a field beyond every class", returning(Assembler().op(NULL_REF).op(IGETFIELD, 8).op(IPOP)),
         "field that no class of the module has at offset 1"},
        {"a field between two", returning(Assembler().op(NULL_REF).op(IGETFIELD, 2).op(IPOP)),
         "field that no class of the module has at offset 1"},
        {"a field of another kind", returning(Assembler().op(NULL_REF).op(FGETFIELD, 4).op(FPOP)),
         "field that no class of the module has at offset 1"},
        {"a method-slot reference the module lacks", returning(Assembler().op(NULL_REF).op(VIRT_CALL, 1)),
         "method-slot reference that does not exist at offset 1"},
    };
    for (const auto& c : cases) {
        Assembler main = c.code;
        std::vector<FunctionDraft> functions{FunctionDraft{"_main", "_main%()", main, {}, {}, {2, 1, 1, 2}},
                                            method("A", "m")};
        const std::string result = mapWith(functions, classes);
        EXPECT_EQ(result, "Cannot map module '" + lastName() + "': function '_main%()' is invalid (" + c.reason + ")")
            << c.what;
    }
    // A virtual call of a method that takes no object would take its receiver from outside the frame.
    std::vector<FunctionDraft> functions{mainWith(returning(Assembler().op(NULL_REF).op(VIRT_CALL, 0).op(RPOP))),
                                        method("A", "m", {})};
    const std::string result = mapWith(functions, classes);
    EXPECT_EQ(result, "Cannot map module '" + lastName() +
                          "': function '_main%()' is invalid (virtual call of a method without its object at offset 1)");
}

TEST_F(ClassChecksTest, AnObjectOfAnotherClassFailsCleanly) {
    // A has an int where B has a text; code made for B's field and B's method meets an object of A. Beyond the
    // first 64 fields the same holds: C has 70 ints, D a text as its 67th field.
    std::vector<int> manyInts(70, VALUE_INT);
    std::vector<int> textAt66 = manyInts;
    textAt66[66] = VALUE_STRING;
    const ClassDrafts classes{{ClassDraft{"A", {VALUE_INT}}, ClassDraft{"B", {VALUE_STRING}, 1, 1},
                               ClassDraft{"C", manyInts}, ClassDraft{"D", textAt66}},
                              {{"m", 1, -1}}};
    const struct {
        Assembler code;
        const char* message;
    } cases[] = {
        {Assembler().line(3).op(NEW, 0).op(SGETFIELD, 0).op(SPOP).op(ICONST, 0).op(IRET),
         "Line 3 of file 'test.bas': Object of class 'A' has no such field"},
        {Assembler().line(5).op(NEW, 2).op(IGETFIELD, 69 * 4).op(IPOP).op(NEW, 2).op(SGETFIELD, 66 * 4).op(SPOP)
             .op(ICONST, 0).op(IRET),
         "Line 5 of file 'test.bas': Object of class 'C' has no such field"},
        {Assembler().line(4).op(NEW, 0).op(VIRT_CALL, 0).op(ICONST, 0).op(IRET),
         "Line 4 of file 'test.bas': Method of class 'B' called on an object of class 'A'"},
        // A field read or set that begins its line fails on that line, not on the object's load before it.
        {Assembler().line(3).op(NEW, 0).line(4).op(SGETFIELD, 0).op(SPOP).op(ICONST, 0).op(IRET),
         "Line 4 of file 'test.bas': Object of class 'A' has no such field"},
        {Assembler().line(3).op(ICONST, 5).op(NEW, 0).line(4).op(ISETFIELD, 69 * 4).op(ICONST, 0).op(IRET),
         "Line 4 of file 'test.bas': Object of class 'A' has no such field"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mapWith({mainWith(c.code), method("B", "m")}, classes), "mapped");
        EXPECT_EQ(call(modules_.back()->handle, 0), -1);
        EXPECT_EQ(getErrorCode(), 1);
        EXPECT_STREQ(getErrorMessage(), c.message);
    }
}

// Compiled code reaches the next instance of a class walk from a variable, which reads a deleted object as Null;
// code that still holds the deleted object itself meets the same failure, and never walks the deleted objects.
TEST_F(ClassChecksTest, TheWalkAfterADeletedObjectFailsAsAfterNull) {
    const ClassDrafts classes{{ClassDraft{"A", {VALUE_INT}}}, {}};
    ASSERT_EQ(mapWith({mainWith(returning(Assembler().op(NEW, 0).op(NEW, 0).op(RPOP).op(RDUP).op(DEL).line(6)
                                              .op(AFTER_SUB, -1, 0).op(RPOP)))},
                      classes),
              "mapped");
    EXPECT_EQ(call(modules_.back()->handle, 0), -1);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Object does not exist");
}

TEST_F(ClassChecksTest, AFloatFieldOfAnArrayElementOfAnotherClassFailsCleanly) {
    // A global object array's element 0 holds an object of A (an int field); code made for B's float field reads
    // that element's field at a local index. The float of A's object is read first, then B's for comparison.
    const ClassDrafts classes{{ClassDraft{"A", {VALUE_INT}}, ClassDraft{"B", {VALUE_FLOAT}}}, {}};
    for (int32_t cls : {1, 0}) {
        Assembler code;
        code.line(2).op(ICONST, 1).op(RNEWARRAY, 1).op(GARSTORE, 0);
        code.op(GARLOAD, 0).op(ICONST, 0).op(NEW, cls).op(RSETELT);
        code.line(6).op(GARLOAD, 0).op(LILOAD, 1).op(RGETELT).op(FGETFIELD, 0).op(FPOP).op(ICONST, 7).op(IRET);
        SlotCounts globals{};
        globals[VALUE_OBJECT_ARRAY] = 1;
        const std::string name = "c" + std::to_string(count_++) + ".bbm";
        Module* module = registerModule(
            name, {FunctionDraft{"_main", "_main%()", code, {}, {1, 0, 0, 0}, {2, 1, 0, 1, 0, 0, 0, 1}}}, globals, {},
            classes);
        modules_.push_back(module);
        ASSERT_EQ(KRL_MapModule_(context_, module->handle), 1) << getErrorMessage();
        if (cls == 1) {
            ASSERT_EQ(call(module->handle, 0), 0) << getErrorMessage();
            EXPECT_EQ(KRL_PopInt(), 7);
        } else {
            EXPECT_EQ(call(module->handle, 0), -1);
            EXPECT_STREQ(getErrorMessage(), "Line 6 of file 'test.bas': Object of class 'A' has no such field");
        }
    }
}

TEST_F(ClassChecksTest, AnArrayFieldOfClassesThatDisagreeIsCheckedWhereItIsRead) {
    // A's first field is an int array of one dimension, B's of two. Code that reads the field and indexes it with one
    // index is right for A; for B the read fails before the element access could take a wrong count of indexes.
    auto mapArrayFields = [&](Assembler code) {
        const std::string name = "c" + std::to_string(count_++) + ".bbm";
        Module* module = registerModule(name, {FunctionDraft{"_main", "_main%()", code, {}, {}, {3, 0, 0, 1, 1, 0, 0, 0}}},
                                        {}, {}, {{ClassDraft{"A", {VALUE_INT}}, ClassDraft{"B", {VALUE_INT}}}, {}});
        modules_.push_back(module);
        module->classes[0]->fields[0].flags |= FIELD_ARRAY;
        module->classes[0]->fields[0].dimensions = {3};
        module->classes[1]->fields[0].flags |= FIELD_ARRAY;
        module->classes[1]->fields[0].dimensions = {2, 2};
        return KRL_MapModule_(context_, module->handle) == 1 ? std::string("mapped") : std::string(getErrorMessage());
    };
    for (int32_t cls : {0, 1}) {
        Assembler code;
        code.line(5).op(NEW, cls).op(AIGETFIELD, 0).op(ICONST, 2).op(IGETELT).op(IRET);
        ASSERT_EQ(mapArrayFields(code), "mapped");
        const int result = call(modules_.back()->handle, 0);
        if (cls == 0) {
            EXPECT_EQ(result, 0) << getErrorMessage();
            EXPECT_EQ(KRL_PopInt(), 0);
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_STREQ(getErrorMessage(), "Line 5 of file 'test.bas': Object of class 'B' has no such field");
        }
    }
    // Three indexes fit neither class.
    Assembler three;
    three.op(NEW, 0).op(AIGETFIELD, 0).op(ICONST, 0).op(ICONST, 0).op(ICONST, 0).op(IGETELT).op(IRET);
    const std::string refused = mapArrayFields(three);
    EXPECT_EQ(refused, "Cannot map module '" + lastName() +
                           "': function '_main%()' is invalid (array field indexed with a count of indexes no class "
                           "gives it at offset 25)");
}

TEST_F(ClassChecksTest, AFieldOfAHostTypeHoldsAnIntegerHandle) {
    // Class A's only field has a host type (the command set's class 3, which the module does not have): it is an int
    // slot, so code that reads or writes it as an object is refused, and as an int it holds the handle.
    auto mapHostField = [&](Assembler code) {
        const std::string name = "c" + std::to_string(count_++) + ".bbm";
        Module* module = registerModule(name, {mainWith(code)}, {}, {}, {{ClassDraft{"A", {VALUE_OBJECT}}}, {}});
        modules_.push_back(module);
        FieldEntry& field = module->classes[0]->fields[0];
        field.typeCode = 3;
        field.flags |= FIELD_HOST_TYPE;
        return KRL_MapModule_(context_, module->handle) == 1 ? std::string("mapped") : std::string(getErrorMessage());
    };
    const struct {
        Assembler code;
        int offset;
    } asObjects[] = {
        {Assembler().op(NEW, 0).op(RGETFIELD, 0).op(RPOP), 5},
        {Assembler().op(NULL_REF).op(NEW, 0).op(RSETFIELD, 0), 6},
    };
    for (const auto& c : asObjects) {
        const std::string result = mapHostField(returning(c.code));
        EXPECT_EQ(result, "Cannot map module '" + lastName() +
                              "': function '_main%()' is invalid (field that no class of the module has at offset " +
                              std::to_string(c.offset) + ")");
    }

    // Stores the handle 77 in a new object's field and returns what the field reads back.
    Assembler keeps;
    keeps.op(ICONST, 77).op(NEW, 0).op(RDUP).op(ISETFIELD, 0).op(IGETFIELD, 0).op(IRET);
    ASSERT_EQ(mapHostField(keeps), "mapped");
    ASSERT_EQ(call(modules_.back()->handle, 0), 0) << getErrorMessage();
    EXPECT_EQ(KRL_PopInt(), 77);
}

}  // namespace
}  // namespace kestrel_test
