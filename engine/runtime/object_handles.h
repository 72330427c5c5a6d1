// Object handles: texts that stand for object references in one context, made and read by the built-in commands
// ObjectToHandle, ObjectFromHandle and ReleaseHandle. An object has at most one handle per context; a handle made
// with keepAlive keeps its object alive across collections until it is released. A handle whose object was deleted
// reads as Null and is dropped at the next collection, so no handle ever leads to freed memory. The tables are charged
// to the script heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/script_heap.h"

namespace kestrel {

struct HandleEntry {
    ObjectHeader* object = nullptr;
    bool keepAlive = false;
};

// Hashes a handle text, and a text looked up as one in place.
struct HandleTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The handles of one context, found by text and by object in constant time; both tables always describe the same
// handles.
struct ObjectHandles {
    std::unordered_map<HeapString, HandleEntry, HandleTextHash, std::equal_to<>,
                       ScriptHeapAllocator<std::pair<const HeapString, HandleEntry>>>
        byText;
    std::unordered_map<ObjectHeader*, HeapString, std::hash<ObjectHeader*>, std::equal_to<ObjectHeader*>,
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
