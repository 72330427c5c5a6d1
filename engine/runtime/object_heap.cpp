// Objects: allocation with the class's initial field values, deletion, the moves between and within the per-class
// lists, and freeing all objects of a class when its mapping goes; the blocks come from their class (object_blocks.h).
#include "engine/runtime/object_heap.h"

#include <new>

#include "engine/runtime/class_record.h"
#include "engine/runtime/context.h"
#include "engine/runtime/mapped_module.h"

namespace kestrel {

namespace {

// Links the object into its class's live list between two neighbours (none: at that end).
void linkLive(ObjectHeader& object, ObjectHeader* before, ObjectHeader* after) {
    MappedClass& cls = *object.cls;
    object.prev = before;
    object.next = after;
    (before ? before->next : cls.first) = &object;
    (after ? after->prev : cls.last) = &object;
}

// Gives a new object its array fields, each a new array chained into the owner mapping; when memory runs out, the
// object goes again (the arrays made so far are the mapping's already).
void addArrayFields(ObjectHeader& object) {
    MappedClass& cls = *object.cls;
    try {
        for (int32_t slot : cls.arrayFieldSlots) {
            const FieldEntry& field = cls.record->fields[static_cast<std::size_t>(slot)];
            const auto elementClass =
                static_cast<ArrayClass>(cls.fieldClasses[static_cast<std::size_t>(slot)] - VALUE_INT_ARRAY);
            const char* problem = nullptr;
            ScriptArray* array = createScriptArray(elementClass, field.dimensions.data(),
                                                   static_cast<int>(field.dimensions.size()), problem);
            // Sizes are checked when the module is mapped; what fails here is memory.
            if (!array) throw std::bad_alloc();
            cls.owner->adoptArray(array);
            object.fields()[slot].array = array;
        }
    } catch (...) {
        releaseScriptHeap(cls.objectBytes());
        cls.blocks.give(&object, object.chunk);
        throw;
    }
}

void freeList(ObjectHeader* object) {
    while (object) {
        ObjectHeader* next = object->next;
        freeObject(object);
        object = next;
    }
}

}  // namespace

void unlinkLiveObject(ObjectHeader& object) {
    MappedClass& cls = *object.cls;
    (object.prev ? object.prev->next : cls.first) = object.next;
    (object.next ? object.next->prev : cls.last) = object.prev;
}

ObjectHeader* allocateObject(MappedClass& cls) {
    const std::size_t count = cls.fieldCount();
    const std::size_t bytes = cls.objectBytes();
    chargeScriptHeap(bytes);
    uint32_t chunk = 0;
    ObjectHeader* object;
    try {
        object = static_cast<ObjectHeader*>(cls.blocks.take(bytes, chunk));
    } catch (...) {
        releaseScriptHeap(bytes);
        throw;
    }
    object->cls = &cls;
    object->flags = 0;
    object->chunk = chunk;
    FieldSlot* fields = object->fields();
    const FieldSlot* initial = cls.initialFields.data();
    for (std::size_t i = 0; i < count; ++i) fields[i] = initial[i];
    if (!cls.arrayFieldSlots.empty()) addArrayFields(*object);
    linkLive(*object, cls.last, nullptr);
    cls.owner->context->garbagePossible = true;
    return object;
}

void deleteObject(ObjectHeader& object) {
    unlinkLiveObject(object);
    addToCollected(object);
    ++object.cls->owner->context->deletedSinceReclaim;
}

void addToCollected(ObjectHeader& object) {
    MappedClass& cls = *object.cls;
    object.flags |= OBJECT_COLLECTED;
    object.prev = object.next = nullptr;
    cls.collected.push_back(&object);
}

void moveObject(ObjectHeader& object, ObjectHeader& reference, bool after) {
    unlinkLiveObject(object);
    if (after) {
        linkLive(object, &reference, reference.next);
    } else {
        linkLive(object, reference.prev, &reference);
    }
}

void freeObjectsOf(MappedClass& cls) {
    freeList(cls.first);
    for (ObjectHeader* object : cls.collected) freeObject(object);
    cls.first = cls.last = nullptr;
    cls.collected.clear();
    cls.blocks.releaseAll();
}

}  // namespace kestrel
