// BlitzMax text of every node kind of the code model.
#include "engine/generators/blitzmax_printer.h"

#include "engine/generators/basic_printing.h"

namespace kestrel {

using namespace basic;

namespace {

// Ends with the full stop, so that a method name can follow directly. The node for the context
// itself prints the same object without it.
constexpr const char* kContext = "KRL_TContext.gCurrent_.";

// A text value as the inside of a string literal: "~" and the double quote escaped, and every line break ended
// with its escape, the literal closed and joined to one continued on the next line.
std::string escapeString(const std::string& value) {
    // Closes the literal, joins with "+", continues the statement with BlitzMax's ".." and opens
    // the next literal after a line break and a tab. The opening and the final quote of the whole
    // text come from quoted.
    static const std::string kContinue = "\"+..\n\t\"";
    std::string out;
    // A lower bound: no character gets shorter by escaping, and a line break grows by the whole
    // continuation.
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '~') {
            // The tilde starts an escape in BlitzMax, so it must be doubled: a text holding the
            // two characters ~n would otherwise be read back as a line feed.
            out += "~~";
        } else if (c == '"') {
            out += "~q";
        } else if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
            // Tested before the lone CR, so that the pair makes one break: "a\r\nb" becomes a~r~n,
            // the continuation, then b.
            out += "~r~n" + kContinue;
            // Steps over the LF, which is already written as ~n. Without this the next turn would
            // escape it again and add a second line feed to the text.
            ++i;
        } else if (c == '\r') {
            out += "~r" + kContinue;
        } else if (c == '\n') {
            out += "~n" + kContinue;
        } else {
            out += c;
        }
    }
    return out;
}

// The literal is always closed, so a text that ends in a line break finishes with an empty literal
// on the continued line. An empty text prints as two quotes.
CodeWriter& quoted(CodeWriter& w, const std::string& value) { return w << "\"" << escapeString(value) << "\""; }

// Used for literals and parameter defaults. Constants and initial values of variables print 1 or 0
// instead.
CodeWriter& boolText(CodeWriter& w, bool value) { return w << (value ? "True" : "False"); }

// The member lists of a module or type: declarations of internal linkage only.
void internalConsts(CodeWriter& w, const ObjCodeModule& module) {
    // Serves modules and types alike, as a type is passed here as a module. Declarations of
    // another linkage are passed over without leaving a blank line.
    for (int i = 0; i < module.getConstCount(); ++i) {
        if (module.getConstAt(i)->getLinkage() == kLinkageInternal) w << module.getConstAt(i);
    }
}

void internalGlobals(CodeWriter& w, const ObjCodeModule& module) {
    for (int i = 0; i < module.getGlobalVarCount(); ++i) {
        if (module.getGlobalVarAt(i)->getLinkage() == kLinkageInternal) w << module.getGlobalVarAt(i);
    }
}

// second is left null by the operations that take one argument, and then neither the comma nor a
// value is printed. No line break is written, so that the call can stand inside an expression;
// statements add their own.
CodeWriter& contextCall(CodeWriter& w, const char* method, NodeRef first, NodeRef second = nullptr) {
    w << kContext << method << "(" << first;
    if (second) w << ", " << second;
    return w << ")";
}

}  // namespace

// Modules and types.

CodeWriter& BlitzMaxPrinter::print(const ObjCodeModule& m, CodeWriter& w) {
    // Constants come ahead of the globals, and both ahead of the types and functions. The blank
    // lines between the groups are written even when a group is empty.
    internalConsts(w, m);
    w << nl;
    internalGlobals(w, m);
    w << nl;
    for (int i = 0; i < m.getClassCount(); ++i) w << m.getClassAt(i) << nl << nl;
    w << nl;
    for (int i = 0; i < m.getFuncCount(); ++i) w << m.getFuncAt(i) << nl << nl;
    // A module without a main program has no top-level code.
    if (m.getMainProg()) w << m.getMainProg()->getStmtList();
    return w;
}

