// libFuzzer target for the debugger link's command reader: reads the input as the bytes a debugger sends, one
// command after another, until a command is refused or the bytes end. Every command it accepts must be one the link
// knows, with its text within the link's limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/runtime/debugger_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kestrel::BufferSource source(data, size);
    kestrel::DebuggerCommand command;
    std::string error;
    while (!source.atEnd()) {
        if (!kestrel::readDebuggerCommand(source, command, error)) {
            if (error.empty()) std::abort();
            break;
        }
        const bool step = command.code >= kestrel::DBG_STEP_FIRST && command.code <= kestrel::DBG_STEP_LAST;
        if (!step && command.code != kestrel::DBG_SET_BREAKPOINT && command.code != kestrel::DBG_CLEAR_BREAKPOINTS) {
            std::abort();
        }
        if (command.file.size() > static_cast<std::size_t>(kestrel::kCommandMaxText)) std::abort();
    }
    return 0;
}
