// Expression nodes of the code model.
#include "engine/codemodel/expression_nodes.h"

namespace kestrel {

int precedenceOf(NodeRef node) {
    // Field accesses and subscripts declare getPrecedence themselves on top of ObjLocator, so each
    // kind is cast to before its precedence is asked.
    if (const auto* expr = node.as<ObjExpression>()) return expr->getPrecedence();
    if (const auto* field = node.as<ObjFieldAccess>()) return field->getPrecedence();
    if (const auto* subscript = node.as<ObjArraySubscript>()) return subscript->getPrecedence();
    return kPrecedenceAtom;
}

}  // namespace kestrel
