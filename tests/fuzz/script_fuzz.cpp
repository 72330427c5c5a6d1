// libFuzzer target for the script compiler: the first two bytes switch the command set's language options on, one bit
// each; the rest, up to a zero byte, is a script compiled against a small host command set through both front-end
// passes and the module builder (code generation and layout). Run it with -max_len of a megabyte or more, so that
// inputs reach the nesting and length limits. Every module that compiles must pass the verifier, and its code is
// prepared to run as a mapping prepares it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/compiler/compilation.h"
#include "engine/compiler/module_builder.h"
#include "engine/runtime/code_verifier.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/module.h"
#include "engine/runtime/run_code.h"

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
            "Type Sprite Extends Img\nField frame%, owner.Img\nMethod Advance#(dt#)\nEnd Type\n"
            "Global hostImg.Img\nDim hostGrid#(,)\n"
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
    // The script is compiled where libFuzzer put it: its buffer ends with the input, so a read past the script's end
    // is reported.
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    text = text.substr(0, text.find('\0'));
    try {
        kestrel::CommandSet* set = commandSetFor(options);
        kestrel::Compilation compilation(set);
        const std::unique_ptr<kestrel::Module> module =
            kestrel::buildModuleWhileParsing(compilation, text, "<string>", "fuzz.bbm", 3);
        // Compiled code must always link and pass the verifier.
        std::vector<kestrel::VerifiedFunction> verified;
        std::string error;
        if (!module->link() || !kestrel::verifyModule(*module, set, verified, error)) __builtin_trap();
        for (int32_t i = 0; i < module->functionCount(); ++i) {
            const auto& code = module->function(i)->code;
            kestrel::prepareRunCode({code.data(), code.size()}, module->globalCounts[kestrel::VALUE_INT]);
        }
    } catch (const kestrel::CompileError&) {
    }
    return 0;
}
