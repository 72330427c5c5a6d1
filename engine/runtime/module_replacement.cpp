// Hot replacement of a loaded module by a recompiled one: the checks that the new module can take the old one's
// place (the same globals, functions, classes and fields in the same places, and unchanged code wherever a context
// is executing), then the new content moves into the old module's record, which keeps its name, handle and
// references, and every mapping of it is gathered again in place, so that objects, globals and suspended runs go on.
#include <cstdarg>
#include <cstdio>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "kestrel.h"

namespace kestrel {

namespace {

// Sets "Cannot replace module '<old>' with module '<new>' : <what>" (code 1) and gives false.
bool refuse(const Module& oldModule, const Module& newModule, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
bool refuse(const Module& oldModule, const Module& newModule, const char* format, ...) {
    char what[kErrorMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    setError(kErrGeneral, "Cannot replace module '%s' with module '%s' : %s", oldModule.name.c_str(),
             newModule.name.c_str(), what);
    return false;
}

bool sameCode(const FunctionRecord& a, const FunctionRecord& b) { return a.code == b.code; }

bool sameAnnotationNames(const AnnotationList& a, const AnnotationList& b, std::size_t& differing) {
    for (differing = 0; differing < a.size(); ++differing) {
        if (!sameName(a[differing].name, b[differing].name)) return false;
    }
    return true;
}

}  // namespace

bool VarRecord::equals(const VarRecord& other) const {
    if (typeCode != other.typeCode || classModuleIndex != other.classModuleIndex || flags != other.flags) return false;
    if (!signature() && !other.signature()) return true;
    if (!signature() || !other.signature()) return false;
    const FunctionSignature& a = *signature();
    const FunctionSignature& b = *other.signature();
    if (a.parameters.size() != b.parameters.size() || !a.result.equals(b.result) || a.flags != b.flags) return false;
    for (std::size_t p = 0; p < a.parameters.size(); ++p) {
        if (!a.parameters[p].equals(b.parameters[p])) return false;
    }
    return true;
}

bool FunctionSignature::equals(const FunctionSignature& other) const {
    // Parameters and results compare as records; slots and defaults do not count.
    return parameters.size() == other.parameters.size() && result.equals(other.result) && flags == other.flags &&
           [&] {
               for (std::size_t p = 0; p < parameters.size(); ++p) {
                   if (!parameters[p].equals(other.parameters[p])) return false;
               }
               return true;
           }();
}

bool Module::checkReplaceable(const Module& replacement) const {
    const Module& n = replacement;
    if (!(flags & kModuleVariableInfo) || !(n.flags & kModuleVariableInfo)) {
        return refuse(*this, n,
                      "replacement only possible with modules compiled with global variables symbolic information "
                      "(KRL_CF_VARIABLES_INFO)");
    }
    if (annotations.size() != n.annotations.size()) {
        return refuse(*this, n, "there is a different number of module level attributes");
    }
    std::size_t at = 0;
    if (!sameAnnotationNames(annotations, n.annotations, at)) {
        return refuse(*this, n, "module level attribute '%s' deplaced or removed in the new module",
                      annotations[at].name.c_str());
    }
    if (globalNames.size() != n.globalNames.size() || globalRecords.size() != n.globalRecords.size()) {
        return refuse(*this, n, "there is a different number of global variables in the new module");
    }
    for (std::size_t g = 0; g < globalRecords.size(); ++g) {
        const std::string_view name = globalNames.at(g);
        if (!sameName(name, n.globalNames.at(g))) {
            return refuse(*this, n, "global variable '%s' deplaced or removed in the new module", name.data());
        }
        if (!globalRecords[g].equals(n.globalRecords[g])) {
            return refuse(*this, n, "global variable '%s' has a different type in the new module", name.data());
        }
    }
    if (globalCounts != n.globalCounts) {
        return refuse(*this, n, "there is a different number of global variables in the new module");
    }
    if (functionCount() == 0 || n.functionCount() == 0 || !sameCode(*function(0), *n.function(0))) {
        return refuse(*this, n, "main program code must be identical");
    }
    if (functionCount() != n.functionCount()) {
        return refuse(*this, n, "there is a different number of functions and methods in the new module");
    }
    for (int32_t f = 0; f < functionCount(); ++f) {
        if (!sameName(function(f)->signature.shortName(), n.function(f)->signature.shortName())) {
            return refuse(*this, n, "function or method '%s' deplaced or removed in the new module",
                          function(f)->signature.shortName().data());
        }
        if (!function(f)->signature.equals(n.function(f)->signature)) {
            return refuse(*this, n, "function or method '%s' has a different signature in the new module",
                          function(f)->signature.shortName().data());
        }
    }
    for (int32_t f = 0; f < functionCount(); ++f) {
        if (anyContextRunsFunction(*this, function(f)->signature.shortName()) && !sameCode(*function(f), *n.function(f))) {
            return refuse(*this, n,
                          "the code of function or method '%s' must be identical because it is currently execting",
                          function(f)->signature.shortName().data());
        }
    }
    if (classCount() != n.classCount()) {
        return refuse(*this, n, "there is a different number of types in the new module");
    }
    for (int32_t c = 0; c < classCount(); ++c) {
        const ClassRecord& a = *classRecord(c);
        const ClassRecord& b = *n.classRecord(c);
        const char* cls = a.name.c_str();
        if (!sameName(a.name, b.name)) return refuse(*this, n, "type '%s' deplaced or removed in the new module", cls);
        if (a.annotations.size() != b.annotations.size()) {
            return refuse(*this, n, "there is a different number of attributes for type '%s' in the new module", cls);
        }
        if (!sameAnnotationNames(a.annotations, b.annotations, at)) {
            return refuse(*this, n, "attribute '%s' of type '%s' deplaced or removed in the new module",
                          a.annotations[at].name.c_str(), cls);
        }
        if (a.fields.size() != b.fields.size()) {
            return refuse(*this, n, "the exported type '%s' has a different number of fields in the new module", cls);
        }
        for (std::size_t f = 0; f < a.fields.size(); ++f) {
            const FieldEntry& x = a.fields[f];
            const FieldEntry& y = b.fields[f];
            if (!sameName(x.name, y.name) || x.typeCode != y.typeCode || x.flags != y.flags ||
                x.classModuleIndex != y.classModuleIndex || x.dimensions != y.dimensions) {
                return refuse(*this, n, "the fields '%s' of type '%s' is different in the new module", x.name.c_str(),
                              cls);
            }
            if (x.annotations.size() != y.annotations.size()) {
                return refuse(*this, n, "there is a different number of attributes for field '%s.%s' in the new module",
                              cls, x.name.c_str());
            }
            if (!sameAnnotationNames(x.annotations, y.annotations, at)) {
                return refuse(*this, n, "attribute '%s' of type '%s.%s' deplaced or removed in the new module",
                              x.annotations[at].name.c_str(), cls, x.name.c_str());
            }
        }
    }
    return true;
}

bool Module::replace(Module& replacement) {
    ModuleManager& manager = engine().modules;
    if (&replacement == this || replacement.hostReferences != 1 || replacement.mappingReferences != 0) {
        return refuse(*this, replacement, "the new module is already in use");
    }
    if (!checkReplaceable(replacement)) return false;
    // The mappings keep the mappings of their imports: the new module must import the same modules.
    bool sameImports = imports.size() == replacement.imports.size();
    for (std::size_t i = 0; sameImports && i < imports.size(); ++i) {
        sameImports = sameName(imports[i].moduleName, replacement.imports[i].moduleName);
    }
    if (!sameImports) return refuse(*this, replacement, "the new module imports other modules");
    // The new content must link (with the layouts of the classes it imports unchanged), and its code verify for
    // every context that runs the old one, before anything changes: a failed replacement leaves both modules as
    // they were.
    if (!replacement.link() || !replacement.checkImportFingerprints()) return false;
    for (const Context* context : engine().liveContexts) {
        for (const auto& mapping : context->mappedModules) {
            if (mapping->module != this) continue;
            std::vector<VerifiedFunction> verified;
            std::string problem;
            if (!verifyModule(replacement, context->commandSet(), verified, problem)) {
                return refuse(*this, replacement, "%s", problem.c_str());
            }
        }
    }

    // Where suspended runs stand in this module's code: the code moves with the new content, on which each must
    // begin an instruction (the code of a function that runs is the same; its line hooks may differ).
    const bool debugged = debuggingUsers + replacement.debuggingUsers > 0;
    StandingPositions positions(*this);
    positions.place(replacement, debugged);
    if (!positions.misfit().empty()) {
        return refuse(*this, replacement,
                      "a suspended run stands where no instruction of function or method '%s' begins",
                      positions.misfit().c_str());
    }

    debuggingUsers += replacement.debuggingUsers;
    flags = replacement.flags;
    annotations = std::move(replacement.annotations);
    globalRecords = std::move(replacement.globalRecords);
    globalNames = std::move(replacement.globalNames);
    globalCounts = replacement.globalCounts;
    functions = std::move(replacement.functions);  // the old records go before the store they were made in
    store = std::move(replacement.store);
    sourceFileNames_ = std::move(replacement.sourceFileNames_);
    exportedFunctionCount = replacement.exportedFunctionCount;
    imports = std::move(replacement.imports);
    classes = std::move(replacement.classes);
    exportedClassCount = replacement.exportedClassCount;
    methodSlotRefs = std::move(replacement.methodSlotRefs);
    commandBindings = std::move(replacement.commandBindings);
    commandSetName = std::move(replacement.commandSetName);
    resultArrayDimensions.clear();
    for (const auto& record : functions) record->module = this;
    for (const auto& record : classes) record->module = this;
    // Contexts that debug the module debug the new content.
    if (debugged) instrumentFunctions();
    manager.forgetModule(replacement);
    manager.releaseHostReference(replacement);  // the emptied record goes

    // The record links again with its new content (virtual tables naming this record), and every mapping gathers
    // its functions and classes again in place, where objects, other mappings and suspended runs point.
    linked = false;
    if (!link()) return false;
    for (Context* context : engine().liveContexts) {
        for (const auto& mapping : context->mappedModules) {
            if (mapping->module == this && (!mapping->gatherFunctions() || !mapping->mapClasses())) return false;
        }
    }
    positions.restore();
    return true;
}

}  // namespace kestrel

extern "C" int KRL_ReplaceModule(KRL_Module oldModule, KRL_Module newModule) {
    using namespace kestrel;
    return guardedExport(0, [&] {
        Module* old = engine().modules.moduleOfHandle(oldModule);
        Module* replacement = old ? engine().modules.moduleOfHandle(newModule) : nullptr;
        return old && replacement && old->replace(*replacement) ? 1 : 0;
    });
}
