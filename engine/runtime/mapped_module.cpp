// Mapped modules: globals of a module in one context, the arrays and objects it created, its classes and links.
#include "engine/runtime/mapped_module.h"

#include <algorithm>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/module.h"

namespace kestrel {

MappedModule::MappedModule(Context& owner, Module& mappedModule, int32_t index)
    : context(&owner), module(&mappedModule), ownIndex(index) {
    // A module whose global counts were never set (-1) has no globals.
    const auto count = [&](int valueClass) {
        return static_cast<std::size_t>(std::max<int32_t>(0, mappedModule.globalCounts[valueClass]));
    };
    intGlobals.assign(count(VALUE_INT), 0);
    floatGlobals.assign(count(VALUE_FLOAT), 0.0f);
    stringGlobals.assign(count(VALUE_STRING), emptyText());
    objectGlobals.assign(count(VALUE_OBJECT), nullptr);
    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
        arrayGlobals[c].assign(count(VALUE_INT_ARRAY + c), nullptr);
    }
    importMap.assign(mappedModule.imports.size(), -1);
}

MappedModule::~MappedModule() {
    for (MappedClass& cls : classes) {
        freeObjectsOf(cls);
    }
    for (Text text : stringGlobals) {
        freeText(text);
    }
    for (ScriptArray*& head : arrayChains) {
        while (head) {
            ScriptArray* next = head->next;
            delete head;
            head = next;
        }
    }
}

bool MappedModule::linkImports() {
    if (!module->imports.empty()) {
        // Import linking (loading and mapping imported modules, resolving their names) is not part of this engine
        // yet: a module that imports others is refused instead of running with unresolved calls.
        setError(kErrGeneral, "Cannot map module '%s': it imports module '%s', and imports are not supported yet",
                 module->name.c_str(), module->imports.front().moduleName.c_str());
        return false;
    }
    return module->link();
}

bool MappedModule::gatherFunctions() {
    std::vector<VerifiedFunction> verified;
    std::string problem;
    if (!verifyModule(*module, context->commandSet(), verified, problem)) {
        setError(kErrGeneral, "Cannot map module '%s': %s", module->name.c_str(), problem.c_str());
        return false;
    }
    commandLinks.resize(module->commandBindings.size());
    for (std::size_t b = 0; b < commandLinks.size(); ++b) {
        const CommandBinding& binding = module->commandBindings[b];
        commandLinks[b].compiledId = binding.commandId;
        CallShape shape;
        if (commandBindingShape(context->commandSet(), binding, shape)) commandLinks[b].answer = answerChange(shape);
    }
    functions.resize(static_cast<std::size_t>(module->functionCount()));
    for (int32_t i = 0; i < module->functionCount(); ++i) {
        const FunctionRecord* record = module->function(i);
        FunctionEntry& entry = functions[static_cast<std::size_t>(i)];
        entry.requests = std::move(verified[static_cast<std::size_t>(i)].requests);
        entry.fieldArrayReads = std::move(verified[static_cast<std::size_t>(i)].fieldArrayReads);
        entry.record = record;
        entry.code = record->code.data();
        entry.shape = record->callShape();
        entry.intsOnly = true;
        entry.scalarsOnly = true;
        for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
            entry.room[c] = record->frameSizes[c];
            entry.reserve[c] = record->localCounts[c] - record->paramCounts[c];
            entry.frame[c] = record->localCounts[c];
            if (c != VALUE_INT && (entry.room[c] || entry.reserve[c] || entry.frame[c])) {
                entry.intsOnly = false;
                if (c >= VALUE_INT_ARRAY) entry.scalarsOnly = false;
            }
        }
    }
    return true;
}

namespace {

// The initial value of a field slot: 0, 0.0, the empty text, or a null reference (an array field's array is made
// per object).
FieldSlot initialValue(int valueClass) {
    FieldSlot slot;
    slot.array = nullptr;  // every byte zero: the int 0, the float 0.0, the null references
    if (valueClass == VALUE_STRING) slot.text = emptyText();
    return slot;
}

// An array field's declared sizes make an array createScriptArray accepts.
bool validArrayField(const FieldEntry& field) {
    if (field.dimensions.empty()) return false;
    std::size_t cells = 1;
    for (int32_t size : field.dimensions) {
        if (size < -1) return false;
        cells *= static_cast<std::size_t>(size) + 1;
        if (cells > kMaxArrayCells) return false;
    }
    return true;
}

}  // namespace

