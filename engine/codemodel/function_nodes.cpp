// Functions, methods and signatures of the code model.
#include "engine/codemodel/function_nodes.h"

#include "engine/codemodel/module_nodes.h"

namespace kestrel {

namespace {

bool isSelfParam(const ObjParam* param) { return variableName(param->getVariable()) == kSelfParamName; }

}  // namespace

void ObjFuncSignature::genParamSeparator(CodeWriter& writer) const { writer.writeText(", "); }

void ObjFuncSignature::genParam(CodeWriter& writer, NodeRef param) const { writer.writeNode(param); }

// Goes through the virtual genParam and genParamSeparator, so a derived signature that overrides
// either one changes the list without replacing this method.
void ObjFuncSignature::genParamList(CodeWriter& writer) const {
    genEachParam(writer, [&](ObjParam* param) { genParam(writer, param); });
}

// Writes the variable directly and bypasses genParam: an override of that method changes the
// parameter list but not the argument list.
void ObjFuncSignature::genArgList(CodeWriter& writer) const {
    genEachParam(writer, [&](ObjParam* param) { writer.writeNode(param->getVariable()); });
}

template <class PrintOne>
void ObjFuncSignature::genEachParam(CodeWriter& writer, PrintOne printOne) const {
    bool first = true;
    for (ObjParam* param : params_) {
        // Skipping leaves first untouched, so no separator is written for "Self": the parameters
        // Self, a, b print as "a, b" with the default separator.
        if (isSelfParam(param)) continue;
        if (!first) genParamSeparator(writer);
        printOne(param);
        first = false;
    }
}

void ObjFuncSignature::addParam(NodeRef param) {
    // A node of another kind is dropped without an error.
    if (auto* p = param.as<ObjParam>()) {
        p->setParentFuncSignature(this);
        params_.push_back(p);
    }
}

// The first match wins when names repeat, and "Self" is found here although the printed lists
// leave it out.
NodeRef ObjFuncSignature::findParam(const std::string& name) const {
    for (ObjParam* param : params_) {
        if (variableName(param->getVariable()) == name) return param;
    }
    return nullptr;
}

ObjFunc::ObjFunc(CodeModelBuilder* builder, bool addToModule, NodeRef signature)
    : ObjFlowControlStatement(builder),
      signature_(required(signature).as<ObjFuncSignature>()),
      statements_(required(builder->createStatementList()).as<ObjStatementList>()) {
    if (addToModule) {
        if (ObjCodeModule* module = builder->currentModule()) module->addFunction(this);
    }
    // Done for methods too, which join no list, so the function built last is the current one.
    builder->setCurrentFunction(this);
}

void ObjFunc::addStatement(NodeRef stmt) { statements_->appendStatement(stmt); }

NodeRef ObjFunc::findParam(const std::string& name) const { return signature_->findParam(name); }

void ObjFunc::addParam(NodeRef param) { signature_->addParam(param); }

void ObjFunc::addSelfParam() {
    const ObjType* type = builder()->currentType();
    // Without a current type the parameter gets an empty class name.
    addParam(builder()->createObjectParam(kSelfParamName, type ? type->getName() : std::string()));
}

NodeRef ObjFunc::findLocal(const std::string& name) const {
    for (NodeRef local : locals_) {
        if (variableName(local) == name) return local;
    }
    return nullptr;
}

// Looks among the parameters first, then the indexed locals, and only then makes a declaration. A
// match by name is returned whatever its type, and the requested initial value or class is then
// ignored. Locals declared through addStatement are not in the index and are not found.
template <class MakeDecl>
NodeRef ObjFunc::obtainLocal(const std::string& name, MakeDecl makeDecl) {
    if (NodeRef param = findParam(name)) return param.as<ObjParam>()->getVariable();
    if (NodeRef local = findLocal(name)) return local;
    auto* decl = makeDecl().template as<ObjLocalVarDecl>();
    if (!decl) return nullptr;
    // Each new declaration goes in front, so obtaining a and then b puts b's declaration above
    // a's, while locals_ keeps the order a, b.
    statements_->prependStatement(decl);
    locals_.push_back(decl->getVariable());
    return decl->getVariable();
}

NodeRef ObjFunc::obtainLocalBoolVar(const std::string& name, bool initial) {
    return obtainLocal(name, [&] { return builder()->createLocalBoolVarDecl(name, initial); });
}

NodeRef ObjFunc::obtainLocalIntVar(const std::string& name, int32_t initial) {
    return obtainLocal(name, [&] { return builder()->createLocalIntVarDecl(name, initial); });
}

NodeRef ObjFunc::obtainLocalFloatVar(const std::string& name, float initial) {
    return obtainLocal(name, [&] { return builder()->createLocalFloatVarDecl(name, initial); });
}

NodeRef ObjFunc::obtainLocalStringVar(const std::string& name, const std::string& initial) {
    return obtainLocal(name, [&] { return builder()->createLocalStringVarDecl(name, initial); });
}

NodeRef ObjFunc::obtainLocalObjectVar(const std::string& name, const std::string& className) {
    return obtainLocal(name, [&] { return builder()->createLocalObjectVarDecl(name, className); });
}

}  // namespace kestrel
