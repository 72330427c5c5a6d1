// Full edition of the script engine: the generator, documentation and signing exports are live.
#include <cstdio>

#include "engine/codemodel/documentation_writer.h"
#include "engine/codemodel/invoker_generator.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// The registry entry at the index, with the built-in generators registered; null with code 1 outside the registry.
const InvokerGenerator* generatorAt(int index) {
    registerInvokerGenerators();
    const InvokerGenerator* generator = findInvokerGenerator(index);
    if (!generator) {
        setError(kErrGeneral, "Generator invoker index out of bounds");
    }
    return generator;
}

}  // namespace

extern "C" {

int KRL_CountInvokerGenerators(void) {
    return guardedExport(0, [] {
        registerInvokerGenerators();
        return static_cast<int>(invokerGenerators().size());
    });
}

const char* KRL_GetInvokerGeneratorName(int generatorIndex) {
    return guardedExport(kEmptyText, [&] {
        const InvokerGenerator* generator = generatorAt(generatorIndex);
        return generator ? generator->name().c_str() : kEmptyText;
    });
}

const char* KRL_GetInvokerGeneratorDescr(int generatorIndex) {
    return guardedExport(kEmptyText, [&] {
        const InvokerGenerator* generator = generatorAt(generatorIndex);
        return generator ? generator->description().c_str() : kEmptyText;
    });
}

int KRL_GetInvokerGeneratorFileExtCount(int generatorIndex) {
    return guardedExport(0, [&] {
        const InvokerGenerator* generator = generatorAt(generatorIndex);
        return generator ? static_cast<int>(generator->fileExtensions().size()) : 0;
    });
}

const char* KRL_GetInvokerGeneratorFileExt(int generatorIndex, int extensionIndex) {
    return guardedExport(kEmptyText, [&] {
        const InvokerGenerator* generator = generatorAt(generatorIndex);
        if (!generator) return kEmptyText;
        const auto& extensions = generator->fileExtensions();
        if (extensionIndex < 0 || static_cast<std::size_t>(extensionIndex) >= extensions.size()) {
            setError(kErrGeneral, "Invalid index");
            return kEmptyText;
        }
        return extensions[static_cast<std::size_t>(extensionIndex)].c_str();
    });
}

int KRL_GenerateInvoker(KRL_CommandSet commandSet, const char* outputPath, int generatorIndex) {
    return guardedExport(0, [&] {
        const char* path = outputPath ? outputPath : "";
        // The output is made (or emptied) first, so it exists whatever the later checks say. The writer ends every
        // line with CR LF itself, so the file takes the bytes unchanged.
        std::FILE* file = std::fopen(path, "wb");
        if (!file) {
            setError(kErrFile, "Can't write source file '%s'", path);
            return 0;
        }
        std::unique_ptr<CodeModelBuilder> builder;
        bool generated = false;
        try {
            const std::unique_ptr<CommandSet>* set = engine().commandSets.find(commandSet);
            const InvokerGenerator* generator = nullptr;
            if (!set) {
                setError(kErrCommandSetHandle, "%s", "Invalid Command set handle");
            } else {
                generator = generatorAt(generatorIndex);
            }
            if (generator) {
                builder = generator->createInstance(file);
                generated = builder && builder->generate(**set);
            }
        } catch (...) {
            if (builder) {
                closeInvokerOutput(*builder);
            } else {
                std::fclose(file);
            }
            throw;
        }
        // A write that did not reach the file (a full disk) fails the generation as well.
        const bool written = builder ? closeInvokerOutput(*builder) : std::fclose(file) == 0;
        if (!builder && getErrorCode() != kErrNone) return 0;  // a refused handle or index
        if (generated && !written) {
            setError(kErrFile, "Can't write source file '%s'", path);
            return 0;
        }
        if (!generated) {
            if (getErrorCode() == kErrNone) setError(kErrGeneral, "%s", "Cannot generate invoker.");
            return 0;
        }
        return 1;
    });
}

int KRL_GenerateDoc(const char* scriptFile, KRL_CommandSet commandSet, const char* outputFile, const char* root,
                    const char* styleSheet, const char* styleSheetType, int accessLevel, int includeImplementation) {
    return guardedExport(0, [&] {
        auto text = [](const char* value) { return std::string(value ? value : ""); };
        const std::unique_ptr<CommandSet>* set = engine().commandSets.find(commandSet);
        return writeScriptDocumentation({text(scriptFile), set ? set->get() : nullptr, text(outputFile), text(root),
                                         text(styleSheet), text(styleSheetType), accessLevel,
                                         includeImplementation != 0});
    });
}

const char* KRL_SignModule(const char* moduleName) {
    return guardedExport(kEmptyText, [&] {
        Engine& theEngine = engine();
        std::string& text = theEngine.modules.signatures.signatureText;
        ModuleSignatures::computeSignature(moduleName ? moduleName : "", theEngine.repositories.module, text);
        return text.c_str();
    });
}

}  // extern "C"
