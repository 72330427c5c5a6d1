// The cursor, end markers and shorthands of the code-model building helpers.
#include "engine/codemodel/building_helpers.h"

namespace kestrel {

// A cursor without a statement drops what it is given and stays as it is, so a chain that starts
// from a failed node runs through without effect. The parent link set here is what follow() later
// uses to leave the nested statement.
Cursor Cursor::operator<<(NodeRef stmt) const {
    if (!at_) return *this;
    at_->addStatement(stmt);
    if (auto* nested = stmt.as<ObjFlowControlStatement>()) {
        nested->setParentStmt(at_);
        return Cursor(nested);
    }
    return *this;
}

// The marker operators also pass false when there is no statement, so the null test must come
// before the parent is read.
Cursor Cursor::follow(bool stay) const { return stay || !at_ ? *this : Cursor(at_->getParentStmt()); }

NodeRef endType(NodeRef node) {
    if (node) node->builder()->setCurrentType(nullptr);
    return node;
}

NodeRef endFunction(NodeRef node) {
    if (!node) return nullptr;
    CodeModelBuilder* builder = node->builder();
    // Read before the clearing below, which would lose it. The node only supplies the builder; the
    // answer is whatever function is current there, even if that is another one.
    ObjFunc* function = builder->currentFunction();
    builder->setCurrentFunction(nullptr);
    return function;
}

// The answered cursor stands inside the new Repeat, so what is appended next goes into its body
// until an Until marker moves the cursor out.
Cursor appendRepeat(Cursor cursor) {
    if (!cursor.node()) return cursor;
    return cursor << cursor.node()->builder()->createRepeat();
}

Cursor appendDiscard(Cursor cursor, NodeRef expr) {
    if (!cursor.node()) return cursor;
    return cursor << cursor.node()->builder()->createDiscard(expr);
}

Cursor appendEmptyLine(Cursor cursor) {
    if (!cursor.node()) return cursor;
    return cursor << cursor.node()->builder()->createEmptyLine();
}

namespace {

// The operand, wrapped in a group when it binds more loosely than the operator.
NodeRef groupedFor(const ObjExpression& op, NodeRef operand) {
    return precedenceOf(operand) < op.getPrecedence() ? op.builder()->createGroup(operand) : operand;
}

}  // namespace

NodeRef makeNot(NodeRef operand) {
    if (!operand) return nullptr;  // an operand that could not be made fails the operator too
    NodeRef made = operand->builder()->createLogicalNot(operand);
    // The operator's precedence can be asked only once its node exists, so it is made with the
    // bare operand, which is then replaced by the grouped one.
    if (auto* op = made.as<ObjUnaryExpr>()) op->setSubExpr(groupedFor(*op, operand));
    return made;
}

NodeRef makeBinary(NodeRef (CodeModelBuilder::*createOperator)(NodeRef, NodeRef), NodeRef left, NodeRef right) {
    if (!left || !right) return nullptr;
    NodeRef made = (left->builder()->*createOperator)(left, right);
    // Each side is compared with the operator separately, so one may be grouped and the other left
    // bare.
    if (auto* op = made.as<ObjBinaryExpr>()) {
        op->setLeftExpr(groupedFor(*op, left));
        op->setRightExpr(groupedFor(*op, right));
    }
    return made;
}

NodeRef makeAssign(NodeRef target, NodeRef value) {
    return target ? target->builder()->createAssign(target, value) : nullptr;
}

// Looked up by name at each call, so the same handle follows the builder's current function and
// gives null once endFunction has cleared it.
NodeRef LocalObjectVarRef::variable() const {
    ObjFunc* function = builder_->currentFunction();
    return function ? function->obtainLocalObjectVar(name_, className_) : nullptr;
}

}  // namespace kestrel
