// libFuzzer target for generator scripts: the input, up to a zero byte, is a generator script compiled against the
// 'invgen' command set and run as a script-driven generator over a small host command set, so that its main
// program, "initGenConfig" and every handler it defines run through the library's own invoker, nested as the
// handlers print their children. Run it with -max_len of a megabyte or more. A generation that fails must say why.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/codemodel/scripted/invgen_command_set.h"
#include "engine/codemodel/scripted/invgen_invoker.h"
#include "engine/codemodel/scripted/script_builder.h"
#include "engine/codemodel/scripted/script_generators.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "kestrel.h"

namespace {

constexpr const char* kModuleName = "invgen_fuzz.bbm";

// The command set the generator prints a binding for, and a module repository whose generator module file exists:
// the module compiled from each input is the one already loaded under its name, so the file is never read.
const kestrel::CommandSet& setUp() {
    static const kestrel::CommandSet* host = [] {
        static char folder[] = "/tmp/generator_script_fuzz-XXXXXX";
        if (!mkdtemp(folder)) std::abort();
        std::ofstream(std::string(folder) + "/" + kModuleName) << "";
        std::atexit([] { std::filesystem::remove_all(folder); });
        if (KRL_SetRepository(folder, KRL_REPOSITORY_MODULE) != 1) std::abort();
        // Runaway scripts end soon, so that the fuzzer keeps its pace.
        kestrel::setGeneratorScriptTimeLimit(200);
        kestrel::setGeneratorOutputLimit(std::size_t{1} << 20);
        const KRL_CommandSet handle = KRL_CreateCommandSet(
            ".set \"fuzz\"\n!classes\nPrint(s$)\nRnd#(low#, high# = 1.0)\nGlobal hostGlobal%\nConst hostConst% = 7\n"
            "EntryPoint Tick%(n%)\nType Img\nField name$\nMethod Width%()\nEnd Type\nLoadImage.Img(file$)\n");
        if (handle == 0 || !kestrel::InvgenSet::get()) std::abort();
        return kestrel::engine().commandSets.find(handle)->get();
    }();
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kestrel::CommandSet& host = setUp();
    std::string script(reinterpret_cast<const char*>(data), size);
    script.resize(std::min(script.find('\0'), script.size()));
    const KRL_Module module = KRL_CompileString(script.c_str(), kestrel::InvgenSet::get()->handle(), kModuleName, 0);
    if (module == 0) return 0;
    {
        std::string output;
        kestrel::ScriptCodeModelBuilder builder(kestrel::CodeWriter(&output), kestrel::generatorModuleFolder(),
                                                kModuleName);
        kestrel::clearError();
        if (!builder.generate(host) && kestrel::getErrorCode() == kestrel::kErrNone) __builtin_trap();
    }
    KRL_ReleaseModule(module);
    return 0;
}
