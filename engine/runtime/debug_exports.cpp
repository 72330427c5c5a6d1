// Exports of the debugging family: switching debugging on and off, the level and variable queries, breakpoints,
// and the debugger link's four exports.
#include "engine/runtime/context.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/export_guard.h"
#include "engine/runtime/instrumented_code.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "kestrel.h"

using namespace kestrel;

namespace {

// The context of a handle and the view of one of its levels; false with code 7 for either.
bool levelOf(KRL_Context handle, int level, Context*& context, DebugLevelView& view) {
    context = engine().findContext(handle);
    if (!context) return false;
    if (!debugLevelAt(*context, level, view)) {
        setError(kErrContext, "Invalid stack height");
        return false;
    }
    return true;
}

// A text of a level (its function, module or file), "" for a level without a function or on failure.
template <class Read>
const char* levelText(KRL_Context handle, int level, Read read) {
    return guardedExport(kEmptyText, [&]() -> const char* {
        Context* context;
        DebugLevelView view;
        if (!levelOf(handle, level, context, view) || !view.record) return kEmptyText;
        return read(view);
    });
}

// A level's count of locals or globals, -1 on failure.
template <class Count>
int levelCount(KRL_Context handle, int level, Count count) {
    return guardedExport(-1, [&] {
        Context* context;
        DebugLevelView view;
        return levelOf(handle, level, context, view) ? static_cast<int>(count(view)) : -1;
    });
}

// A variable's name or description, held in `held` until the next text of its kind; "" with code 7 for a bad
// context, level or index (`indexError`).
template <class Count, class Read>
const char* variableText(KRL_Context handle, int level, int index, Count count, const char* indexError,
                         std::string& held, Read read) {
    return guardedExport(kEmptyText, [&]() -> const char* {
        Context* context;
        DebugLevelView view;
        if (!levelOf(handle, level, context, view)) return kEmptyText;
        if (index < 0 || index >= count(view)) {
            setError(kErrContext, "%s", indexError);
            return kEmptyText;
        }
        held = read(*context, view);
        return held.c_str();
    });
}

// Debugging switched on or off for the context of a handle: 1, or 0 with code 7.
template <class Switch>
int switchDebugging(KRL_Context handle, Switch change) {
    return guardedExport(0, [&] {
        Context* context = engine().findContext(handle);
        if (!context) return 0;
        change(*context);
        return 1;
    });
}

}  // namespace

extern "C" {

int KRL_StartDebug(KRL_Context context) {
    return switchDebugging(context, [](Context& c) { c.startDebug(); });
}

int KRL_EndDebug(KRL_Context context) {
    return switchDebugging(context, [](Context& c) { c.endDebug(); });
}

int KRL_GetContextStackHeight(KRL_Context context) {
    return guardedExport(-1, [&] {
        const Context* found = engine().findContext(context);
        return found ? debugStackHeight(*found) : -1;
    });
}

const char* KRL_GetContextFuncName(KRL_Context context, int level) {
    return levelText(context, level, [](const DebugLevelView& v) { return v.record->signature.shortName().data(); });
}

const char* KRL_GetContextModuleName(KRL_Context context, int level) {
    return levelText(context, level, [](const DebugLevelView& v) { return v.mapping->module->name.c_str(); });
}

const char* KRL_GetContextSourceFileName(KRL_Context context, int level) {
    return levelText(context, level, [](const DebugLevelView& v) { return sourceFileAt(*v.record, v.offset).c_str(); });
}

int KRL_GetContextSourceLine(KRL_Context context, int level) {
    return guardedExport(-1, [&] {
        Context* found;
        DebugLevelView view;
        if (!levelOf(context, level, found, view) || !view.record) return -1;
        return static_cast<int>(sourceLineAt(*view.record, view.offset));
    });
}

int KRL_CountContextLocals(KRL_Context context, int level) { return levelCount(context, level, debugLocalCount); }

int KRL_CountContextGlobals(KRL_Context context, int level) { return levelCount(context, level, debugGlobalCount); }

const char* KRL_GetContextLocalVarName(KRL_Context context, int level, int index) {
    return variableText(context, level, index, debugLocalCount, "Invalid local variable index", engine().debugName,
                        [&](const Context&, const DebugLevelView& v) { return std::string(debugLocalName(v, index)); });
}

const char* KRL_GetContextLocalVarDesc(KRL_Context context, int level, int index) {
    return variableText(context, level, index, debugLocalCount, "Invalid local variable index", engine().debugValue,
                        [&](const Context& c, const DebugLevelView& v) { return debugLocalDescription(c, v, index); });
}

const char* KRL_GetContextGlobalVarName(KRL_Context context, int level, int index) {
    return variableText(context, level, index, debugGlobalCount, "Invalid global variable index", engine().debugName,
                        [&](const Context&, const DebugLevelView& v) { return std::string(debugGlobalName(v, index)); });
}

const char* KRL_GetContextGlobalVarDesc(KRL_Context context, int level, int index) {
    return variableText(context, level, index, debugGlobalCount, "Invalid global variable index", engine().debugValue,
                        [&](const Context& c, const DebugLevelView& v) { return debugGlobalDescription(c, v, index); });
}

int KRL_SetBreakPoint(const char* sourceFile, int line, int on) {
    return guardedExport(0, [&] { return setBreakPoint(sourceFile ? sourceFile : "", line, on != 0) ? 1 : 0; });
}

int KRL_ClearBreakPoints(void) {
    return guardedExport(0, [] {
        engine().modules.clearBreakPoints();
        return 1;
    });
}

// The link's exports leave the last error as it is, even for an exception that escapes them: a host calls them
// right after a script error, whose message the host is about to report.
int KRL_OnDebugStep(void) {
    try {
        return engine().debugger.onDebugStep();
    } catch (...) {
        return 1;
    }
}

void KRL_FlushDebugLog(void) {
    try {
        engine().debugger.flushLog();
    } catch (...) {
    }
}

void KRL_DebugLog(const char* message, const char* sourceFile, int line) {
    try {
        engine().debugger.log(message ? message : "", sourceFile ? sourceFile : "", line);
    } catch (...) {
    }
}

void KRL_ReportDebugError(const char* message) {
    try {
        engine().debugger.reportError(message ? message : "");
    } catch (...) {
    }
}

}  // extern "C"
