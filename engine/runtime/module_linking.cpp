// Linking a module's own records once, before any context runs it: its imports (the imported modules linked first,
// the functions and classes it imports found among their exported ones), the class chains, the virtual tables and
// the method-slot references; and the check that the classes it imports keep the field layouts they had when it was
// built. A module may come from a file, so everything its class records name is checked here: what a virtual call
// or a special method will take and leave must be what the called method takes and leaves.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"

namespace kestrel {

namespace {

// Sets "Module '<name>' cannot be linked: <what>" (code 1) and gives false.
bool refuse(const Module& module, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool refuse(const Module& module, const char* format, ...) {
    char what[kErrorMessageCapacity];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    setError(kErrGeneral, "Module '%s' cannot be linked: %s", module.name.c_str(), what);
    return false;
}

// The number of classes of the module above each class, up to its root or its first ancestor in an imported
// module; empty when a chain never ends.
std::vector<int32_t> classDepths(const Module& module) {
    const int32_t count = module.classCount();
    std::vector<int32_t> depths(static_cast<std::size_t>(count), -1);
    for (int32_t i = 0; i < count; ++i) {
        int32_t depth = 0;
        for (const ClassRecord* c = module.classRecord(i); c->parentClassIndex >= 0 && c->parentModuleIndex == -1;
             c = c->parent()) {
            if (++depth > count) return {};
        }
        depths[static_cast<std::size_t>(i)] = depth;
    }
    return depths;
}

// Links each imported module and finds, among its exported functions and classes, the ones the import names:
// functions by full name, classes by name.
bool resolveImports(Module& module) {
    for (ImportRecord& import : module.imports) {
        Module* imported = import.resolved ? import.resolved : engine().modules.findModule(import.moduleName);
        if (!imported) {
            setError(kErrGeneral, "Imported module '%s' not found", import.moduleName.c_str());
            return false;
        }
        import.resolved = imported;
        if (!imported->link()) return false;
        import.functionIndexes.clear();
        for (const std::string& wanted : import.functionNames) {
            int32_t found = -1;
            for (int32_t f = 0; f < imported->exportedFunctionCount && found < 0; ++f) {
                if (sameName(imported->function(f)->signature.fullName(), wanted)) found = f;
            }
            if (found < 0) {
                setError(kErrGeneral, "Imported function '%s' not found in module '%s'", wanted.c_str(),
                         imported->name.c_str());
                return false;
            }
            import.functionIndexes.push_back(found);
        }
        import.typeIndexes.clear();
        for (const std::string& wanted : import.typeNames) {
            int32_t found = -1;
            for (int32_t c = 0; c < imported->exportedClassCount && found < 0; ++c) {
                if (sameName(imported->classRecord(c)->name, wanted)) found = c;
            }
            if (found < 0) {
                setError(kErrGeneral, "Imported type '%s' not found in module '%s'", wanted.c_str(),
                         imported->name.c_str());
                return false;
            }
            import.typeIndexes.push_back(found);
        }
    }
    return true;
}

// The class's vtable: its parent's slots, each own method taking over the slot of the method of that name the
// nearest ancestor has, or a new slot at the end.
bool buildVtable(Module& module, ClassRecord& cls) {
    const ClassRecord* parent = cls.parent();
    cls.vtable = parent ? parent->vtable : std::vector<ClassRecord::VtableSlot>{};
    for (int32_t i = cls.firstMethod; i >= 0 && i <= cls.lastMethod; ++i) {
        FunctionRecord& method = *module.function(i);
        const std::string_view name = methodNameOf(method.signature.shortName());
        const FunctionRecord* overridden = parent ? parent->findMethod(name) : nullptr;
        if (overridden) {
            if (!(overridden->callShape() == method.callShape())) {
                return refuse(module, "method '%.*s' of class '%s' overrides a method of another signature",
                              static_cast<int>(name.size()), name.data(), cls.name.c_str());
            }
            method.vtableSlot = overridden->vtableSlot;
            cls.vtable[static_cast<std::size_t>(method.vtableSlot)] = {i, &module};
        } else {
            method.vtableSlot = static_cast<int32_t>(cls.vtable.size());
            cls.vtable.push_back({i, &module});
        }
    }
    cls.vtableBuilt = true;
    return true;
}

}  // namespace

namespace {

// The index in the imported module of what a linked import names by its number in one of its tables, or -1.
int32_t importedIndex(const Module& module, int32_t import, int32_t number,
                      std::vector<int32_t> ImportRecord::*table) {
    if (import < 0 || static_cast<std::size_t>(import) >= module.imports.size()) return -1;
    const ImportRecord& record = module.imports[static_cast<std::size_t>(import)];
    const std::vector<int32_t>& indexes = record.*table;
    if (!record.resolved || number < 0 || static_cast<std::size_t>(number) >= indexes.size()) return -1;
    return indexes[static_cast<std::size_t>(number)];
}

}  // namespace

const ClassRecord* Module::importedClass(int32_t import, int32_t number) const {
    const int32_t index = importedIndex(*this, import, number, &ImportRecord::typeIndexes);
    return index < 0 ? nullptr : imports[static_cast<std::size_t>(import)].resolved->classRecord(index);
}

const FunctionRecord* Module::importedFunction(int32_t import, int32_t number) const {
    const int32_t index = importedIndex(*this, import, number, &ImportRecord::functionIndexes);
    return index < 0 ? nullptr : imports[static_cast<std::size_t>(import)].resolved->function(index);
}

const ClassRecord* Module::classOfSlotRef(const MethodSlotRef& ref) const {
    return ref.importIndex == -1 ? classRecord(ref.classIndex) : importedClass(ref.importIndex, ref.classIndex);
}

bool Module::link() {
    if (linked) return true;
    if (linking) {
        setError(kErrGeneral, "Module '%s' cannot be linked: it imports itself through its imports", name.c_str());
        return false;
    }
    linking = true;
    struct LinkingEnds {
        Module& module;
        ~LinkingEnds() { module.linking = false; }
    } linkingEnds{*this};
    if (!resolveImports(*this)) return false;

    const int32_t count = classCount();
    // Every class has its record and its parent in this module (or a root), and its own methods are functions of
    // the module that no other class claims.
    std::vector<bool> claimed(functions.size(), false);
    for (int32_t i = 0; i < count; ++i) {
        const ClassRecord* cls = classRecord(i);
        if (!cls) return refuse(*this, "class %d has no record", i);
        const bool parentFound = cls->parentModuleIndex == -1
                                     ? cls->parentClassIndex >= kParentCollectable && cls->parentClassIndex < count
                                     : cls->parent() != nullptr;
        if (!parentFound) {
            return refuse(*this, "class '%s' extends a class the module does not have", cls->name.c_str());
        }
        const bool noMethods = cls->firstMethod == -1 && cls->lastMethod == -2;
        if (!noMethods && (cls->firstMethod < 0 || cls->lastMethod < cls->firstMethod ||
                           cls->lastMethod >= functionCount())) {
            return refuse(*this, "the methods of class '%s' are not functions of the module", cls->name.c_str());
        }
        for (int32_t m = cls->firstMethod; m >= 0 && m <= cls->lastMethod; ++m) {
            if (!function(m) || claimed[static_cast<std::size_t>(m)]) {
                return refuse(*this, "the methods of class '%s' are not functions of the module", cls->name.c_str());
            }
            claimed[static_cast<std::size_t>(m)] = true;
        }
    }
    std::vector<int32_t> depths = classDepths(*this);
    if (depths.size() != static_cast<std::size_t>(count)) return refuse(*this, "its classes extend each other");

    // Parents before their subclasses.
    std::vector<int32_t> order(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        return depths[static_cast<std::size_t>(a)] < depths[static_cast<std::size_t>(b)];
    });
    for (int32_t i : order) {
        if (!buildVtable(*this, *classRecord(i))) return false;
    }

