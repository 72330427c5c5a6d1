// The garbage collector of a context: mark from the roots, keep what pending Delete methods still reach, sweep the
// mappings' lists, and run the Delete methods of the objects found unreachable as script calls that the host drives
// with KRL_Run (or that the run completes, when the collection began at a main program's return).
//
// Marking follows an explicit stack (Context::markStack), so however deep an object graph is, the collector does
// not run out of native stack. A reference to a deleted object held in a field, an array element or a global
// becomes null when the collector meets it (loads read it as null anyway), so deleted objects are freed as soon as
// only such references remain. The same trace, with every live object as a root, frees explicitly deleted objects
// between collections (Context::reclaimDeletedObjects).
//
// A collection costs in proportion to what may be garbage and what may reach it, not to every live object: a live
// object of an ordinary (not collectable) class that has no object or array field is neither marked nor swept
// (MappedClass::liveObjectsUntraced). Such an object may well be reached (from a field, an array, a store, a
// handle, a stack or a global), but that decides nothing: as a live ordinary object it is a root of every
// collection, so it stays, and it refers to nothing, so looking into it marks nothing; the full mark and sweep would
// only set its mark and clear it again. So the roots pass over its class, a trace that reaches it stops there, the
// sweep leaves its class's live list alone, and where the collection asks whether an object was marked (the
// handles) it counts as marked. Once deleted it is traced like every deleted object, and collectable objects are
// always traced, so what is freed, which Delete methods run and in which order are those of marking everything.
#include <algorithm>
#include <cstdint>

#include "engine/runtime/context.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/frame_entry.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"

namespace kestrel {

namespace {

// One tracing pass. The mark phase sets OBJECT_MARKED on objects and 1 on arrays; the pass for the pending Delete
// methods sets OBJECT_KEPT_FOR_DELETE and 2 on what the mark phase did not reach, and records it so that the bits go
// again when the Delete run ends.
struct Tracer {
    Context& ctx;
    uint32_t objectBit = OBJECT_MARKED;
    uint32_t arrayBit = kArrayMarked;
    bool recordKept = false;
    // Marks deleted objects only; the caller looks into every other object itself (the trace between collections).
    bool deletedOnly = false;

