// libFuzzer target for the debugger link's commands: reads the input as the bytes a debugger sends, one command
// after another, until a frame is refused or the bytes end, and carries out each breakpoint command as the link
// does, on a debugged module whose main program stands selected (so an empty file names its current function). A
// refused frame must say why, an accepted text keeps within the link's limit, and a breakpoint answers 0 or 1. The
// breakpoints are cleared after each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/runtime/debugger_link.h"
#include "kestrel.h"

namespace {

constexpr const char* kScript =
    "Global total% = 1\n"
    "Function add%(a%, b%)\n"
    "    Local sum% = a + b\n"
    "    Return sum\n"
    "End Function\n"
    "total = add(total, 2)\n"
    "\n"
    "total = add(total, 3)\n";

// A context debugging the module, its main program selected; made once.
void prepareSession() {
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    const KRL_CommandSet set = KRL_CreateCommandSet(".set \"fuzz\"\n");
    const KRL_Context context = KRL_CreateContext(set, 0);
    KRL_SelectContext(context);
    const KRL_Module module = KRL_CompileString(kScript, set, "fuzz.bbm", KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
    if (!module || KRL_MapModule_(context, module) != 1 || KRL_StartDebug(context) != 1 ||
        KRL_SelectEntryPoint(KRL_FindEntryPoint(context, module, "_main")) != 1) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepareSession();
    kestrel::BufferSource source(data, size);
    kestrel::DebuggerCommand command;
    std::string error;
    while (!source.atEnd()) {
        if (!kestrel::readDebuggerCommand(source, command, error)) {
            if (error.empty()) std::abort();
            break;
        }
        if (command.file.size() > static_cast<std::size_t>(kestrel::kCommandMaxText)) std::abort();
        if (command.code == kestrel::DBG_SET_BREAKPOINT) {
            const int answer = KRL_SetBreakPoint(command.file.c_str(), command.line, command.on);
            if (answer != 0 && answer != 1) std::abort();
        } else if (command.code == kestrel::DBG_CLEAR_BREAKPOINTS) {
            KRL_ClearBreakPoints();
        }
    }
    KRL_ClearBreakPoints();
    return 0;
}
