// The object heap of a context: script objects and the per-class lists they live on. Every object belongs to the
// mapping of the module that declares its class and is always on exactly one list: the live list of its class (in
// creation order, as scripts walk it with First, Last, Before, After and For Each) from creation until it is
// deleted, then the collected list of its class (an array, which a sweep reads without chasing links) until the
// memory is given back; an object the collector found
// unreachable whose class has a Delete method waits on the context's pending list in between. A deleted object keeps
// its memory while references to it may remain; its collected flag makes every load of such a reference give null.
// After many explicit deletes a trace frees those that nothing reaches any more (Context::reclaimDeletedObjects).
// The collector (garbage_collector.cpp) frees what nothing refers to; whatever is left goes with the mapping.
//
// An object is one block: the header, then one 8-byte slot per field in the class's field order. Field instructions
// address a field by 4 x its index (the compiled form); each access checks the slot's value class against the
// object's class, so no code can read one kind of value as another.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/runtime/class_record.h"
#include "engine/runtime/object_blocks.h"
#include "engine/runtime/script_array.h"
#include "engine/runtime/script_heap.h"
#include "engine/runtime/script_text.h"

namespace kestrel {

class MappedModule;
struct FunctionEntry;
struct MappedClass;

// Bits of an object's flags.
enum ObjectFlag : uint32_t {
    OBJECT_MARKED = 1,           // reached by the collector's mark phase
    OBJECT_DELETE_STARTED = 2,   // its Delete method has been called by DEL
    OBJECT_COLLECTED = 4,        // deleted: references to it read as null
    OBJECT_AWAITING_DELETE = 8,  // found unreachable; its Delete method is still to run
    OBJECT_KEPT_FOR_DELETE = 16,  // unreachable but kept until the pending Delete methods that reach it have run
};

union FieldSlot {
    int32_t intValue;
    float floatValue;
    Text text;  // owned
    ObjectHeader* object;
    ScriptArray* array;  // owned by the array chain of the mapping
};

struct ObjectHeader {
    ObjectHeader* prev;  // neighbours on the list the object is on
    ObjectHeader* next;
    MappedClass* cls;
    uint32_t flags;
    uint32_t chunk;  // the chunk of its class's blocks that holds it

    // The class's field slots, right after the header in the object's block.
    FieldSlot* fields() { return reinterpret_cast<FieldSlot*>(this + 1); }
    const FieldSlot* fields() const { return reinterpret_cast<const FieldSlot*>(this + 1); }
    bool collected() const { return (flags & OBJECT_COLLECTED) != 0; }
};

// Found unreachable by the collection whose Delete run is under way: storing it where live code can reach it would
// bring garbage back.
inline bool isCollectorGarbage(const ObjectHeader* object) {
    return object && (object->flags & (OBJECT_AWAITING_DELETE | OBJECT_KEPT_FOR_DELETE)) != 0;
}

// A reference as scripts see it: a deleted object reads as null.
inline ObjectHeader* liveOrNull(ObjectHeader* object) { return object && object->collected() ? nullptr : object; }

// A function of a mapping that a call reaches: its entry, its index and the mapping that holds it.
struct MethodTarget {
    const FunctionEntry* entry = nullptr;
    MappedModule* owner = nullptr;
    int32_t functionIndex = -1;

    explicit operator bool() const { return entry != nullptr; }
};

// A class as one mapping has it: its record, the lists of its objects, the layout and initial values of its
// fields, its virtual table resolved to functions of mappings, and its chain of ancestors for class tests.
struct MappedClass {
    const ClassRecord* record = nullptr;
    MappedModule* owner = nullptr;
    int32_t classIndex = -1;

    ObjectHeader* first = nullptr;  // the live list, in creation order
    ObjectHeader* last = nullptr;
    std::vector<ObjectHeader*> collected;  // the collected list, in the order the objects were deleted
    ObjectBlocks blocks;                   // the memory of its objects

    std::vector<uint8_t> fieldClasses;     // the value class of each field slot
    // For each value class, bit i set when field slot i (below kMaskedFields) holds that class: a field access
    // checks its slot with one load.
    std::array<uint64_t, VALUE_CLASS_COUNT> fieldMasks{};
    static constexpr std::size_t kMaskedFields = 64;
    std::vector<FieldSlot> initialFields;  // 0, 0.0, the empty text, null; arrays are made per object
    std::vector<int32_t> arrayFieldSlots;
    std::vector<int32_t> stringFieldSlots;  // the texts a freed object lets go of
    std::vector<MethodTarget> vtable;
    std::array<MethodTarget, SPECIAL_METHOD_COUNT> specialMethods{};  // empty where the class has none

    // The ancestors from the top-most down to the class itself; depth is the class's place in it.
    std::vector<const MappedClass*> lineage;
    int32_t depth = 0;
    std::vector<const MappedClass*> subclasses;  // the direct subclasses, in class-index order
    bool collectable = false;
    bool holdsReferences = false;  // it has an object or an array field: its objects can reach objects and arrays

    // An ordinary class whose objects reach nothing: every collection keeps its live objects (they are roots) and
    // finds nothing through them, so the collector neither marks nor sweeps them (garbage_collector.cpp).
    bool liveObjectsUntraced() const { return !collectable && !holdsReferences; }

    bool isSameOrSubclassOf(const MappedClass& other) const {
        return other.depth <= depth && lineage[static_cast<std::size_t>(other.depth)] == &other;
    }
    std::size_t fieldCount() const { return fieldClasses.size(); }
    // The block of one of its objects: the header and the field slots.
    std::size_t objectBytes() const { return sizeof(ObjectHeader) + fieldCount() * sizeof(FieldSlot); }
    // Whether the class has a field of the value class at the slot.
    bool hasField(std::size_t slot, int valueClass) const {
        if (slot < kMaskedFields) return (fieldMasks[static_cast<std::size_t>(valueClass)] >> slot & 1) != 0;
        return slot < fieldCount() && fieldClasses[slot] == valueClass;
    }
};

// Whether the collection under way keeps the object: its mark phase marked it, or it is a live object of a class
// whose live objects are kept unmarked.
inline bool keptByCollection(const ObjectHeader& object) {
    return (object.flags & OBJECT_MARKED) || (!object.collected() && object.cls->liveObjectsUntraced());
}

// Creates an object of the class with its fields at their initial values (array fields get new arrays, chained
// into the owner mapping) and appends it to the class's live list.
ObjectHeader* allocateObject(MappedClass& cls);
// Explicit delete: the object leaves its live list, is flagged collected and joins its class's collected list; its memory stays until a trace, the collector or the mapping frees it.
void deleteObject(ObjectHeader& object);
// Takes a live object off its class's live list (the collector found it unreachable).
void unlinkLiveObject(ObjectHeader& object);
// Flags an object that is on no list collected and adds it to its class's collected list.
void addToCollected(ObjectHeader& object);
// Frees the object's texts (its arrays are the mapping's) and gives its block back to its class.
inline void freeObject(ObjectHeader* object) {
    MappedClass& cls = *object->cls;
    FieldSlot* fields = object->fields();
    for (int32_t slot : cls.stringFieldSlots) freeText(fields[slot].text);
    releaseScriptHeap(cls.objectBytes());
    cls.blocks.give(object, object->chunk);
}
// Moves a live object to stand just before (or after) another live object of the same class.
void moveObject(ObjectHeader& object, ObjectHeader& reference, bool after);
// Frees every object on the class's lists and the class's blocks (the mapping goes).
void freeObjectsOf(MappedClass& cls);

}  // namespace kestrel