    resolvedMethodSlots.assign(methodSlotRefs.size(), -1);
    for (std::size_t r = 0; r < methodSlotRefs.size(); ++r) {
        const MethodSlotRef& ref = methodSlotRefs[r];
        const ClassRecord* cls = classOfSlotRef(ref);
        if (!cls) return refuse(*this, "method-slot reference %zu names a class the module does not have", r);
        const FunctionRecord* method = cls->findMethod(ref.methodName);
        if (!method) {
            setError(kErrGeneral, "Linking error : couldn't find any suitable method for %s.%s", cls->name.c_str(),
                     ref.methodName.c_str());
            return false;
        }
        resolvedMethodSlots[r] = method->vtableSlot;
    }

    // Module files do not keep the slots of Clone, ToString and Compare; the reader finds those the module's own
    // classes declare, and a class that inherits one from a class of an import gets the reference to it here.
    for (int32_t i = 0; i < count; ++i) {
        ClassRecord& cls = *classRecord(i);
        for (int special : {SPECIAL_CLONE, SPECIAL_TO_STRING, SPECIAL_COMPARE}) {
            int32_t& slot = cls.specialSlots[static_cast<std::size_t>(special)];
            for (std::size_t r = 0; r < methodSlotRefs.size() && slot == -1; ++r) {
                const MethodSlotRef& ref = methodSlotRefs[r];
                const ClassRecord* owner = ref.importIndex == -1 ? nullptr : classOfSlotRef(ref);
                if (owner && sameName(ref.methodName, kSpecialMethodNames[static_cast<std::size_t>(special)]) &&
                    cls.isSameOrSubclassOf(*owner)) {
                    slot = static_cast<int32_t>(r);
                }
            }
        }
    }

