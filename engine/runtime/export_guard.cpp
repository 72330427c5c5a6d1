// Turns an exception that reached an export into the last error.
#include "engine/runtime/export_guard.h"

#include <new>

namespace kestrel {

void reportEscapedException(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        setError(kErrGeneral, "Out of memory");
    } catch (const LimitReached& limit) {
        setError(kErrGeneral, "%s", limit.what());
    } catch (const std::exception& e) {
        setError(kErrGeneral, "Internal error: %s", e.what());
    } catch (...) {
        setError(kErrGeneral, "Internal error");
    }
}

}  // namespace kestrel
