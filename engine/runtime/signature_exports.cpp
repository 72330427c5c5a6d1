// Exports of the signature family that both editions carry: accepting module signatures and forgetting them.
// Signing a module file is the full edition's (editions/full_edition.cpp).
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/module_signatures.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

int KRL_AddModuleSignature(const char* moduleName, const char* signature) {
    return guardedExport(0, [&] {
        Engine& theEngine = engine();
        theEngine.modules.signatures.addSignature(moduleName ? moduleName : "", signature ? signature : "",
                                                  theEngine.repositories.module);
        return 1;
    });
}

int KRL_ClearModuleSignatures(void) {
    engine().modules.signatures.clearSignatures();
    return 1;
}

}  // extern "C"
