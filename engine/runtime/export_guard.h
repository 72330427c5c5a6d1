// The rule every export follows: no C++ exception crosses the exported interface. An export runs its work through
// guardedExport, which turns an exception that escapes the work into the export's failure result with the last error
// set; an export that the edition does not carry answers through exportDisabled, which cannot throw.
#pragma once

#include <exception>

#include "engine/runtime/error_state.h"

namespace kestrel {

// The shared empty text that exports return where they answer with no text.
inline constexpr const char* kEmptyText = "";

// A limit of the engine's own was reached (not memory): the export fails with code 1 and this message.
class LimitReached : public std::exception {
public:
    explicit LimitReached(const char* message) : message_(message) {}
    const char* what() const noexcept override { return message_; }

private:
    const char* message_;
};

// Records an exception that escaped an export as the last error (code 1).
void reportEscapedException(std::exception_ptr error) noexcept;

template <class R, class Work>
R guardedExport(R failure, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        reportEscapedException(std::current_exception());
        return failure;
    }
}

// For exports without a result.
template <class Work>
void guardedExport(Work&& work) noexcept {
    try {
        work();
    } catch (...) {
        reportEscapedException(std::current_exception());
    }
}

// The answer of an export that the runtime edition does not carry: its failure result, with code 1 saying so.
template <class R>
R exportDisabled(const char* exportName, R failure) noexcept {
    setError(kErrGeneral, "Function %s disabled", exportName);
    return failure;
}

}  // namespace kestrel
