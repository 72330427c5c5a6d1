// The abstract factory of the code model and the state of one generation run: where new functions and types
// go, which module is the root, the writer the tree is printed to, the command set generated for and whether
// the object-oriented form of the glue is wanted. Every node is made through the create operations; a concrete
// builder makes each as its own printing class of the kind. The builder's arena owns every node it made.
#pragma once

#include <algorithm>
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
class FuncSymbol;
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
    // Whether the run failed after it began (a printer that runs code of its own can fail while printing).
    virtual bool generationFailed() const { return false; }

    // The create operations, one virtual operation each, in the list's order.
    using S = const std::string&;
    using Values = const std::vector<NodeRef>&;
#define CREATE_OPERATION(name, NodeClass, params, args) virtual NodeRef name params = 0;
#include "engine/codemodel/create_operations.h"
#undef CREATE_OPERATION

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
    // A call by name standing alone as a statement, its result dropped.
    NodeRef makeCallStmt(const std::string& name, std::initializer_list<NodeRef> args = {}) {
        return createDiscard(makeCall(name, args));
    }
    // A Bool or Int function with the parameters added in the given order; it is the current function after.
    NodeRef makeBoolFuncWithParams(const std::string& name, std::initializer_list<NodeRef> params);
    NodeRef makeIntFuncWithParams(const std::string& name, std::initializer_list<NodeRef> params);

    // The invoker module of a command set. generate stores the set, begins the run, lets the invoker-module
    // builders below make the whole module under the root module in their fixed order, prints the root with the
    // writer and ends the run; false, with nothing built or printed, when beginGeneration refuses the run, and
    // false when the printing failed.
    bool generate(const CommandSet& commandSet);
    // The invoker-module builders, each reading the stored command set and adding its functions, types, globals
    // and constants to the root module; none leaves a current function.
    void buildInvoke();                                                // KRL_Invoke, the dispatch function
    NodeRef buildCommandCases(NodeRef select, const CommandSet& set);  // one case per command of the set
    NodeRef buildCommandCase(NodeRef select, const FuncSymbol& command);
    void buildFlushMem();
    void buildFlushMemAll();
    void buildMapModule();
    void buildLoadAndInvoke();
    void buildCreateContext();
    void buildInteractiveSessions();
    void buildInterpretFile();
    void buildTypedPushPop();
    void buildCallWrappers();
    void buildCallByName();
    void buildMain();  // the module's empty main program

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
            // Room first: a node may enter itself into the tree while it is made, so once made it must not be lost.
            if (arena_.size() == arena_.capacity()) arena_.reserve(std::max<std::size_t>(64, arena_.capacity() * 2));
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
