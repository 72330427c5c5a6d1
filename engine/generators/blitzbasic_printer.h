// The Blitz3D/BlitzPlus printer of the code model: prints every node kind as the BlitzMax printer does except the
// kinds below. Object types are declared with a full stop, fields and methods reached with a backslash, global
// arrays made with Dim, objects and handles converted with Object. and Handle, and the object operations on host
// classes by name printed; the operations on the script context's objects, which these languages lack, print the
// marker "***UNSUPPORTED***".
//
// These languages have no escapes in string literals: a text holding a double quote or a line break is written as
// its plain pieces joined with Chr(34), Chr(13) and Chr(10), whatever kind of string value it is (literal,
// constant, parameter default, initial value), and globals and fields are quoted as BlitzMax does; such a text is
// not a constant expression, so a string constant holding one (the embedded command set is such a text) is
// declared as a Global. An object parameter takes its type after a full stop, since a colon separates
// statements, and a comment holding line breaks is one comment line per line. Each of these keeps the printed
// module compilable; a plain text prints as it would verbatim.
#pragma once

#include "engine/generators/blitzmax_printer.h"

namespace kestrel {

struct BlitzBasicPrinter : BlitzMaxPrinter {
    using BlitzMaxPrinter::print;

    static CodeWriter& print(const ObjRefFuncSignature& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBoolParam& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringParam& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefParam& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringConstDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalStringVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalRefVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalArrayVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalStringVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalRefVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringField& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBoolFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalArraySubscript& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringLiteral& node, CodeWriter& writer);
    static CodeWriter& print(const ObjComment& node, CodeWriter& writer);
    static CodeWriter& print(const ObjCallMth& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntToObject& node, CodeWriter& writer);
    static CodeWriter& print(const ObjObjectToInt& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntToRealObject& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRealObjectToInt& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBitwiseAnd& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBitwiseOr& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBitwiseXor& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLogicalAnd& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLogicalOr& node, CodeWriter& writer);
    // The object operations of both families.
#define DECLARE_PRINT(NodeClass) static CodeWriter& print(const NodeClass& node, CodeWriter& writer);
    KESTREL_CLASS_OBJECT_OPERATIONS(DECLARE_PRINT)
    KESTREL_SCRIPT_OBJECT_OPERATIONS(DECLARE_PRINT)
#undef DECLARE_PRINT
};

}  // namespace kestrel
