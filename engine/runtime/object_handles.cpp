// The handle unit: the handle texts, the three commands and what the collector asks of the handles.
#include "engine/runtime/object_handles.h"

#include <cstdio>

#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/object_heap.h"

namespace kestrel {

// The creation time is taken as unsigned bits, so a negative one works too. With counter 1 and
// creation time 0x10, the low half is 1 ^ 0x10 = 0x11 and the high half 0 ^ 0x10 = 0x10, giving
// "#0000001100000010".
std::string handleText(uint64_t counter, int32_t createdAt) {
    const auto time = static_cast<uint32_t>(createdAt);
    // One "#", sixteen digits and the closing NUL: 18 characters.
    char text[18];
    std::snprintf(text, sizeof text, "#%08X%08X", static_cast<uint32_t>(counter) ^ time,
                  static_cast<uint32_t>(counter >> 32) ^ time);
    return text;
}

void ObjectHandles::markKeptAlive(Context* context, MarkFunction mark) const {
    for (const auto& [text, entry] : byText) {
        // A mark that returns false ends the walk at once, leaving the later handles unvisited.
        if (entry.keepAlive && entry.object && !entry.object->collected() && !mark(context, entry.object)) return;
    }
}

// Must run after marking and before the sweep, because it reads the flags and class of each
// object, which the sweep may free.
void ObjectHandles::dropUnmarked() {
    for (auto it = byText.begin(); it != byText.end();) {
        ObjectHeader* object = it->second.object;
        if (object && !keptByCollection(*object)) {
            byObject.erase(object);
            // Erasing returns the next entry, so only the other branch advances the iterator.
            it = byText.erase(it);
        } else {
            ++it;
        }
    }
}

namespace {

// A popped handle text; the text is freed.
std::string popHandle(Context& context) {
    Text text = popTextArgument(context);
    std::string handle(text, textLength(text));
    freeText(text);
    return handle;
}

void objectToHandle(Context* context, ContextExtension*) {
    // Arguments come off the stack last first: keepAlive, then the object.
    const bool keepAlive = popIntArgument(*context) != 0;
    ObjectHeader* object = popObjectArgument(*context);
    if (!object) {
        pushTextResult(*context, "", 0);
        return;
    }
    ObjectHandles& handles = context->handles;
    // An object that already has a handle gets the same text again; the keepAlive of its first
    // call stays in force.
    auto known = handles.byObject.find(object);
    if (known == handles.byObject.end()) {
        const std::string made = handleText(++engine().handleCounter, context->createdAt);
        const HeapString text(made.data(), made.size());
        handles.byText.emplace(text, HandleEntry{object, keepAlive});
        // If the second insertion runs out of memory, the first is undone, so that neither table
        // holds a handle the other lacks.
        try {
            known = handles.byObject.emplace(object, text).first;
        } catch (...) {
            handles.byText.erase(text);
            throw;
        }
    }
    pushTextResult(*context, known->second.data(), known->second.size());
}

void objectFromHandle(Context* context, ContextExtension*) {
    const std::string handle = popHandle(*context);
    const auto& byText = context->handles.byText;
    // The view is hashed and compared in place, so the lookup makes no HeapString.
    auto it = byText.find(std::string_view(handle));
    pushObjectResult(*context, it == byText.end() ? nullptr : it->second.object);
}

void releaseHandle(Context* context, ContextExtension*) {
    const std::string handle = popHandle(*context);
    ObjectHandles& handles = context->handles;
    auto it = handles.byText.find(std::string_view(handle));
    if (it == handles.byText.end()) {
        pushIntResult(*context, 0);
        return;
    }
    // This erase comes first because it reads the object from the entry that the next line
    // destroys.
    handles.byObject.erase(it->second.object);
    handles.byText.erase(it);
    pushIntResult(*context, 1);
}

}  // namespace

void registerHandleUnit(Engine& engine) {
    constexpr BuiltinValue kInt = BuiltinValue::INT;
    constexpr BuiltinValue kString = BuiltinValue::STRING;
    constexpr BuiltinValue kObject = BuiltinValue::OBJECT;
    registerExtensionFactory(engine, EXTENSION_HANDLE, [] { return std::unique_ptr<ContextExtension>(new HandleStore); });
    registerBuiltinCommand(engine, 21, objectToHandle, EXTENSION_HANDLE,
                           {"ObjectToHandle", {{"obj", kObject}, {"keepAlive", kInt}}, kString});
    registerBuiltinCommand(engine, 22, objectFromHandle, EXTENSION_HANDLE,
                           {"ObjectFromHandle", {{"handle", kString}}, kObject});
    registerBuiltinCommand(engine, 23, releaseHandle, EXTENSION_HANDLE,
                           {"ReleaseHandle", {{"handle", kString}}, kInt});
}

}  // namespace kestrel
