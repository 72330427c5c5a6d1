// Object handles: texts that stand for object references in one context, made and read by the built-in commands
// ObjectToHandle, ObjectFromHandle and ReleaseHandle. An object has at most one handle per context; a handle made
// with keepAlive keeps its object alive across collections until it is released. A handle whose object was deleted
// reads as Null and is dropped at the next collection, so no handle ever leads to freed memory. The tables are charged
// to the script heap.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/script_heap.h"

namespace kestrel {

struct HandleEntry {
    ObjectHeader* object = nullptr;
    bool keepAlive = false;
};

// The handles of one context; both tables always describe the same handles.
struct ObjectHandles {
    std::map<HeapString, HandleEntry, std::less<>, ScriptHeapAllocator<std::pair<const HeapString, HandleEntry>>>
        byText;
    std::map<ObjectHeader*, HeapString, std::less<ObjectHeader*>,
             ScriptHeapAllocator<std::pair<ObjectHeader* const, HeapString>>>
        byObject;

    // Hands the object of every kept-alive handle to the collector (a deleted object is not kept).
    void markKeptAlive(Context* context, MarkFunction mark) const;
    // Drops the handles whose objects the collection does not keep: the sweep that follows frees them or makes them
    // wait for their Delete method, after which they read as Null anyway.
    void dropUnmarked();
};

// The handle unit keeps no store of its own: the handles are the context's.
class HandleStore : public ContextExtension {
public:
    void visit(Context*, MarkFunction) override {}
};

// The text of the handle with counter value `counter` in a context created at `createdAt`: "#", then eight
// upper-case hexadecimal digits of the counter's low 32 bits and of its high 32 bits, each XOR the creation time.
std::string handleText(uint64_t counter, int32_t createdAt);

// Registers the handle unit: its factory and its commands (built-in ids 21 to 23).
void registerHandleUnit(Engine& engine);

}  // namespace kestrel
