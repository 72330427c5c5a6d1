// A concrete builder for a printer: every create operation makes the printing class of its kind, the model's
// class of the kind with a gen that hands the node to Printer::print. A printer is a class with one static
// print (const Node&, CodeWriter&) -> CodeWriter& per concrete node kind; a generator derives its builder from
// PrintingBuilder<ItsPrinter> and adds beginGeneration and endGeneration.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/codemodel/code_model.h"

namespace kestrel {

template <class Node, class Printer>
class PrintedNode final : public Node {
public:
    using Node::Node;
    CodeWriter& gen(CodeWriter& writer) override { return Printer::print(static_cast<const Node&>(*this), writer); }
};

template <class Printer>
class PrintingBuilder : public CodeModelBuilder {
public:
    // Makes the initial root module "test".
    explicit PrintingBuilder(CodeWriter writer) : CodeModelBuilder(std::move(writer)) { createCodeModule("test"); }

    using S = const std::string&;
    using Values = const std::vector<NodeRef>&;

    NodeRef createType(S name, S superClassName) override { return node<ObjType>(name, superClassName); }
    NodeRef createStatementList() override { return node<ObjStatementList>(); }
    NodeRef createBoolLiteral(bool value) override { return node<ObjBoolLiteral>(value); }
    NodeRef createIntLiteral(int32_t value) override { return node<ObjIntLiteral>(value); }
    NodeRef createFloatLiteral(float value) override { return node<ObjFloatLiteral>(value); }
    NodeRef createStringLiteral(S value) override { return node<ObjStringLiteral>(value); }
    NodeRef createBoolFuncSignature(S name) override { return node<ObjBoolFuncSignature>(name); }
    NodeRef createIntFuncSignature(S name) override { return node<ObjIntFuncSignature>(name); }
    NodeRef createFloatFuncSignature(S name) override { return node<ObjFloatFuncSignature>(name); }
    NodeRef createStringFuncSignature(S name) override { return node<ObjStringFuncSignature>(name); }
    NodeRef createObjectFuncSignature(S name, S className) override {
        return node<ObjRefFuncSignature>(name, className);
    }
    NodeRef createBoolFunc(S name) override { return node<ObjBoolFunc>(name); }
    NodeRef createIntFunc(S name) override { return node<ObjIntFunc>(name); }
    NodeRef createFloatFunc(S name) override { return node<ObjFloatFunc>(name); }
    NodeRef createStringFunc(S name) override { return node<ObjStringFunc>(name); }
    NodeRef createObjectFunc(S name, S className) override { return node<ObjRefFunc>(name, className); }
    NodeRef createBoolMethod(S name) override { return node<ObjBoolMethod>(name); }
    NodeRef createIntMethod(S name) override { return node<ObjIntMethod>(name); }
    NodeRef createFloatMethod(S name) override { return node<ObjFloatMethod>(name); }
    NodeRef createStringMethod(S name) override { return node<ObjStringMethod>(name); }
    NodeRef createObjectMethod(S name, S className) override { return node<ObjRefMethod>(name, className); }
    NodeRef createLocalBoolVar(S name) override { return node<ObjLocalBoolVar>(name); }
    NodeRef createLocalIntVar(S name) override { return node<ObjLocalIntVar>(name); }
    NodeRef createLocalFloatVar(S name) override { return node<ObjLocalFloatVar>(name); }
    NodeRef createLocalStringVar(S name) override { return node<ObjLocalStringVar>(name); }
    NodeRef createLocalObjectVar(S name, S className) override { return node<ObjLocalRefVar>(name, className); }
    NodeRef createLocalArrayVar(NodeRef elementVar) override { return node<ObjLocalArrayVar>(elementVar); }
    NodeRef createGlobalBoolVar(S name) override { return node<ObjGlobalBoolVar>(name); }
    NodeRef createGlobalIntVar(S name) override { return node<ObjGlobalIntVar>(name); }
    NodeRef createGlobalFloatVar(S name) override { return node<ObjGlobalFloatVar>(name); }
    NodeRef createGlobalStringVar(S name) override { return node<ObjGlobalStringVar>(name); }
    NodeRef createGlobalObjectVar(S name, S className) override { return node<ObjGlobalRefVar>(name, className); }
    NodeRef createGlobalArrayVar(NodeRef elementVar) override { return node<ObjGlobalArrayVar>(elementVar); }
    NodeRef createCodeModule(S name) override { return node<ObjCodeModule>(name, true); }
    NodeRef createNull() override { return node<ObjNil>(); }
    NodeRef createBoolConst(S name) override { return node<ObjBoolConst>(name); }
    NodeRef createIntConst(S name) override { return node<ObjIntConst>(name); }
    NodeRef createFloatConst(S name) override { return node<ObjFloatConst>(name); }
    NodeRef createStringConst(S name) override { return node<ObjStringConst>(name); }
    NodeRef createConstValue(NodeRef constant) override { return node<ObjConstValue>(constant); }
    NodeRef createLocalVarValue(NodeRef variable) override { return node<ObjLocalVarValue>(variable); }
    NodeRef createGlobalVarValue(NodeRef variable) override { return node<ObjGlobalVarValue>(variable); }
    NodeRef createFieldValue(NodeRef fieldAccess) override { return node<ObjFieldValue>(fieldAccess); }
    NodeRef createArrayElementValue(NodeRef subscript) override { return node<ObjArrayElementValue>(subscript); }
    NodeRef createBoolField(S name, bool initial) override { return node<ObjBoolField>(name, initial); }
    NodeRef createIntField(S name, int32_t initial) override { return node<ObjIntField>(name, initial); }
    NodeRef createFloatField(S name, float initial) override { return node<ObjFloatField>(name, initial); }
    NodeRef createStringField(S name, S initial) override { return node<ObjStringField>(name, initial); }
    NodeRef createObjectField(S name, S className) override { return node<ObjRefField>(name, className); }
    NodeRef createBoolFieldAccess(NodeRef object, NodeRef variable) override {
        return node<ObjBoolFieldAccess>(object, variable);
    }
    NodeRef createBoolFieldAccess(NodeRef object, S fieldName) override {
        return node<ObjBoolFieldAccess>(object, fieldName);
    }
    NodeRef createIntFieldAccess(NodeRef object, NodeRef variable) override {
        return node<ObjIntFieldAccess>(object, variable);
    }
    NodeRef createIntFieldAccess(NodeRef object, S fieldName) override {
        return node<ObjIntFieldAccess>(object, fieldName);
    }
    NodeRef createFloatFieldAccess(NodeRef object, NodeRef variable) override {
        return node<ObjFloatFieldAccess>(object, variable);
    }
    NodeRef createFloatFieldAccess(NodeRef object, S fieldName) override {
        return node<ObjFloatFieldAccess>(object, fieldName);
    }
    NodeRef createStringFieldAccess(NodeRef object, NodeRef variable) override {
        return node<ObjStringFieldAccess>(object, variable);
    }
    NodeRef createStringFieldAccess(NodeRef object, S fieldName) override {
        return node<ObjStringFieldAccess>(object, fieldName);
    }
    NodeRef createObjectFieldAccess(NodeRef object, NodeRef variable) override {
        return node<ObjRefFieldAccess>(object, variable);
    }
    NodeRef createObjectFieldAccess(NodeRef object, S fieldName, S className) override {
        return node<ObjRefFieldAccess>(object, fieldName, className);
    }
    NodeRef createBoolConstDecl(NodeRef constant, bool value) override {
        return node<ObjBoolConstDecl>(constant, value);
    }
    NodeRef createBoolConstDecl(S name, bool value) override { return node<ObjBoolConstDecl>(name, value); }
    NodeRef createIntConstDecl(NodeRef constant, int32_t value) override {
        return node<ObjIntConstDecl>(constant, value);
    }
    NodeRef createIntConstDecl(S name, int32_t value) override { return node<ObjIntConstDecl>(name, value); }
    NodeRef createFloatConstDecl(NodeRef constant, float value) override {
        return node<ObjFloatConstDecl>(constant, value);
    }
    NodeRef createFloatConstDecl(S name, float value) override { return node<ObjFloatConstDecl>(name, value); }
    NodeRef createStringConstDecl(NodeRef constant, S value) override {
        return node<ObjStringConstDecl>(constant, value);
    }
    NodeRef createStringConstDecl(S name, S value) override { return node<ObjStringConstDecl>(name, value); }
    NodeRef createLocalBoolVarDecl(NodeRef variable, bool initial) override {
        return node<ObjLocalBoolVarDecl>(variable, initial);
    }
    NodeRef createLocalBoolVarDecl(S name, bool initial) override { return node<ObjLocalBoolVarDecl>(name, initial); }
    NodeRef createLocalIntVarDecl(NodeRef variable, int32_t initial) override {
        return node<ObjLocalIntVarDecl>(variable, initial);
    }
    NodeRef createLocalIntVarDecl(S name, int32_t initial) override { return node<ObjLocalIntVarDecl>(name, initial); }
    NodeRef createLocalFloatVarDecl(NodeRef variable, float initial) override {
        return node<ObjLocalFloatVarDecl>(variable, initial);
    }
    NodeRef createLocalFloatVarDecl(S name, float initial) override {
        return node<ObjLocalFloatVarDecl>(name, initial);
    }
    NodeRef createLocalStringVarDecl(NodeRef variable, S initial) override {
        return node<ObjLocalStringVarDecl>(variable, initial);
    }
    NodeRef createLocalStringVarDecl(S name, S initial) override { return node<ObjLocalStringVarDecl>(name, initial); }
    NodeRef createLocalObjectVarDecl(NodeRef variable, S className) override {
        return node<ObjLocalRefVarDecl>(variable, className);
    }
    NodeRef createLocalObjectVarDecl(S name, S className) override { return node<ObjLocalRefVarDecl>(name, className); }
    NodeRef createLocalArrayVarDecl(NodeRef arrayVar, int32_t dimCount) override {
        return node<ObjLocalArrayVarDecl>(arrayVar, dimCount);
    }
    NodeRef createGlobalBoolVarDecl(NodeRef variable, bool initial) override {
        return node<ObjGlobalBoolVarDecl>(variable, initial);
    }
    NodeRef createGlobalBoolVarDecl(S name, bool initial) override { return node<ObjGlobalBoolVarDecl>(name, initial); }
    NodeRef createGlobalIntVarDecl(NodeRef variable, int32_t initial) override {
        return node<ObjGlobalIntVarDecl>(variable, initial);
    }
    NodeRef createGlobalIntVarDecl(S name, int32_t initial) override {
        return node<ObjGlobalIntVarDecl>(name, initial);
    }
    NodeRef createGlobalFloatVarDecl(NodeRef variable, float initial) override {
        return node<ObjGlobalFloatVarDecl>(variable, initial);
    }
    NodeRef createGlobalFloatVarDecl(S name, float initial) override {
        return node<ObjGlobalFloatVarDecl>(name, initial);
    }
    NodeRef createGlobalStringVarDecl(NodeRef variable, S initial) override {
        return node<ObjGlobalStringVarDecl>(variable, initial);
    }
    NodeRef createGlobalStringVarDecl(S name, S initial) override {
        return node<ObjGlobalStringVarDecl>(name, initial);
    }
    NodeRef createGlobalObjectVarDecl(NodeRef variable, S className, int linkage) override {
        return node<ObjGlobalRefVarDecl>(variable, className, linkage);
    }
    NodeRef createGlobalObjectVarDecl(S name, S className, int linkage) override {
        return node<ObjGlobalRefVarDecl>(name, className, linkage);
    }
    NodeRef createGlobalArrayVarDecl(NodeRef arrayVar, int32_t dimCount) override {
        return node<ObjGlobalArrayVarDecl>(arrayVar, dimCount);
    }
    NodeRef createBoolParam(NodeRef variable, bool hasDefault, bool defaultValue) override {
        return node<ObjBoolParam>(variable, hasDefault, defaultValue);
    }
    NodeRef createBoolParam(S name, bool hasDefault, bool defaultValue) override {
        return node<ObjBoolParam>(name, hasDefault, defaultValue);
    }
    NodeRef createIntParam(NodeRef variable, bool hasDefault, int32_t defaultValue) override {
        return node<ObjIntParam>(variable, hasDefault, defaultValue);
    }
    NodeRef createIntParam(S name, bool hasDefault, int32_t defaultValue) override {
        return node<ObjIntParam>(name, hasDefault, defaultValue);
    }
    NodeRef createFloatParam(NodeRef variable, bool hasDefault, float defaultValue) override {
        return node<ObjFloatParam>(variable, hasDefault, defaultValue);
    }
    NodeRef createFloatParam(S name, bool hasDefault, float defaultValue) override {
        return node<ObjFloatParam>(name, hasDefault, defaultValue);
    }
    NodeRef createStringParam(NodeRef variable, bool hasDefault, S defaultValue) override {
        return node<ObjStringParam>(variable, hasDefault, defaultValue);
    }
    NodeRef createStringParam(S name, bool hasDefault, S defaultValue) override {
        return node<ObjStringParam>(name, hasDefault, defaultValue);
    }
    NodeRef createObjectParam(NodeRef variable) override { return node<ObjRefParam>(variable); }
    NodeRef createObjectParam(S name, S className) override { return node<ObjRefParam>(name, className); }
    NodeRef createArrayParam(NodeRef arrayVar) override { return node<ObjArrayParam>(arrayVar); }
    NodeRef createCaseStmt(Values values) override { return node<ObjCaseStmt>(values); }
    NodeRef createDefaultCase() override { return node<ObjDefaultCase>(); }
    NodeRef createSelect(NodeRef test) override { return node<ObjSelect>(test); }
    NodeRef createCaseList() override { return node<ObjCaseList>(); }
    NodeRef createFor(NodeRef variable, NodeRef start, NodeRef end) override {
        return node<ObjFor>(variable, start, end);
    }
    NodeRef createWhile(NodeRef test) override { return node<ObjWhile>(test); }
    NodeRef createRepeat() override { return node<ObjRepeat>(); }
    NodeRef createExit() override { return node<ObjExit>(); }
    NodeRef createEmptyLine() override { return node<ObjEmptyLine>(); }
    NodeRef createReturn(NodeRef result) override { return node<ObjReturn>(result); }
    NodeRef createIf(NodeRef test) override { return node<ObjIf>(test); }
    NodeRef createComment(S text) override { return node<ObjComment>(text); }
    NodeRef createCall(S funcName) override { return node<ObjCall>(funcName); }
    NodeRef createCallMth(S methodName, NodeRef self) override { return node<ObjCallMth>(methodName, self); }
    NodeRef createDiscard(NodeRef expr) override { return node<ObjDiscard>(expr); }
    NodeRef createGroup(NodeRef expr) override { return node<ObjGroup>(expr); }
    NodeRef createGlobalArraySubscript(NodeRef array, Values indexes) override {
        return node<ObjGlobalArraySubscript>(array, indexes);
    }
    NodeRef createIntToObject(NodeRef expr, S targetClassName) override {
        return node<ObjIntToObject>(expr, targetClassName);
    }
    NodeRef createObjectToInt(NodeRef expr) override { return node<ObjObjectToInt>(expr); }
    NodeRef createIntToRealObject(NodeRef expr, S targetClassName) override {
        return node<ObjIntToRealObject>(expr, targetClassName);
    }
    NodeRef createRealObjectToInt(NodeRef expr, NodeRef classId) override {
        return node<ObjRealObjectToInt>(expr, classId);
    }
    NodeRef createLogicalNot(NodeRef operand) override { return node<ObjLogicalNot>(operand); }
    NodeRef createBitwiseNot(NodeRef operand) override { return node<ObjBitwiseNot>(operand); }
    NodeRef createMinus(NodeRef operand) override { return node<ObjMinus>(operand); }
    NodeRef createPlus(NodeRef operand) override { return node<ObjPlus>(operand); }
    NodeRef createMul(NodeRef left, NodeRef right) override { return node<ObjMul>(left, right); }
    NodeRef createDiv(NodeRef left, NodeRef right) override { return node<ObjDiv>(left, right); }
    NodeRef createMod(NodeRef left, NodeRef right) override { return node<ObjMod>(left, right); }
    NodeRef createAdd(NodeRef left, NodeRef right) override { return node<ObjAdd>(left, right); }
    NodeRef createSub(NodeRef left, NodeRef right) override { return node<ObjSub>(left, right); }
    NodeRef createShl(NodeRef left, NodeRef right) override { return node<ObjShl>(left, right); }
    NodeRef createShr(NodeRef left, NodeRef right) override { return node<ObjShr>(left, right); }
    NodeRef createLess(NodeRef left, NodeRef right) override { return node<ObjLess>(left, right); }
    NodeRef createLessOrEqual(NodeRef left, NodeRef right) override { return node<ObjLessOrEqual>(left, right); }
    NodeRef createGreater(NodeRef left, NodeRef right) override { return node<ObjGreater>(left, right); }
    NodeRef createGreaterOrEqual(NodeRef left, NodeRef right) override {
        return node<ObjGreaterOrEqual>(left, right);
    }
    NodeRef createEqual(NodeRef left, NodeRef right) override { return node<ObjEqual>(left, right); }
    NodeRef createNotEqual(NodeRef left, NodeRef right) override { return node<ObjNotEqual>(left, right); }
    NodeRef createBitwiseAnd(NodeRef left, NodeRef right) override { return node<ObjBitwiseAnd>(left, right); }
    NodeRef createBitwiseOr(NodeRef left, NodeRef right) override { return node<ObjBitwiseOr>(left, right); }
    NodeRef createBitwiseXor(NodeRef left, NodeRef right) override { return node<ObjBitwiseXor>(left, right); }
    NodeRef createLogicalAnd(NodeRef left, NodeRef right) override { return node<ObjLogicalAnd>(left, right); }
    NodeRef createLogicalOr(NodeRef left, NodeRef right) override { return node<ObjLogicalOr>(left, right); }
    NodeRef createAssign(NodeRef target, NodeRef expr) override { return node<ObjAssign>(target, expr); }
    NodeRef createNew(S className) override { return node<ObjNew>(className); }
    NodeRef createFirst(S className) override { return node<ObjFirst>(className); }
    NodeRef createLast(S className) override { return node<ObjLast>(className); }
    NodeRef createBefore(NodeRef object) override { return node<ObjBefore>(object); }
    NodeRef createAfter(NodeRef object) override { return node<ObjAfter>(object); }
    NodeRef createDelete(NodeRef object) override { return node<ObjDelete>(object); }
    NodeRef createDeleteEach(S className) override { return node<ObjDeleteEach>(className); }
    NodeRef createInsertBefore(NodeRef object, NodeRef reference) override {
        return node<ObjInsertBefore>(object, reference);
    }
    NodeRef createInsertAfter(NodeRef object, NodeRef reference) override {
        return node<ObjInsertAfter>(object, reference);
    }
    NodeRef createObjectToString(NodeRef object) override { return node<ObjObjectToString>(object); }
    NodeRef createScriptNew(S className, NodeRef classId) override { return node<ObjScriptNew>(className, classId); }
    NodeRef createScriptFirst(NodeRef classId) override { return node<ObjScriptFirst>(classId); }
    NodeRef createScriptLast(NodeRef classId) override { return node<ObjScriptLast>(classId); }
    NodeRef createScriptBefore(NodeRef object, NodeRef classId) override {
        return node<ObjScriptBefore>(object, classId);
    }
    NodeRef createScriptAfter(NodeRef object, NodeRef classId) override {
        return node<ObjScriptAfter>(object, classId);
    }
    NodeRef createScriptFirstSub(NodeRef classId) override { return node<ObjScriptFirstSub>(classId); }
    NodeRef createScriptLastSub(NodeRef classId) override { return node<ObjScriptLastSub>(classId); }
    NodeRef createScriptBeforeSub(NodeRef object, NodeRef classId) override {
        return node<ObjScriptBeforeSub>(object, classId);
    }
    NodeRef createScriptAfterSub(NodeRef object, NodeRef classId) override {
        return node<ObjScriptAfterSub>(object, classId);
    }
    NodeRef createScriptDelete(NodeRef object) override { return node<ObjScriptDelete>(object); }
    NodeRef createScriptDeleteEach(NodeRef classId) override { return node<ObjScriptDeleteEach>(classId); }
    NodeRef createScriptInsertBefore(NodeRef object, NodeRef reference) override {
        return node<ObjScriptInsertBefore>(object, reference);
    }
    NodeRef createScriptInsertAfter(NodeRef object, NodeRef reference) override {
        return node<ObjScriptInsertAfter>(object, reference);
    }
    NodeRef createScriptObjectToString(NodeRef object) override { return node<ObjScriptObjectToString>(object); }
    NodeRef createScriptCurrentContext() override { return node<ObjScriptCurrentContext>(); }

private:
    template <class Node, class... Args>
    NodeRef node(Args&&... args) {
        return this->template make<PrintedNode<Node, Printer>>(std::forward<Args>(args)...);
    }
};

}  // namespace kestrel
