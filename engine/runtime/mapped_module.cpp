// Mapped modules: globals of a module in one context, the arrays and objects it created, its classes and links.
#include "engine/runtime/mapped_module.h"

#include <algorithm>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "engine/runtime/run_code.h"

namespace kestrel {

// Sizes every table from the module's own records. The import map has one entry per import record,
// and the classes and functions are filled later by gatherFunctions and mapClasses.
MappedModule::MappedModule(Context& owner, Module& mappedModule, int32_t index)
    : context(&owner), module(&mappedModule), ownIndex(index) {
    // A module whose global counts were never set (-1) has no globals.
    const auto count = [&](int valueClass) {
        // The clamp has to come before the cast: -1 cast straight to std::size_t would ask for an
        // enormous vector. With it, -1 gives 0 cells and 3 gives 3.
        return static_cast<std::size_t>(std::max<int32_t>(0, mappedModule.globalCounts[valueClass]));
    };
    // One int cell more than the module declares, so a module with no int globals still has one
    // zero cell here. The other classes get exactly their declared counts.
    intGlobals.assign(count(VALUE_INT) + 1, 0);
    floatGlobals.assign(count(VALUE_FLOAT), 0.0f);
    stringGlobals.assign(count(VALUE_STRING), emptyText());
    objectGlobals.assign(count(VALUE_OBJECT), nullptr);
    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
        arrayGlobals[c].assign(count(VALUE_INT_ARRAY + c), nullptr);
    }
    // -1 marks an import that linkImports has not reached yet. declaredClassOf tests for it,
    // whereas importedClass indexes with the entry directly.
    importMap.assign(mappedModule.imports.size(), -1);
}

// Objects go first, while the imported modules' mappings are still referenced and this mapping's
// texts and arrays still exist.
MappedModule::~MappedModule() {
    for (MappedClass& cls : classes) {
        freeObjectsOf(cls);
    }
    // linkImports took one mapping reference for each entry in importLinks, so one is given back
    // per entry, also when linking stopped halfway.
    for (Module* imported : importLinks) engine().modules.releaseMapping(*imported);
    for (Text text : stringGlobals) {
        freeText(text);
    }
    for (ScriptArray*& head : arrayChains) {
        while (head) {
            // The next pointer is read before the delete, because it lives inside the array being
            // freed. Moving the head along each time leaves every chain empty at the end.
            ScriptArray* next = head->next;
            delete head;
            head = next;
        }
    }
}

// Finds or loads each import, maps it in the same context and records where it lies. Each
// successful import adds one mapping reference, one importLinks entry and one importMap entry. On
// failure the earlier links stay recorded, and the destructor releases them.
bool MappedModule::linkImports() {
    ModuleManager& manager = engine().modules;
    for (std::size_t i = 0; i < module->imports.size(); ++i) {
        ImportRecord& import = module->imports[i];
        int index = context->findMappedIndex(import.moduleName);
        if (index < 0) {
            Module* loaded = manager.loadModule(import.moduleName, engine().repositories.module);
            if (!loaded) {
                // Whatever kept the load from succeeding (no file, a signature mismatch, a damaged file), the
                // mapping reports the import.
                setError(kErrGeneral, "Imported module '%s' not found", import.moduleName.c_str());
                return false;
            }
            // A module in this list has begun mapping but has not finished. If A imports B and B
            // imports A, then while B is being linked for A, loading A finds it here, and the
            // error stops what would otherwise be endless recursion through mapModule.
            const auto& inProgress = context->modulesBeingMapped;
            if (std::find(inProgress.begin(), inProgress.end(), loaded) != inProgress.end()) {
                setError(kErrGeneral, "Cyclic import: module '%s' imports module '%s', which imports it in turn",
                         module->name.c_str(), loaded->name.c_str());
                // The load gave a host reference, which has to be returned on this path too, and
                // only after the error text has used the module's name.
                manager.releaseHostReference(*loaded);
                return false;
            }
            index = context->mapModule(*loaded);
            // The link's reference is taken before the load's is returned, so the module is not
            // left without a reference in between. When mapping failed, only the load's reference
            // is given back.
            if (index >= 0) manager.addMapping(*loaded);  // the import link's reference
            manager.releaseHostReference(*loaded);         // the load's
            if (index < 0) return false;
        } else {
            // An import that is already mapped was not loaded here, so there is no host reference
            // to return, only the link's own to add.
            manager.addMapping(*context->mappedModules[static_cast<std::size_t>(index)]->module);
        }
        Module* imported = context->mappedModules[static_cast<std::size_t>(index)]->module;
        // These two go together: the list is what the destructor releases, and the map turns
        // import number i into an index in the context's mapped modules.
        importLinks.push_back(imported);
        importMap[i] = index;
        // The module links again when an import is another module than the one it was linked with.
        if (import.resolved != imported) module->linked = false;
        import.resolved = imported;
    }
    return module->link();
}