CodeWriter& BlitzMaxPrinter::print(const ObjType& t, CodeWriter& w) {
    w << "Type " << t.getName();
    // A type without a superclass has an empty name here, and the keyword is left out with it.
    if (!t.getSuperClassName().empty()) w << " Extends " << t.getSuperClassName();
    w << nl << indent;
    // The module's helpers print the constants and globals of the type, indented because the
    // writer's indent is already in force. It is taken back before "End Type".
    internalConsts(w, t);
    w << nl;
    internalGlobals(w, t);
    w << nl;
    // The line break after each member comes on top of the one that writeFunction and the field
    // declarations write themselves, so members are set apart by a blank line.
    for (int i = 0; i < t.getFuncCount(); ++i) w << t.getFuncAt(i) << nl;
    for (int i = 0; i < t.getFieldCount(); ++i) w << t.getFieldAt(i) << nl;
    for (int i = 0; i < t.getMethodCount(); ++i) w << t.getMethodAt(i) << nl;
    return w << unindent << "End Type" << nl;
}

// Functions, methods and signatures.

CodeWriter& BlitzMaxPrinter::print(const ObjBoolFunc& f, CodeWriter& w) { return writeFunction(w, f, "Function"); }
// The result type does not show at this level: it is printed by the signature node inside
// writeFunction, so functions of every result type share one form.
CodeWriter& BlitzMaxPrinter::print(const ObjIntFunc& f, CodeWriter& w) { return writeFunction(w, f, "Function"); }
CodeWriter& BlitzMaxPrinter::print(const ObjFloatFunc& f, CodeWriter& w) { return writeFunction(w, f, "Function"); }
CodeWriter& BlitzMaxPrinter::print(const ObjStringFunc& f, CodeWriter& w) { return writeFunction(w, f, "Function"); }
CodeWriter& BlitzMaxPrinter::print(const ObjRefFunc& f, CodeWriter& w) { return writeFunction(w, f, "Function"); }
// Methods differ from functions by the keyword alone, which writeFunction also repeats in the
// closing line.
CodeWriter& BlitzMaxPrinter::print(const ObjBoolMethod& f, CodeWriter& w) { return writeFunction(w, f, "Method"); }
CodeWriter& BlitzMaxPrinter::print(const ObjIntMethod& f, CodeWriter& w) { return writeFunction(w, f, "Method"); }
CodeWriter& BlitzMaxPrinter::print(const ObjFloatMethod& f, CodeWriter& w) { return writeFunction(w, f, "Method"); }
CodeWriter& BlitzMaxPrinter::print(const ObjStringMethod& f, CodeWriter& w) { return writeFunction(w, f, "Method"); }
CodeWriter& BlitzMaxPrinter::print(const ObjRefMethod& f, CodeWriter& w) { return writeFunction(w, f, "Method"); }

// Booleans and integers share the "%" mark, so both are declared as integers in the printed code;
// "#" marks a float and "$" a string.
CodeWriter& BlitzMaxPrinter::print(const ObjBoolFuncSignature& s, CodeWriter& w) { return writeSignature(w, s, "%"); }
CodeWriter& BlitzMaxPrinter::print(const ObjIntFuncSignature& s, CodeWriter& w) { return writeSignature(w, s, "%"); }
CodeWriter& BlitzMaxPrinter::print(const ObjFloatFuncSignature& s, CodeWriter& w) { return writeSignature(w, s, "#"); }
CodeWriter& BlitzMaxPrinter::print(const ObjStringFuncSignature& s, CodeWriter& w) { return writeSignature(w, s, "$"); }
CodeWriter& BlitzMaxPrinter::print(const ObjRefFuncSignature& s, CodeWriter& w) {
    // An object result has no mark character, so the class name follows a colon instead.
    return writeSignature(w, s, ":" + s.getClassName());
}

// Parameters.

CodeWriter& BlitzMaxPrinter::print(const ObjBoolParam& p, CodeWriter& w) {
    // The bare name is taken and the mark added here, while the string parameter below prints its
    // variable node and adds no mark.
    w << paramName(p) << "%";
    if (p.getHasDefaultValue()) boolText(w << " = ", p.getDefaultValue());
    return w;
}

CodeWriter& BlitzMaxPrinter::print(const ObjIntParam& p, CodeWriter& w) {
    w << paramName(p) << "%";
    // The flag decides, not the value: a default of 0 prints " = 0". Leaving it out as the local
    // declarations do would turn an optional parameter into a required one.
    if (p.getHasDefaultValue()) w << " = " << p.getDefaultValue();
    return w;
}

