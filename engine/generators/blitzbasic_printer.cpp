// Blitz3D/BlitzPlus text of the node kinds that print differently from BlitzMax.
#include "engine/generators/blitzbasic_printer.h"

#include "engine/generators/basic_printing.h"

namespace kestrel {

using namespace basic;

namespace {

// Shared by isPlainText and stringExpr, so that the test for a plain text and the splitting of one
// that is not agree on which characters need Chr().
bool needsChr(char c) { return c == '"' || c == '\r' || c == '\n'; }

// An empty text counts as plain. Besides the form of the expression, the answer decides between
// Const and Global for a string constant and whether a literal gets parentheses.
bool isPlainText(const std::string& value) {
    for (char c : value) {
        if (needsChr(c)) return false;
    }
    return true;
}

// The text as a string expression: between double quotes when it is plain, else its plain pieces between double
// quotes and Chr() of every double quote, carriage return and line feed, joined with " + ".
CodeWriter& stringExpr(CodeWriter& w, const std::string& value) {
    // The empty text has to leave here as a pair of quotes: the loop below would find no piece in
    // it and print nothing, leaving a declaration without a value.
    if (isPlainText(value)) return w << "\"" << value << "\"";
    bool first = true;
    // Writes the joiner before every piece but the first, so neither the plain pieces nor the
    // Chr() calls need to know which of them opens the expression.
    auto piece = [&]() -> CodeWriter& {
        if (!first) w << " + ";
        first = false;
        return w;
    };
    std::size_t start = 0;
    // Runs one step past the last character so that a plain piece at the end is written too. For
    // a"b, i = 1 writes "a" and Chr(34) and sets start to 2, then i = 3 writes "b", which gives
    // "a" + Chr(34) + "b".
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && !needsChr(value[i])) continue;
        // No piece is written when two such characters meet or when the text starts or ends with
        // one: CR LF alone gives Chr(13) + Chr(10) without empty literals between or around them.
        if (i > start) piece() << "\"" << value.substr(start, i - start) << "\"";
        // The character is widened to an integer so that its code is printed as a number. Going
        // through unsigned char keeps that code from being negative.
        if (i < value.size()) piece() << "Chr(" << int32_t{static_cast<unsigned char>(value[i])} << ")";
        start = i + 1;
    }
    return w;
}

// The variable is passed in because each of the field access overloads below takes it from its own
// node class; the rest of the form is the same for all of them.
CodeWriter& fieldAccess(CodeWriter& w, const ObjFieldAccess& a, NodeRef variable) {
    return w << a.getExpr() << "\\" << variable;
}

// Both operands compared with 0, each in its own parentheses, joined by the operator text.
CodeWriter& logical(CodeWriter& w, const ObjBinaryExpr& e, const char* op) {
    // And and Or work on bits in these languages, so the operands are first turned into truth
    // values: 1 And 2 is 0, while (1 <> 0) And (2 <> 0) is true. The inner parentheses keep an
    // operand's own operators from binding to the comparison.
    return w << "((" << e.getLeftExpr() << ") <> 0)" << op << "((" << e.getRightExpr() << ") <> 0)";
}

}  // namespace

CodeWriter& BlitzBasicPrinter::print(const ObjRefFuncSignature& s, CodeWriter& w) {
    return writeSignature(w, s, "." + s.getClassName());
}

CodeWriter& BlitzBasicPrinter::print(const ObjBoolParam& p, CodeWriter& w) {
    w << paramName(p) << "%";
    // The default is printed as 1 or 0, where the BlitzMax printer writes True or False.
    if (p.getHasDefaultValue()) w << " = " << int32_t{p.getDefaultValue()};
    return w;
}

CodeWriter& BlitzBasicPrinter::print(const ObjStringParam& p, CodeWriter& w) {
    w << p.getVariable();
    if (p.getHasDefaultValue()) stringExpr(w << " = ", p.getDefaultValue());
    return w;
}

// A full stop before the class: the colon separates statements.
CodeWriter& BlitzBasicPrinter::print(const ObjRefParam& p, CodeWriter& w) {
    // A variable of another kind gives null here, and the parameter then ends with a bare full
    // stop and no class name.
    const auto* var = p.getVariable().as<ObjLocalRefVar>();
    return w << paramName(p) << "." << (var ? var->getClassName() : std::string());
}

