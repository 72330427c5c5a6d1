// Runtime edition of the script engine: the generator, documentation and signing exports report that they are
// disabled (code 1, "Function <name> disabled") and answer with their failure result.
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

template <class R>
R disabled(const char* exportName, R failure) {
    setError(kErrGeneral, "Function %s disabled", exportName);
    return failure;
}

}  // namespace

extern "C" {

int KRL_CountInvokerGenerators(void) { return disabled(__func__, -1); }
const char* KRL_GetInvokerGeneratorName(int) { return disabled(__func__, kEmptyText); }
const char* KRL_GetInvokerGeneratorDescr(int) { return disabled(__func__, kEmptyText); }
int KRL_GetInvokerGeneratorFileExtCount(int) { return disabled(__func__, -1); }
const char* KRL_GetInvokerGeneratorFileExt(int, int) { return disabled(__func__, kEmptyText); }
int KRL_GenerateInvoker(KRL_CommandSet, const char*, int) { return disabled(__func__, 0); }
int KRL_GenerateDoc(const char*, KRL_CommandSet, const char*, const char*, const char*, const char*, int, int) {
    return disabled(__func__, 0);
}
const char* KRL_SignModule(const char*) { return disabled(__func__, kEmptyText); }

}  // extern "C"
