// Statement lists, cases and the structural operations of the flow-control statements.
#include "engine/codemodel/statement_nodes.h"

#include "engine/codemodel/code_model_builder.h"

namespace kestrel {

namespace {

// Collects the statements of the code model in lists and routes each new one to the part of a
// flow-control statement that is open. Markers such as onCase, onDefault and onElse switch that
// part, and addStatement then follows the switch. Lists made in constructors pass through
// required, while parts opened later by a marker may be null, and their statements are then
// dropped.
ObjStatementList* makeStatementList(CodeModelBuilder* builder) {
    return required(builder->createStatementList()).as<ObjStatementList>();
}

}  // namespace

int ObjStatementList::appendStatement(NodeRef stmt) {
    statements_.push_back(stmt);
    return count();
}

int ObjStatementList::prependStatement(NodeRef stmt) {
    statements_.push_front(stmt);
    return count();
}

void ObjStatementList::genStatements(CodeWriter& writer) const {
    for (NodeRef stmt : statements_) {
        prologue(writer);
        writer.writeNode(stmt);
        epilogue(writer);
    }
}

ObjCaseStmt::ObjCaseStmt(CodeModelBuilder* builder, const std::vector<NodeRef>& values)
    : ObjBase(builder), values_(values), statements_(makeStatementList(builder)) {}

void ObjCaseStmt::addStatement(NodeRef stmt) { statements_->appendStatement(stmt); }

ObjDefaultCase::ObjDefaultCase(CodeModelBuilder* builder)
    : ObjBase(builder), statements_(makeStatementList(builder)) {}

void ObjDefaultCase::addStatement(NodeRef stmt) { statements_->appendStatement(stmt); }

CodeWriter& ObjCaseList::genCases(CodeWriter& writer) const {
    for (std::size_t i = 0; i < cases_.size(); ++i) {
        // Three cases get two separators; none is written between the last case and the default
        // case.
        if (i > 0) genCaseSeparator(writer);
        writer.writeNode(cases_[i]);
    }
    writer.writeNode(defaultCase_);
    return writer;
}

bool ObjFlowControlStatement::onCase(std::vector<NodeRef>) { return true; }

bool ObjFlowControlStatement::onUntil(NodeRef) { return true; }

ObjSelect::ObjSelect(CodeModelBuilder* builder, NodeRef test)
    : ObjFlowControlStatement(builder), test_(test), cases_(required(builder->createCaseList()).as<ObjCaseList>()) {}

bool ObjSelect::onCase(std::vector<NodeRef> values) {
    // Overwritten even when no case could be made, so the statements that follow do not land in
    // the previous case.
    openCase_ = builder()->createCaseStmt(values).as<ObjCaseStmt>();
    if (openCase_) cases_->appendCase(openCase_);
    return true;
}

bool ObjSelect::onDefault() {
    // Cleared so that, if the default case cannot be made, its statements are dropped instead of
    // joining the last case.
    openCase_ = nullptr;
    openDefault_ = builder()->createDefaultCase().as<ObjDefaultCase>();
    if (openDefault_) cases_->setDefaultCase(openDefault_);
    return true;
}

void ObjSelect::addStatement(NodeRef stmt) {
    // Once the default case is open it takes every statement. With no case open (none yet, or the last one could
    // not be made) the statement is dropped, not misplaced.
    if (openDefault_) {
        openDefault_->addStatement(stmt);
    } else if (openCase_) {
        openCase_->addStatement(stmt);
    }
}

ObjIf::ObjIf(CodeModelBuilder* builder, NodeRef test)
    : ObjFlowControlStatement(builder), test_(test), trueList_(makeStatementList(builder)) {}

bool ObjIf::onElse() {
    // Kept apart from falseList_, so a false list that could not be made does not send Else
    // statements to the true list.
    inElse_ = true;
    // A second Else keeps the first list, and its statements are appended there.
    if (!falseList_) falseList_ = builder()->createStatementList().as<ObjStatementList>();
    return true;
}

void ObjIf::addStatement(NodeRef stmt) {
    if (!inElse_) {
        trueList_->appendStatement(stmt);
    } else if (falseList_) {
        falseList_->appendStatement(stmt);
    }
}

ObjConditionalLoop::ObjConditionalLoop(CodeModelBuilder* builder, NodeRef test)
    : ObjFlowControlStatement(builder), test_(test), statements_(makeStatementList(builder)) {}

void ObjConditionalLoop::addStatement(NodeRef stmt) { statements_->appendStatement(stmt); }

bool ObjRepeat::onUntil(NodeRef test) {
    // The test arrives after the body, so it is null until now; a loop closed by onForever keeps
    // the null test.
    setTestExpr(test);
    return false;
}

}  // namespace kestrel