// Verification comes first and can refuse the module before the mapping's functions or command
// links are touched. What the verifier learned about each function is then moved into the mapping,
// and the run code is prepared from it.
bool MappedModule::gatherFunctions() {
    std::vector<VerifiedFunction> verified;
    std::string problem;
    if (!verifyModule(*module, context->commandSet(), verified, problem)) {
        setError(kErrGeneral, "Cannot map module '%s': %s", module->name.c_str(), problem.c_str());
        return false;
    }
    commandLinks.assign(module->commandBindings.size(), CommandLink{});
    for (std::size_t b = 0; b < commandLinks.size(); ++b) {
        const CommandBinding& binding = module->commandBindings[b];
        commandLinks[b].compiledId = binding.commandId;
        commandLinks[b].unlink(context->dynamic);
        CallShape shape;
        if (commandBindingShape(context->commandSet(), binding, shape)) {
            // A command that returns an array passes -1 as its answer class. The other results
            // pass their own class.
            const int answerClass = shape.resultClass < VALUE_INT_ARRAY ? shape.resultClass : -1;
            commandLinks[b].markShifts = Resumption::markShifts(answerChange(shape), answerClass);
            // True exactly when all four shifts are zero. A binding whose shape cannot be found
            // skips this block, so neither value is computed for it.
            commandLinks[b].marksAtTops = commandLinks[b].markShifts == std::array<intptr_t, 4>{};
        }
    }
    // Written to the module itself, not to this mapping, so mappings of the same module share it.
    module->resultArrayDimensions.resize(static_cast<std::size_t>(module->functionCount()));
    for (std::size_t i = 0; i < verified.size(); ++i) module->resultArrayDimensions[i] = verified[i].resultArray;
    // mapClasses stores addresses of these entries in vtables and import tables, so it has to run
    // after the functions are in place.
    functions.resize(static_cast<std::size_t>(module->functionCount()));
    textJoins.assign(functions.size(), {});
    textJoinPlaces.assign(functions.size(), {});
    // The joins must be in place before the loop below, since prepareRunCodeOf reads them by
    // function index.
    for (std::size_t i = 0; i < verified.size(); ++i) textJoins[i] = std::move(verified[i].textJoins);
    for (int32_t i = 0; i < module->functionCount(); ++i) {
        const FunctionRecord* record = module->function(i);
        FunctionEntry& entry = functions[static_cast<std::size_t>(i)];
        entry.requests = std::move(verified[static_cast<std::size_t>(i)].requests);
        entry.fieldArrayReads = std::move(verified[static_cast<std::size_t>(i)].fieldArrayReads);
        entry.derivedPointerCalls = std::move(verified[static_cast<std::size_t>(i)].derivedPointerCalls);
        entry.record = record;
        entry.index = i;
        entry.mappedIndex = ownIndex;
        entry.shape = record->callShape();
        // Comes last for each entry: it uses the record to find the code and the index to find the
        // function's text joins.
        prepareRunCodeOf(entry);
    }
    return true;
}

