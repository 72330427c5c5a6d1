// Exports that call scripts: entry points, the values the host pushes and pops on the selected context, running
// with and without a time-out, and the stack trace. Pushes and pops check the selection and the stack's ends, so
// a host mistake gets an error instead of touching memory outside the stacks; the host calls them for every
// argument and result of every command, so their checks come first and the error is set out of their way.
#include <bit>
#include <cstring>
#include <limits>

#include "engine/runtime/context.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/entry_point.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

constexpr int kMaxPackedIndex = 65535;

// Sets the error of an export that found no context selected, or of a push or pop that found the stack's end
// (`code`, `problem`) on the selected one.
[[gnu::cold, gnu::noinline]] void refuse(const Context* context, int code, const char* problem) noexcept {
    guardedExport([&] {
        if (!context) {
            setError(kErrContext, "No context selected");
        } else {
            setError(code, "%s", problem);
        }
    });
}

Context* selectedOrFail() noexcept {
    Context* selected = hostSelection.context;
    if (!selected) [[unlikely]] {
        refuse(nullptr, 0, nullptr);
    }
    return selected;
}

template <class T>
bool pushValue(ValueStack<T> Context::*stack, T value) noexcept {
    Context* context = hostSelection.context;
    if (context && (context->*stack).push(value)) [[likely]] {
        return true;
    }
    refuse(context, kErrStackOverflow, "Stack overflow");
    return false;
}

// Pops for the host, which owns only the cells above the mark of the run standing below it (Resumption): a pop
// below answers as an empty stack does.
template <int kValueClass, class T>
bool popValue(ValueStack<T> Context::*stack, T& value) noexcept {
    Context* context = hostSelection.context;
    if (context) [[likely]] {
        ValueStack<T>& cells = context->*stack;
        if (std::bit_cast<uintptr_t>(cells.top) > context->resumption.marks[kValueClass]) [[likely]] {
            value = *cells.top--;
            return true;
        }
    }
    refuse(context, kErrGeneral, "Value stack is empty");
    return false;
}

// The push of a host text of two bytes or more, which copies it, and the release of the text the host was handed
// before when that was its last reference, answering the text handed out now: out of line and called last, so that
// the pushes and pops of the host's commands, which mostly push a shared text of no or one byte and drop one of
// several references, keep nothing for them.
[[gnu::noinline]] int pushLongHostText(Context& context, const char* text) noexcept {
    return guardedExport(0, [&] {
        *++context.strings.top = newText(text, std::strlen(text));
        return 1;
    });
}
[[gnu::noinline]] const char* releaseHandedOut(Text before, Text now) noexcept {
    freeText(before);
    return now;
}

// The mapping of the module searched from the last one, for the entry-point lookups; -1 when none.
int lastMappingOf(const Context& context, const Module& module) {
    for (int i = static_cast<int>(context.mappedModules.size()) - 1; i >= 0; --i) {
        if (context.mappedModules[static_cast<std::size_t>(i)]->module == &module) {
            return i;
        }
    }
    return -1;
}

// The handle of the function of the mapping, or `tooLarge` when an index does not fit its 16 bits.
int entryPointHandle(int mappedIndex, int functionIndex, int tooLarge) {
    if (mappedIndex > kMaxPackedIndex || functionIndex > kMaxPackedIndex) {
        setError(kErrGeneral, "Maximum number of functions or mapped module reached (65535)");
        return tooLarge;
    }
    return packEntryPoint(mappedIndex, functionIndex);
}

int runSelected(bool withTimeOut) {
    Context* context = selectedOrFail();
    return context ? context->run(withTimeOut) : kRunFailed;
}

}  // namespace

