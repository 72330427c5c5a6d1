// A generator context: the library's host-side view of one engine context made for the 'invgen' command set. It
// registers every object handed to the generator script (code-model nodes and the GenConfig flag) once, under one
// int handle and the type id of its first registration, in one list per type, and answers the walks over those
// lists that the engine's host-object requests ask for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kestrel.h"

namespace kestrel {

class InvgenSet;

class InvgenContext {
public:
    // A generator context for the set of that name, with a new engine context of the 'invgen' set (selected when
    // none is); current when no generator context is. Null with code 1 "Execution context creation failed : ..."
    // when the set cannot be made.
    static std::unique_ptr<InvgenContext> create(const std::string& commandSetName, bool dynamic);
    // Deletes the engine context; no generator context is current afterwards when this one was.
    ~InvgenContext();
    InvgenContext(const InvgenContext&) = delete;
    InvgenContext& operator=(const InvgenContext&) = delete;

    KRL_Context engineContext() const { return engineContext_; }
    const std::string& commandSetName() const { return commandSetName_; }
    const InvgenSet& invgen() const { return invgen_; }

    // The object's handle, registered in the type's list (at its front) when it is new; 0 for a null object.
    int registerObject(const void* object, int typeId);
    // The object of a handle; null for 0 and for handles this context did not give.
    const void* object(int handle) const;
    // The type id the object of the handle was first registered with; -1 for a handle this context did not give.
    int typeOf(int handle) const;

    // Walks within one type's list; 0 past either end.
    int first(int typeId) const;
    int last(int typeId) const;
    int after(int handle) const;
    int before(int handle) const;
    // The same over the type and every type below it, type by type in ascending id.
    int firstRec(int typeId) const;
    int lastRec(int typeId) const;
    int afterRec(int handle, int typeId) const;
    int beforeRec(int handle, int typeId) const;
    // Moves the object directly before or after the reference; false, changing nothing, when their types differ.
    bool insertBefore(int handle, int reference);
    bool insertAfter(int handle, int reference);
    // "[Null]" for 0 or a handle without an object, else the handle as "[0x%08x]".
    std::string objectToString(int handle) const;

    // Selects the context's engine context (none for null) and makes the context the current one.
    static void makeCurrent(InvgenContext* context);
    static InvgenContext* current();

private:
    InvgenContext(const InvgenSet& invgen, std::string commandSetName, KRL_Context engineContext);

    // The entries: one sentinel per type id first (the head of its circular list), then one link per object.
    struct Link {
        const void* object = nullptr;
        int typeId = -1;
        int next = 0;
        int prev = 0;
    };
    bool isObjectLink(int handle) const;
    int entryOf(int handle) const { return handle + sentinelCount_ - 1; }
    int handleOf(int entry) const { return entry < sentinelCount_ ? 0 : entry - sentinelCount_ + 1; }
    bool validType(int typeId) const { return typeId >= 0 && typeId < sentinelCount_; }
    void unlink(int entry);
    void linkBefore(int entry, int successor);
    int firstInRange(int from, int to) const;
    int lastInRange(int from, int to) const;

    const InvgenSet& invgen_;
    std::string commandSetName_;
    KRL_Context engineContext_;
    int sentinelCount_;
    std::vector<Link> links_;
    std::unordered_map<const void*, int> handles_;
};

}  // namespace kestrel
