// Compile-error reporting: the scanner's position in front of every front-end message.
#include "engine/compiler/compile_error.h"

#include <cstdarg>
#include <cstdio>

#include "engine/compiler/scanner.h"
#include "engine/runtime/error_state.h"

namespace kestrel {

void reportCompileError(const char* format, ...) {
    char message[kErrorMessageCapacity];
    va_list args;
    va_start(args, format);
    // The message is formatted on its own first, because the position goes in front of it; text
    // beyond the buffer is cut off.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    const Scanner& source = scanner();
    setError(kErrParse, "Line %d of file '%s': %s", source.currentLine, source.currentSourceName.c_str(), message);
}

void parserErrorHook(const char* text) {
    // A syntax error that follows an already recorded failure must not replace it, since
    // reportCompileError overwrites.
    if (!compileErrorRecorded()) {
        // Passed as an argument, so a percent sign in the text is not read as a conversion.
        reportCompileError("%s", text);
    }
}

bool compileErrorRecorded() { return getErrorCode() != kErrNone; }

}  // namespace kestrel
