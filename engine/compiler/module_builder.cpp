// Module building: signature visibility, function numbering, code generation and layout, command bindings and
// registration.
#include "engine/compiler/module_builder.h"

#include <memory>

#include "engine/compiler/code_generator.h"
#include "engine/compiler/compilation.h"
#include "engine/compiler/function_layout.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module_manager.h"

namespace kestrel {

namespace {

// The class a type names when it is a scalar object type, else none.
const ClassSymbol* objectClassOf(const TypeDesc& type) {
    if ((type.kind != kTypeScriptClass && type.kind != kTypeHostType) || type.dimensionCount != 0) return nullptr;
    return static_cast<const ClassSymbol*>(type.classSymbol);
}

// The classes in the signatures of imported functions must be visible to the importer, those of exported functions
// to the module's importers.
void checkSignatureTypesVisible(Compilation& c) {
    ClassTable& classes = c.classes;
    for (const auto& function : c.functions.functions()) {
        const bool imported = function->importedModule != nullptr;
        if (!imported && !function->isExported) continue;
        auto visible = [&](const ClassSymbol* cls) {
            if (!cls || cls->isHostType) return true;
            if (imported) {
                return cls == &classes.objectClass() || cls == &classes.collectableClass() ||
                       cls->importedModule != nullptr;
            }
            return cls->isExported && cls->importedModule == nullptr;
        };
        const char* verb = imported ? "imported" : "exported";
        if (!visible(objectClassOf(function->result))) {
            throwBuildError(kErrParse,
                            "The type '%s' must be %s as it is the type of the return value of the %s function '%s'",
                            function->result.classSymbol->name.c_str(), verb, verb, function->name.c_str());
        }
        for (const auto& parameter : function->parameters) {
            if (!visible(objectClassOf(parameter->type))) {
                throwBuildError(kErrParse,
                                "The type '%s' must be %s as it appears in the paramater list of the %s function '%s'",
                                parameter->type.classSymbol->name.c_str(), verb, verb, function->name.c_str());
            }
        }
    }
}

// "_main" is function 0, the exported functions follow from 1, then the others. Returns the count of the first
// two groups.
int numberFunctions(Compilation& c, int& total) {
    int next = 1;
    auto& functions = c.functions.functions();
    for (const auto& function : functions) {
        if (function->importedModule) continue;
        if (sameName(function->name, "_main")) {
            function->functionIndex = 0;
        } else if (function->isExported) {
            function->functionIndex = next++;
        }
    }
    const int visible = next;
    for (const auto& function : functions) {
        if (!function->importedModule && !function->isExported && !sameName(function->name, "_main")) {
            function->functionIndex = next++;
        }
    }
    total = next;
    return visible;
}

}  // namespace

std::unique_ptr<Module> buildModule(Compilation& c, const std::string& moduleName, int flags) {
    checkSignatureTypesVisible(c);
    for (const auto& cls : c.classes.classes()) {
        if (cls->importedModule) continue;
        if (cls->notYetDefined) {
            throwBuildError(kErrGeneral, "Line %d : type '%s' not found", cls->line, cls->name.c_str());
        }
        throwBuildError(kErrGeneral, "Class '%s': script classes cannot be built into a module yet", cls->name.c_str());
    }

    int functionCount = 0;
    const int visibleFunctions = numberFunctions(c, functionCount);
    const auto& imported = c.imports.modules();
    auto module = std::make_unique<Module>(moduleName, c.commandSet ? c.commandSet->name : "",
                                           c.scanner.pendingModuleAnnotations, functionCount,
                                           static_cast<int32_t>(imported.size()), 0, c.methodSlots.count(), flags);
    module->exportedFunctionCount = visibleFunctions;
    module->exportedClassCount = 0;
    for (const auto& import : imported) {
        module->imports[static_cast<size_t>(import->moduleIndex)].moduleName = import->name;
    }
    module->globalCounts = c.scope.globalCounts();
    if (flags & kModuleVariableInfo) module->setGlobalVarInfo(c.scope.globals());

    CommandIdMap commandIds;
    for (const auto& function : c.functions.functions()) {
        if (function->importedModule) {
            auto& names = module->imports[static_cast<size_t>(function->importedModule->moduleIndex)].functionNames;
            if (names.size() <= static_cast<size_t>(function->functionIndex)) {
                names.resize(static_cast<size_t>(function->functionIndex) + 1);
            }
            names[static_cast<size_t>(function->functionIndex)] = function->name;
            continue;
        }
        auto parsed = c.parsedFunctions.find(function.get());
        if (parsed == c.parsedFunctions.end() || !parsed->second.body) {
            throwBuildError(kErrGeneral, "Fatal error while compiling function '%s'", function->name.c_str());
        }
        const bool isMain = function->functionIndex == 0;
        FunctionCode code = generateFunctionCode(parsed->second.body, parsed->second.sourceName, c.nesting, isMain,
                                                 static_cast<int>(imported.size()));
        auto record = layOutFunction(function->name, *function, code.instructions, code.temporaries, *module,
                                     function->functionIndex, commandIds, (flags & kModuleDebugInfo) != 0,
                                     (flags & kModuleVariableInfo) != 0, parsed->second.sourceName,
                                     parsed->second.locals);
        module->setFunction(function->functionIndex, std::move(record));
    }

    // Command bindings carry the commands' internal full names, by which dynamic contexts relink them.
    module->commandBindings.resize(commandIds.size());
    const CommandSet* root = c.commandSet ? c.commandSet->rootSet : nullptr;
    for (const auto& [id, binding] : commandIds) {
        CommandBinding& entry = module->commandBindings[static_cast<size_t>(binding)];
        entry.commandId = id;
        const size_t number = static_cast<size_t>(id - commandIdBase);
        if (root && number < root->commandsById.size() && root->commandsById[number]) {
            entry.commandName = root->commandsById[number]->internalFullName();
        }
    }

    std::string limitError;
    if (!module->fitsFileFormat(limitError)) {
        throwBuildError(kErrGeneral, "%s", limitError.c_str());
    }
    return module;
}

Module* compileModule(std::string_view text, const CommandSet& commandSet, const std::string& moduleName, int flags,
                      IncludeResolver includes, std::string sourceName) {
    std::unique_ptr<Module> module;
    try {
        Compilation compilation(&commandSet, std::move(includes));
        compilation.parse(text, std::move(sourceName));
        module = buildModule(compilation, moduleName, flags);
    } catch (const CompileError& error) {
        setError(error.code, "%s", error.message.c_str());
        return nullptr;
    }
    Module* built = module.get();
    if (!engine().modules.addLoadedModule(std::move(module))) {
        setError(kErrGeneral, "Module '%s' already loaded", moduleName.c_str());
        return nullptr;
    }
    return built;
}

}  // namespace kestrel
