// Functions, methods and their signatures in the code model. A function holds its statements and an index of the
// locals it declared; obtaining a local by name reuses a parameter or an earlier local of that name and otherwise
// declares it at the top of the body.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codemodel/code_model_builder.h"
#include "engine/codemodel/statement_nodes.h"
#include "engine/codemodel/variable_nodes.h"

namespace kestrel {

// The name every method's implicit object parameter has; printed parameter and argument lists leave it out.
inline constexpr const char* kSelfParamName = "Self";

class ObjFuncSignature : public ObjBase {
public:
    ObjFuncSignature(CodeModelBuilder* builder, std::string name) : ObjBase(builder), name_(std::move(name)) {}

    // Printing of the parameters: separator (", " by default), one parameter (its own form by default), the
    // parameter list and the argument list of a forwarding call (the parameters' variables). Both lists skip
    // every parameter whose variable is named exactly "Self".
    virtual void genParamSeparator(CodeWriter& writer) const;
    virtual void genParam(CodeWriter& writer, NodeRef param) const;
    virtual void genParamList(CodeWriter& writer) const;
    virtual void genArgList(CodeWriter& writer) const;

    // Appends the parameter and makes this its parent signature.
    void addParam(NodeRef param);
    const std::string& getName() const { return name_; }
    int getLinkage() const { return linkage_; }
    int getParamCount() const { return static_cast<int>(params_.size()); }
    ObjParam* getParamAt(int index) const { return params_[static_cast<std::size_t>(index)]; }
    // The parameter whose variable has the name (compared exactly), or null.
    NodeRef findParam(const std::string& name) const;

private:
    // Calls printOne for every parameter not named "Self", with separators between them.
    template <class PrintOne>
    void genEachParam(CodeWriter& writer, PrintOne printOne) const;

    std::string name_;
    std::vector<ObjParam*> params_;
    int linkage_ = kLinkageInternal;
};

class ObjBoolFuncSignature : public ObjFuncSignature { public: using ObjFuncSignature::ObjFuncSignature; };
class ObjIntFuncSignature : public ObjFuncSignature { public: using ObjFuncSignature::ObjFuncSignature; };
class ObjFloatFuncSignature : public ObjFuncSignature { public: using ObjFuncSignature::ObjFuncSignature; };
class ObjStringFuncSignature : public ObjFuncSignature { public: using ObjFuncSignature::ObjFuncSignature; };

class ObjRefFuncSignature : public ObjFuncSignature {
public:
    ObjRefFuncSignature(CodeModelBuilder* builder, std::string name, std::string className)
        : ObjFuncSignature(builder, std::move(name)), className_(std::move(className)) {}
    const std::string& getClassName() const { return className_; }

private:
    std::string className_;
};

class ObjFunc : public ObjFlowControlStatement {
public:
    // Takes the signature, makes the statement list and becomes the builder's current function; when addToModule
    // is set, joins the functions of the builder's current type, or of the root module when no type is current.
    // Throws std::bad_alloc, before registering anywhere, when the signature or the list is missing.
    ObjFunc(CodeModelBuilder* builder, bool addToModule, NodeRef signature);

    void addStatement(NodeRef stmt) override;
    virtual NodeRef findParam(const std::string& name) const;
    // Appends the parameter to the signature.
    virtual void addParam(NodeRef param);
    virtual NodeRef getSignature() const { return signature_; }

    // The local variable (or the parameter's variable) of the name, declared at the top of the body when missing.
    NodeRef obtainLocalBoolVar(const std::string& name, bool initial);
    NodeRef obtainLocalIntVar(const std::string& name, int32_t initial);
    NodeRef obtainLocalFloatVar(const std::string& name, float initial);
    NodeRef obtainLocalStringVar(const std::string& name, const std::string& initial);
    NodeRef obtainLocalObjectVar(const std::string& name, const std::string& className);

    int getLocalVarCount() const { return static_cast<int>(locals_.size()); }
    NodeRef getLocalVarAt(int index) const { return locals_[static_cast<std::size_t>(index)]; }
    // The local of that name from the locals index (compared exactly), or null.
    NodeRef findLocal(const std::string& name) const;
    ObjStatementList* getStmtList() const { return statements_; }
    ObjFuncSignature* getBaseSignature() const { return signature_; }

protected:
    // Adds the implicit "Self" parameter of a method, of the builder's current type.
    void addSelfParam();

private:
    template <class MakeDecl>
    NodeRef obtainLocal(const std::string& name, MakeDecl makeDecl);

    std::vector<NodeRef> locals_;
    ObjFuncSignature* signature_;
    ObjStatementList* statements_;
};

// A function whose signature is made by name with the given create operation.
template <MakeByName makeSignature>
class ObjValueFunc : public ObjFunc {
public:
    ObjValueFunc(CodeModelBuilder* builder, const std::string& name) : ObjValueFunc(builder, name, true) {}

protected:
    ObjValueFunc(CodeModelBuilder* builder, const std::string& name, bool addToModule)
        : ObjFunc(builder, addToModule, (builder->*makeSignature)(name)) {}
};

class ObjBoolFunc : public ObjValueFunc<&CodeModelBuilder::createBoolFuncSignature> {
public: using ObjValueFunc::ObjValueFunc; };
class ObjIntFunc : public ObjValueFunc<&CodeModelBuilder::createIntFuncSignature> {
public: using ObjValueFunc::ObjValueFunc; };
class ObjFloatFunc : public ObjValueFunc<&CodeModelBuilder::createFloatFuncSignature> {
public: using ObjValueFunc::ObjValueFunc; };
class ObjStringFunc : public ObjValueFunc<&CodeModelBuilder::createStringFuncSignature> {
public: using ObjValueFunc::ObjValueFunc; };

class ObjRefFunc : public ObjFunc {
public:
    ObjRefFunc(CodeModelBuilder* builder, const std::string& name, const std::string& className)
        : ObjRefFunc(builder, name, className, true) {}

protected:
    ObjRefFunc(CodeModelBuilder* builder, const std::string& name, const std::string& className, bool addToModule)
        : ObjFunc(builder, addToModule, builder->createObjectFuncSignature(name, className)) {}
};

// A method: a function of the current type that joins no list, with "Self" as its first parameter.
template <class Func>
class ObjMethodOf : public Func {
public:
    template <class... Names>
    ObjMethodOf(CodeModelBuilder* builder, const Names&... names) : Func(builder, names..., false) {
        this->addSelfParam();
    }
};

class ObjBoolMethod : public ObjMethodOf<ObjBoolFunc> { public: using ObjMethodOf::ObjMethodOf; };
class ObjIntMethod : public ObjMethodOf<ObjIntFunc> { public: using ObjMethodOf::ObjMethodOf; };
class ObjFloatMethod : public ObjMethodOf<ObjFloatFunc> { public: using ObjMethodOf::ObjMethodOf; };
class ObjStringMethod : public ObjMethodOf<ObjStringFunc> { public: using ObjMethodOf::ObjMethodOf; };
class ObjRefMethod : public ObjMethodOf<ObjRefFunc> { public: using ObjMethodOf::ObjMethodOf; };

}  // namespace kestrel