CodeWriter& BlitzBasicPrinter::print(const ObjStringConstDecl& d, CodeWriter& w) {
    // The keyword rests on the same test that stringExpr uses, so Const is chosen exactly when the
    // value comes out as a single literal.
    w << (isPlainText(d.getValue()) ? "Const " : "Global ") << d.getConstant() << " = ";
    return stringExpr(w, d.getValue()) << nl;
}

CodeWriter& BlitzBasicPrinter::print(const ObjGlobalStringVarDecl& d, CodeWriter& w) {
    return stringExpr(w << "Global " << d.getVariable() << " = ", d.getInitialValue()) << nl;
}

CodeWriter& BlitzBasicPrinter::print(const ObjGlobalRefVarDecl& d, CodeWriter& w) {
    return w << "Global " << d.getVariable() << "." << d.getClassName() << nl;
}

CodeWriter& BlitzBasicPrinter::print(const ObjGlobalArrayVarDecl& d, CodeWriter& w) {
    const auto* array = d.getVariable().as<ObjGlobalArrayVar>();
    // The element variable is printed rather than the array, so that the name carries the
    // element's type mark. Two dimensions give "(0, 0" from writeDims, and the parenthesis is
    // closed here.
    w << "Dim " << (array ? array->getElementVariable() : nullptr);
    return writeDims(w, d.getDimCount(), "(0", ", 0") << ")" << nl;
}

CodeWriter& BlitzBasicPrinter::print(const ObjLocalStringVarDecl& d, CodeWriter& w) {
    // stringExpr is handed over as the text writer, so an initial value with quotes or line breaks
    // is split here as well. An empty one leaves out the " = " part.
    return writeNonZeroDecl(w, "Local ", d, stringExpr);
}

CodeWriter& BlitzBasicPrinter::print(const ObjLocalRefVarDecl& d, CodeWriter& w) {
    return w << "Local " << d.getVariable() << "." << d.getClassName() << nl;
}

CodeWriter& BlitzBasicPrinter::print(const ObjStringField& d, CodeWriter& w) {
    return writeNonZeroDecl(w, "Field ", d, stringExpr);
}

CodeWriter& BlitzBasicPrinter::print(const ObjBoolFieldAccess& a, CodeWriter& w) {
    return fieldAccess(w, a, a.getVariable());
}
CodeWriter& BlitzBasicPrinter::print(const ObjIntFieldAccess& a, CodeWriter& w) {
    return fieldAccess(w, a, a.getVariable());
}
CodeWriter& BlitzBasicPrinter::print(const ObjFloatFieldAccess& a, CodeWriter& w) {
    return fieldAccess(w, a, a.getVariable());
}
CodeWriter& BlitzBasicPrinter::print(const ObjStringFieldAccess& a, CodeWriter& w) {
    return fieldAccess(w, a, a.getVariable());
}
CodeWriter& BlitzBasicPrinter::print(const ObjRefFieldAccess& a, CodeWriter& w) {
    return fieldAccess(w, a, a.getVariable());
}

CodeWriter& BlitzBasicPrinter::print(const ObjGlobalArraySubscript& s, CodeWriter& w) {
    w << s.getArrayExpr() << "(";
    for (int i = 0; i < s.countIndexes(); ++i) {
        if (i > 0) w << ", ";
        w << s.getIndexExpr(i);
    }
    return w << ")";
}

// A text joined from pieces stands in parentheses, so that it stays one operand wherever it is used.
CodeWriter& BlitzBasicPrinter::print(const ObjStringLiteral& l, CodeWriter& w) {
    if (isPlainText(l.getValue())) return stringExpr(w, l.getValue());
    // Constants, defaults and initial values call stringExpr without these parentheses, since
    // there the expression stands alone after the " = ".
    return stringExpr(w << "(", l.getValue()) << ")";
}

CodeWriter& BlitzBasicPrinter::print(const ObjComment& c, CodeWriter& w) { return writeComment(w, "; ", c.getText()); }

CodeWriter& BlitzBasicPrinter::print(const ObjCallMth& c, CodeWriter& w) {
    return writeArgs(w << c.getSelfExpr() << "\\" << c.getFuncName(), c);
}

