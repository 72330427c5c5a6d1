// libFuzzer target for the command-set parser: parses the input as command-set text, and when it parses, writes the
// set back and parses that text too. Include lines resolve to nothing, so the input alone drives the parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runtime/command_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Hosts hand the text over zero-terminated: it ends at the first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    const kestrel::CommandSetFileResolver noFiles = [](const std::string&) { return std::nullopt; };
    kestrel::CommandSetResult result = kestrel::createCommandSetFromText(text, noFiles);
    if (result.set) {
        const std::string written = result.set->writeToString();
        kestrel::CommandSetResult reread = kestrel::createCommandSetFromText(written, noFiles);
        if (reread.set) reread.set->writeToString();
    }
    return 0;
}
