// The engine-wide last error, kept in a fixed buffer so that setting an error never allocates.
#include "engine/runtime/error_state.h"

#include <cstdarg>
#include <cstdio>

namespace kestrel {
namespace {

struct LastError {
    int code = kErrNone;
    char messageBuffer[kErrorMessageCapacity] = {};
};

LastError lastError;

}  // namespace

int setError(int code, const char* format, ...) {
    lastError.code = code;
    va_list args;
    va_start(args, format);
    const int wanted = std::vsnprintf(lastError.messageBuffer, kErrorMessageCapacity, format, args);
    va_end(args);
    if (wanted < 0) {  // an encoding error leaves the buffer unspecified
        lastError.messageBuffer[0] = '\0';
        return 0;
    }
    return wanted < static_cast<int>(kErrorMessageCapacity) ? wanted : static_cast<int>(kErrorMessageCapacity) - 1;
}

void clearError() {
    lastError.code = kErrNone;
    lastError.messageBuffer[0] = '\0';
}

int getErrorCode() { return lastError.code; }

const char* getErrorMessage() { return lastError.messageBuffer; }

}  // namespace kestrel