    void object(ObjectHeader* object) {
        if (!object || (object->flags & (OBJECT_MARKED | objectBit))) return;
        if (!object->collected() && (deletedOnly || object->cls->liveObjectsUntraced())) return;
        object->flags |= objectBit;
        if (recordKept) ctx.keptForDelete.push_back(object);
        ctx.markStack.push_back(object);
    }
    // A reference a field, an array element or a global holds.
    void reference(ObjectHeader*& slot) {
        if (slot && slot->collected()) {
            slot = nullptr;
            return;
        }
        object(slot);
    }
    void array(ScriptArray* array) {
        if (!array || (array->mark & (kArrayMarked | arrayBit))) return;
        array->mark |= arrayBit;
        if (recordKept) ctx.arraysKeptForDelete.push_back(array);
        if (array->elementClass == ARRAY_OBJECT) {
            ObjectHeader** cells = array->as<ObjectHeader*>();
            for (std::size_t i = 0; i < array->cellCount; ++i) reference(cells[i]);
        }
    }
    // Follows the object's references and arrays.
    void lookInto(ObjectHeader* object) {
        const MappedClass& cls = *object->cls;
        FieldSlot* fields = object->fields();
        for (std::size_t i = 0; i < cls.fieldCount(); ++i) {
            const int valueClass = cls.fieldClasses[i];
            if (valueClass == VALUE_OBJECT) {
                reference(fields[i].object);
            } else if (valueClass >= VALUE_INT_ARRAY) {
                array(fields[i].array);
            }
        }
    }
    // Looks into every object reached and not yet looked into.
    void drain() {
        while (!ctx.markStack.empty()) {
            ObjectHeader* reached = ctx.markStack.back();
            ctx.markStack.pop_back();
            lookInto(reached);
        }
    }
};

// The collector's mark function for the built-in stores and the handles: every object handed over stays alive.
bool markFromStore(Context* context, ObjectHeader* object) {
    Tracer{*context}.object(object);
    return true;
}
// The same for the trace between collections, which marks deleted objects only.
bool markDeletedFromStore(Context* context, ObjectHeader* object) {
    Tracer{*context, OBJECT_MARKED, kArrayMarked, false, true}.object(object);
    return true;
}

template <class T>
void forEachOnStack(const ValueStack<T>& stack, auto&& visit) {
    for (T* cell = stack.base(); cell <= stack.top; ++cell) visit(*cell);
}

// Marks from every root. With `deletedOnly` (the trace between collections) objects that are not deleted are not
// marked and not looked into, and the live lists are left to the caller. The live objects of ordinary classes are
// roots; those that refer to nothing are kept without a mark.
void markRoots(Context& ctx, bool deletedOnly = false) {
    Tracer tracer{ctx, OBJECT_MARKED, kArrayMarked, false, deletedOnly};
    const MarkFunction markStored = deletedOnly ? markDeletedFromStore : markFromStore;
    for (const auto& mapped : ctx.mappedModules) {
        for (MappedClass& cls : mapped->classes) {
            if (cls.collectable || !cls.holdsReferences || deletedOnly) continue;
            for (ObjectHeader* object = cls.first; object; object = object->next) tracer.object(object);
        }
    }
    for (const auto& store : ctx.extensions) {
        if (store) store->visit(&ctx, markStored);
    }
    // A deleted object on the stack is still kept: the code that holds it may compare it.
    forEachOnStack(ctx.objects, [&](ObjectHeader* object) { tracer.object(object); });
    for (const auto& mapped : ctx.mappedModules) {
        for (ScriptArray* array : mapped->arrayGlobals[ARRAY_OBJECT]) tracer.array(array);
    }
    forEachOnStack(ctx.arrays[ARRAY_OBJECT], [&](ScriptArray* array) { tracer.array(array); });
    for (const auto& mapped : ctx.mappedModules) {
        for (ObjectHeader*& object : mapped->objectGlobals) tracer.reference(object);
    }
    ctx.handles.markKeptAlive(&ctx, markStored);
    ctx.records.visit(&ctx, markStored);
    for (int c = ARRAY_INT; c < ARRAY_OBJECT; ++c) {
        for (const auto& mapped : ctx.mappedModules) {
            for (ScriptArray* array : mapped->arrayGlobals[static_cast<std::size_t>(c)]) tracer.array(array);
        }
        forEachOnStack(ctx.arrays[static_cast<std::size_t>(c)], [&](ScriptArray* array) { tracer.array(array); });
    }
    tracer.drain();
}

bool hasDeleteMethod(const MappedClass& cls) { return static_cast<bool>(cls.specialMethods[SPECIAL_DELETE]); }

// The objects whose Delete methods are to run (already pending, or unreachable now) may still read what they refer
// to: it is kept through the sweep and stays garbage until the Delete run has ended. Live objects found unreachable
// are of collectable classes only.
void keepForPendingDelete(Context& ctx) {
    Tracer keeper{ctx, OBJECT_KEPT_FOR_DELETE, kArrayKeptForDelete, true};
    for (ObjectHeader* object = ctx.pendingDelete; object; object = object->next) keeper.object(object);
    for (const auto& mapped : ctx.mappedModules) {
        for (MappedClass& cls : mapped->classes) {
            if (!cls.collectable || !hasDeleteMethod(cls)) continue;
            for (ObjectHeader* object = cls.first; object; object = object->next) {
                if (!(object->flags & OBJECT_MARKED)) keeper.object(object);
            }
        }
    }
    keeper.drain();
}

void sweepArrays(MappedModule& mapped) {
    for (ScriptArray*& head : mapped.arrayChains) {
        ScriptArray** link = &head;
        while (ScriptArray* array = *link) {
            if (array->mark != 0) {
                array->mark &= ~kArrayMarked;
                link = &array->next;
            } else {
                *link = array->next;
                delete array;
            }
        }
    }
}

void sweepInstances(Context& ctx, MappedClass& cls) {
    const bool withDelete = hasDeleteMethod(cls);
    for (ObjectHeader* object = cls.first; object;) {
        ObjectHeader* next = object->next;
        if (object->flags & OBJECT_MARKED) {
            object->flags &= ~OBJECT_MARKED;
        } else if (withDelete) {
            unlinkLiveObject(*object);
            object->flags |= OBJECT_AWAITING_DELETE;
            object->prev = nullptr;
            object->next = ctx.pendingDelete;
            if (ctx.pendingDelete) ctx.pendingDelete->prev = object;
            ctx.pendingDelete = object;
        } else if (!(object->flags & OBJECT_KEPT_FOR_DELETE)) {
            unlinkLiveObject(*object);
            freeObject(object);
        }
        object = next;
    }
    cls.blocks.trim();
}

void sweepCollected(MappedClass& cls) {
    // The objects lie anywhere in memory: each is asked for a few places ahead of its turn.
    constexpr std::size_t kAhead = 8;
    std::vector<ObjectHeader*>& collected = cls.collected;
    const std::size_t count = collected.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) __builtin_prefetch(collected[i + kAhead], 1);
        ObjectHeader* object = collected[i];
        if (object->flags & OBJECT_MARKED) {
            object->flags &= ~OBJECT_MARKED;
            collected[kept++] = object;
        } else if (object->flags & OBJECT_KEPT_FOR_DELETE) {
            collected[kept++] = object;
        } else {
            freeObject(object);
        }
    }
    collected.resize(kept);
    cls.blocks.trim();
}

