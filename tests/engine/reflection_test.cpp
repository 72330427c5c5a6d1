// Reflection failures: each operation given a class handle, index, object or value it cannot take ends the run with
// its own message, exactly as written here.
#include <string>
#include <vector>

#include "engine_host.h"

namespace kestrel_test {
namespace {

// Probe's fields: 0 count%, 1 ratio#, 2 label$, 3 peer.Probe (one field annotation on count); its properties: 0 Total
// (int), 1 Name (string), without annotations; one class annotation.
constexpr const char* kClasses =
    "Type Other\n"
    "End Type\n"
    "@Tag = \"x\"\n"
    "Type Probe\n"
    "  @Unit = \"t\"\n"
    "  Field count%\n"
    "  Field ratio#, label$, peer.Probe\n"
    "  Method getTotal%()\n"
    "    Return count\n"
    "  End Method\n"
    "  Method getName$()\n"
    "    Return label\n"
    "  End Method\n"
    "End Type\n"
    "Local p.Probe = New Probe\n"
    "Local h% = GetObjectClass(p)\n";
// kClasses fills 16 lines and the failing statement is appended after them. Adding or removing a
// line there must change this number, or every case fails on the line in its message.
constexpr int kStatementLine = 17;

// One case: a statement that must fail when run after kClasses. It has to fit on one line and can
// use p, a Probe whose fields were never set, and h, the handle of its class.
struct Failure {
    const char* statement;
    // 11 where the object is Null, 1 for the other failures in the table.
    int code;
    // The text after the "Line ... of file" prefix, which the test adds itself.
    const char* message;
};

class ReflectionFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ReflectionFailureTest, EndsTheRunWithItsMessage) {
    const Failure& failure = GetParam();
    // The commands under test come from these four groups, added to the common test set; without
    // them the statements would not find their commands.
    const std::string set = std::string(kTestCommandSet) + "!classes\n!reflection\n!annotations\n!properties\n";
    // Each case gets its own host, so an error code or message left by one case cannot satisfy
    // another.
    ScriptHost host(EngineApi::linked(), set.c_str());
    EXPECT_EQ(host.runScript(std::string(kClasses) + failure.statement + "\n"), -1) << failure.statement;
    EXPECT_EQ(host.lastCode(), failure.code) << failure.statement;
    // Compares the whole text, so the reported line is checked too: a failure raised already in
    // the class declarations would show a smaller number.
    EXPECT_EQ(host.lastError(),
              "Line " + std::to_string(kStatementLine) + " of file '<string>': " + std::string(failure.message));
}

// Several rows fix the order of the checks. SetObjectProperty(Null, 0, Null) names an int property
// but must report the missing object, so the object is checked before the type.
// GetFieldAnnotationName(0, 0, 0) reports the class although class 0 has no field 0 either,
// whereas GetFieldAnnotationByName reports the field index. Bounds are tried at the first index
// past the end (field 4 of 0 to 3, property 2 of 0 to 1) and at -1. SetObjectField(p, 3, New
// Other) has the right kind of value but the wrong class, since peer holds a Probe. The row with h
// + 1 needs that handle to stay unused, so take care when adding a Type after Probe.
INSTANTIATE_TEST_SUITE_P(
    Operations, ReflectionFailureTest,
    ::testing::Values(
        Failure{"GetClassName(12345678)", 1, "Invalid class handle"},
        Failure{"GetClassName(-5)", 1, "Invalid class handle"},
        Failure{"CountClassFields(h + 1)", 1, "Invalid class handle"},
        Failure{"GetFieldAnnotationName(0, 0, 0)", 1, "No attribute in Object class"},
        Failure{"GetClassAnnotationName(1, 0)", 1, "No attribute in Collectable class"},
        Failure{"GetClassAnnotationValue(0, 0)", 1, "No attribute in Object class"},
        Failure{"GetClassAnnotationValue(1, 0)", 1, "No attribute in AutoObject class"},
        Failure{"GetPropertyAnnotationValue(1, 0, 0)", 1, "No attribute in Collectable class"},
        Failure{"GetFieldName(h, 4)", 1, "Field index out of bound"},
        Failure{"GetFieldClass(0, 0)", 1, "Field index out of bound"},
        Failure{"GetFieldAnnotationByName(1, 0, \"x\")", 1, "Field index out of bound"},
        Failure{"GetIntField(p, -1)", 1, "Field index out of bound"},
        Failure{"GetPropertyName(h, 2)", 1, "Property index out of bound"},
        Failure{"GetPropertyClass(0, 0)", 1, "Property index out of bound"},
        Failure{"GetIntProperty(p, -1)", 1, "Property index out of bound"},
        Failure{"GetClassAnnotationName(h, 1)", 1, "Attribute index out of bounds (found 1, should be in [0,1]"},
        Failure{"GetFieldAnnotationValue(h, 0, -1)", 1, "Attribute index out of bounds (found -1, should be in [0,1]"},
        Failure{"GetPropertyAnnotationName(h, 0, 0)", 1, "Attribute index out of bounds (found 0, should be in [0,0["},
        Failure{"GetSubClass(h, 0)", 1, "Sub-class index out of bounds"},
        Failure{"GetSubClass(0, 3)", 1, "Sub-class index out of bounds"},
        Failure{"GetObjectClass(Null)", 11, "Object does not exist"},
        Failure{"GetIntField(Null, 0)", 11, "Object does not exist"},
        Failure{"SetObjectProperty(Null, 0, Null)", 11, "Object does not exist"},
        Failure{"GetIntField(p, 1)", 1, "Invalid conversion with GetIntField"},
        Failure{"GetFloatField(p, 0)", 1, "Invalid conversion with GetFloatField"},
        Failure{"GetStringField(p, 3)", 1, "Invalid conversion with GetStringField"},
        Failure{"GetObjectField(p, 2)", 1, "Invalid conversion with GetObjectField"},
        Failure{"SetIntField(p, 2, 1)", 1, "Invalid conversion with SetIntField"},
        Failure{"SetFloatField(p, 0, 1.5)", 1, "Invalid conversion with SetFloatField"},
        Failure{"SetStringField(p, 0, \"x\")", 1, "Invalid conversion with SetStringField"},
        Failure{"SetObjectField(p, 0, Null)", 1, "Invalid conversion with SetObjectField"},
        Failure{"SetObjectField(p, 3, New Other)", 1, "Invalid conversion with SetObjectField"},
        Failure{"GetIntProperty(p, 1)", 1, "Invalid conversion with GetIntProperty"},
        Failure{"GetFloatProperty(p, 0)", 1, "Invalid conversion with GetFloatProperty"},
        Failure{"GetStringProperty(p, 0)", 1, "Invalid conversion with GetStringProperty"},
        Failure{"GetObjectProperty(p, 1)", 1, "Invalid conversion with GetObjectProperty"},
        Failure{"SetIntProperty(p, 1, 2)", 1, "Invalid conversion with SetIntProperty"},
        Failure{"SetFloatProperty(p, 0, 2.5)", 1, "Invalid conversion with SetFloatProperty"},
        Failure{"SetStringProperty(p, 0, \"x\")", 1, "Invalid conversion with SetStringProperty"},
        Failure{"SetObjectProperty(p, 0, Null)", 1, "Invalid conversion with SetObjectProperty"}));

}  // namespace
}  // namespace kestrel_test
