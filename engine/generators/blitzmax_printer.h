// The BlitzMax printer of the code model: one print per node kind, which BlitzMaxCodeModelBuilder's node
// classes call from gen. String literals and constants are written with BlitzMax's "~" escapes, a value with line
// breaks as literals joined across continued lines; the object operations on host classes by name, which
// BlitzMax lacks, print the marker "***UNSUPPORTED***".
//
// Every other string value (a parameter default, the initial value of a global, local or field) is written the
// same way, quoted and escaped, also when empty: written bare or unescaped, a text holding a quote, a "~" or a
// line break, or any text at all for globals and fields, would not compile. A comment holding line breaks is
// written as one comment line per line of its text, for the same reason. A plain value prints as it would
// verbatim.
#pragma once

#include "engine/codemodel/code_model.h"

namespace kestrel {

// Declares a stateless set of overloads that turn code-model nodes into BlitzMax source text. A
// node's gen hands over itself and a writer, and the compiler picks the overload from the
// argument's static type, so nothing is looked up at run time. Both arguments are references: the
// node is read-only here, the writer is the shared place where text gathers, and a writer
// reference comes back so that calls can be chained. There are no data members, so whatever must
// carry over between two prints has to live in the nodes or in the writer.
struct BlitzMaxPrinter {
    static CodeWriter& print(const ObjCodeModule& node, CodeWriter& writer);
    static CodeWriter& print(const ObjType& node, CodeWriter& writer);
    // The result type is part of the node's class, so it is settled by overload choice instead of
    // a test inside one body. Five result kinds exist for functions, with none for arrays; a
    // further kind needs its own node class and its own overload.
    static CodeWriter& print(const ObjBoolFunc& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntFunc& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatFunc& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringFunc& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefFunc& node, CodeWriter& writer);
    // Methods repeat the five result kinds of the functions as separate node types. A change to
    // how one kind of result is written therefore has to be considered in both groups.
    static CodeWriter& print(const ObjBoolMethod& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntMethod& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatMethod& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringMethod& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefMethod& node, CodeWriter& writer);
    // Signatures are nodes apart from the functions, so a header can be printed without a body.
    // Methods have no matching signature overloads in this struct.
    static CodeWriter& print(const ObjBoolFuncSignature& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntFuncSignature& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatFuncSignature& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringFuncSignature& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefFuncSignature& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBoolParam& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntParam& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatParam& node, CodeWriter& writer);
    // In BlitzMax a quote inside a literal is spelled ~q and a tilde ~~, so a default holding the
    // four characters a"b~ has to come out as "a~qb~~". Left as it is, the inner quote would end
    // the literal early.
    static CodeWriter& print(const ObjStringParam& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefParam& node, CodeWriter& writer);
    // A single overload serves arrays, while scalars have one for each value type. The overload
    // itself thus says nothing about the element type, which has to be found through the node.
    static CodeWriter& print(const ObjArrayParam& node, CodeWriter& writer);
    // Constants come in four value kinds only: there is no overload for a reference or an array
    // constant.
    static CodeWriter& print(const ObjBoolConstDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntConstDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatConstDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringConstDecl& node, CodeWriter& writer);
    // Globals and locals both cover the five scalar kinds plus arrays, but as unrelated overloads.
    // Picking the local node for a global compiles without complaint and selects different output,
    // so the choice has to be right where the node is built.
    static CodeWriter& print(const ObjGlobalBoolVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalIntVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalFloatVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalStringVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalRefVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalArrayVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalBoolVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalIntVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalFloatVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalStringVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalRefVarDecl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalArrayVarDecl& node, CodeWriter& writer);
    // Fields have the five scalar kinds and, unlike globals and locals, no array overload.
    static CodeWriter& print(const ObjBoolField& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntField& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatField& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringField& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefField& node, CodeWriter& writer);
    // These node types differ from the Decl types above, which keeps the text for a variable
    // separate from the text that declares it. The two must agree on the name they write, or the
    // generated source will refer to something undeclared.
    static CodeWriter& print(const ObjLocalBoolVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalIntVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalFloatVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalStringVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalRefVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalArrayVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalBoolVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalIntVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalFloatVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalStringVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalRefVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalArrayVar& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBoolConst& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntConst& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatConst& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringConst& node, CodeWriter& writer);
    // From here to the array element, one overload covers all value types, in contrast to the
    // typed families around it.
    static CodeWriter& print(const ObjConstValue& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLocalVarValue& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGlobalVarValue& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFieldValue& node, CodeWriter& writer);
    static CodeWriter& print(const ObjArrayElementValue& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBoolFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringFieldAccess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRefFieldAccess& node, CodeWriter& writer);
    // Only the global form of an array subscript has an overload here; there is no local one.
    static CodeWriter& print(const ObjGlobalArraySubscript& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBoolLiteral& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntLiteral& node, CodeWriter& writer);
    static CodeWriter& print(const ObjFloatLiteral& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStringLiteral& node, CodeWriter& writer);
    static CodeWriter& print(const ObjNil& node, CodeWriter& writer);
    static CodeWriter& print(const ObjStatementList& node, CodeWriter& writer);
    // A BlitzMax line comment ends at the line break. A two-line text such as "first" and "second"
    // therefore needs two comment marks, since an unmarked second line would be parsed as code.
    static CodeWriter& print(const ObjComment& node, CodeWriter& writer);
    static CodeWriter& print(const ObjEmptyLine& node, CodeWriter& writer);
    static CodeWriter& print(const ObjExit& node, CodeWriter& writer);
    static CodeWriter& print(const ObjAssign& node, CodeWriter& writer);
    static CodeWriter& print(const ObjDiscard& node, CodeWriter& writer);
    static CodeWriter& print(const ObjReturn& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIf& node, CodeWriter& writer);
    static CodeWriter& print(const ObjSelect& node, CodeWriter& writer);
    static CodeWriter& print(const ObjCaseList& node, CodeWriter& writer);
    static CodeWriter& print(const ObjCaseStmt& node, CodeWriter& writer);
    static CodeWriter& print(const ObjDefaultCase& node, CodeWriter& writer);
    static CodeWriter& print(const ObjWhile& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRepeat& node, CodeWriter& writer);
    // BlitzMax has two loop bounds: counting from 0, "To 3" runs four times and "Until 3" runs
    // three. The keyword and the bound have to be changed together, or the loop gains or loses a
    // pass.
    static CodeWriter& print(const ObjFor& node, CodeWriter& writer);
    static CodeWriter& print(const ObjCall& node, CodeWriter& writer);
    static CodeWriter& print(const ObjCallMth& node, CodeWriter& writer);
    // An overload receives no information about the enclosing operator, so grouping must be
    // present in the node tree. Without it, the sum 1 + 2 multiplied by 3 would read 1 + 2 * 3,
    // which gives 7 instead of 9.
    static CodeWriter& print(const ObjGroup& node, CodeWriter& writer);
    // The logical and the bitwise form cannot stand in for each other: in BlitzMax "Not 2" is 0,
    // while "~2" is -3.
    static CodeWriter& print(const ObjLogicalNot& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBitwiseNot& node, CodeWriter& writer);
    static CodeWriter& print(const ObjMinus& node, CodeWriter& writer);
    static CodeWriter& print(const ObjPlus& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntToObject& node, CodeWriter& writer);
    static CodeWriter& print(const ObjObjectToInt& node, CodeWriter& writer);
    static CodeWriter& print(const ObjIntToRealObject& node, CodeWriter& writer);
    static CodeWriter& print(const ObjRealObjectToInt& node, CodeWriter& writer);
    static CodeWriter& print(const ObjMul& node, CodeWriter& writer);
    static CodeWriter& print(const ObjDiv& node, CodeWriter& writer);
    static CodeWriter& print(const ObjMod& node, CodeWriter& writer);
    static CodeWriter& print(const ObjAdd& node, CodeWriter& writer);
    static CodeWriter& print(const ObjSub& node, CodeWriter& writer);
    // BlitzMax separates a logical right shift, Shr, from an arithmetic one, Sar. They agree for
    // non-negative values, but for a 32-bit -8 shifted by 1 Sar gives -4 and Shr a large positive
    // number, so swapping the keyword changes results.
    static CodeWriter& print(const ObjShl& node, CodeWriter& writer);
    static CodeWriter& print(const ObjShr& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLess& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLessOrEqual& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGreater& node, CodeWriter& writer);
    static CodeWriter& print(const ObjGreaterOrEqual& node, CodeWriter& writer);
    // BlitzMax writes both comparison and assignment with a single "=", and position in the source
    // tells them apart. Inequality is "<>".
    static CodeWriter& print(const ObjEqual& node, CodeWriter& writer);
    static CodeWriter& print(const ObjNotEqual& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBitwiseAnd& node, CodeWriter& writer);
    static CodeWriter& print(const ObjBitwiseOr& node, CodeWriter& writer);
    // The infix "~" is exclusive or, so 6 ~ 3 is 5; the same character as a prefix is the bitwise
    // complement, and inside a literal it begins an escape.
    static CodeWriter& print(const ObjBitwiseXor& node, CodeWriter& writer);
    // "And" and "Or" stop as soon as the left side decides the result, whereas "&" and "|"
    // evaluate both sides. They also differ in value: 1 And 2 is true, but 1 & 2 is 0.
    static CodeWriter& print(const ObjLogicalAnd& node, CodeWriter& writer);
    static CodeWriter& print(const ObjLogicalOr& node, CodeWriter& writer);
    static CodeWriter& print(const ObjNew& node, CodeWriter& writer);
    // The object operations of both families.
#define DECLARE_PRINT(NodeClass) static CodeWriter& print(const NodeClass& node, CodeWriter& writer);
    // Both lists apply the macro to their node classes, so an operation added to a list gets its
    // declaration here, and still needs a definition before a call to it can link. The macro
    // supplies its own semicolon, which is why these two lines end without one. A class must not
    // appear in both lists or also be declared by hand above, because C++ rejects declaring the
    // same member function twice in a class. The macro is undefined afterwards so that the name
    // does not leak into including code.
    KESTREL_CLASS_OBJECT_OPERATIONS(DECLARE_PRINT)
    KESTREL_SCRIPT_OBJECT_OPERATIONS(DECLARE_PRINT)
#undef DECLARE_PRINT
};

}  // namespace kestrel