extern "C" {

int KRL_GetEntryPoint(KRL_Context context, KRL_Module module, int functionIndex) {
    return guardedExport(-1, [&] {
        Module* found = engine().modules.moduleOfHandle(module);
        if (!found) {
            return -1;
        }
        Context* target = engine().findContext(context);
        if (!target) {
            return -1;
        }
        const int mapping = lastMappingOf(*target, *found);
        if (mapping < 0) {
            return 0;
        }
        if (functionIndex < 0 || functionIndex >= found->functionCount()) {
            setError(kErrGeneral, "Invalid index");
            return 0;
        }
        return entryPointHandle(mapping, functionIndex, 0);
    });
}

int KRL_FindEntryPoint(KRL_Context context, KRL_Module module, const char* name) {
    return guardedExport(-1, [&] {
        Module* found = engine().modules.moduleOfHandle(module);
        if (!found) {
            return -1;
        }
        Context* target = engine().findContext(context);
        if (!target) {
            return -1;
        }
        const std::string wanted = name ? name : "";
        const int mapping = lastMappingOf(*target, *found);
        const int function = mapping < 0 ? -1 : found->findFunction(wanted);
        if (function < 0) {
            setError(kErrGeneral, "Function '%s' not found", wanted.c_str());
            return -1;
        }
        return entryPointHandle(mapping, function, -1);
    });
}

int KRL_SelectEntryPoint(int entryPoint) {
    if (entryPoint == -1) {
        return 0;
    }
    return guardedExport(0, [&] {
        Context* context = selectedOrFail();
        return context ? context->selectEntryPoint(entryPoint) : 0;
    });
}

int KRL_GetSelectedEntryPoint(void) {
    return guardedExport(-1, [] {
        const Context* selected = hostSelection.context;
        return selected ? selected->selectedEntryPoint() : -1;
    });
}

int KRL_PushInt(int value) {
    return guardedExport(0, [&] { return pushValue(&Context::ints, int32_t{value}) ? value : 0; });
}

int KRL_PushFloat(float value) {
    return guardedExport(0, [&] { return pushValue(&Context::floats, value) ? std::bit_cast<int32_t>(value) : 0; });
}

int KRL_PushString(const char* text) {
    return guardedExport(0, [&] {
        // The room is checked before the copy is made, so that a refused push makes and frees nothing.
        Context* context = hostSelection.context;
        if (!context || context->strings.full()) [[unlikely]] {
            refuse(context, kErrStackOverflow, "Stack overflow");
            return 0;
        }
        // Texts of no or one byte (a host hands out characters one at a time) are told by their first bytes,
        // without measuring them, and are the shared ones.
        const std::size_t shortLength = !text || text[0] == 0 ? 0 : text[1] == 0 ? 1 : 2;
        if (shortLength == 2) return pushLongHostText(*context, text);
        *++context->strings.top = newText(text, shortLength);
        return 1;
    });
}

int KRL_PopInt(void) {
    return guardedExport(0, [] {
        int32_t value = 0;
        return popValue<VALUE_INT>(&Context::ints, value) ? value : 0;
    });
}

float KRL_PopFloat(void) {
    return guardedExport(0.0f, [] {
        float value = 0.0f;
        return popValue<VALUE_FLOAT>(&Context::floats, value) ? value : 0.0f;
    });
}

const char* KRL_PopString(void) {
    return guardedExport(kEmptyText, [] {
        Text value = nullptr;
        if (!popValue<VALUE_STRING>(&Context::strings, value)) {
            return kEmptyText;
        }
        // The popped text replaces the one handed out last.
        const Text before = hostSelection.poppedString;
        hostSelection.poppedString = value;
        TextHeader& header = headerOf(before);
        if (header.references > 1) {
            --header.references;
            return static_cast<const char*>(value);
        }
        return releaseHandedOut(before, value);
    });
}

int KRL_Run(void) {
    return guardedExport(kRunFailed, [] { return runSelected(false); });
}

int KRL_RunWithTimeOut(void) {
    return guardedExport(kRunFailed, [] { return runSelected(true); });
}

int KRL_StartTimeOut(int milliseconds) {
    return guardedExport(0, [&] {
        Context* context = selectedOrFail();
        if (!context) {
            return 0;
        }
        context->deadline = milliseconds == -1 ? -1 : monotonicMilliseconds() + milliseconds;
        return 1;
    });
}

const char* KRL_GetStackTrace(void) {
    return guardedExport(kEmptyText, [] {
        Engine& state = engine();
        const Context* selected = hostSelection.context;
        state.stackTraceText = selected ? selected->stackTrace() : state.savedStackTrace;
        return state.stackTraceText.c_str();
    });
}

}  // extern "C"
