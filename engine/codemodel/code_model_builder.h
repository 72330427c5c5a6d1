// The abstract factory of the code model and the state of one generation run: where new functions and types
// go, which module is the root, the writer the tree is printed to, the command set generated for and whether
// the object-oriented form of the glue is wanted. Every node is made through the create operations; a concrete
// builder makes each as its own printing class of the kind. The builder's arena owns every node it made.
#pragma once

#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/codemodel/code_writer.h"
#include "engine/codemodel/node_base.h"

namespace kestrel {

class CommandSet;
class ObjCodeModule;
class ObjFunc;
class ObjType;

inline constexpr int kLinkageInternal = 0;  // declared and printed by the module
inline constexpr int kLinkageExternal = 1;  // declared by the host binding, never printed

class CodeModelBuilder {
public:
    explicit CodeModelBuilder(CodeWriter writer) : writer_(std::move(writer)) {}
    virtual ~CodeModelBuilder() = default;  // frees every node of the arena
    CodeModelBuilder(const CodeModelBuilder&) = delete;
    CodeModelBuilder& operator=(const CodeModelBuilder&) = delete;

    // Starts a run; false refuses it. Ends a run.
    virtual bool beginGeneration() = 0;
    virtual void endGeneration() = 0;

    // The create operations. Where an operation has two forms, the first takes an existing variable or constant
    // and the second makes it by name.
    virtual NodeRef createType(const std::string& name, const std::string& superClassName) = 0;
    virtual NodeRef createStatementList() = 0;
    virtual NodeRef createBoolLiteral(bool value) = 0;
    virtual NodeRef createIntLiteral(int32_t value) = 0;
    virtual NodeRef createFloatLiteral(float value) = 0;
    virtual NodeRef createStringLiteral(const std::string& value) = 0;
    virtual NodeRef createBoolFuncSignature(const std::string& name) = 0;
    virtual NodeRef createIntFuncSignature(const std::string& name) = 0;
    virtual NodeRef createFloatFuncSignature(const std::string& name) = 0;
    virtual NodeRef createStringFuncSignature(const std::string& name) = 0;
    virtual NodeRef createObjectFuncSignature(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createBoolFunc(const std::string& name) = 0;
    virtual NodeRef createIntFunc(const std::string& name) = 0;
    virtual NodeRef createFloatFunc(const std::string& name) = 0;
    virtual NodeRef createStringFunc(const std::string& name) = 0;
    virtual NodeRef createObjectFunc(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createBoolMethod(const std::string& name) = 0;
    virtual NodeRef createIntMethod(const std::string& name) = 0;
    virtual NodeRef createFloatMethod(const std::string& name) = 0;
    virtual NodeRef createStringMethod(const std::string& name) = 0;
    virtual NodeRef createObjectMethod(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createLocalBoolVar(const std::string& name) = 0;
    virtual NodeRef createLocalIntVar(const std::string& name) = 0;
    virtual NodeRef createLocalFloatVar(const std::string& name) = 0;
    virtual NodeRef createLocalStringVar(const std::string& name) = 0;
    virtual NodeRef createLocalObjectVar(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createLocalArrayVar(NodeRef elementVar) = 0;
    virtual NodeRef createGlobalBoolVar(const std::string& name) = 0;
    virtual NodeRef createGlobalIntVar(const std::string& name) = 0;
    virtual NodeRef createGlobalFloatVar(const std::string& name) = 0;
    virtual NodeRef createGlobalStringVar(const std::string& name) = 0;
    virtual NodeRef createGlobalObjectVar(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createGlobalArrayVar(NodeRef elementVar) = 0;
    // The new module becomes the root.
    virtual NodeRef createCodeModule(const std::string& name) = 0;
    virtual NodeRef createNull() = 0;
    virtual NodeRef createBoolConst(const std::string& name) = 0;
    virtual NodeRef createIntConst(const std::string& name) = 0;
    virtual NodeRef createFloatConst(const std::string& name) = 0;
    virtual NodeRef createStringConst(const std::string& name) = 0;
    virtual NodeRef createConstValue(NodeRef constant) = 0;
    virtual NodeRef createLocalVarValue(NodeRef variable) = 0;
    virtual NodeRef createGlobalVarValue(NodeRef variable) = 0;
    virtual NodeRef createFieldValue(NodeRef fieldAccess) = 0;
    virtual NodeRef createArrayElementValue(NodeRef subscript) = 0;
    virtual NodeRef createBoolField(const std::string& name, bool initial) = 0;
    virtual NodeRef createIntField(const std::string& name, int32_t initial) = 0;
    virtual NodeRef createFloatField(const std::string& name, float initial) = 0;
    virtual NodeRef createStringField(const std::string& name, const std::string& initial) = 0;
    virtual NodeRef createObjectField(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createBoolFieldAccess(NodeRef object, NodeRef variable) = 0;
    virtual NodeRef createBoolFieldAccess(NodeRef object, const std::string& fieldName) = 0;
    virtual NodeRef createIntFieldAccess(NodeRef object, NodeRef variable) = 0;
    virtual NodeRef createIntFieldAccess(NodeRef object, const std::string& fieldName) = 0;
    virtual NodeRef createFloatFieldAccess(NodeRef object, NodeRef variable) = 0;
    virtual NodeRef createFloatFieldAccess(NodeRef object, const std::string& fieldName) = 0;
    virtual NodeRef createStringFieldAccess(NodeRef object, NodeRef variable) = 0;
    virtual NodeRef createStringFieldAccess(NodeRef object, const std::string& fieldName) = 0;
    virtual NodeRef createObjectFieldAccess(NodeRef object, NodeRef variable) = 0;
    virtual NodeRef createObjectFieldAccess(NodeRef object, const std::string& fieldName,
                                            const std::string& className) = 0;
    virtual NodeRef createBoolConstDecl(NodeRef constant, bool value) = 0;
    virtual NodeRef createBoolConstDecl(const std::string& name, bool value) = 0;
    virtual NodeRef createIntConstDecl(NodeRef constant, int32_t value) = 0;
    virtual NodeRef createIntConstDecl(const std::string& name, int32_t value) = 0;
    virtual NodeRef createFloatConstDecl(NodeRef constant, float value) = 0;
    virtual NodeRef createFloatConstDecl(const std::string& name, float value) = 0;
    virtual NodeRef createStringConstDecl(NodeRef constant, const std::string& value) = 0;
    virtual NodeRef createStringConstDecl(const std::string& name, const std::string& value) = 0;
    virtual NodeRef createLocalBoolVarDecl(NodeRef variable, bool initial) = 0;
    virtual NodeRef createLocalBoolVarDecl(const std::string& name, bool initial) = 0;
    virtual NodeRef createLocalIntVarDecl(NodeRef variable, int32_t initial) = 0;
    virtual NodeRef createLocalIntVarDecl(const std::string& name, int32_t initial) = 0;
    virtual NodeRef createLocalFloatVarDecl(NodeRef variable, float initial) = 0;
    virtual NodeRef createLocalFloatVarDecl(const std::string& name, float initial) = 0;
    virtual NodeRef createLocalStringVarDecl(NodeRef variable, const std::string& initial) = 0;
    virtual NodeRef createLocalStringVarDecl(const std::string& name, const std::string& initial) = 0;
    virtual NodeRef createLocalObjectVarDecl(NodeRef variable, const std::string& className) = 0;
    virtual NodeRef createLocalObjectVarDecl(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createLocalArrayVarDecl(NodeRef arrayVar, int32_t dimCount) = 0;
    virtual NodeRef createGlobalBoolVarDecl(NodeRef variable, bool initial) = 0;
    virtual NodeRef createGlobalBoolVarDecl(const std::string& name, bool initial) = 0;
    virtual NodeRef createGlobalIntVarDecl(NodeRef variable, int32_t initial) = 0;
    virtual NodeRef createGlobalIntVarDecl(const std::string& name, int32_t initial) = 0;
    virtual NodeRef createGlobalFloatVarDecl(NodeRef variable, float initial) = 0;
    virtual NodeRef createGlobalFloatVarDecl(const std::string& name, float initial) = 0;
    virtual NodeRef createGlobalStringVarDecl(NodeRef variable, const std::string& initial) = 0;
    virtual NodeRef createGlobalStringVarDecl(const std::string& name, const std::string& initial) = 0;
    virtual NodeRef createGlobalObjectVarDecl(NodeRef variable, const std::string& className, int linkage) = 0;
    virtual NodeRef createGlobalObjectVarDecl(const std::string& name, const std::string& className,
                                              int linkage) = 0;
    virtual NodeRef createGlobalArrayVarDecl(NodeRef arrayVar, int32_t dimCount) = 0;
    virtual NodeRef createBoolParam(NodeRef variable, bool hasDefault, bool defaultValue) = 0;
    virtual NodeRef createBoolParam(const std::string& name, bool hasDefault, bool defaultValue) = 0;
    virtual NodeRef createIntParam(NodeRef variable, bool hasDefault, int32_t defaultValue) = 0;
    virtual NodeRef createIntParam(const std::string& name, bool hasDefault, int32_t defaultValue) = 0;
    virtual NodeRef createFloatParam(NodeRef variable, bool hasDefault, float defaultValue) = 0;
    virtual NodeRef createFloatParam(const std::string& name, bool hasDefault, float defaultValue) = 0;
    virtual NodeRef createStringParam(NodeRef variable, bool hasDefault, const std::string& defaultValue) = 0;
    virtual NodeRef createStringParam(const std::string& name, bool hasDefault, const std::string& defaultValue) = 0;
    virtual NodeRef createObjectParam(NodeRef variable) = 0;
    virtual NodeRef createObjectParam(const std::string& name, const std::string& className) = 0;
    virtual NodeRef createArrayParam(NodeRef arrayVar) = 0;
    virtual NodeRef createCaseStmt(const std::vector<NodeRef>& values) = 0;
    virtual NodeRef createDefaultCase() = 0;
    virtual NodeRef createSelect(NodeRef test) = 0;
    virtual NodeRef createCaseList() = 0;
    virtual NodeRef createFor(NodeRef variable, NodeRef start, NodeRef end) = 0;
    virtual NodeRef createWhile(NodeRef test) = 0;
    virtual NodeRef createRepeat() = 0;
    virtual NodeRef createExit() = 0;
    virtual NodeRef createEmptyLine() = 0;
    // A null result makes a plain return.
    virtual NodeRef createReturn(NodeRef result) = 0;
    virtual NodeRef createIf(NodeRef test) = 0;
    virtual NodeRef createComment(const std::string& text) = 0;
    virtual NodeRef createCall(const std::string& funcName) = 0;
    virtual NodeRef createCallMth(const std::string& methodName, NodeRef self) = 0;
    virtual NodeRef createDiscard(NodeRef expr) = 0;
    virtual NodeRef createGroup(NodeRef expr) = 0;
    virtual NodeRef createGlobalArraySubscript(NodeRef array, const std::vector<NodeRef>& indexes) = 0;
    virtual NodeRef createIntToObject(NodeRef expr, const std::string& targetClassName) = 0;
    virtual NodeRef createObjectToInt(NodeRef expr) = 0;
    virtual NodeRef createIntToRealObject(NodeRef expr, const std::string& targetClassName) = 0;
    virtual NodeRef createRealObjectToInt(NodeRef expr, NodeRef classId) = 0;
    virtual NodeRef createLogicalNot(NodeRef operand) = 0;
    virtual NodeRef createBitwiseNot(NodeRef operand) = 0;
    virtual NodeRef createMinus(NodeRef operand) = 0;
    virtual NodeRef createPlus(NodeRef operand) = 0;
    virtual NodeRef createMul(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createDiv(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createMod(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createAdd(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createSub(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createShl(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createShr(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createLess(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createLessOrEqual(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createGreater(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createGreaterOrEqual(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createEqual(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createNotEqual(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createBitwiseAnd(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createBitwiseOr(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createBitwiseXor(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createLogicalAnd(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createLogicalOr(NodeRef left, NodeRef right) = 0;
    virtual NodeRef createAssign(NodeRef target, NodeRef expr) = 0;
    virtual NodeRef createNew(const std::string& className) = 0;
    virtual NodeRef createFirst(const std::string& className) = 0;
    virtual NodeRef createLast(const std::string& className) = 0;
    virtual NodeRef createBefore(NodeRef object) = 0;
    virtual NodeRef createAfter(NodeRef object) = 0;
    virtual NodeRef createDelete(NodeRef object) = 0;
    virtual NodeRef createDeleteEach(const std::string& className) = 0;
    virtual NodeRef createInsertBefore(NodeRef object, NodeRef reference) = 0;
    virtual NodeRef createInsertAfter(NodeRef object, NodeRef reference) = 0;
    virtual NodeRef createObjectToString(NodeRef object) = 0;
    virtual NodeRef createScriptNew(const std::string& className, NodeRef classId) = 0;
    virtual NodeRef createScriptFirst(NodeRef classId) = 0;
    virtual NodeRef createScriptLast(NodeRef classId) = 0;
    virtual NodeRef createScriptBefore(NodeRef object, NodeRef classId) = 0;
    virtual NodeRef createScriptAfter(NodeRef object, NodeRef classId) = 0;
    virtual NodeRef createScriptFirstSub(NodeRef classId) = 0;
    virtual NodeRef createScriptLastSub(NodeRef classId) = 0;
    virtual NodeRef createScriptBeforeSub(NodeRef object, NodeRef classId) = 0;
    virtual NodeRef createScriptAfterSub(NodeRef object, NodeRef classId) = 0;
    virtual NodeRef createScriptDelete(NodeRef object) = 0;
    virtual NodeRef createScriptDeleteEach(NodeRef classId) = 0;
    virtual NodeRef createScriptInsertBefore(NodeRef object, NodeRef reference) = 0;
    virtual NodeRef createScriptInsertAfter(NodeRef object, NodeRef reference) = 0;
    virtual NodeRef createScriptObjectToString(NodeRef object) = 0;
    virtual NodeRef createScriptCurrentContext() = 0;

    // Shorthands that make a node in one step.
    NodeRef makeNull() { return createNull(); }
    // A call by name with its arguments in the given order.
    NodeRef makeCall(const std::string& name, std::initializer_list<NodeRef> args = {});
    // A method call on the object expression with its arguments in the given order.
    NodeRef makeCallMth(const std::string& name, NodeRef self, std::initializer_list<NodeRef> args = {});
    NodeRef makeLiteral(bool value) { return createBoolLiteral(value); }
    NodeRef makeLiteral(int32_t value) { return createIntLiteral(value); }
    NodeRef makeLiteral(float value) { return createFloatLiteral(value); }
    NodeRef makeLiteral(const char* value) { return createStringLiteral(value); }
    NodeRef makeLiteral(const std::string& value) { return createStringLiteral(value); }
    // A Bool or Int function with the parameters added in the given order; it is the current function after.
    NodeRef makeBoolFuncWithParams(const std::string& name, std::initializer_list<NodeRef> params);
    NodeRef makeIntFuncWithParams(const std::string& name, std::initializer_list<NodeRef> params);

    // State of the run.
    ObjFunc* currentFunction() const { return currentFunction_; }
    void setCurrentFunction(ObjFunc* function) { currentFunction_ = function; }
    ObjType* currentType() const { return currentType_; }
    void setCurrentType(ObjType* type) { currentType_ = type; }
    ObjCodeModule* rootModule() const { return rootModule_; }
    void setRootModule(ObjCodeModule* module) { rootModule_ = module; }
    // The current type when one is set, else the root module: where functions, globals and constants go.
    ObjCodeModule* currentModule() const;
    CodeWriter& writer() { return writer_; }
    const CommandSet* commandSet() const { return commandSet_; }
    void setCommandSet(const CommandSet* commandSet) { commandSet_ = commandSet; }
    bool generateAsOO() const { return generateAsOO_; }
    void setGenerateAsOO(bool value) { generateAsOO_ = value; }

protected:
    // Allocates a node of class T with this builder and the arguments, kept by the arena; null when memory runs
    // out, also while the node's constructor makes its children.
    template <class T, class... Args>
    NodeRef make(Args&&... args) {
        try {
            auto node = std::make_unique<T>(this, std::forward<Args>(args)...);
            T* raw = node.get();
            arena_.push_back(std::move(node));
            return raw;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    NodeRef makeFuncWithParams(NodeRef function, std::initializer_list<NodeRef> params);

    ObjFunc* currentFunction_ = nullptr;
    ObjType* currentType_ = nullptr;
    ObjCodeModule* rootModule_ = nullptr;
    CodeWriter writer_;
    const CommandSet* commandSet_ = nullptr;
    bool generateAsOO_ = false;
    std::vector<std::unique_ptr<ObjBase>> arena_;
};

// A child a constructor needs: throws std::bad_alloc when the create operation could not make it, so that the
// node being made fails as a whole.
NodeRef required(NodeRef child);

}  // namespace kestrel
