// Runtime edition of the script engine: the generator, documentation and signing exports report that they are
// disabled (code 1, "Function <name> disabled") and answer with their failure result.
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

int KRL_CountInvokerGenerators(void) { return exportDisabled(__func__, -1); }
const char* KRL_GetInvokerGeneratorName(int) { return exportDisabled(__func__, kEmptyText); }
const char* KRL_GetInvokerGeneratorDescr(int) { return exportDisabled(__func__, kEmptyText); }
int KRL_GetInvokerGeneratorFileExtCount(int) { return exportDisabled(__func__, -1); }
const char* KRL_GetInvokerGeneratorFileExt(int, int) { return exportDisabled(__func__, kEmptyText); }
int KRL_GenerateInvoker(KRL_CommandSet, const char*, int) { return exportDisabled(__func__, 0); }
int KRL_GenerateDoc(const char*, KRL_CommandSet, const char*, const char*, const char*, const char*, int, int) {
    return exportDisabled(__func__, 0);
}
const char* KRL_SignModule(const char*) { return exportDisabled(__func__, kEmptyText); }

}  // extern "C"