CodeWriter& BlitzMaxPrinter::print(const ObjFloatParam& p, CodeWriter& w) {
    w << paramName(p) << "#";
    if (p.getHasDefaultValue()) w << " = " << p.getDefaultValue();
    return w;
}

CodeWriter& BlitzMaxPrinter::print(const ObjStringParam& p, CodeWriter& w) {
    w << p.getVariable();
    // The default goes through the same escaping as a literal, so line breaks in it continue on
    // further lines inside the parameter list.
    if (p.getHasDefaultValue()) quoted(w << " = ", p.getDefaultValue());
    return w;
}

CodeWriter& BlitzMaxPrinter::print(const ObjRefParam& p, CodeWriter& w) {
    // Null when the variable is of another kind; the colon is then followed by no class name.
    const auto* var = p.getVariable().as<ObjLocalRefVar>();
    return w << paramName(p) << ":" << (var ? var->getClassName() : std::string());
}

CodeWriter& BlitzMaxPrinter::print(const ObjArrayParam& p, CodeWriter& w) { return w << p.getVariable(); }

// Declarations.

CodeWriter& BlitzMaxPrinter::print(const ObjBoolConstDecl& d, CodeWriter& w) {
    // The value is widened to an integer, so true prints as 1 and false as 0, in line with the "%"
    // mark of a boolean constant.
    return w << "Const " << d.getConstant() << " = " << int32_t{d.getValue()} << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjIntConstDecl& d, CodeWriter& w) {
    return w << "Const " << d.getConstant() << " = " << d.getValue() << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjFloatConstDecl& d, CodeWriter& w) {
    return w << "Const " << d.getConstant() << " = " << d.getValue() << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjStringConstDecl& d, CodeWriter& w) {
    // quoted receives the writer after the name and " = " have been written and returns it, so the
    // line break lands after the closing quote, however many lines the text takes.
    return quoted(w << "Const " << d.getConstant() << " = ", d.getValue()) << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjGlobalBoolVarDecl& d, CodeWriter& w) {
    // Globals print their initial value even when it is zero, unlike locals and fields, which go
    // through writeNonZeroDecl.
    return w << "Global " << d.getVariable() << " = " << int32_t{d.getInitialValue()} << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjGlobalIntVarDecl& d, CodeWriter& w) {
    return w << "Global " << d.getVariable() << " = " << d.getInitialValue() << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjGlobalFloatVarDecl& d, CodeWriter& w) {
    return w << "Global " << d.getVariable() << " = " << d.getInitialValue() << nl;
}