    // A special method is reached through a method-slot reference of a class the object's class derives from, and
    // takes and leaves what the instruction calling it pushes and pops.
    for (int32_t i = 0; i < count; ++i) {
        const ClassRecord& cls = *classRecord(i);
        for (int special = 0; special < SPECIAL_METHOD_COUNT; ++special) {
            const int32_t ref = cls.specialSlots[static_cast<std::size_t>(special)];
            if (ref == -1) continue;
            const ClassRecord* owner = ref >= 0 && static_cast<std::size_t>(ref) < methodSlotRefs.size()
                                           ? classOfSlotRef(methodSlotRefs[static_cast<std::size_t>(ref)])
                                           : nullptr;
            if (!owner || !cls.isSameOrSubclassOf(*owner)) {
                return refuse(*this, "the %s method of class '%s' is not one of its methods",
                              kSpecialMethodNames[static_cast<std::size_t>(special)], cls.name.c_str());
            }
            const ClassRecord::VtableSlot& slot = cls.vtable[static_cast<std::size_t>(resolvedMethodSlots[static_cast<std::size_t>(ref)])];
            if (!(slot.module->function(slot.functionIndex)->callShape() == specialMethodShape(special))) {
                return refuse(*this, "the %s method of class '%s' has another signature",
                              kSpecialMethodNames[static_cast<std::size_t>(special)], cls.name.c_str());
            }
        }
    }
    linked = true;
    return true;
}

bool Module::checkImportFingerprints() const {
    for (const ImportRecord& import : imports) {
        for (std::size_t t = 0; t < import.typeIndexes.size(); ++t) {
            const ClassRecord& cls = *import.resolved->classRecord(import.typeIndexes[t]);
            if (t >= import.typeFingerprints.size() || cls.layoutFingerprint() != import.typeFingerprints[t]) {
                setError(kErrGeneral,
                         "Fields of class '%s' from module '%s' (imported by module '%s') have been modified; please "
                         "recompile module '%s').",
                         cls.name.c_str(), import.resolved->name.c_str(), name.c_str(), name.c_str());
                return false;
            }
        }
    }
    return true;
}

}  // namespace kestrel
