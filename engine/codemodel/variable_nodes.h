// Variables, constants and their declarations in the code model: local and global variables of each value type,
// arrays, constants, local, global and constant declarations, fields of types and function parameters. A
// declaration, field or parameter made by name makes its variable (or constant) through the builder.
#pragma once

#include <cstdint>
#include <string>

#include "engine/codemodel/code_model_builder.h"
#include "engine/codemodel/node_base.h"

namespace kestrel {

// The create operation that makes a variable or constant of one type by name.
using MakeByName = NodeRef (CodeModelBuilder::*)(const std::string&);

// Base of local and global variables. The name is set once, at construction, and has no setter.
// variableName() reads it through this class, so it works for every variable type below, arrays
// and object variables included.
class ObjVar : public ObjLocator {
public:
    ObjVar(CodeModelBuilder* builder, std::string name) : ObjLocator(builder), name_(std::move(name)) {}
    // Returns a reference into the node, which variableName() passes on, so it must not be used
    // after the node is gone.
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

// The name of a variable node; empty for anything else.
const std::string& variableName(NodeRef variable);

// Adds no state to ObjVar: whether a variable is local or global is told by its C++ type alone, as
// is its value type in the classes derived from it.
class ObjLocalVar : public ObjVar {
public:
    using ObjVar::ObjVar;
};

class ObjGlobalVar : public ObjVar {
public:
    using ObjVar::ObjVar;
};

class ObjLocalBoolVar : public ObjLocalVar { public: using ObjLocalVar::ObjLocalVar; };
class ObjLocalIntVar : public ObjLocalVar { public: using ObjLocalVar::ObjLocalVar; };
class ObjLocalFloatVar : public ObjLocalVar { public: using ObjLocalVar::ObjLocalVar; };
class ObjLocalStringVar : public ObjLocalVar { public: using ObjLocalVar::ObjLocalVar; };
class ObjGlobalBoolVar : public ObjGlobalVar { public: using ObjGlobalVar::ObjGlobalVar; };
class ObjGlobalIntVar : public ObjGlobalVar { public: using ObjGlobalVar::ObjGlobalVar; };
class ObjGlobalFloatVar : public ObjGlobalVar { public: using ObjGlobalVar::ObjGlobalVar; };
class ObjGlobalStringVar : public ObjGlobalVar { public: using ObjGlobalVar::ObjGlobalVar; };

// A variable holding an object of a named class.
template <class VarBase>
class ObjRefVarOf : public VarBase {
public:
    ObjRefVarOf(CodeModelBuilder* builder, std::string name, std::string className)
        : VarBase(builder, std::move(name)), className_(std::move(className)) {}
    const std::string& getClassName() const { return className_; }

private:
    std::string className_;
};

// The using line names the base template without arguments, which inside the class means the
// instance derived from, here the one over ObjLocalVar.
class ObjLocalRefVar : public ObjRefVarOf<ObjLocalVar> { public: using ObjRefVarOf::ObjRefVarOf; };
class ObjGlobalRefVar : public ObjRefVarOf<ObjGlobalVar> { public: using ObjRefVarOf::ObjRefVarOf; };

// An array made from a variable of the element type, whose name it takes.
template <class VarBase>
class ObjArrayVarOf : public VarBase {
public:
    // The base is built before element_, so the name is read from the constructor's argument, not
    // from the member. It is copied: an element variable named "grid" gives an array variable
    // named "grid". An element that is no ObjVar gives an array with an empty name.
    ObjArrayVarOf(CodeModelBuilder* builder, NodeRef element)
        : VarBase(builder, variableName(element)), element_(element) {}
    NodeRef getElementVariable() const { return element_; }

private:
    NodeRef element_;
};

class ObjLocalArrayVar : public ObjArrayVarOf<ObjLocalVar> { public: using ObjArrayVarOf::ObjArrayVarOf; };
class ObjGlobalArrayVar : public ObjArrayVarOf<ObjGlobalVar> { public: using ObjArrayVarOf::ObjArrayVarOf; };

// Not an ObjVar, so variableName() yields the empty name for a constant; ask getName() instead.
// The node holds no value: that is kept by the ObjValueConstDecl that declares it.
class ObjConst : public ObjBase {
public:
    ObjConst(CodeModelBuilder* builder, std::string name) : ObjBase(builder), name_(std::move(name)) {}
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

class ObjBoolConst : public ObjConst { public: using ObjConst::ObjConst; };
class ObjIntConst : public ObjConst { public: using ObjConst::ObjConst; };
class ObjFloatConst : public ObjConst { public: using ObjConst::ObjConst; };
class ObjStringConst : public ObjConst { public: using ObjConst::ObjConst; };

// Local declarations.

class ObjLocalVarDecl : public ObjStatement {
public:
    // Takes a variable node that already exists. The derived classes that accept a name first make
    // the node and then come through here.
    ObjLocalVarDecl(CodeModelBuilder* builder, NodeRef variable) : ObjStatement(builder), variable_(variable) {}
    NodeRef getVariable() const { return variable_; }

private:
    NodeRef variable_;
};

// A declaration of a variable of a value type with its initial value.
template <class Base, class T, MakeByName makeVariable>
class ObjValueDecl : public Base {
public:
    ObjValueDecl(CodeModelBuilder* builder, NodeRef variable, T initial)
        : Base(builder, variable), initial_(std::move(initial)) {}
    // The variable is made while the arguments of the other constructor are evaluated, before any
    // part of the declaration is built. For example, ObjLocalIntVarDecl(builder, "count", 5) calls
    // createLocalIntVar("count"), passes the result through required(), and then stores that node
    // and 5.
    ObjValueDecl(CodeModelBuilder* builder, const std::string& name, T initial)
        : ObjValueDecl(builder, required((builder->*makeVariable)(name)), std::move(initial)) {}
    const T& getInitialValue() const { return initial_; }

private:
    T initial_;
};

// The create operation given here must match both the base and the value type: it alone decides
// which variable node the by-name constructor makes, and the compiler checks only its signature,
// which is the same for all types.
class ObjLocalBoolVarDecl : public ObjValueDecl<ObjLocalVarDecl, bool, &CodeModelBuilder::createLocalBoolVar> {
public: using ObjValueDecl::ObjValueDecl; };
class ObjLocalIntVarDecl : public ObjValueDecl<ObjLocalVarDecl, int32_t, &CodeModelBuilder::createLocalIntVar> {
public: using ObjValueDecl::ObjValueDecl; };
class ObjLocalFloatVarDecl : public ObjValueDecl<ObjLocalVarDecl, float, &CodeModelBuilder::createLocalFloatVar> {
public: using ObjValueDecl::ObjValueDecl; };
class ObjLocalStringVarDecl
    : public ObjValueDecl<ObjLocalVarDecl, std::string, &CodeModelBuilder::createLocalStringVar> {
public: using ObjValueDecl::ObjValueDecl; };

// Written out instead of using ObjValueDecl, because createLocalObjectVar takes a class name
// besides the variable's name and so does not fit MakeByName.
class ObjLocalRefVarDecl : public ObjLocalVarDecl {
public:
    // The class name is stored as given, not read from the variable, so a caller with a ready node
    // passes the class that node was made with.
    ObjLocalRefVarDecl(CodeModelBuilder* builder, NodeRef variable, std::string className)
        : ObjLocalVarDecl(builder, variable), className_(std::move(className)) {}
    // className is used twice in one argument list, and C++ leaves the order of evaluating
    // arguments open. It is therefore copied to the other constructor: moving it could empty it
    // before createLocalObjectVar reads it.
    ObjLocalRefVarDecl(CodeModelBuilder* builder, const std::string& name, std::string className)
        : ObjLocalRefVarDecl(builder, required(builder->createLocalObjectVar(name, className)), className) {}
    const std::string& getClassName() const { return className_; }

private:
    std::string className_;
};

// Has no constructor by name, since an array variable takes its name from its element. The steps
// are: make the element variable, make the array variable from it, then declare that with its
// number of dimensions. The number is kept here alone; the array variable knows only its element.
class ObjLocalArrayVarDecl : public ObjLocalVarDecl {
public:
    ObjLocalArrayVarDecl(CodeModelBuilder* builder, NodeRef arrayVar, int32_t dimCount)
        : ObjLocalVarDecl(builder, arrayVar), dimCount_(dimCount) {}
    int32_t getDimCount() const { return dimCount_; }

private:
    int32_t dimCount_;
};

// Fields of types: local declarations made by name.
class ObjBoolField : public ObjLocalBoolVarDecl { public: using ObjLocalBoolVarDecl::ObjLocalBoolVarDecl; };
// A field is also a local declaration by inheritance, so code that must tell the two apart has to
// test for the field type before the declaration type.
class ObjIntField : public ObjLocalIntVarDecl { public: using ObjLocalIntVarDecl::ObjLocalIntVarDecl; };
class ObjFloatField : public ObjLocalFloatVarDecl { public: using ObjLocalFloatVarDecl::ObjLocalFloatVarDecl; };
class ObjStringField : public ObjLocalStringVarDecl { public: using ObjLocalStringVarDecl::ObjLocalStringVarDecl; };
class ObjRefField : public ObjLocalRefVarDecl { public: using ObjLocalRefVarDecl::ObjLocalRefVarDecl; };

// Global declarations.

class ObjGlobalVarDecl : public ObjStatement {
public:
    ObjGlobalVarDecl(CodeModelBuilder* builder, NodeRef variable) : ObjStatement(builder), variable_(variable) {}
    // Virtual, so a call through ObjGlobalVarDecl reaches an override in a derived class.
    virtual NodeRef getVariable() const { return variable_; }
    int getLinkage() const { return linkage_; }
    void setLinkage(int linkage) { linkage_ = linkage; }

private:
    // Stays internal until setLinkage() is called. The constructors for value types and arrays
    // take no linkage, so any other linkage has to be set after construction.
    int linkage_ = kLinkageInternal;
    NodeRef variable_;
};

class ObjGlobalBoolVarDecl : public ObjValueDecl<ObjGlobalVarDecl, bool, &CodeModelBuilder::createGlobalBoolVar> {
public: using ObjValueDecl::ObjValueDecl; };
class ObjGlobalIntVarDecl : public ObjValueDecl<ObjGlobalVarDecl, int32_t, &CodeModelBuilder::createGlobalIntVar> {
public: using ObjValueDecl::ObjValueDecl; };
class ObjGlobalFloatVarDecl
    : public ObjValueDecl<ObjGlobalVarDecl, float, &CodeModelBuilder::createGlobalFloatVar> {
public: using ObjValueDecl::ObjValueDecl; };
class ObjGlobalStringVarDecl
    : public ObjValueDecl<ObjGlobalVarDecl, std::string, &CodeModelBuilder::createGlobalStringVar> {
public: using ObjValueDecl::ObjValueDecl; };

class ObjGlobalRefVarDecl : public ObjGlobalVarDecl {
public:
    ObjGlobalRefVarDecl(CodeModelBuilder* builder, NodeRef variable, std::string className, int linkage)
        : ObjGlobalVarDecl(builder, variable), className_(std::move(className)) {
        // The base constructor takes no linkage and linkage_ is private to it, so the internal
        // default is replaced here, once the base is built.
        setLinkage(linkage);
    }
    // As in ObjLocalRefVarDecl, className is copied and not moved, because createGlobalObjectVar
    // reads it in the same argument list.
    ObjGlobalRefVarDecl(CodeModelBuilder* builder, const std::string& name, std::string className, int linkage)
        : ObjGlobalRefVarDecl(builder, required(builder->createGlobalObjectVar(name, className)), className,
                              linkage) {}
    const std::string& getClassName() const { return className_; }

private:
    std::string className_;
};

// Unlike ObjGlobalRefVarDecl, takes no linkage, so the declaration starts out internal.
class ObjGlobalArrayVarDecl : public ObjGlobalVarDecl {
public:
    ObjGlobalArrayVarDecl(CodeModelBuilder* builder, NodeRef arrayVar, int32_t dimCount)
        : ObjGlobalVarDecl(builder, arrayVar), dimCount_(dimCount) {}
    int32_t getDimCount() const { return dimCount_; }

private:
    int32_t dimCount_;
};

// Constant declarations.

class ObjConstDecl : public ObjBase {
public:
    // The base is ObjBase, not ObjStatement as for variable declarations, so a constant
    // declaration cannot stand where a statement type is required.
    ObjConstDecl(CodeModelBuilder* builder, NodeRef constant) : ObjBase(builder), constant_(constant) {}
    virtual NodeRef getConstant() const { return constant_; }
    int getLinkage() const { return linkage_; }
    void setLinkage(int linkage) { linkage_ = linkage; }

private:
    int linkage_ = kLinkageInternal;
    NodeRef constant_;
};

// Counterpart of ObjValueDecl for constants; the base needs no template parameter, as there is one
// kind of constant declaration.
template <class T, MakeByName makeConstant>
class ObjValueConstDecl : public ObjConstDecl {
public:
    ObjValueConstDecl(CodeModelBuilder* builder, NodeRef constant, T value)
        : ObjConstDecl(builder, constant), value_(std::move(value)) {}
    // ObjIntConstDecl(builder, "Max", 10) makes the constant node with createIntConst("Max") and
    // keeps 10 here, not in the node. Linkage starts internal.
    ObjValueConstDecl(CodeModelBuilder* builder, const std::string& name, T value)
        : ObjValueConstDecl(builder, required((builder->*makeConstant)(name)), std::move(value)) {}
    const T& getValue() const { return value_; }

private:
    T value_;
};

class ObjBoolConstDecl : public ObjValueConstDecl<bool, &CodeModelBuilder::createBoolConst> {
public: using ObjValueConstDecl::ObjValueConstDecl; };
class ObjIntConstDecl : public ObjValueConstDecl<int32_t, &CodeModelBuilder::createIntConst> {
public: using ObjValueConstDecl::ObjValueConstDecl; };
class ObjFloatConstDecl : public ObjValueConstDecl<float, &CodeModelBuilder::createFloatConst> {
public: using ObjValueConstDecl::ObjValueConstDecl; };
class ObjStringConstDecl : public ObjValueConstDecl<std::string, &CodeModelBuilder::createStringConst> {
public: using ObjValueConstDecl::ObjValueConstDecl; };

// Parameters.

class ObjFuncSignature;

class ObjParam : public ObjBase {
public:
    ObjParam(CodeModelBuilder* builder, NodeRef variable) : ObjBase(builder), variable_(variable) {}
    virtual NodeRef getVariable() const { return variable_; }
    // Null until the parameter is added to a signature.
    ObjFuncSignature* getParentFuncSignature() const { return parent_; }
    // Records the pointer and nothing more: it does not add the parameter to the signature, and a
    // second call replaces the first parent. The parameter does not own the signature.
    void setParentFuncSignature(ObjFuncSignature* parent) { parent_ = parent; }

private:
    ObjFuncSignature* parent_ = nullptr;
    NodeRef variable_;
};

// A parameter of a value type with an optional default value.
template <class T, MakeByName makeVariable>
class ObjValueParam : public ObjParam {
public:
    ObjValueParam(CodeModelBuilder* builder, NodeRef variable, bool hasDefault, T defaultValue)
        : ObjParam(builder, variable), hasDefault_(hasDefault), defaultValue_(std::move(defaultValue)) {}
    // The create operations passed in below are those for local variables, so a parameter made by
    // name refers to a local variable node.
    ObjValueParam(CodeModelBuilder* builder, const std::string& name, bool hasDefault, T defaultValue)
        : ObjValueParam(builder, required((builder->*makeVariable)(name)), hasDefault, std::move(defaultValue)) {}
    bool getHasDefaultValue() const { return hasDefault_; }
    // Meaningful only when getHasDefaultValue() is true. The value is stored either way, so an int
    // parameter made with false and 0 returns 0 here, just like one whose default really is 0.
    const T& getDefaultValue() const { return defaultValue_; }

private:
    bool hasDefault_;
    T defaultValue_;
};

class ObjBoolParam : public ObjValueParam<bool, &CodeModelBuilder::createLocalBoolVar> {
public: using ObjValueParam::ObjValueParam; };
class ObjIntParam : public ObjValueParam<int32_t, &CodeModelBuilder::createLocalIntVar> {
public: using ObjValueParam::ObjValueParam; };
class ObjFloatParam : public ObjValueParam<float, &CodeModelBuilder::createLocalFloatVar> {
public: using ObjValueParam::ObjValueParam; };
class ObjStringParam : public ObjValueParam<std::string, &CodeModelBuilder::createLocalStringVar> {
public: using ObjValueParam::ObjValueParam; };

// Carries no default value and keeps no class name of its own; the by-name constructor hands
// className to the builder for the variable.
class ObjRefParam : public ObjParam {
public:
    ObjRefParam(CodeModelBuilder* builder, NodeRef variable) : ObjParam(builder, variable) {}
    ObjRefParam(CodeModelBuilder* builder, const std::string& name, const std::string& className)
        : ObjParam(builder, required(builder->createLocalObjectVar(name, className))) {}
};

// Takes a ready array variable only, since the inherited constructor has no form that accepts a
// name.
class ObjArrayParam : public ObjParam {
public:
    using ObjParam::ObjParam;
};

}  // namespace kestrel
