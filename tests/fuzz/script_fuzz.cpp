// libFuzzer target for the script front end (scanner and parser with their actions): the first two bytes switch the
// command set's language options on, one bit each; the rest, up to a zero byte, is a script compiled through both
// passes against a small host command set.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/compiler/front_end.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/error_state.h"

namespace {

constexpr const char* kOptionNames[12] = {"explicit",       "classes",      "serializing",   "scoping",
                                          "annotations",    "properties",   "typeInference", "assertions",
                                          "customDebugger", "funcpointers", "reflection",    "altsyntax"};

kestrel::CommandSet* commandSetFor(unsigned options) {
    static std::map<unsigned, std::unique_ptr<kestrel::CommandSet>> sets;
    std::unique_ptr<kestrel::CommandSet>& set = sets[options];
    if (!set) {
        std::string text = ".set \"fuzz\"\n";
        for (unsigned bit = 0; bit < 12; ++bit) {
            if (options & (1u << bit)) {
                text += std::string("!") + kOptionNames[bit] + "\n";
            }
        }
        text +=
            "Print(s$)\nRnd#(low#, high# = 1.0)\nGlobal hostGlobal%\nConst hostConst% = 7\n"
            "Type Img\nField name$\nMethod Width%()\nMethod getSize%()\nMethod setSize(v%)\nEnd Type\n"
            "LoadImage.Img(file$)\n";
        set = kestrel::createCommandSetFromText(text, [](const std::string&) { return std::nullopt; }).set;
    }
    return set.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const unsigned options = (data[0] | (data[1] << 8)) & 0xFFFu;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    kestrel::compileCommandSet = commandSetFor(options);
    kestrel::clearError();
    kestrel::compileScriptText(text);
    kestrel::clearFrontEndTables();
    return 0;
}
