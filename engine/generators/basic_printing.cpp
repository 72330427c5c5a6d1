// Printing forms shared by the BlitzMax and the Blitz3D/BlitzPlus printers.
#include "engine/generators/basic_printing.h"

namespace kestrel::basic {

CodeWriter& writeArgs(CodeWriter& w, const ObjCall& call) {
    w << "(";
    // The separator goes before each argument but the first, so a call without arguments prints
    // "()".
    for (int i = 0; i < call.getArgCount(); ++i) {
        if (i > 0) w << ", ";
        w << call.getArg(i);
    }
    return w << ")";
}

CodeWriter& writeBinary(CodeWriter& w, const ObjBinaryExpr& e, const char* op) {
    return w << e.getLeftExpr() << op << e.getRightExpr();
}

CodeWriter& writeComment(CodeWriter& w, const char* prefix, const std::string& text) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        // Written before the test for the end, so an empty text still gives one line holding just
        // the prefix.
        w << prefix << text.substr(start, end == std::string::npos ? std::string::npos : end - start) << nl;
        if (end == std::string::npos) return w;
        // CR LF counts as one break: in "a\r\nb" the break is found at 1 and the next line starts
        // at 3. A lone CR or LF moves on by one.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

CodeWriter& writeDims(CodeWriter& w, int32_t dimCount, const char* first, const char* more) {
    w << first;
    // Starts at 1 because first already stands for one dimension: a count of 3 with "[" and ","
    // gives "[,,", and the caller closes the bracket.
    for (int32_t i = 1; i < dimCount; ++i) w << more;
    return w;
}

CodeWriter& writeSignature(CodeWriter& w, const ObjFuncSignature& s, const std::string& suffix) {
    w << s.getName() << suffix << "(";
    s.genParamList(w);
    return w << ")";
}

CodeWriter& writeFunction(CodeWriter& w, const ObjFunc& f, const char* keyword) {
    return w << keyword << " " << f.getSignature() << nl << indent << f.getStmtList() << unindent << "End " << keyword
             << nl;
}

const std::string& paramName(const ObjParam& p) { return variableName(p.getVariable()); }

}  // namespace kestrel::basic
