// The engine's last error: one code and one bounded message, set by every failing operation of the engine and
// read by hosts through the error exports.
#pragma once

#include <cstddef>

namespace kestrel {

// Error codes as the engine raises them (6, 8 and 12 are never raised).
enum ErrorCode : int {
    kErrNone = 0,
    kErrGeneral = 1,
    kErrParse = 2,              // command-set parse errors and compile errors
    kErrFile = 3,               // a file not found or not openable
    kErrCommandSetHandle = 4,
    kErrModuleHandle = 5,
    kErrContext = 7,
    kErrDivisionByZero = 9,
    kErrIndexOutOfBound = 10,
    kErrObjectDoesNotExist = 11,
    kErrStackOverflow = 13,
    kErrAssertion = 14,
    kErrAborted = 15,
    kErrGarbageCollection = 1000,
};

// Size of the message buffer including its terminating zero; longer messages are cut to fit.
inline constexpr std::size_t kErrorMessageCapacity = 2048;

// The last error: a code and a message in a fixed buffer, so that setting an error never allocates.
struct LastError {
    int code = kErrNone;
    char message[kErrorMessageCapacity] = {};
};

// Stores the code and the printf-style formatted message; returns the number of characters stored. Code 0 with the
// empty text clears the error.
int setError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Clears the error (code 0, empty message).
void clearError();

int getErrorCode();

// The stored message; valid until the next error is set.
const char* getErrorMessage();

}  // namespace kestrel