namespace {

// The initial value of a field slot: 0, 0.0, the empty text, or a null reference (an array field's array is made
// per object).
FieldSlot initialValue(int valueClass) {
    FieldSlot slot;
    slot.array = nullptr;  // every byte zero: the int 0, the float 0.0, the null references
    // A text slot starts with the empty text instead of null, just as the string globals do in the
    // constructor.
    if (valueClass == VALUE_STRING) slot.text = emptyText();
    return slot;
}

// An array field's declared sizes make an array createScriptArray accepts.
bool validArrayField(const FieldEntry& field) {
    if (field.dimensions.empty()) return false;
    std::size_t cells = 1;
    for (int32_t size : field.dimensions) {
        if (size < -1) return false;
        // Each declared size n stands for n + 1 cells, so sizes 2 and 3 give 3 * 4 = 12. A size of
        // -1 wraps to 0 and makes the product 0, but later sizes are still checked. Testing the
        // limit after every factor keeps the product bounded before the next one.
        cells *= static_cast<std::size_t>(size) + 1;
        if (cells > kMaxArrayCells) return false;
    }
    return true;
}

}  // namespace

// Takes two steps: importMap leads from the import number to the imported mapping, and the import
// record's typeIndexes turns this module's number for the class into its index there. Nothing is
// range-checked, so linkImports must have succeeded first.
MappedClass* MappedModule::importedClass(int32_t import, int32_t number) const {
    MappedModule& imported = *context->mappedModules[static_cast<std::size_t>(importMap[static_cast<std::size_t>(import)])];
    const int32_t index = module->imports[static_cast<std::size_t>(import)].typeIndexes[static_cast<std::size_t>(number)];
    return &imported.classes[static_cast<std::size_t>(index)];
}

