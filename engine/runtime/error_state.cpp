// The engine's last error.
#include "engine/runtime/error_state.h"

#include <cstdarg>
#include <cstdio>

#include "engine/runtime/engine.h"

namespace kestrel {

// Keeps one code and one message in the engine, each new error overwriting the last. The returned
// count matches the stored text: a 3000-character message is cut to 2047 and returns 2047. An
// encoding error keeps the code but empties the message and returns 0.
int setError(int code, const char* format, ...) {
    LastError& lastError = engine().lastError;
    lastError.code = code;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(lastError.message, kErrorMessageCapacity, format, args);
    va_end(args);
    if (wanted < 0) {  // an encoding error leaves the buffer unspecified
        lastError.message[0] = '\0';
        return 0;
    }
    return wanted < static_cast<int>(kErrorMessageCapacity) ? wanted : static_cast<int>(kErrorMessageCapacity) - 1;
}

void clearError() {
    LastError& lastError = engine().lastError;
    lastError.code = kErrNone;
    lastError.message[0] = '\0';
}

int getErrorCode() { return engine().lastError.code; }

const char* getErrorMessage() { return engine().lastError.message; }

}  // namespace kestrel