CodeWriter& BlitzBasicPrinter::print(const ObjIntToObject& e, CodeWriter& w) {
    // The class name is part of the conversion, as the handle itself is just a number.
    // ObjObjectToInt below is the way back and needs no class.
    return w << "Object." << e.getTargetClassName() << "(" << e.getSubExpr() << ")";
}
CodeWriter& BlitzBasicPrinter::print(const ObjObjectToInt& e, CodeWriter& w) {
    return w << "Handle (" << e.getSubExpr() << ")";
}
// Prints the same text as ObjIntToObject: the two kinds differ in the BlitzMax printer, where they
// go through different functions.
CodeWriter& BlitzBasicPrinter::print(const ObjIntToRealObject& e, CodeWriter& w) {
    return w << "Object." << e.getTargetClassName() << "(" << e.getSubExpr() << ")";
}
// The class id has no part in the printed form.
CodeWriter& BlitzBasicPrinter::print(const ObjRealObjectToInt& e, CodeWriter& w) {
    return w << "Handle (" << e.getSubExpr() << ")";
}

// The bitwise kinds use the same words as the logical kinds below. What tells the two apart in the
// printed code is the comparison with 0 that logical puts around its operands.
CodeWriter& BlitzBasicPrinter::print(const ObjBitwiseAnd& e, CodeWriter& w) { return writeBinary(w, e, " And "); }
CodeWriter& BlitzBasicPrinter::print(const ObjBitwiseOr& e, CodeWriter& w) { return writeBinary(w, e, " Or "); }
CodeWriter& BlitzBasicPrinter::print(const ObjBitwiseXor& e, CodeWriter& w) { return writeBinary(w, e, " Xor "); }
CodeWriter& BlitzBasicPrinter::print(const ObjLogicalAnd& e, CodeWriter& w) { return logical(w, e, " And "); }
CodeWriter& BlitzBasicPrinter::print(const ObjLogicalOr& e, CodeWriter& w) { return logical(w, e, " Or "); }

// Object operations on host classes by name.

CodeWriter& BlitzBasicPrinter::print(const ObjFirst& e, CodeWriter& w) { return w << "First " << e.getClassName(); }
CodeWriter& BlitzBasicPrinter::print(const ObjLast& e, CodeWriter& w) { return w << "Last " << e.getClassName(); }
CodeWriter& BlitzBasicPrinter::print(const ObjBefore& e, CodeWriter& w) { return w << "Before " << e.getExpr(); }
CodeWriter& BlitzBasicPrinter::print(const ObjAfter& e, CodeWriter& w) { return w << "After " << e.getExpr(); }
// Delete and Insert are statements and end their line, while First, Last, Before and After are
// expressions and must not, since more text may follow them.
CodeWriter& BlitzBasicPrinter::print(const ObjDelete& s, CodeWriter& w) { return w << "Delete " << s.getExpr() << nl; }
CodeWriter& BlitzBasicPrinter::print(const ObjDeleteEach& s, CodeWriter& w) {
    return w << "Delete Each " << s.getClassName() << nl;
}
CodeWriter& BlitzBasicPrinter::print(const ObjInsertBefore& s, CodeWriter& w) {
    return w << "Insert " << s.getExpr1() << " Before " << s.getExpr2() << nl;
}
CodeWriter& BlitzBasicPrinter::print(const ObjInsertAfter& s, CodeWriter& w) {
    return w << "Insert " << s.getExpr1() << " After " << s.getExpr2() << nl;
}
CodeWriter& BlitzBasicPrinter::print(const ObjObjectToString& e, CodeWriter& w) {
    return w << "Str( " << e.getExpr() << ")";
}

// The script context's object operations have no form here.
#define PRINT_UNSUPPORTED(NodeClass) \
    CodeWriter& BlitzBasicPrinter::print(const NodeClass&, CodeWriter& w) { return w << kUnsupported; }
// Expands to one definition for each class in the list. The header declares these overloads from
// the same list, so a class added to it is declared and defined together.
KESTREL_SCRIPT_OBJECT_OPERATIONS(PRINT_UNSUPPORTED)
#undef PRINT_UNSUPPORTED

}  // namespace kestrel
