// Printing forms the BlitzMax and the Blitz3D/BlitzPlus printers share: argument lists, comment lines, array
// dimensions, signatures and the declarations that leave out an initial value of zero.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/codemodel/code_model.h"

namespace kestrel::basic {

// Printed in place of a node kind the language has no form for, without a line break.
inline constexpr const char* kUnsupported = "***UNSUPPORTED***";

// "(" and the call's arguments separated by ", ", then ")".
CodeWriter& writeArgs(CodeWriter& w, const ObjCall& call);
// The left operand, the operator text (with its blanks) and the right operand.
CodeWriter& writeBinary(CodeWriter& w, const ObjBinaryExpr& e, const char* op);
// One comment line, prefix and text, per line of the text, so that a line break in the text cannot start code.
CodeWriter& writeComment(CodeWriter& w, const char* prefix, const std::string& text);
// first, then more once for every dimension after the first (a count below 1 prints like 1).
CodeWriter& writeDims(CodeWriter& w, int32_t dimCount, const char* first, const char* more);
// The name, the result suffix, then the parameter list in parentheses.
CodeWriter& writeSignature(CodeWriter& w, const ObjFuncSignature& s, const std::string& suffix);
// "Function" or "Method" with the signature, the indented body and the closing line.
CodeWriter& writeFunction(CodeWriter& w, const ObjFunc& f, const char* keyword);
const std::string& paramName(const ObjParam& p);

// A local or field declaration: the keyword, the variable, and " = " with the initial value unless it is zero
// or the empty text; a text is written by writeString as the language's string expression.
template <class Decl, class WriteString>
CodeWriter& writeNonZeroDecl(CodeWriter& w, const char* keyword, const Decl& d, WriteString writeString) {
    using T = std::decay_t<decltype(d.getInitialValue())>;
    w << keyword << d.getVariable();
    if (d.getInitialValue() != T{}) {
        if constexpr (std::is_same_v<T, bool>) {
            w << " = " << int32_t{1};
        } else if constexpr (std::is_same_v<T, std::string>) {
            writeString(w << " = ", d.getInitialValue());
        } else {
            w << " = " << d.getInitialValue();
        }
    }
    return w << nl;
}

}  // namespace kestrel::basic
