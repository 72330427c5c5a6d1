// libFuzzer target for the module-file reader: reads the input as a module file; a module it accepts must pass
// or fail linking (its classes, virtual tables and method slots) and the verifier's checks cleanly, be listable,
// and write back to a file that reads and writes again to the very same bytes. The code of a module that passes the
// verifier is prepared to run, as a mapping prepares it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/disassembler.h"
#include "engine/runtime/module_file.h"
#include "engine/runtime/module_stream.h"
#include "engine/runtime/run_code.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<kestrel::Module> module = kestrel::readModule({data, size}, "fuzz.bbm");
    if (!module) return 0;
    std::vector<kestrel::VerifiedFunction> verified;
    std::string problem;
    if (module->link() && kestrel::verifyModule(*module, nullptr, verified, problem)) {
        for (int32_t i = 0; i < module->functionCount(); ++i) {
            const auto& code = module->function(i)->code;
            kestrel::prepareRunCode({code.data(), code.size()}, module->globalCounts[kestrel::VALUE_INT]);
        }
    }
    kestrel::disassembleModule(*module);

    kestrel::ModuleStreamWriter first;
    if (!module->write(first)) std::abort();
    std::unique_ptr<kestrel::Module> again = kestrel::readModule(first.bytes(), "fuzz.bbm");
    if (!again) std::abort();
    kestrel::ModuleStreamWriter second;
    if (!again->write(second) || second.bytes() != first.bytes()) std::abort();
    return 0;
}
