// Statement nodes of the code model: statement lists, Select cases, comments, the flow-control statements with
// the structural operations that nest statements, and the statements with operands (assignment, return, object
// operations).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/codemodel/node_base.h"

namespace kestrel {

class ObjStatementList : public ObjStatement {
public:
    using ObjStatement::ObjStatement;

    // Insert at the end or at the front; answer the new count.
    virtual int appendStatement(NodeRef stmt);
    virtual int prependStatement(NodeRef stmt);
    // Print hooks before and after each statement; nothing by default.
    virtual void prologue(CodeWriter&) const {}
    virtual void epilogue(CodeWriter&) const {}

    int count() const { return static_cast<int>(statements_.size()); }
    NodeRef get(int index) const { return statements_[static_cast<std::size_t>(index)]; }
    // Prints every statement in order, each between the two hooks.
    void genStatements(CodeWriter& writer) const;

private:
    std::deque<NodeRef> statements_;
};

class ObjCaseStmt : public ObjBase {
public:
    ObjCaseStmt(CodeModelBuilder* builder, const std::vector<NodeRef>& values);

    void addStatement(NodeRef stmt);
    int getValueCount() const { return static_cast<int>(values_.size()); }
    NodeRef getValueAt(int index) const { return values_[static_cast<std::size_t>(index)]; }
    ObjStatementList* getStmtList() const { return statements_; }

private:
    std::vector<NodeRef> values_;
    ObjStatementList* statements_;
};

class ObjDefaultCase : public ObjBase {
public:
    explicit ObjDefaultCase(CodeModelBuilder* builder);

    void addStatement(NodeRef stmt);
    ObjStatementList* getStmtList() const { return statements_; }

private:
    ObjStatementList* statements_;
};

class ObjCaseList : public ObjBase {
public:
    using ObjBase::ObjBase;

    CodeWriter& gen(CodeWriter& writer) override { return genCases(writer); }
    virtual void genCaseSeparator(CodeWriter&) const {}
    // Prints the cases separated by genCaseSeparator, then the default case.
    CodeWriter& genCases(CodeWriter& writer) const;

    void appendCase(ObjCaseStmt* caseStmt) { cases_.push_back(caseStmt); }
    void setDefaultCase(ObjDefaultCase* defaultCase) { defaultCase_ = defaultCase; }
    bool isEmpty() const { return cases_.empty() && !defaultCase_; }
    int getCaseCount() const { return static_cast<int>(cases_.size()); }
    ObjCaseStmt* getCaseAt(int index) const { return cases_[static_cast<std::size_t>(index)]; }
    ObjDefaultCase* getDefaultCase() const { return defaultCase_; }

private:
    std::vector<ObjCaseStmt*> cases_;
    ObjDefaultCase* defaultCase_ = nullptr;
};

class ObjComment : public ObjStatement {
public:
    ObjComment(CodeModelBuilder* builder, std::string text) : ObjStatement(builder), text_(std::move(text)) {}
    const std::string& getText() const { return text_; }

private:
    std::string text_;
};

class ObjEmptyLine : public ObjStatement {
public:
    using ObjStatement::ObjStatement;
};

class ObjExit : public ObjStatement {
public:
    using ObjStatement::ObjStatement;
};

// A statement that holds statements. The markers answer true to stay at this statement and false to go back to
// the enclosing one; a marker a statement does not understand answers stay and changes nothing.
class ObjFlowControlStatement : public ObjStatement {
public:
    using ObjStatement::ObjStatement;

    virtual bool onCase(std::vector<NodeRef> values);
    virtual bool onUntil(NodeRef test);
    virtual bool onDefault() { return true; }
    virtual bool onEndSelect() { return true; }
    virtual bool onForever() { return true; }
    virtual bool onNext() { return true; }
    virtual bool onEndIf() { return true; }
    virtual bool onElse() { return true; }
    virtual bool onThen() { return true; }
    virtual bool onWend() { return true; }
    virtual void addStatement(NodeRef stmt) = 0;

    ObjFlowControlStatement* getParentStmt() const { return parent_; }
    void setParentStmt(ObjFlowControlStatement* parent) { parent_ = parent; }

private:
    ObjFlowControlStatement* parent_ = nullptr;
};

class ObjSelect : public ObjFlowControlStatement {
public:
    ObjSelect(CodeModelBuilder* builder, NodeRef test);

    bool onCase(std::vector<NodeRef> values) override;
    bool onDefault() override;
    bool onEndSelect() override { return false; }
    // Into the default case once it is open, else into the case opened last; dropped before the first case, or
    // when the case or default case could not be made.
    void addStatement(NodeRef stmt) override;

    NodeRef getTestExpr() const { return test_; }
    ObjCaseList* getCaseList() const { return cases_; }

private:
    NodeRef test_;
    ObjCaseList* cases_;
    ObjCaseStmt* openCase_ = nullptr;
    ObjDefaultCase* openDefault_ = nullptr;
};

class ObjIf : public ObjFlowControlStatement {
public:
    ObjIf(CodeModelBuilder* builder, NodeRef test);