// Works in passes, because later ones need earlier ones complete for all classes: records and
// owners, then ancestor chains, then fields and method tables, then references into imports.
// Imported mappings must already have their functions and classes.
bool MappedModule::mapClasses() {
    const auto count = static_cast<std::size_t>(module->classCount());
    // Read before the resize. On a second gathering the classes already stand in their parents'
    // subclass lists, and joining again would enter them twice.
    const bool firstTime = classes.empty();
    classes.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // A mapping gathered again (its module was replaced) keeps its classes and their objects.
        MappedClass& cls = classes[i];
        cls.record = module->classRecord(static_cast<int32_t>(i));
        cls.owner = this;
        cls.classIndex = static_cast<int32_t>(i);
        cls.lineage.clear();
        cls.vtable.clear();
        cls.fieldClasses.clear();
        cls.fieldMasks = {};
        cls.initialFields.clear();
        cls.arrayFieldSlots.clear();
        cls.specialMethods = {};
    }
    // Each class's chain of ancestors, the top-most first, through the mappings of the imports (linking made sure
    // every chain ends).
    const auto parentOf = [](const MappedClass& cls) -> MappedClass* {
        // A parent module index of -1 means the parent is in the same module as the class. Any
        // other value is an import number of the class's own module, which is why the lookup goes
        // through its owner and not through this mapping.
        const ClassRecord& record = *cls.record;
        if (record.parentClassIndex < 0) return nullptr;
        return record.parentModuleIndex == -1
                   ? &cls.owner->classes[static_cast<std::size_t>(record.parentClassIndex)]
                   : cls.owner->importedClass(record.parentModuleIndex, record.parentClassIndex);
    };
    for (MappedClass& cls : classes) {
        // Collected from the class upwards and then reversed. If C extends B and B extends A, the
        // list goes from C, B, A to A, B, C with depth 2, so lineage[depth] is the class itself.
        // Walking parents instead of copying a parent's list makes class order irrelevant.
        for (const MappedClass* c = &cls; c; c = parentOf(*c)) cls.lineage.push_back(c);
        std::reverse(cls.lineage.begin(), cls.lineage.end());
        cls.depth = static_cast<int32_t>(cls.lineage.size()) - 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        MappedClass& cls = classes[i];
        cls.collectable = cls.record->collectable();
        cls.holdsReferences = false;
        for (const FieldEntry& field : cls.record->fields) {
            const int valueClass = field.valueClass();
            // Object fields count as references, and so do array fields of every element class,
            // since the array classes come after VALUE_OBJECT.
            if (valueClass >= VALUE_OBJECT) cls.holdsReferences = true;
            if (valueClass >= VALUE_INT_ARRAY) {
                if (!validArrayField(field)) {
                    setError(kErrGeneral, "Cannot map module '%s': array field '%s' of class '%s' has invalid sizes",
                             module->name.c_str(), field.name.c_str(), cls.record->name.c_str());
                    return false;
                }
                // The slot number is the count of field classes so far, so it has to be taken
                // before this field's own class is appended below.
                cls.arrayFieldSlots.push_back(static_cast<int32_t>(cls.fieldClasses.size()));
            } else if (valueClass == VALUE_STRING) {
                cls.stringFieldSlots.push_back(static_cast<int32_t>(cls.fieldClasses.size()));
            }
            // One bit per slot in the mask of the field's class: fields int, float, int set bits 0
            // and 2 for int and bit 1 for float. Slots from kMaskedFields on have no bit, and
            // their class is found only in fieldClasses.
            if (cls.fieldClasses.size() < MappedClass::kMaskedFields) {
                cls.fieldMasks[static_cast<std::size_t>(valueClass)] |= uint64_t{1} << cls.fieldClasses.size();
            }
            cls.fieldClasses.push_back(static_cast<uint8_t>(valueClass));
            cls.initialFields.push_back(initialValue(valueClass));
        }
        // A slot's function lies in this mapping or in the mapping of the nearest ancestor whose module holds it.
        for (const ClassRecord::VtableSlot& slot : cls.record->vtable) {
            MappedModule* owner = nullptr;
            // The reversed walk starts at the class itself and goes towards the top-most ancestor,
            // stopping at the first whose module is the slot's. The mapping is needed besides the
            // module because the target points to a function entry of that mapping.
            for (auto c = cls.lineage.rbegin(); c != cls.lineage.rend() && !owner; ++c) {
                if ((*c)->owner->module == slot.module) owner = (*c)->owner;
            }
            if (!owner) {
                setError(kErrGeneral, "Internal error (1)");
                return false;
            }
            cls.vtable.push_back(MethodTarget{&owner->functions[static_cast<std::size_t>(slot.functionIndex)], owner,
                                              slot.functionIndex});
        }
        for (int special = 0; special < SPECIAL_METHOD_COUNT; ++special) {
            // A reference number, not a vtable slot: if it is 3 and resolvedMethodSlots[3] is 5,
            // the special method is vtable[5]. The vtable must be filled by then. A negative
            // number leaves the entry cleared.
            const int32_t ref = cls.record->specialSlots[static_cast<std::size_t>(special)];
            if (ref >= 0) {
                cls.specialMethods[static_cast<std::size_t>(special)] =
                    cls.vtable[static_cast<std::size_t>(module->resolvedMethodSlots[static_cast<std::size_t>(ref)])];
            }
        }
    }
    methodRefs.clear();
    for (std::size_t r = 0; r < module->methodSlotRefs.size(); ++r) {
        const MethodSlotRef& ref = module->methodSlotRefs[r];
        const MappedClass* cls = ref.importIndex == -1 ? &classes[static_cast<std::size_t>(ref.classIndex)]
                                                       : importedClass(ref.importIndex, ref.classIndex);
        // One entry per reference in the module's order, so the same index serves methodSlotRefs,
        // resolvedMethodSlots and methodRefs.
        methodRefs.push_back(MethodRef{cls, module->resolvedMethodSlots[r]});
    }
    importedFunctions.assign(module->imports.size(), {});
    importedClasses.assign(module->imports.size(), {});
    importMains.clear();
    for (std::size_t i = 0; i < module->imports.size(); ++i) {
        const ImportRecord& import = module->imports[i];
        MappedModule& imported = *context->mappedModules[static_cast<std::size_t>(importMap[i])];
        for (int32_t index : import.functionIndexes) {
            importedFunctions[i].push_back(
                MethodTarget{&imported.functions[static_cast<std::size_t>(index)], &imported, index});
        }
        for (std::size_t t = 0; t < import.typeIndexes.size(); ++t) {
            importedClasses[i].push_back(importedClass(static_cast<int32_t>(i), static_cast<int32_t>(t)));
        }
        // Function 0 is the main program, and its address is taken just below, so an import
        // without functions has to be refused first.
        if (imported.functions.empty()) {
            setError(kErrGeneral, "Cannot map module '%s': imported module '%s' has no main program",
                     module->name.c_str(), imported.module->name.c_str());
            return false;
        }
        importMains.push_back(MethodTarget{&imported.functions[0], &imported, 0});
    }
    // Last, once nothing can fail: a new mapping's classes join their parents' subclasses (also in the mappings of
    // the imports), in class-index order.
    if (firstTime) {
        for (MappedClass& cls : classes) {
            if (MappedClass* parent = parentOf(cls)) parent->subclasses.push_back(&cls);
        }
    }
    return true;
}

