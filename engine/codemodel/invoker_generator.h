// The registry of invoker generators: the entries the generator exports list by index, each with a name, a
// description, the file extensions of the code it writes, and the builder it makes to write that code.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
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

// The engine-wide generator registry, in the order entries were added. Entries are never removed, so an index
// keeps naming the same generator.
std::vector<std::unique_ptr<InvokerGenerator>>& invokerGenerators();

// Adds what is not registered yet: the built-in generators (Blitz3D/BlitzPlus at 0, BlitzMax at 1) once, then the
// generator scripts of the module repository.
void registerInvokerGenerators();

// Closes the output the builder's writer writes to; false when a write to it or the closing failed.
inline bool closeInvokerOutput(CodeModelBuilder& builder) { return builder.writer().close(); }

// The entry at the index, or nullptr outside 0 to count - 1.
const InvokerGenerator* findInvokerGenerator(int index);

}  // namespace kestrel