    bool onElse() override;
    bool onEndIf() override { return false; }
    // Into the false list once Else was seen (dropped when that list could not be made), else into the true list.
    void addStatement(NodeRef stmt) override;

    NodeRef getTestExpr() const { return test_; }
    ObjStatementList* getTrueStmtList() const { return trueList_; }
    ObjStatementList* getFalseStmtList() const { return falseList_; }

private:
    NodeRef test_;
    ObjStatementList* trueList_;
    ObjStatementList* falseList_ = nullptr;
    bool inElse_ = false;
};

class ObjConditionalLoop : public ObjFlowControlStatement {
public:
    ObjConditionalLoop(CodeModelBuilder* builder, NodeRef test);

    void addStatement(NodeRef stmt) override;

    NodeRef getTestExpr() const { return test_; }
    ObjStatementList* getStmtList() const { return statements_; }

protected:
    void setTestExpr(NodeRef test) { test_ = test; }

private:
    NodeRef test_;
    ObjStatementList* statements_;
};

class ObjRepeat : public ObjConditionalLoop {
public:
    explicit ObjRepeat(CodeModelBuilder* builder) : ObjConditionalLoop(builder, nullptr) {}
    bool onUntil(NodeRef test) override;
    bool onForever() override { return false; }
};

class ObjWhile : public ObjConditionalLoop {
public:
    using ObjConditionalLoop::ObjConditionalLoop;
    bool onWend() override { return false; }
};

class ObjFor : public ObjConditionalLoop {
public:
    ObjFor(CodeModelBuilder* builder, NodeRef variable, NodeRef start, NodeRef end)
        : ObjConditionalLoop(builder, nullptr), variable_(variable), start_(start), end_(end) {}
    bool onNext() override { return false; }

    NodeRef getVariable() const { return variable_; }
    NodeRef getStartValue() const { return start_; }
    NodeRef getEndValue() const { return end_; }

private:
    NodeRef variable_;
    NodeRef start_;
    NodeRef end_;
};

class ObjAssign : public ObjStatement {
public:
    ObjAssign(CodeModelBuilder* builder, NodeRef target, NodeRef expr)
        : ObjStatement(builder), target_(target), expr_(expr) {}
    NodeRef getVariable() const { return target_; }
    NodeRef getExpr() const { return expr_; }

private:
    NodeRef target_;
    NodeRef expr_;
};

class ObjReturn : public ObjStatement {
public:
    ObjReturn(CodeModelBuilder* builder, NodeRef result) : ObjStatement(builder), result_(result) {}
    // Null for a plain return.
    NodeRef getResult() const { return result_; }

private:
    NodeRef result_;
};

// A statement with one expression operand.
class ObjExprStatement : public ObjStatement {
public:
    ObjExprStatement(CodeModelBuilder* builder, NodeRef expr) : ObjStatement(builder), expr_(expr) {}
    NodeRef getExpr() const { return expr_; }

private:
    NodeRef expr_;
};

// An expression evaluated for its effect, its result dropped.
class ObjDiscard : public ObjExprStatement {
public:
    using ObjExprStatement::ObjExprStatement;
};

class ObjDelete : public ObjExprStatement {
public:
    using ObjExprStatement::ObjExprStatement;
};

class ObjDeleteEach : public ObjStatement {
public:
    ObjDeleteEach(CodeModelBuilder* builder, std::string className)
        : ObjStatement(builder), className_(std::move(className)) {}
    const std::string& getClassName() const { return className_; }

private:
    std::string className_;
};

// Moves the first object before or after the second (the reference object).
class ObjInsert : public ObjStatement {
public:
    ObjInsert(CodeModelBuilder* builder, NodeRef expr1, NodeRef expr2)
        : ObjStatement(builder), expr1_(expr1), expr2_(expr2) {}
    NodeRef getExpr1() const { return expr1_; }
    NodeRef getExpr2() const { return expr2_; }

private:
    NodeRef expr1_;
    NodeRef expr2_;
};

class ObjInsertBefore : public ObjInsert {
public:
    using ObjInsert::ObjInsert;
};

class ObjInsertAfter : public ObjInsert {
public:
    using ObjInsert::ObjInsert;
};

class ObjScriptDelete : public ObjDelete {
public:
    using ObjDelete::ObjDelete;
};

class ObjScriptDeleteEach : public ObjStatement {
public:
    ObjScriptDeleteEach(CodeModelBuilder* builder, NodeRef classId) : ObjStatement(builder), classId_(classId) {}
    NodeRef getClassIdExpr() const { return classId_; }

private:
    NodeRef classId_;
};

class ObjScriptInsertBefore : public ObjInsertBefore {
public:
    using ObjInsertBefore::ObjInsertBefore;
};

class ObjScriptInsertAfter : public ObjInsertAfter {
public:
    using ObjInsertAfter::ObjInsertAfter;
};

}  // namespace kestrel
