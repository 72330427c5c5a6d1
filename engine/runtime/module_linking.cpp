// Linking a module's own records once, before any context runs it: the class chains, the virtual tables and the
// method-slot references. A module may come from a file, so everything its class records name is checked here: what
// a virtual call or a special method will take and leave must be what the called method takes and leaves.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"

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

// The number of classes above each class up to its root, or -1 when a chain leaves the module's classes or
// never ends.
std::vector<int32_t> classDepths(const Module& module) {
    const int32_t count = module.classCount();
    std::vector<int32_t> depths(static_cast<std::size_t>(count), -1);
    for (int32_t i = 0; i < count; ++i) {
        int32_t depth = 0;
        for (const ClassRecord* c = module.classRecord(i); c->parentClassIndex >= 0; c = c->parent()) {
            if (c->parentModuleIndex != -1 || !c->parent() || ++depth > count) return {};
        }
        depths[static_cast<std::size_t>(i)] = depth;
    }
    return depths;
}

// The class's vtable: its parent's slots, each own method taking over the slot of the method of that name the
// nearest ancestor has, or a new slot at the end.
bool buildVtable(Module& module, ClassRecord& cls) {
    const ClassRecord* parent = cls.parent();
    cls.vtable = parent ? parent->vtable : std::vector<ClassRecord::VtableSlot>{};
    for (int32_t i = cls.firstMethod; i >= 0 && i <= cls.lastMethod; ++i) {
        FunctionRecord& method = *module.function(i);
        const std::string_view name = methodNameOf(method.signature.shortName);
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

bool Module::link() {
    if (linked) return true;
    const int32_t count = classCount();
    // Every class has its record and its parent in this module (or a root), and its own methods are functions of
    // the module that no other class claims.
    std::vector<bool> claimed(functions.size(), false);
    for (int32_t i = 0; i < count; ++i) {
        const ClassRecord* cls = classRecord(i);
        if (!cls) return refuse(*this, "class %d has no record", i);
        if (cls->parentModuleIndex != -1 || cls->parentClassIndex < kParentCollectable ||
            cls->parentClassIndex >= count) {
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
        const ClassRecord* cls = ref.importIndex == -1 ? classRecord(ref.classIndex) : nullptr;
        if (!cls) return refuse(*this, "method-slot reference %zu names a class the module does not have", r);
        const FunctionRecord* method = cls->findMethod(ref.methodName);
        if (!method) {
            setError(kErrGeneral, "Linking error : couldn't find any suitable method for %s.%s", cls->name.c_str(),
                     ref.methodName.c_str());
            return false;
        }
        resolvedMethodSlots[r] = method->vtableSlot;
    }

    // A special method is reached through a method-slot reference of a class the object's class derives from, and
    // takes and leaves what the instruction calling it pushes and pops.
    for (int32_t i = 0; i < count; ++i) {
        const ClassRecord& cls = *classRecord(i);
        for (int special = 0; special < SPECIAL_METHOD_COUNT; ++special) {
            const int32_t ref = cls.specialSlots[static_cast<std::size_t>(special)];
            if (ref == -1) continue;
            const ClassRecord* owner = ref >= 0 && static_cast<std::size_t>(ref) < methodSlotRefs.size()
                                           ? classRecord(methodSlotRefs[static_cast<std::size_t>(ref)].classIndex)
                                           : nullptr;
            if (!owner || methodSlotRefs[static_cast<std::size_t>(ref)].importIndex != -1 ||
                !cls.isSameOrSubclassOf(*owner)) {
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

}  // namespace kestrel
