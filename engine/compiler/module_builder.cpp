// Module building: signature visibility, function numbering, code generation and layout, command bindings and
// registration.
#include "engine/compiler/module_builder.h"

#include <algorithm>
#include <array>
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
            return cls->isExported || cls->importedModule != nullptr;  // an imported class is exported by its module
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

// Getters and setters pair into properties, each class after its parent so that its property indexes continue its
// parent's.
void pairProperties(Compilation& c) {
    std::vector<ClassSymbol*> order;
    for (const auto& cls : c.classes.classes()) {
        if (!cls->importedModule) order.push_back(cls.get());
    }
    const auto depth = [](const ClassSymbol* cls) {
        int levels = 0;
        for (const ClassSymbol* p = cls->parent(); p; p = p->parent()) ++levels;
        return levels;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ClassSymbol* a, const ClassSymbol* b) { return depth(a) < depth(b); });
    for (ClassSymbol* cls : order) {
        std::string error;
        int32_t line = cls->line;
        if (!cls->checkProperties(error, &line)) c.failAt(line, "%s", error.c_str());
    }
}

// The classes the script declares, and per class the method-slot references of its special methods.
struct OwnClass {
    ClassSymbol* symbol;
    std::array<int32_t, SPECIAL_METHOD_COUNT> specialSlots;
};

// Numbers the functions and classes of the module: "_main" is function 0; then come the exported functions, the
// methods of exported classes, the other functions and the methods of the other classes, each group in declaration
// order; classes go exported first. Returns the module's functions visible to importers; `total` and `classes`
// receive the function count and the script's classes in class-index order.
int numberFunctionsAndClasses(Compilation& c, int& total, std::vector<OwnClass>& classes) {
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
    std::vector<OwnClass> others;
    for (const auto& cls : c.classes.classes()) {
        if (cls->importedModule) continue;
        if (cls->notYetDefined) {
            throwBuildError(kErrGeneral, "Line %d : type '%s' not found", cls->line, cls->name.c_str());
        }
        // The special methods, each the class's own or its nearest ancestor's, looked up in this order.
        OwnClass own{cls.get(), {}};
        own.specialSlots.fill(-1);
        for (int special : {SPECIAL_DELETE, SPECIAL_NEW, SPECIAL_ON_WRITE_OBJECT, SPECIAL_ON_READ_OBJECT, SPECIAL_CLONE,
                            SPECIAL_TO_STRING, SPECIAL_COMPARE}) {
            if (FuncSymbol* method = cls->findMethod(kSpecialMethodNames[static_cast<std::size_t>(special)])) {
                own.specialSlots[static_cast<std::size_t>(special)] = c.methodSlots.slotOf(*method).index;
            }
        }
        (cls->isExported ? classes : others).push_back(own);
    }
    const auto numberMethods = [&](const OwnClass& own) {
        for (const auto& method : own.symbol->methods) method->functionIndex = next++;
    };
    for (const OwnClass& own : classes) numberMethods(own);
    const int visible = next;
    for (const auto& function : functions) {
        if (!function->importedModule && !function->isExported && !sameName(function->name, "_main")) {
            function->functionIndex = next++;
        }
    }
    for (const OwnClass& own : others) numberMethods(own);
    classes.insert(classes.end(), others.begin(), others.end());
    for (std::size_t i = 0; i < classes.size(); ++i) classes[i].symbol->index = static_cast<int32_t>(i);
    total = next;
    return visible;
}

// Generates and lays out one function or method of the module.
void buildFunction(Compilation& c, FuncSymbol& function, const std::string& shortName, Module& module,
                   CommandIdMap& commandIds, int flags) {
    auto parsed = c.parsedFunctions.find(&function);
    if (parsed == c.parsedFunctions.end() || !parsed->second.body) {
        throwBuildError(kErrGeneral, "Fatal error while compiling function '%s'", function.name.c_str());
    }
    const bool isMain = function.functionIndex == 0 && !function.owner;
    FunctionCode code = generateFunctionCode(parsed->second.body, parsed->second.sourceName, c.nesting, isMain,
                                             static_cast<int>(c.imports.modules().size()));
    auto record = layOutFunction(shortName, function, code.instructions, code.temporaries, module,
                                 function.functionIndex, commandIds, (flags & kModuleDebugInfo) != 0,
                                 (flags & kModuleVariableInfo) != 0, parsed->second.sourceName, parsed->second.locals);
    module.setFunction(function.functionIndex, std::move(record));
}

}  // namespace

std::unique_ptr<Module> buildModule(Compilation& c, const std::string& moduleName, int flags) {
    checkSignatureTypesVisible(c);

    if (c.options().properties) pairProperties(c);
    int functionCount = 0;
    std::vector<OwnClass> classes;
    const int visibleFunctions = numberFunctionsAndClasses(c, functionCount, classes);
    const auto& imported = c.imports.modules();
    auto module = std::make_unique<Module>(moduleName, c.commandSet ? c.commandSet->name : "",
                                           c.scanner.pendingModuleAnnotations, functionCount,
                                           static_cast<int32_t>(imported.size()), static_cast<int32_t>(classes.size()),
                                           c.methodSlots.count(), flags);
    module->exportedFunctionCount = visibleFunctions;
    module->exportedClassCount = static_cast<int32_t>(
        std::count_if(classes.begin(), classes.end(), [](const OwnClass& own) { return own.symbol->isExported; }));
    // Each import record names the module and, by their numbers in the import, the functions and classes taken
    // from it with the field layouts the classes had.
    for (const auto& import : imported) {
        ImportRecord& record = module->imports[static_cast<size_t>(import->moduleIndex)];
        record.moduleName = import->name;
        record.functionNames = import->functionNames;
        record.typeNames = import->typeNames;
        record.typeFingerprints = import->typeFingerprints;
    }
    module->globalCounts = c.scope.globalCounts();
    if (flags & kModuleVariableInfo) module->setGlobalVarInfo(c.scope.globals());
    for (const OwnClass& own : classes) {
        module->classes[static_cast<size_t>(own.symbol->index)] =
            ClassRecord::fromSymbol(*own.symbol, *module, own.specialSlots);
    }

    CommandIdMap commandIds;
    for (const auto& function : c.functions.functions()) {
        if (function->importedModule) continue;
        buildFunction(c, *function, function->name, *module, commandIds, flags);
    }
    for (const OwnClass& own : classes) {
        for (const auto& method : own.symbol->methods) {
            buildFunction(c, *method, own.symbol->name + "." + method->name, *module, commandIds, flags);
        }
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

    // Method-slot references: the name of each slot's root method and the class that declares it.
    for (const MethodSlot* slot : c.methodSlots.inOrder()) {
        const ClassSymbol& owner = *slot->rootMethod->owner;
        module->methodSlotRefs[static_cast<size_t>(slot->index)] =
            MethodSlotRef{slot->rootMethod->name, owner.index, owner.importedModule ? owner.importedModule->moduleIndex : -1};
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
