// Module building: signature visibility, function numbering, code generation and layout, command bindings and
// registration.
#include "engine/compiler/module_builder.h"

#include <memory>

#include "engine/compiler/code_generator.h"
#include "engine/compiler/front_end.h"
#include "engine/compiler/scanner.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/compiler_tables.h"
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
// to the module's importers. False with the error set at the first that is not.
bool signatureTypesVisible(ClassTable& classes) {
    for (const auto& function : getFunctionTable().functions()) {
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
            setError(kErrParse, "The type '%s' must be %s as it is the type of the return value of the %s function '%s'",
                     function->result.classSymbol->name.c_str(), verb, verb, function->name.c_str());
            return false;
        }
        for (const auto& parameter : function->parameters) {
            if (!visible(objectClassOf(parameter->type))) {
                setError(kErrParse, "The type '%s' must be %s as it appears in the paramater list of the %s function '%s'",
                         parameter->type.classSymbol->name.c_str(), verb, verb, function->name.c_str());
                return false;
            }
        }
    }
    return true;
}

// "_main" is function 0, the exported functions follow from 1, then the others. Returns the count of the first
// two groups.
int numberFunctions(int& total) {
    int next = 1;
    auto& functions = getFunctionTable().functions();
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

std::unique_ptr<Module> build(const std::string& moduleName, int flags) {
    ClassTable& classes = getClassTable();
    if (!signatureTypesVisible(classes)) return nullptr;
    for (const auto& cls : classes.classes()) {
        if (cls->importedModule) continue;
        if (cls->notYetDefined) {
            setError(kErrGeneral, "Line %d : type '%s' not found", cls->line, cls->name.c_str());
        } else {
            setError(kErrGeneral, "Class '%s': script classes cannot be built into a module yet", cls->name.c_str());
        }
        return nullptr;
    }

    int functionCount = 0;
    const int visibleFunctions = numberFunctions(functionCount);
    const auto& imported = getImportedModuleTable().modules();
    auto module = std::make_unique<Module>(moduleName, compileCommandSet ? compileCommandSet->name : "",
                                           scanner().pendingModuleAnnotations, functionCount,
                                           static_cast<int32_t>(imported.size()), 0,
                                           getMethodSlotTable().count(), flags);
    module->exportedFunctionCount = visibleFunctions;
    module->exportedClassCount = 0;
    for (const auto& import : imported) {
        module->imports[static_cast<size_t>(import->moduleIndex)].moduleName = import->name;
    }
    Scope& scope = getProgramScope();
    module->globalCounts = scope.globalCounts();
    if (flags & kModuleVariableInfo) module->setGlobalVarInfo(scope.globals());

    CommandIdMap commandIds;
    for (const auto& function : getFunctionTable().functions()) {
        if (function->importedModule) {
            auto& names = module->imports[static_cast<size_t>(function->importedModule->moduleIndex)].functionNames;
            if (names.size() <= static_cast<size_t>(function->functionIndex)) {
                names.resize(static_cast<size_t>(function->functionIndex) + 1);
            }
            names[static_cast<size_t>(function->functionIndex)] = function->name;
            continue;
        }
        auto parsed = functionRecords().find(function.get());
        if (parsed == functionRecords().end() || !parsed->second.body) {
            setError(kErrGeneral, "Fatal error while compiling function '%s'", function->name.c_str());
            return nullptr;
        }
        const bool isMain = function->functionIndex == 0;
        std::optional<InstructionList> code = isMain
                                                  ? generateMainCode(parsed->second.body, static_cast<int>(imported.size()))
                                                  : generateFunctionCode(parsed->second.body);
        if (!code) return nullptr;
        auto record = std::make_unique<FunctionRecord>(function->name, *function, *code, *module,
                                                       function->functionIndex, commandIds,
                                                       (flags & kModuleDebugInfo) != 0,
                                                       (flags & kModuleVariableInfo) != 0,
                                                       parsed->second.sourceName, parsed->second.locals);
        storeFrameSizes(*record);
        module->setFunction(function->functionIndex, std::move(record));
    }

    // Command bindings carry the commands' internal full names, by which dynamic contexts relink them.
    module->commandBindings.resize(commandIds.size());
    const CommandSet* root = compileCommandSet ? compileCommandSet->rootSet : nullptr;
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
        setError(kErrGeneral, "%s", limitError.c_str());
        return nullptr;
    }
    return module;
}

}  // namespace

Module* buildModule(const std::string& moduleName, int flags) {
    std::unique_ptr<Module> module = build(moduleName, flags);
    clearFrontEndTables();
    if (!module) return nullptr;
    Module* built = module.get();
    if (!getModuleManager().addLoadedModule(std::move(module))) {
        setError(kErrGeneral, "Module '%s' already loaded", moduleName.c_str());
        return nullptr;
    }
    return built;
}

}  // namespace kestrel