void sweep(Context& ctx) {
    // A pending object that something reached again (a local, a container) still has its Delete method to run.
    for (ObjectHeader* object = ctx.pendingDelete; object; object = object->next) object->flags &= ~OBJECT_MARKED;
    for (const auto& mapped : ctx.mappedModules) {
        sweepArrays(*mapped);
        for (MappedClass& cls : mapped->classes) {
            if (!cls.liveObjectsUntraced()) sweepInstances(ctx, cls);
        }
        for (MappedClass& cls : mapped->classes) sweepCollected(cls);
    }
}

// The first pending object leaves the pending list for its class's collected list.
void finishFirstPending(Context& ctx) {
    ObjectHeader* object = ctx.pendingDelete;
    ctx.pendingDelete = object->next;
    if (ctx.pendingDelete) ctx.pendingDelete->prev = nullptr;
    addToCollected(*object);
}

// Makes the state a frame records current again.
void restorePosition(Context& ctx, const CallFrame& frame) {
    ctx.setCurrentModule(frame.entry ? frame.entry->mappedIndex : -1);
    if (!frame.entry) return;
    ctx.setCurrentFunction(frame.entry->index);
    ctx.codePosition += frame.codeOffset;
}

// Sets up the Delete method of the first pending object above the current position: 1, 0 when none is pending, -1
// with "Stack overflow" (the object stays pending).
int scheduleDeleteMethod(Context& ctx) {
    ObjectHeader* object = ctx.pendingDelete;
    if (!object) return 0;
    const MethodTarget& destructor = object->cls->specialMethods[SPECIAL_DELETE];
    const CallFrame caller = frameOfCurrent(ctx, ctx.codeOffset());
    if (!ctx.frames.roomForCall() || !ctx.objects.push(object)) {
        setError(kErrStackOverflow, "Stack overflow");
        return -1;
    }
    ctx.setCurrentModule(destructor.owner->ownIndex);
    if (!enterCheckingEveryStack(ctx, *destructor.entry)) {
        --ctx.objects.top;
        restorePosition(ctx, caller);
        setError(kErrStackOverflow, "Stack overflow");
        return -1;
    }
    ctx.frames.push(caller);
    ctx.setCurrentFunction(destructor.functionIndex);
    ctx.deleteRunDepth = ctx.frames.used();
    ctx.noteRunBegun(ctx.frames.used() - 1);
    if (ctx.debugging) {
        recordDebugLevel(ctx, *destructor.entry, ctx.ints.top, ctx.floats.top, ctx.strings.top, ctx.objects.top);
    }
    return 1;
}

