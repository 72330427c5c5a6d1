// The registry of invoker generators: the entries the generator exports list by index, each with a name, a
// description, the file extensions of the code it writes, and the builder it makes to write that code.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/codemodel/code_model_builder.h"

namespace kestrel {

class InvokerGenerator {
public:
    InvokerGenerator(std::string name, std::string description, std::vector<std::string> fileExtensions)
        : name_(std::move(name)), description_(std::move(description)), fileExtensions_(std::move(fileExtensions)) {}
    virtual ~InvokerGenerator() = default;

    // A builder that writes to the open stream, with its root module "test"; the caller owns it.
    virtual std::unique_ptr<CodeModelBuilder> createInstance(std::FILE* stream) const = 0;

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    const std::vector<std::string>& fileExtensions() const { return fileExtensions_; }

private:
    std::string name_;
    std::string description_;
    std::vector<std::string> fileExtensions_;
};

// A generator whose builder is the printing builder B, which writes to the stream it is made on.
template <class B>
class PrintingGenerator : public InvokerGenerator {
public:
    using InvokerGenerator::InvokerGenerator;
    std::unique_ptr<CodeModelBuilder> createInstance(std::FILE* stream) const override {
        return std::make_unique<B>(CodeWriter(stream));
    }
};

// The engine-wide generator registry, in the order entries were added. Only counting fills it; the other
// generator exports read it by index. Entries are never removed, so an index keeps naming the same generator.
class InvokerGeneratorRegistry {
public:
    std::size_t size() const { return entries_.size(); }
    // The entry at the index, or nullptr outside 0 to size - 1.
    const InvokerGenerator* at(int index) const;

    // Adds what is not registered yet: the built-in generators (Blitz3D/BlitzPlus at 0, BlitzMax at 1) once, then
    // an entry for each generator module of the module repository's folder that has none, in the folder's order.
    // A module is known by its folder and file name, so another repository's module of the same name gets an
    // entry of its own. Reading a new module clears the last error first, so the last error is then what reading
    // the last new module left; a module that could not be read is added with the defaults all the same.
    void registerInvokerGenerators();

private:
    std::vector<std::unique_ptr<InvokerGenerator>> entries_;
    std::unordered_set<std::string> scriptModules_;  // the folder and file name of every script entry's module
};

InvokerGeneratorRegistry& invokerGenerators();

}  // namespace kestrel