// Takes an offset in the run code, but both lists are keyed by plain code offsets, hence the
// translation. The calls recorded with the function are searched before those the verifier
// derived.
CallShape FunctionEntry::pointerCallShape(int32_t runOffset) const {
    const int32_t offset = plainCodeOffset(*record, runOffset);
    for (const PointerCall& call : record->pointerCalls) {
        if (call.offset == offset) return call.shape;
    }
    for (const PointerCall& call : derivedPointerCalls) {
        if (call.offset == offset) return call.shape;
    }
    return {};  // the verifier saw every call through a pointer
}

void MappedModule::setRoomOf(FunctionEntry& function, std::span<const uint8_t> code) {
    const FunctionRecord& record = *function.record;
    // A function whose array stacks take cells only in its reading element steps, one at a time, is entered without a
    // look at the array stacks (Context::quickEntryLimit); its room counts those cells all the same.
    const bool readsOnly = arraysOnlyInReadingSteps(code, function.runCode, [&](int32_t callee) {
        // A callee for which the module has no record is treated like one that returns an array.
        const FunctionRecord* target = module->function(callee);
        return !target || target->callShape().resultClass >= VALUE_INT_ARRAY;
    });
    function.intsOnly = true;
    function.numbersOnly = true;
    function.scalarsOnly = true;
    function.reservesCells = false;
    const SlotCounts locals = record.slotCounts.locals();
    const SlotCounts parameters = record.slotCounts.parameters();
    const SlotCounts frame = record.slotCounts.frame();
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        // With 2 parameters, 5 locals and a frame of 9 in some class, room is 9, reserve is 3 and
        // frame is 5. Only the reserve is left to set aside on entry, as the parameters are
        // already counted among the locals.
        function.room[c] = frame[c];
        function.reserve[c] = locals[c] - parameters[c];
        function.frame[c] = locals[c];
        const bool readCells = c >= VALUE_INT_ARRAY && readsOnly && locals[c] == 0 && frame[c] <= 1;
        if (function.reserve[c]) function.reservesCells = true;
        // The three flags narrow in steps: a float clears only intsOnly, a string or object also
        // clears numbersOnly, and an array clears all three. An array cell used just for reading
        // elements clears none.
        if (c != VALUE_INT && ((function.room[c] && !readCells) || function.reserve[c] || function.frame[c])) {
            function.intsOnly = false;
            if (c != VALUE_FLOAT) function.numbersOnly = false;
            if (c >= VALUE_INT_ARRAY) function.scalarsOnly = false;
        }
    }
}

