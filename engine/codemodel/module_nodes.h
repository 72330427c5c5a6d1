// Code modules and types of the code model: the root of a generated module with its main program, functions,
// constant and global declarations and classes, and the types (classes) with their fields and methods. Constants
// and globals are obtained by name: an existing declaration is reused, a missing one is made and appended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/codemodel/code_model_builder.h"
#include "engine/codemodel/function_nodes.h"
#include "engine/codemodel/variable_nodes.h"

namespace kestrel {

class ObjType;

class ObjCodeModule : public ObjBase {
public:
    // With becomeRoot set the module becomes the builder's root module.
    ObjCodeModule(CodeModelBuilder* builder, std::string name, bool becomeRoot = true);

    // The constant of the first constant declaration, or the variable of the first global declaration, with the
    // name (compared exactly), or null.
    NodeRef findConst(const std::string& name) const;
    NodeRef findGlobal(const std::string& name) const;

    // The constant or global of the name; a missing one is declared with the value and the linkage.
    NodeRef obtainIntConst(const std::string& name, int linkage, int32_t value);
    NodeRef obtainStringConst(const std::string& name, int linkage, const std::string& value);
    NodeRef obtainGlobalIntVar(const std::string& name, int linkage, int32_t initial);
    NodeRef obtainGlobalFloatVar(const std::string& name, int linkage, float initial);
    NodeRef obtainGlobalStringVar(const std::string& name, int linkage, const std::string& initial);
    // The array variable of the name; a missing one is declared with the dimension count and the linkage.
    NodeRef obtainGlobalIntArray(const std::string& name, int linkage, int32_t dimCount);
    NodeRef obtainGlobalFloatArray(const std::string& name, int linkage, int32_t dimCount);
    NodeRef obtainGlobalStringArray(const std::string& name, int linkage, int32_t dimCount);

    void addFunction(ObjFunc* function) { functions_.push_back(function); }
    void addClass(ObjType* type) { classes_.push_back(type); }
    // Makes the function the module's main program, printed as the module's top-level code, and takes it out
    // of the function list.
    void makeMainProgram(ObjFunc* function);

    int getFuncCount() const { return static_cast<int>(functions_.size()); }
    ObjFunc* getFuncAt(int index) const { return functions_[static_cast<std::size_t>(index)]; }
    int getConstCount() const { return static_cast<int>(consts_.size()); }
    ObjConstDecl* getConstAt(int index) const { return consts_[static_cast<std::size_t>(index)]; }
    int getGlobalVarCount() const { return static_cast<int>(globals_.size()); }
    ObjGlobalVarDecl* getGlobalVarAt(int index) const { return globals_[static_cast<std::size_t>(index)]; }
    int getClassCount() const { return static_cast<int>(classes_.size()); }
    ObjType* getClassAt(int index) const { return classes_[static_cast<std::size_t>(index)]; }
    const std::string& getName() const { return name_; }
    ObjFunc* getMainProg() const { return mainProg_; }

private:
    template <class MakeDecl>
    NodeRef obtainConst(const std::string& name, int linkage, MakeDecl makeDecl);
    template <class MakeDecl>
    NodeRef obtainGlobal(const std::string& name, int linkage, MakeDecl makeDecl);
    NodeRef obtainGlobalArray(const std::string& name, int linkage, int32_t dimCount, MakeByName makeElement);

    ObjFunc* mainProg_ = nullptr;
    std::vector<ObjFunc*> functions_;
    std::vector<ObjConstDecl*> consts_;
    std::vector<ObjGlobalVarDecl*> globals_;
    std::vector<ObjType*> classes_;
    std::string name_;
};

class ObjType : public ObjCodeModule {
public:
    // Becomes the builder's current type and joins the classes of the root module.
    ObjType(CodeModelBuilder* builder, std::string name, std::string superClassName);

    void addField(NodeRef fieldDecl) { fields_.push_back(fieldDecl); }
    void addMethod(ObjFunc* method) { methods_.push_back(method); }
    int getFieldCount() const { return static_cast<int>(fields_.size()); }
    NodeRef getFieldAt(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    int getMethodCount() const { return static_cast<int>(methods_.size()); }
    ObjFunc* getMethodAt(int index) const { return methods_[static_cast<std::size_t>(index)]; }
    const std::string& getSuperClassName() const { return superClassName_; }

private:
    std::vector<NodeRef> fields_;
    std::vector<ObjFunc*> methods_;
    std::string superClassName_;
};

}  // namespace kestrel
