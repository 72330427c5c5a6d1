// Exports of the version and the last error.
#include "engine/runtime/error_state.h"
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

int KRL_GetVersion(void) { return KRL_VERSION; }

int KRL_SetLastError(int code, const char* message) {
    // The host's text is stored as it stands: it is an argument of the format, never the format itself.
    return guardedExport(0, [&] { return setError(code, "%s", message ? message : ""); });
}

int KRL_GetLastError(void) {
    return guardedExport(0, [] { return getErrorCode(); });
}

const char* KRL_GetLastErrorMsg(void) {
    return guardedExport(kEmptyText, [] { return getErrorMessage(); });
}

}  // extern "C"
