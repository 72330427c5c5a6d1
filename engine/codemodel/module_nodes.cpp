// Code modules and types of the code model.
#include "engine/codemodel/module_nodes.h"

#include <algorithm>

namespace kestrel {

// Finds or declares a module's constants and globals by name, and ties modules and classes to
// their builder. Each typed obtain method wraps its create operation in a lambda, which passes
// through obtainConst or obtainGlobal to obtainDecl and runs only when the lookup found nothing. A
// class joins whichever root module the builder has at its construction, so the root must be set
// before its classes are made.
ObjCodeModule::ObjCodeModule(CodeModelBuilder* builder, std::string name, bool becomeRoot)
    : ObjBase(builder), name_(std::move(name)) {
    if (becomeRoot) builder->setRootModule(this);
}

NodeRef ObjCodeModule::findConst(const std::string& name) const {
    for (const ObjConstDecl* decl : consts_) {
        // The cast gives null for a declaration whose item is not an ObjConst, and the loop then
        // passes over it.
        const auto* constant = decl->getConstant().as<ObjConst>();
        if (constant && constant->getName() == name) return decl->getConstant();
    }
    return nullptr;
}

NodeRef ObjCodeModule::findGlobal(const std::string& name) const {
    for (const ObjGlobalVarDecl* decl : globals_) {
        if (variableName(decl->getVariable()) == name) return decl->getVariable();
    }
    return nullptr;
}

namespace {

// The item found by name, else the item of a declaration made, given the linkage and appended to the list.
template <class Decl, class MakeDecl>
NodeRef obtainDecl(NodeRef found, std::vector<Decl*>& list, NodeRef (Decl::*item)() const, int linkage,
                   MakeDecl makeDecl) {
    // An existing item is returned as it stands, and the requested value and linkage are ignored:
    // asking for a global with initial 5 after it was declared with 0 still gives the one declared
    // with 0.
    if (found) return found;
    auto* decl = makeDecl().template as<Decl>();
    // A null node or one of another class ends here, before anything is appended, so the list
    // never holds a null declaration.
    if (!decl) return nullptr;
    decl->setLinkage(linkage);
    list.push_back(decl);
    return (decl->*item)();
}

}  // namespace

template <class MakeDecl>
NodeRef ObjCodeModule::obtainConst(const std::string& name, int linkage, MakeDecl makeDecl) {
    return obtainDecl(findConst(name), consts_, &ObjConstDecl::getConstant, linkage, makeDecl);
}

template <class MakeDecl>
NodeRef ObjCodeModule::obtainGlobal(const std::string& name, int linkage, MakeDecl makeDecl) {
    return obtainDecl(findGlobal(name), globals_, &ObjGlobalVarDecl::getVariable, linkage, makeDecl);
}

NodeRef ObjCodeModule::obtainIntConst(const std::string& name, int linkage, int32_t value) {
    return obtainConst(name, linkage, [&] { return builder()->createIntConstDecl(name, value); });
}

NodeRef ObjCodeModule::obtainStringConst(const std::string& name, int linkage, const std::string& value) {
    return obtainConst(name, linkage, [&] { return builder()->createStringConstDecl(name, value); });
}

NodeRef ObjCodeModule::obtainGlobalIntVar(const std::string& name, int linkage, int32_t initial) {
    return obtainGlobal(name, linkage, [&] { return builder()->createGlobalIntVarDecl(name, initial); });
}

NodeRef ObjCodeModule::obtainGlobalFloatVar(const std::string& name, int linkage, float initial) {
    return obtainGlobal(name, linkage, [&] { return builder()->createGlobalFloatVarDecl(name, initial); });
}

NodeRef ObjCodeModule::obtainGlobalStringVar(const std::string& name, int linkage, const std::string& initial) {
    return obtainGlobal(name, linkage, [&] { return builder()->createGlobalStringVarDecl(name, initial); });
}

NodeRef ObjCodeModule::obtainGlobalArray(const std::string& name, int linkage, int32_t dimCount,
                                         MakeByName makeElement) {
    return obtainGlobal(name, linkage, [&]() -> NodeRef {
        // The element variable takes the array's own name, and makeElement decides its type. A
        // null from either create step is passed on, and obtainDecl then declares nothing.
        NodeRef element = (builder()->*makeElement)(name);
        NodeRef array = element ? builder()->createGlobalArrayVar(element) : nullptr;
        return array ? builder()->createGlobalArrayVarDecl(array, dimCount) : nullptr;
    });
}

NodeRef ObjCodeModule::obtainGlobalIntArray(const std::string& name, int linkage, int32_t dimCount) {
    return obtainGlobalArray(name, linkage, dimCount, &CodeModelBuilder::createGlobalIntVar);
}

NodeRef ObjCodeModule::obtainGlobalFloatArray(const std::string& name, int linkage, int32_t dimCount) {
    return obtainGlobalArray(name, linkage, dimCount, &CodeModelBuilder::createGlobalFloatVar);
}

NodeRef ObjCodeModule::obtainGlobalStringArray(const std::string& name, int linkage, int32_t dimCount) {
    return obtainGlobalArray(name, linkage, dimCount, &CodeModelBuilder::createGlobalStringVar);
}

void ObjCodeModule::makeMainProgram(ObjFunc* function) {
    // A function that is not in the list leaves it unchanged. A main program set earlier is
    // replaced and does not return to the list.
    functions_.erase(std::remove(functions_.begin(), functions_.end(), function), functions_.end());
    mainProg_ = function;
}

// Passes false for becomeRoot: as root, the class would displace the enclosing module and then be
// added to its own class list.
ObjType::ObjType(CodeModelBuilder* builder, std::string name, std::string superClassName)
    : ObjCodeModule(builder, std::move(name), false), superClassName_(std::move(superClassName)) {
    // Without a root module the class joins no list, yet it still becomes the current type.
    if (ObjCodeModule* root = builder->rootModule()) root->addClass(this);
    builder->setCurrentType(this);
}

}  // namespace kestrel
