// The builder's state and its shorthands for calls and functions with parameters.
#include "engine/codemodel/code_model_builder.h"

#include "engine/codemodel/expression_nodes.h"
#include "engine/codemodel/module_nodes.h"

namespace kestrel {

// Turns a null child into std::bad_alloc, so that a caller can use the answer without testing it.
NodeRef required(NodeRef child) {
    if (!child) throw std::bad_alloc();
    return child;
}

// A current type takes precedence over the root module, so items obtained by name land in the type
// until endType clears it.
ObjCodeModule* CodeModelBuilder::currentModule() const {
    if (currentType_) return currentType_;
    return rootModule_;
}

namespace {

// Adds the arguments in list order. A node that is not an ObjCall, or a failed one, comes back
// unchanged and its arguments are dropped.
NodeRef withArgs(NodeRef call, std::initializer_list<NodeRef> args) {
    if (auto* c = call.as<ObjCall>()) {
        for (NodeRef arg : args) c->addArg(arg);
    }
    return call;
}

}  // namespace

NodeRef CodeModelBuilder::makeCall(const std::string& name, std::initializer_list<NodeRef> args) {
    return withArgs(createCall(name), args);
}

// The object goes to createCallMth and is not part of args.
NodeRef CodeModelBuilder::makeCallMth(const std::string& name, NodeRef self, std::initializer_list<NodeRef> args) {
    return withArgs(createCallMth(name, self), args);
}

// Answers the function itself, so that a creation call can be wrapped directly.
NodeRef CodeModelBuilder::makeFuncWithParams(NodeRef function, std::initializer_list<NodeRef> params) {
    if (auto* f = function.as<ObjFunc>()) {
        for (NodeRef param : params) f->addParam(param);
    }
    return function;
}

NodeRef CodeModelBuilder::makeBoolFuncWithParams(const std::string& name, std::initializer_list<NodeRef> params) {
    return makeFuncWithParams(createBoolFunc(name), params);
}

// The parameter nodes are evaluated by the caller before this body runs, so they exist before the
// function does and cannot depend on it.
NodeRef CodeModelBuilder::makeIntFuncWithParams(const std::string& name, std::initializer_list<NodeRef> params) {
    return makeFuncWithParams(createIntFunc(name), params);
}

}  // namespace kestrel