// The binary search needs the reads sorted by offset. It finds the first read at or after the
// offset, so equality is checked as well: with reads at 4 and 10, asking for 7 lands on 10 and
// returns -1.
int32_t FunctionEntry::fieldArrayDimensions(int32_t runOffset) const {
    const int32_t offset = plainCodeOffset(*record, runOffset);
    const auto read = std::lower_bound(fieldArrayReads.begin(), fieldArrayReads.end(), offset,
                                       [](const FieldArrayRead& r, int32_t at) { return r.offset < at; });
    return read != fieldArrayReads.end() && read->offset == offset ? read->dimensions : -1;
}

void MappedModule::prepareRunCodeOf(FunctionEntry& function, std::span<const int32_t> standing) {
    const std::span<const uint8_t> code = activeCode(*function.record);
    function.runCode = prepareRunCode(code, zeroIntGlobal(), standing);
    // Taken again after every preparation, because assigning runCode can move its bytes. setRoomOf
    // also reads the new run code, so it follows.
    function.code = function.runCode.data();
    setRoomOf(function, code);
    const auto index = static_cast<std::size_t>(function.index);
    std::vector<TextJoin>& places = textJoinPlaces[index];
    // Cleared before the early return so that no places from an earlier preparation survive, and
    // so that the resize below fills every element with NONE instead of keeping old values.
    places.clear();
    if (textJoins[index].empty()) return;
    places.resize(function.runCode.size(), TextJoin::NONE);
    for (const TextJoinSite& join : textJoins[index]) {
        // Join sites are given in plain offsets, while this table is indexed by run code offset.
        places[static_cast<std::size_t>(runCodeOffset(*function.record, join.offset))] = join.place;
    }
}

const MappedClass* declaredClassOf(const MappedClass& cls, const FieldEntry& member) {
    const MappedModule& owner = *cls.owner;
    const MappedModule* holder = &owner;
    if (member.flags & FIELD_IMPORTED_CLASS) {
        const auto import = static_cast<std::size_t>(member.classModuleIndex);
        // A negative module index becomes a huge value in the cast and fails the size test. An
        // import not linked yet still has -1 in the map. Both give null.
        if (import >= owner.importMap.size() || owner.importMap[import] < 0) return nullptr;
        holder = owner.context->mappedModules[static_cast<std::size_t>(owner.importMap[import])].get();
    }
    if (member.typeCode < 0 || (member.flags & FIELD_HOST_TYPE) ||
        static_cast<std::size_t>(member.typeCode) >= holder->classes.size()) {
        return nullptr;
    }
    return &holder->classes[static_cast<std::size_t>(member.typeCode)];
}

// Puts the array at the front of the chain for its element class, which hands ownership to the
// mapping: the destructor deletes whatever is still chained. The array must not be in a chain
// already, since its next pointer is overwritten.
void MappedModule::adoptArray(ScriptArray* array) {
    ScriptArray*& head = arrayChains[array->elementClass];
    array->next = head;
    head = array;
}

int32_t MappedModule::resolveCommandId(int32_t binding, CommandSet* commandSet) {
    CommandLink& link = commandLinks[static_cast<std::size_t>(binding)];
    // Only a found command is remembered. A miss leaves -1, so each later call searches again and
    // can find a command that has become available since. Without a command set the answer is -1.
    if (link.readyId < 0) {
        const CommandBinding& bound = module->commandBindings[static_cast<std::size_t>(binding)];
        const FuncSymbol* command =
            commandSet ? commandSet->findBoundCommand(bound.commandId, bound.commandName) : nullptr;
        link.readyId = command ? command->functionIndex : -1;
    }
    return link.readyId;
}

void MappedModule::unlinkCommands() {
    for (CommandLink& link : commandLinks) link.unlink(context->dynamic);
}

}  // namespace kestrel