// The initial text is quoted and escaped, also when empty: bare, it would not compile.
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalStringVarDecl& d, CodeWriter& w) {
    return quoted(w << "Global " << d.getVariable() << " = ", d.getInitialValue()) << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjGlobalRefVarDecl& d, CodeWriter& w) {
    // The variable of an object type prints without a mark, which leaves room for the colon and
    // the class name.
    return w << "Global " << d.getVariable() << ":" << d.getClassName() << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjGlobalArrayVarDecl& d, CodeWriter& w) {
    const auto* array = d.getVariable().as<ObjGlobalArrayVar>();
    // Printing the element variable puts the element's type mark between the name and the
    // brackets.
    w << "Global " << (array ? array->getElementVariable() : nullptr);
    // Commas without sizes: three dimensions print as "[,,]", which declares the array variable
    // without giving it elements.
    return writeDims(w, d.getDimCount(), "[", ",") << "]" << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjLocalBoolVarDecl& d, CodeWriter& w) {
    // The text writer is demanded by the template but called just for strings. A boolean that is
    // true prints " = 1", and one that is false prints no value.
    return writeNonZeroDecl(w, "Local ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjLocalIntVarDecl& d, CodeWriter& w) {
    // A zero can be left out because BlitzMax starts numeric variables at zero, so the printed
    // declaration means the same.
    return writeNonZeroDecl(w, "Local ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjLocalFloatVarDecl& d, CodeWriter& w) {
    return writeNonZeroDecl(w, "Local ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjLocalStringVarDecl& d, CodeWriter& w) {
    // Here quoted is put to use: a text that is not empty is written as an escaped literal, and an
    // empty one leaves the declaration without a value.
    return writeNonZeroDecl(w, "Local ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjLocalRefVarDecl& d, CodeWriter& w) {
    return w << "Local " << d.getVariable() << ":" << d.getClassName() << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjLocalArrayVarDecl& d, CodeWriter& w) {
    const auto* array = d.getVariable().as<ObjLocalArrayVar>();
    w << "Local " << (array ? array->getElementVariable() : nullptr);
    // Each dimension gets the size 0, so two print as "[0, 0]". A global array declaration prints
    // commas without sizes instead.
    return writeDims(w, d.getDimCount(), "[0", ", 0") << "]" << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjBoolField& d, CodeWriter& w) {
    return writeNonZeroDecl(w, "Field ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjIntField& d, CodeWriter& w) {
    // Fields follow the rule of the locals: the value appears when it differs from zero, or from
    // the empty text for a string.
    return writeNonZeroDecl(w, "Field ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjFloatField& d, CodeWriter& w) {
    return writeNonZeroDecl(w, "Field ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjStringField& d, CodeWriter& w) {
    return writeNonZeroDecl(w, "Field ", d, quoted);
}

CodeWriter& BlitzMaxPrinter::print(const ObjRefField& d, CodeWriter& w) {
    return w << "Field " << d.getVariable() << "." << d.getClassName() << nl;
}

// Variables and constants.

CodeWriter& BlitzMaxPrinter::print(const ObjLocalBoolVar& v, CodeWriter& w) { return w << v.getName() << "%"; }
// The mark belongs to the variable's printed form, so it appears wherever the node is printed: in
// its declaration, in assignments and in values. A caller that needs the name without it, as
// parameters do, uses paramName.
CodeWriter& BlitzMaxPrinter::print(const ObjLocalIntVar& v, CodeWriter& w) { return w << v.getName() << "%"; }
CodeWriter& BlitzMaxPrinter::print(const ObjLocalFloatVar& v, CodeWriter& w) { return w << v.getName() << "#"; }
CodeWriter& BlitzMaxPrinter::print(const ObjLocalStringVar& v, CodeWriter& w) { return w << v.getName() << "$"; }
// Object and array variables print the name alone. What follows it, a class name or brackets, is
// up to the declaration that prints them.
CodeWriter& BlitzMaxPrinter::print(const ObjLocalRefVar& v, CodeWriter& w) { return w << v.getName(); }
CodeWriter& BlitzMaxPrinter::print(const ObjLocalArrayVar& v, CodeWriter& w) { return w << v.getName(); }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalBoolVar& v, CodeWriter& w) { return w << v.getName() << "%"; }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalIntVar& v, CodeWriter& w) { return w << v.getName() << "%"; }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalFloatVar& v, CodeWriter& w) { return w << v.getName() << "#"; }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalStringVar& v, CodeWriter& w) { return w << v.getName() << "$"; }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalRefVar& v, CodeWriter& w) { return w << v.getName(); }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalArrayVar& v, CodeWriter& w) { return w << v.getName(); }
// Constants carry the same marks as variables of their type, both where they are declared and
// where they are used.
CodeWriter& BlitzMaxPrinter::print(const ObjBoolConst& c, CodeWriter& w) { return w << c.getName() << "%"; }
CodeWriter& BlitzMaxPrinter::print(const ObjIntConst& c, CodeWriter& w) { return w << c.getName() << "%"; }
CodeWriter& BlitzMaxPrinter::print(const ObjFloatConst& c, CodeWriter& w) { return w << c.getName() << "#"; }
CodeWriter& BlitzMaxPrinter::print(const ObjStringConst& c, CodeWriter& w) { return w << c.getName() << "$"; }

// Values, locators and literals.

CodeWriter& BlitzMaxPrinter::print(const ObjConstValue& v, CodeWriter& w) { return w << v.getConstant(); }
// A value node prints as the thing it refers to, so reading a variable gives the same text as
// assigning to it, type mark included.
CodeWriter& BlitzMaxPrinter::print(const ObjLocalVarValue& v, CodeWriter& w) { return w << v.getVariable(); }
CodeWriter& BlitzMaxPrinter::print(const ObjGlobalVarValue& v, CodeWriter& w) { return w << v.getVariable(); }
CodeWriter& BlitzMaxPrinter::print(const ObjFieldValue& v, CodeWriter& w) { return w << v.getFieldVar(); }
CodeWriter& BlitzMaxPrinter::print(const ObjArrayElementValue& v, CodeWriter& w) { return w << v.getSubscript(); }

CodeWriter& BlitzMaxPrinter::print(const ObjBoolFieldAccess& a, CodeWriter& w) {
    // The object expression is printed without parentheses, so one that needs them has to come as
    // a group node.
    return w << a.getExpr() << "." << a.getVariable();
}
CodeWriter& BlitzMaxPrinter::print(const ObjIntFieldAccess& a, CodeWriter& w) {
    return w << a.getExpr() << "." << a.getVariable();
}
CodeWriter& BlitzMaxPrinter::print(const ObjFloatFieldAccess& a, CodeWriter& w) {
    return w << a.getExpr() << "." << a.getVariable();
}
CodeWriter& BlitzMaxPrinter::print(const ObjStringFieldAccess& a, CodeWriter& w) {
    return w << a.getExpr() << "." << a.getVariable();
}
CodeWriter& BlitzMaxPrinter::print(const ObjRefFieldAccess& a, CodeWriter& w) {
    return w << a.getExpr() << "." << a.getVariable();
}

CodeWriter& BlitzMaxPrinter::print(const ObjGlobalArraySubscript& s, CodeWriter& w) {
    // The array expression prints the name, and the indexes share one pair of brackets: two of
    // them give "[1, 2]".
    w << s.getArrayExpr() << "[";
    for (int i = 0; i < s.countIndexes(); ++i) {
        if (i > 0) w << ", ";
        w << s.getIndexExpr(i);
    }
    return w << "]";
}

// The stored value is compared with 0, so anything but zero prints as True.
CodeWriter& BlitzMaxPrinter::print(const ObjBoolLiteral& l, CodeWriter& w) { return boolText(w, l.getValue() != 0); }
CodeWriter& BlitzMaxPrinter::print(const ObjIntLiteral& l, CodeWriter& w) { return w << l.getValue(); }
CodeWriter& BlitzMaxPrinter::print(const ObjFloatLiteral& l, CodeWriter& w) { return w << l.getValue(); }
CodeWriter& BlitzMaxPrinter::print(const ObjStringLiteral& l, CodeWriter& w) { return quoted(w, l.getValue()); }
CodeWriter& BlitzMaxPrinter::print(const ObjNil&, CodeWriter& w) { return w << "Null"; }

// Statements.

CodeWriter& BlitzMaxPrinter::print(const ObjStatementList& l, CodeWriter& w) {
    // The list adds no separators of its own here. Statement printers such as the ones for
    // assignments and loops end their own last line, which lets the list stand directly before a
    // closing keyword.
    l.genStatements(w);
    return w;
}

CodeWriter& BlitzMaxPrinter::print(const ObjComment& c, CodeWriter& w) { return writeComment(w, "' ", c.getText()); }

CodeWriter& BlitzMaxPrinter::print(const ObjEmptyLine&, CodeWriter& w) { return w << nl; }
CodeWriter& BlitzMaxPrinter::print(const ObjExit&, CodeWriter& w) { return w << "Exit" << nl; }

CodeWriter& BlitzMaxPrinter::print(const ObjAssign& a, CodeWriter& w) {
    return w << a.getVariable() << " = " << a.getExpr() << nl;
}

// The expression stands on a line by itself, so a call is made for its effect and its result is
// dropped.
CodeWriter& BlitzMaxPrinter::print(const ObjDiscard& d, CodeWriter& w) { return w << d.getExpr() << nl; }

CodeWriter& BlitzMaxPrinter::print(const ObjReturn& r, CodeWriter& w) {
    // A null result is a return without a value.
    if (!r.getResult()) return w << "Return" << nl;
    return w << "Return " << r.getResult() << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjIf& s, CodeWriter& w) {
    w << "If " << s.getTestExpr() << " Then" << nl << indent << s.getTrueStmtList();
    // The false branch may be null, and no Else is printed then. The indent of the true branch is
    // taken back before Else and a new one set after it, so that a single unindent before "End If"
    // fits both cases.
    if (s.getFalseStmtList()) w << unindent << "Else" << nl << indent << s.getFalseStmtList();
    return w << unindent << "End If" << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjSelect& s, CodeWriter& w) {
    // The case list is printed one level in, and each case sets its statements a level further.
    return w << "Select " << s.getTestExpr() << nl << indent << s.getCaseList() << unindent << "End Select" << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjCaseList& l, CodeWriter& w) { return l.genCases(w); }

CodeWriter& BlitzMaxPrinter::print(const ObjCaseStmt& c, CodeWriter& w) {
    // A case without values prints nothing at all, its statements included, as a Case keyword
    // needs at least one value after it.
    if (c.getValueCount() == 0) return w;
    w << "Case ";
    for (int i = 0; i < c.getValueCount(); ++i) {
        // The values of one case share its statements: 1 and 2 print as "Case 1,2".
        if (i > 0) w << ",";
        w << c.getValueAt(i);
    }
    // There is no closing keyword: the case ends where the next Case, Default or "End Select"
    // begins. The indent must therefore be taken back here, or every later case would move further
    // in.
    return w << nl << indent << c.getStmtList() << unindent;
}

CodeWriter& BlitzMaxPrinter::print(const ObjDefaultCase& c, CodeWriter& w) {
    return w << "Default " << nl << indent << c.getStmtList() << unindent;
}

CodeWriter& BlitzMaxPrinter::print(const ObjWhile& s, CodeWriter& w) {
    return w << "While " << s.getTestExpr() << nl << indent << s.getStmtList() << unindent << "Wend" << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjRepeat& s, CodeWriter& w) {
    w << "Repeat " << nl << indent << s.getStmtList() << unindent;
    // A loop without a test is closed with "Forever" and ends only through a statement in its
    // body, such as Exit. With a test, the body runs once before the test is made.
    if (s.getTestExpr()) return w << "Until " << s.getTestExpr() << nl;
    return w << "Forever" << nl;
}

CodeWriter& BlitzMaxPrinter::print(const ObjFor& s, CodeWriter& w) {
    // "To" includes the end value, and without a step the loop counts up by one: a start of 0 and
    // an end of 3 run the body four times.
    return w << "For " << s.getVariable() << " = " << s.getStartValue() << " To " << s.getEndValue() << nl << indent
             << s.getStmtList() << unindent << "Next" << nl;
}

// Operators and conversions.

CodeWriter& BlitzMaxPrinter::print(const ObjCall& c, CodeWriter& w) { return writeArgs(w << c.getFuncName(), c); }

CodeWriter& BlitzMaxPrinter::print(const ObjCallMth& c, CodeWriter& w) {
    // The object comes first and a full stop joins it to the method's name; the argument list is
    // the same as for a plain call.
    return writeArgs(w << c.getSelfExpr() << "." << c.getFuncName(), c);
}

// The binary operators below print no parentheses of their own. A tree whose shape goes against
// the operators' precedence therefore needs group nodes, or the printed text is read as a
// different expression.
CodeWriter& BlitzMaxPrinter::print(const ObjGroup& e, CodeWriter& w) { return w << "(" << e.getSubExpr() << ")"; }
CodeWriter& BlitzMaxPrinter::print(const ObjLogicalNot& e, CodeWriter& w) {
    // Comparing with 0 gives true for a zero operand and false for the rest. The outer parentheses
    // keep the comparison together as one operand.
    return w << "(" << e.getSubExpr() << " = 0)";
}
CodeWriter& BlitzMaxPrinter::print(const ObjBitwiseNot& e, CodeWriter& w) {
    return w << "Not (" << e.getSubExpr() << ")";
}
// The blanks around the sign keep it apart from an operator in front of it: subtracting a negated
// b prints "a -  - b".
CodeWriter& BlitzMaxPrinter::print(const ObjMinus& e, CodeWriter& w) { return w << " - " << e.getSubExpr(); }
CodeWriter& BlitzMaxPrinter::print(const ObjPlus& e, CodeWriter& w) { return w << " + " << e.getSubExpr(); }

CodeWriter& BlitzMaxPrinter::print(const ObjIntToObject& e, CodeWriter& w) {
    // HandleToObject gives a plain Object, so the class name around it is the cast to the wanted
    // type.
    return w << e.getTargetClassName() << "(HandleToObject(" << e.getSubExpr() << "))";
}
CodeWriter& BlitzMaxPrinter::print(const ObjObjectToInt& e, CodeWriter& w) {
    return w << "HandleFromObject (" << e.getSubExpr() << ")";
}
CodeWriter& BlitzMaxPrinter::print(const ObjIntToRealObject& e, CodeWriter& w) {
    // Built like the conversion above, a cast around a lookup, but the lookup is the module's own
    // KRL_Hnd2RealObj_ in place of BlitzMax's HandleToObject.
    return w << e.getTargetClassName() << "(KRL_Hnd2RealObj_(" << e.getSubExpr() << "))";
}
CodeWriter& BlitzMaxPrinter::print(const ObjRealObjectToInt& e, CodeWriter& w) {
    // The class id goes along with the object here, while the way back takes the handle alone and
    // gets the class from the cast.
    return w << "KRL_RealObj2Hnd_ (" << e.getSubExpr() << ", " << e.getClassIdExpr() << ")";
}

// The operator texts bring their own blanks, which writeBinary does not add. Word operators such
// as Mod and Shl would otherwise run into the names beside them.
CodeWriter& BlitzMaxPrinter::print(const ObjMul& e, CodeWriter& w) { return writeBinary(w, e, " * "); }
CodeWriter& BlitzMaxPrinter::print(const ObjDiv& e, CodeWriter& w) { return writeBinary(w, e, " / "); }
CodeWriter& BlitzMaxPrinter::print(const ObjMod& e, CodeWriter& w) { return writeBinary(w, e, " Mod "); }
CodeWriter& BlitzMaxPrinter::print(const ObjAdd& e, CodeWriter& w) { return writeBinary(w, e, " + "); }
CodeWriter& BlitzMaxPrinter::print(const ObjSub& e, CodeWriter& w) { return writeBinary(w, e, " - "); }
CodeWriter& BlitzMaxPrinter::print(const ObjShl& e, CodeWriter& w) { return writeBinary(w, e, " Shl "); }
CodeWriter& BlitzMaxPrinter::print(const ObjShr& e, CodeWriter& w) { return writeBinary(w, e, " Shr "); }
CodeWriter& BlitzMaxPrinter::print(const ObjLess& e, CodeWriter& w) { return writeBinary(w, e, " < "); }
CodeWriter& BlitzMaxPrinter::print(const ObjLessOrEqual& e, CodeWriter& w) { return writeBinary(w, e, " <= "); }
CodeWriter& BlitzMaxPrinter::print(const ObjGreater& e, CodeWriter& w) { return writeBinary(w, e, " > "); }
CodeWriter& BlitzMaxPrinter::print(const ObjGreaterOrEqual& e, CodeWriter& w) { return writeBinary(w, e, " >= "); }
// Equality uses the same sign as an assignment; BlitzMax tells them apart by whether it stands in
// an expression.
CodeWriter& BlitzMaxPrinter::print(const ObjEqual& e, CodeWriter& w) { return writeBinary(w, e, " = "); }
CodeWriter& BlitzMaxPrinter::print(const ObjNotEqual& e, CodeWriter& w) { return writeBinary(w, e, " <> "); }
// Bitwise operations are signs in BlitzMax, with "~" between two operands as exclusive or. The
// words And and Or are left to the logical kinds, so the two families cannot be confused in the
// printed code.
CodeWriter& BlitzMaxPrinter::print(const ObjBitwiseAnd& e, CodeWriter& w) { return writeBinary(w, e, " & "); }
CodeWriter& BlitzMaxPrinter::print(const ObjBitwiseOr& e, CodeWriter& w) { return writeBinary(w, e, " | "); }
CodeWriter& BlitzMaxPrinter::print(const ObjBitwiseXor& e, CodeWriter& w) { return writeBinary(w, e, " ~ "); }
// And and Or are logical in BlitzMax, so the operands need no comparison with 0 as they do in the
// Blitz3D/BlitzPlus form.
CodeWriter& BlitzMaxPrinter::print(const ObjLogicalAnd& e, CodeWriter& w) { return writeBinary(w, e, " And "); }
CodeWriter& BlitzMaxPrinter::print(const ObjLogicalOr& e, CodeWriter& w) { return writeBinary(w, e, " Or "); }

// Object operations. Those on host classes by name have no BlitzMax form.

CodeWriter& BlitzMaxPrinter::print(const ObjNew& e, CodeWriter& w) { return w << "New " << e.getClassName(); }

// The node has no name in the definition because nothing of it is printed: its operands are
// dropped and the marker stands in their place.
#define PRINT_UNSUPPORTED(NodeClass) \
    CodeWriter& BlitzMaxPrinter::print(const NodeClass&, CodeWriter& w) { return w << kUnsupported; }
// One definition comes out for each class in the list. The Blitz3D/BlitzPlus printer overrides
// this same family with real text and gives the marker for the script family instead.
KESTREL_CLASS_OBJECT_OPERATIONS(PRINT_UNSUPPORTED)
#undef PRINT_UNSUPPORTED

CodeWriter& BlitzMaxPrinter::print(const ObjScriptCurrentContext&, CodeWriter& w) {
    return w << "KRL_TContext.gCurrent_";
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptNew& e, CodeWriter& w) {
    // The new object is made as the argument of the call and handed over together with its class
    // id, so the value of the whole expression is what RegisterObject_ returns.
    return w << kContext << "RegisterObject_(New " << e.getClassName() << ", " << e.getClassIdExpr() << ")";
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptFirst& e, CodeWriter& w) {
    // First and last need no object to start from, so the class id is the one argument.
    return contextCall(w, "First_Hnd_", e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptLast& e, CodeWriter& w) {
    return contextCall(w, "Last_Hnd_", e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptBefore& e, CodeWriter& w) {
    // The object comes first and the class id second, an order that the four neighbour operations
    // share.
    return contextCall(w, "Before_Hnd_", e.getExpr(), e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptAfter& e, CodeWriter& w) {
    return contextCall(w, "After_Hnd_", e.getExpr(), e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptFirstSub& e, CodeWriter& w) {
    // The Sub kinds take the same arguments as their counterparts above and differ in the method
    // called, which has Rec in its name.
    return contextCall(w, "FirstRec_Hnd_", e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptLastSub& e, CodeWriter& w) {
    return contextCall(w, "LastRec_Hnd_", e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptBeforeSub& e, CodeWriter& w) {
    return contextCall(w, "BeforeRec_Hnd_", e.getExpr(), e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptAfterSub& e, CodeWriter& w) {
    return contextCall(w, "AfterRec_Hnd_", e.getExpr(), e.getClassIdExpr());
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptDelete& s, CodeWriter& w) {
    // contextCall leaves the line open, so the kinds that are statements end it here.
    return contextCall(w, "UnregisterObject_", s.getExpr()) << nl;
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptDeleteEach& s, CodeWriter& w) {
    return contextCall(w, "ReleaseAllHostAppObjectsOfType_", s.getClassIdExpr()) << nl;
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptInsertBefore& s, CodeWriter& w) {
    // The order of the operands is kept: the first is the object to place, the second the one it
    // is placed next to. No class id is passed.
    return contextCall(w, "InsertBefore_Hnd_", s.getExpr1(), s.getExpr2()) << nl;
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptInsertAfter& s, CodeWriter& w) {
    return contextCall(w, "InsertAfter_Hnd_", s.getExpr1(), s.getExpr2()) << nl;
}
CodeWriter& BlitzMaxPrinter::print(const ObjScriptObjectToString& e, CodeWriter& w) {
    // An expression again, so no line break follows and the text can be used as an operand.
    return contextCall(w, "HostAppObj2String_Hnd_", e.getExpr());
}

}  // namespace kestrel
