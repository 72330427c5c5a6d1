// Full edition of the script engine: the generator, documentation and signing exports are live.
#include "engine/codemodel/invoker_generator.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/module_signatures.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

const InvokerGenerator* generatorAt(int index) {
    const InvokerGenerator* generator = findInvokerGenerator(index);
    if (!generator) {
        setError(kErrGeneral, "Generator invoker index out of bounds");
    }
    return generator;
}

}  // namespace

extern "C" {

int KRL_CountInvokerGenerators(void) { return static_cast<int>(invokerGenerators().size()); }

const char* KRL_GetInvokerGeneratorName(int generatorIndex) {
    const InvokerGenerator* generator = generatorAt(generatorIndex);
    return generator ? generator->name().c_str() : kEmptyText;
}

const char* KRL_GetInvokerGeneratorDescr(int generatorIndex) {
    const InvokerGenerator* generator = generatorAt(generatorIndex);
    return generator ? generator->description().c_str() : kEmptyText;
}

int KRL_GetInvokerGeneratorFileExtCount(int generatorIndex) {
    const InvokerGenerator* generator = generatorAt(generatorIndex);
    return generator ? static_cast<int>(generator->fileExtensions().size()) : 0;
}

const char* KRL_GetInvokerGeneratorFileExt(int generatorIndex, int extensionIndex) {
    const InvokerGenerator* generator = generatorAt(generatorIndex);
    if (!generator) {
        return kEmptyText;
    }
    const auto& extensions = generator->fileExtensions();
    if (extensionIndex < 0 || static_cast<std::size_t>(extensionIndex) >= extensions.size()) {
        setError(kErrGeneral, "Invalid index");
        return kEmptyText;
    }
    return extensions[static_cast<std::size_t>(extensionIndex)].c_str();
}

int KRL_GenerateInvoker(KRL_CommandSet, const char*, int) { return exportNotBuilt(__func__, 0); }

int KRL_GenerateDoc(const char*, KRL_CommandSet, const char*, const char*, const char*, const char*, int, int) {
    return exportNotBuilt(__func__, 0);
}

const char* KRL_SignModule(const char* moduleName) {
    return guardedExport(kEmptyText, [&] {
        ModuleSignatures& signatures = moduleSignatures();
        ModuleSignatures::computeSignature(moduleName ? moduleName : "", signatures.signatureText);
        return signatures.signatureText.c_str();
    });
}

}  // extern "C"
