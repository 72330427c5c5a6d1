// Full edition of the script engine: the generator, documentation and signing exports are live.
#include <cstdio>
#include <string>

#include "engine/codemodel/documentation_writer.h"
#include "engine/codemodel/invoker_generator.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/file_bytes.h"
#include "engine/runtime/thread_stack.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// The registry entry at the index; null with code 1 outside the registry, which only counting fills.
const InvokerGenerator* generatorAt(int index) {
    const InvokerGenerator* generator = invokerGenerators().at(index);
    if (!generator) {
        setError(kErrGeneral, "Generator invoker index out of bounds");
    }
    return generator;
}

}  // namespace

extern "C" {

int KRL_CountInvokerGenerators(void) {
    return guardedExport(0, [] {
        invokerGenerators().registerInvokerGenerators();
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
        const std::string path = outputPath ? outputPath : "";
        // The output is written beside the file it replaces, which stays as it was unless the generation
        // succeeds. It is made before the checks, so that an output that cannot be written is the first error.
        // The writer ends every line with CR LF itself, so the file takes the bytes unchanged.
        ReplacingFile output(path);
        if (!output.stream()) {
            setError(kErrFile, "Can't write source file '%s'", path.c_str());
            return 0;
        }
        const std::unique_ptr<CommandSet>* set = engine().commandSets.find(commandSet);
        if (!set) {
            setError(kErrCommandSetHandle, "%s", "Invalid Command set handle");
            return 0;
        }
        const InvokerGenerator* generator = generatorAt(generatorIndex);
        if (!generator) return 0;
        // Generator scripts nest a run per level of the model they print: the generation has a deep stack
        // whatever thread calls.
        bool generated = false;
        runWithDeepStack([&] {
            std::unique_ptr<CodeModelBuilder> builder = generator->createInstance(output.stream());
            generated = builder && builder->generate(**set);
        });
        if (!generated) {
            if (getErrorCode() == kErrNone) setError(kErrGeneral, "%s", "Cannot generate invoker.");
            return 0;
        }
        // A write that did not reach the file (a full disk) fails the generation as well.
        if (!output.commit()) {
            setError(kErrFile, "Can't write source file '%s'", path.c_str());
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
        const DocumentationRequest request{text(scriptFile),     set ? set->get() : nullptr, text(outputFile),
                                           text(root),           text(styleSheet),          text(styleSheetType),
                                           accessLevel,          includeImplementation != 0};
        // The script is parsed as a compilation is, where the parser's nesting guard has a stack of known size.
        int written = 0;
        runWithDeepStack([&] { written = writeScriptDocumentation(request); });
        return written;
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
