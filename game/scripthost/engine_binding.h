// The game's binding of the script engine library. The game never links against the engine: it loads the library
// by name at run time, the first time any export is called, and looks the exports it uses up by name, in a fixed
// order. A library or an export that cannot be found ends the program ("Cannot load shared library 'kestrel'",
// "Cannot find function 'NAME'", naming the first export missing).
//
// The exports are reached through kestrel() with the engine's own argument types, or through the host functions
// below, which take and return the game's strings (a null text from the engine reads as ""). The exports that
// take an engine context are offered with host context handles by host_contexts.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/include/kestrel.h"
#include "game/base/split_text.h"

namespace game {

// The exports the game binds, in the order it binds them: every export of the engine's table but
// KRL_GetContextCmdSetName, which the game answers from its own context record (host_contexts.h).
#define KRL_BOUND_EXPORTS(X) \
    X(KRL_SelectContext) X(KRL_CreateContext) X(KRL_DeleteContext) X(KRL_SetContextDynamic) X(KRL_IsContextDynamic) \
    X(KRL_StartDebug) X(KRL_EndDebug) X(KRL_GetContextStackHeight) X(KRL_GetContextFuncName) \
    X(KRL_GetContextModuleName) X(KRL_GetContextSourceFileName) X(KRL_GetContextSourceLine) X(KRL_CountContextLocals) \
    X(KRL_GetContextLocalVarName) X(KRL_GetContextLocalVarDesc) X(KRL_CountContextGlobals) \
    X(KRL_GetContextGlobalVarName) X(KRL_GetContextGlobalVarDesc) X(KRL_CountContexts) X(KRL_GetContext) \
    X(KRL_DeleteAllContexts) X(KRL_GetSelectedContext) X(KRL_GetEntryPoint) X(KRL_FindEntryPoint) X(KRL_MapModule_) \
    X(KRL_CountMappedModules) X(KRL_GetMappedModule) X(KRL_FindMappedModule) X(KRL_I2IMap_Create_) \
    X(KRL_I2IMap_Delete_) X(KRL_I2IMap_Find_) X(KRL_I2IMap_Insert_) X(KRL_I2IMap_SetValue_) X(KRL_I2IMap_GetValue_) \
    X(KRL_I2IMap_Erase_) X(KRL_I2IMap_Clear_) X(KRL_ReplaceModule) X(KRL_CountImportedModules) \
    X(KRL_GetImportedModule) X(KRL_GenerateDoc) X(KRL_CountModuleAnnotations) X(KRL_GetModuleAnnotationName) \
    X(KRL_GetModuleAnnotationValue) X(KRL_FindModuleAnnotationByName) X(KRL_SignModule) X(KRL_AddModuleSignature) \
    X(KRL_ClearModuleSignatures) X(KRL_SetBreakPoint) X(KRL_ClearBreakPoints) X(KRL_GetVersion) \
    X(KRL_GetModuleCmdSetName) X(KRL_RunWithTimeOut) X(KRL_StartTimeOut) X(KRL_SetRepository) X(KRL_GetRepository) \
    X(KRL_SetLastError) X(KRL_GetLastError) X(KRL_GetLastErrorMsg) X(KRL_LoadCommandSet) X(KRL_CreateCommandSet) \
    X(KRL_DeleteCommandSet) X(KRL_GenerateInvoker) X(KRL_CountInvokerGenerators) X(KRL_GetInvokerGeneratorName) \
    X(KRL_GetInvokerGeneratorDescr) X(KRL_GetInvokerGeneratorFileExtCount) X(KRL_GetInvokerGeneratorFileExt) \
    X(KRL_CompileFile) X(KRL_CompileString) X(KRL_LoadModule) X(KRL_ReleaseModule) X(KRL_SelectEntryPoint) \
    X(KRL_GetSelectedEntryPoint) X(KRL_Run) X(KRL_FindFunction) X(KRL_SaveModule) X(KRL_GetModuleName) \
    X(KRL_CountFunctions) X(KRL_GetFunctionName) X(KRL_GetFullFuncName) X(KRL_PushInt) X(KRL_PushFloat) \
    X(KRL_PushString) X(KRL_PopInt) X(KRL_PopFloat) X(KRL_PopString) X(KRL_GetStackTrace) X(KRL_GarbageCollect_) \
    X(KRL_OnDebugStep) X(KRL_FlushDebugLog) X(KRL_DebugLog) X(KRL_ReportDebugError)

// One function pointer per bound export, named after the export.
struct KestrelApi {
#define KRL_BOUND_POINTER(name) decltype(&::name) name = nullptr;
    KRL_BOUND_EXPORTS(KRL_BOUND_POINTER)
#undef KRL_BOUND_POINTER
};

// The exports. Before the library is bound each pointer calls KRL_BindLibrary_ and then the export, so the first
// call of any export binds the library and proceeds as if it had been bound all along.
const KestrelApi& kestrel();

// Replaces the folders searched for the library with the pieces of `folders` split at "|". Until it is called the
// search tries "." and then "" (the system's own search path).
void KRL_SetLibraryFolders_(const std::string& folders);

// The library "lib" + name + ".so" loaded from the first folder that has it (unset: "." then ""); ends the
// program when no folder has it.
void* KRL_LoadSharedLibrary_(const std::string& name, const std::optional<std::vector<std::string>>& folders);
// The address of the library's export `name`; ends the program when the library has no such export.
void* KRL_GetLibraryFunction_(void* library, const std::string& name);
// Loads the library "kestrel" and binds the exports in the order of KRL_BOUND_EXPORTS, once; later calls return at
// once.
void KRL_BindLibrary_();
// Whether the library has been loaded and bound.
bool KRL_LibraryLoaded_();

// ---- Host functions: the exports with the game's strings and integer handles ----

// A text the engine returned, copied ("" for none).
inline std::string hostText(const char* text) { return text ? std::string(text) : std::string(); }

inline int32_t KRL_SetLastError(int32_t code, const std::string& message) {
    return kestrel().KRL_SetLastError(code, message.c_str());
}
inline int32_t KRL_GetLastError() { return kestrel().KRL_GetLastError(); }
inline std::string KRL_GetLastErrorMsg() { return hostText(kestrel().KRL_GetLastErrorMsg()); }
inline int32_t KRL_SetRepository(const std::string& folder, int32_t kinds) {
    return kestrel().KRL_SetRepository(folder.c_str(), kinds);
}

inline int32_t KRL_CreateCommandSet(const std::string& definition) {
    return static_cast<int32_t>(kestrel().KRL_CreateCommandSet(definition.c_str()));
}
inline int32_t KRL_LoadCommandSet(const std::string& fileName) {
    return static_cast<int32_t>(kestrel().KRL_LoadCommandSet(fileName.c_str()));
}
inline int32_t KRL_DeleteCommandSet(int32_t commandSet) {
    return kestrel().KRL_DeleteCommandSet(static_cast<KRL_CommandSet>(commandSet));
}

inline int32_t KRL_CompileFile(const std::string& scriptFile, int32_t commandSet, const std::string& moduleName,
                               int32_t flags) {
    return static_cast<int32_t>(kestrel().KRL_CompileFile(scriptFile.c_str(), static_cast<KRL_CommandSet>(commandSet),
                                                          moduleName.c_str(), flags));
}
inline int32_t KRL_CompileString(const std::string& text, int32_t commandSet, const std::string& moduleName,
                                 int32_t flags) {
    return static_cast<int32_t>(kestrel().KRL_CompileString(text.c_str(), static_cast<KRL_CommandSet>(commandSet),
                                                            moduleName.c_str(), flags));
}
inline int32_t KRL_LoadModule(const std::string& name) {
    return static_cast<int32_t>(kestrel().KRL_LoadModule(name.c_str()));
}
inline int32_t KRL_ReleaseModule(int32_t module) {
    return kestrel().KRL_ReleaseModule(static_cast<KRL_Module>(module));
}
inline int32_t KRL_SaveModule(int32_t module) { return kestrel().KRL_SaveModule(static_cast<KRL_Module>(module)); }
inline int32_t KRL_ReplaceModule(int32_t module, int32_t newModule) {
    return kestrel().KRL_ReplaceModule(static_cast<KRL_Module>(module), static_cast<KRL_Module>(newModule));
}
inline std::string KRL_GetModuleName(int32_t module) {
    return hostText(kestrel().KRL_GetModuleName(static_cast<KRL_Module>(module)));
}

inline int32_t KRL_SelectEntryPoint(int32_t entryPoint) { return kestrel().KRL_SelectEntryPoint(entryPoint); }
inline int32_t KRL_Run() { return kestrel().KRL_Run(); }
inline int32_t KRL_RunWithTimeOut() { return kestrel().KRL_RunWithTimeOut(); }
inline int32_t KRL_StartTimeOut(int32_t milliseconds) { return kestrel().KRL_StartTimeOut(milliseconds); }
inline int32_t KRL_PushInt(int32_t value) { return kestrel().KRL_PushInt(value); }
inline int32_t KRL_PushFloat(float value) { return kestrel().KRL_PushFloat(value); }
inline int32_t KRL_PushString(const std::string& text) { return kestrel().KRL_PushString(text.c_str()); }
inline int32_t KRL_PopInt() { return kestrel().KRL_PopInt(); }
inline float KRL_PopFloat() { return kestrel().KRL_PopFloat(); }
inline std::string KRL_PopString() { return hostText(kestrel().KRL_PopString()); }

inline int32_t KRL_SetBreakPoint(const std::string& file, int32_t line, int32_t on) {
    return kestrel().KRL_SetBreakPoint(file.c_str(), line, on);
}
inline int32_t KRL_OnDebugStep() { return kestrel().KRL_OnDebugStep(); }
inline void KRL_FlushDebugLog() { kestrel().KRL_FlushDebugLog(); }
inline void KRL_ReportDebugError(const std::string& text) { kestrel().KRL_ReportDebugError(text.c_str()); }

inline int32_t KRL_I2IMap_Create_() { return static_cast<int32_t>(kestrel().KRL_I2IMap_Create_()); }
inline void KRL_I2IMap_Delete_(int32_t map) { kestrel().KRL_I2IMap_Delete_(static_cast<KRL_I2IMap>(map)); }
inline int32_t KRL_I2IMap_Find_(int32_t map, int32_t key) {
    return static_cast<int32_t>(kestrel().KRL_I2IMap_Find_(static_cast<KRL_I2IMap>(map), key));
}
inline int32_t KRL_I2IMap_Insert_(int32_t map, int32_t key, int32_t value) {
    return kestrel().KRL_I2IMap_Insert_(static_cast<KRL_I2IMap>(map), key, value);
}
inline int32_t KRL_I2IMap_GetValue_(int32_t cell) {
    return kestrel().KRL_I2IMap_GetValue_(static_cast<KRL_I2ICell>(cell));
}
inline int32_t KRL_I2IMap_Erase_(int32_t map, int32_t key) {
    return kestrel().KRL_I2IMap_Erase_(static_cast<KRL_I2IMap>(map), key);
}
inline int32_t KRL_I2IMap_Clear_(int32_t map) { return kestrel().KRL_I2IMap_Clear_(static_cast<KRL_I2IMap>(map)); }

}  // namespace game
