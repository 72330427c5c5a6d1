// The registry of invoker generators: the entries the generator exports list by index, each with a name, a
// description and the file extensions of the code it writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class InvokerGenerator {
public:
    InvokerGenerator(std::string name, std::string description, std::vector<std::string> fileExtensions)
        : name_(std::move(name)), description_(std::move(description)), fileExtensions_(std::move(fileExtensions)) {}
    virtual ~InvokerGenerator() = default;

    const std::string& name() const { return name_; }
    const std::string& description() const { return description_; }
    const std::vector<std::string>& fileExtensions() const { return fileExtensions_; }

private:
    std::string name_;
    std::string description_;
    std::vector<std::string> fileExtensions_;
};

// The engine-wide generator registry, in the order entries were added; empty when the library loads.
std::vector<std::unique_ptr<InvokerGenerator>>& invokerGenerators();

// The entry at the index, or nullptr outside 0 to count - 1.
const InvokerGenerator* findInvokerGenerator(int index);

}  // namespace kestrel