bool MappedModule::mapClasses() {
    const auto count = static_cast<std::size_t>(module->classCount());
    classes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        MappedClass& cls = classes[i];
        cls.record = module->classRecord(static_cast<int32_t>(i));
        cls.owner = this;
        cls.classIndex = static_cast<int32_t>(i);
        cls.collectable = cls.record->collectable();
        for (const FieldEntry& field : cls.record->fields) {
            const int valueClass = field.valueClass();
            if (valueClass >= VALUE_INT_ARRAY) {
                if (!validArrayField(field)) {
                    setError(kErrGeneral, "Cannot map module '%s': array field '%s' of class '%s' has invalid sizes",
                             module->name.c_str(), field.name.c_str(), cls.record->name.c_str());
                    return false;
                }
                cls.arrayFieldSlots.push_back(static_cast<int32_t>(cls.fieldClasses.size()));
            }
            cls.fieldClasses.push_back(static_cast<uint8_t>(valueClass));
            cls.initialFields.push_back(initialValue(valueClass));
        }
        // The module's own classes only: a slot of a function of another module needs the imports.
        for (const ClassRecord::VtableSlot& slot : cls.record->vtable) {
            if (slot.module != module) {
                setError(kErrGeneral, "Internal error (1)");
                return false;
            }
            cls.vtable.push_back(
                MethodTarget{&functions[static_cast<std::size_t>(slot.functionIndex)], this, slot.functionIndex});
        }
        for (int special = 0; special < SPECIAL_METHOD_COUNT; ++special) {
            const int32_t ref = cls.record->specialSlots[static_cast<std::size_t>(special)];
            if (ref >= 0) {
                cls.specialMethods[static_cast<std::size_t>(special)] =
                    cls.vtable[static_cast<std::size_t>(module->resolvedMethodSlots[static_cast<std::size_t>(ref)])];
            }
        }
    }
    // Each class's chain of ancestors, the top-most first (linking made sure every chain ends).
    for (MappedClass& cls : classes) {
        for (int32_t k = cls.classIndex; k >= 0; k = classes[static_cast<std::size_t>(k)].record->parentClassIndex) {
            cls.lineage.push_back(&classes[static_cast<std::size_t>(k)]);
        }
        std::reverse(cls.lineage.begin(), cls.lineage.end());
        cls.depth = static_cast<int32_t>(cls.lineage.size()) - 1;
        if (const int32_t parent = cls.record->parentClassIndex; parent >= 0) {
            classes[static_cast<std::size_t>(parent)].subclasses.push_back(&cls);
        }
    }
    methodRefs.clear();
    for (std::size_t r = 0; r < module->methodSlotRefs.size(); ++r) {
        const MethodSlotRef& ref = module->methodSlotRefs[r];
        methodRefs.push_back(MethodRef{&classes[static_cast<std::size_t>(ref.classIndex)],
                                       module->resolvedMethodSlots[r]});
    }
    return true;
}

CallShape FunctionEntry::pointerCallShape(int32_t offset) const {
    for (const PointerCall& call : record->pointerCalls) {
        if (call.offset == offset) return call.shape;
    }
    return {};  // the verifier saw every call through a pointer
}

int32_t FunctionEntry::fieldArrayDimensions(int32_t offset) const {
    const auto read = std::lower_bound(fieldArrayReads.begin(), fieldArrayReads.end(), offset,
                                       [](const FieldArrayRead& r, int32_t at) { return r.offset < at; });
    return read != fieldArrayReads.end() && read->offset == offset ? read->dimensions : -1;
}

void MappedModule::adoptArray(ScriptArray* array) {
    ScriptArray*& head = arrayChains[array->elementClass];
    array->next = head;
    head = array;
}

int32_t MappedModule::resolveCommandId(int32_t binding, CommandSet* commandSet) {
    int32_t& linked = commandLinks[static_cast<std::size_t>(binding)].dynamicId;
    if (linked == kCommandNotLinked) {
        const CommandBinding& bound = module->commandBindings[static_cast<std::size_t>(binding)];
        const FuncSymbol* command =
            commandSet ? commandSet->findBoundCommand(bound.commandId, bound.commandName) : nullptr;
        linked = command ? command->functionIndex : -1;
    }
    return linked;
}

void MappedModule::unlinkCommands() {
    for (CommandLink& link : commandLinks) link.dynamicId = kCommandNotLinked;
}

}  // namespace kestrel