// The Delete run is over: what was kept for it is ordinary garbage again.
void endDeleteRun(Context& ctx) {
    for (ObjectHeader* object : ctx.keptForDelete) object->flags &= ~OBJECT_KEPT_FOR_DELETE;
    for (ScriptArray* array : ctx.arraysKeptForDelete) array->mark &= ~kArrayKeptForDelete;
    ctx.keptForDelete.clear();
    ctx.arraysKeptForDelete.clear();
    ctx.deleteRunDepth = 0;
    ctx.collecting = false;
}

}  // namespace

void Context::reclaimDeletedObjects() {
    deletedSinceReclaim = 0;
    if (collecting) return;
    // Everything that is not a deleted object stays: every live object (Collectable ones too) and every object
    // awaiting a Delete method is looked into as a root, without a mark; only the deleted objects that roots reach
    // are marked. Objects of classes without references or arrays refer to nothing and are passed over.
    Tracer tracer{*this, OBJECT_MARKED, kArrayMarked, false, true};
    std::size_t traced = 0;
    for (const auto& mapped : mappedModules) {
        for (MappedClass& cls : mapped->classes) {
            if (!cls.holdsReferences) continue;
            for (ObjectHeader* object = cls.first; object; object = object->next) {
                tracer.lookInto(object);
                ++traced;
            }
        }
    }
    for (ObjectHeader* object = pendingDelete; object; object = object->next) tracer.lookInto(object);
    for (const auto& [object, text] : handles.byObject) tracer.object(object);
    markRoots(*this, true);

    for (const auto& mapped : mappedModules) {
        sweepArrays(*mapped);
        for (MappedClass& cls : mapped->classes) sweepCollected(cls);
    }
    // The next trace when twice as many objects have been deleted as were looked into: each deletion pays for half
    // an object traced.
    reclaimAt = std::max(kMinReclaim, 2 * traced);
}

int Context::collectGarbage(bool endsRun) {
    // Nothing runs (no function is current), or a Delete run is under way, whose methods may still read what a
    // new sweep would free.
    if (!currentEntry || collecting) return 0;
    if (!garbagePossible) return 0;
    collecting = true;
    markRoots(*this);
    handles.dropUnmarked();
    keepForPendingDelete(*this);
    sweep(*this);
    garbagePossible = false;

    const StateBelow before = stateBelow();
    const bool afterRequest = positionAfterRequest;
    const int result = scheduleDeleteMethod(*this);
    if (result != 1) {
        endDeleteRun(*this);
        return result;
    }
    deleteRunEndsRun = endsRun;
    if (endsRun) {
        // The host runs the Delete methods now; afterwards the context is as the host left it.
        beforeDeleteRun = before;
        positionAfterRequestBeforeDeleteRun = afterRequest;
        resumption = resumptionAsLeft();
        positionAfterRequest = false;
    }
    return 1;
}

int Context::finishDeleteMethod() {
    finishFirstPending(*this);
    deleteRunDepth = 0;
    const int next = scheduleDeleteMethod(*this);
    if (next == 1) return 1;
    endDeleteRun(*this);
    if (deleteRunEndsRun) {
        resumeStateBelow(beforeDeleteRun);
        positionAfterRequest = positionAfterRequestBeforeDeleteRun;
    }
    return next;
}

void Context::abandonDeleteRun() {
    finishFirstPending(*this);
    endDeleteRun(*this);
}

void Context::freePendingObjects() {
    while (ObjectHeader* object = pendingDelete) {
        pendingDelete = object->next;
        freeObject(object);
    }
}

}  // namespace kestrel
