// Exports whose work is not built yet. Each answers with its failure result and sets code 1
// "Function <name> not implemented"; an export leaves this file when its work lands in its family's own file.
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

// Repositories
int KRL_SetRepository(const char*, int) { return exportNotBuilt(__func__, 0); }
const char* KRL_GetRepository(int) { return exportNotBuilt(__func__, kEmptyText); }

// Command sets
KRL_CommandSet KRL_LoadCommandSet(const char*) { return exportNotBuilt(__func__, KRL_CommandSet{0}); }

// Compilation
KRL_Module KRL_CompileFile(const char*, KRL_CommandSet, const char*, int) {
    return exportNotBuilt(__func__, KRL_Module{0});
}

// Modules
KRL_Module KRL_LoadModule(const char*) { return exportNotBuilt(__func__, KRL_Module{0}); }
int KRL_SaveModule(KRL_Module) { return exportNotBuilt(__func__, 0); }
int KRL_ReplaceModule(KRL_Module, KRL_Module) { return exportNotBuilt(__func__, 0); }

// Module signatures (signing itself is an edition export)
int KRL_AddModuleSignature(const char*, const char*) { return exportNotBuilt(__func__, 0); }
int KRL_ClearModuleSignatures(void) { return exportNotBuilt(__func__, 0); }

// Contexts
KRL_Context KRL_CreateContext(KRL_CommandSet, int) { return exportNotBuilt(__func__, KRL_Context{0}); }
void KRL_DeleteContext(KRL_Context) { exportNotBuilt(__func__); }
int KRL_DeleteAllContexts(void) { return exportNotBuilt(__func__, 0); }
int KRL_CountContexts(void) { return exportNotBuilt(__func__, 0); }
KRL_Context KRL_GetContext(int) { return exportNotBuilt(__func__, KRL_Context{0}); }
int KRL_SelectContext(KRL_Context) { return exportNotBuilt(__func__, 0); }
KRL_Context KRL_GetSelectedContext(void) { return exportNotBuilt(__func__, KRL_Context{0}); }
int KRL_IsContextDynamic(KRL_Context) { return exportNotBuilt(__func__, 0); }
int KRL_SetContextDynamic(KRL_Context, KRL_CommandSet) { return exportNotBuilt(__func__, 0); }
const char* KRL_GetContextCmdSetName(KRL_Context) { return exportNotBuilt(__func__, kEmptyText); }
int KRL_MapModule_(KRL_Context, KRL_Module) { return exportNotBuilt(__func__, 0); }
int KRL_CountMappedModules(KRL_Context) { return exportNotBuilt(__func__, -1); }
KRL_Module KRL_GetMappedModule(KRL_Context, int) { return exportNotBuilt(__func__, KRL_Module{0}); }
KRL_Module KRL_FindMappedModule(KRL_Context, const char*) { return exportNotBuilt(__func__, KRL_Module{0}); }
int KRL_GarbageCollect_(KRL_Context) { return exportNotBuilt(__func__, -1); }

// Entry points, values and running
int KRL_GetEntryPoint(KRL_Context, KRL_Module, int) { return exportNotBuilt(__func__, -1); }
int KRL_FindEntryPoint(KRL_Context, KRL_Module, const char*) { return exportNotBuilt(__func__, -1); }
int KRL_SelectEntryPoint(int) { return exportNotBuilt(__func__, 0); }
int KRL_GetSelectedEntryPoint(void) { return exportNotBuilt(__func__, -1); }
int KRL_PushInt(int) { return exportNotBuilt(__func__, 0); }
int KRL_PushFloat(float) { return exportNotBuilt(__func__, 0); }
int KRL_PushString(const char*) { return exportNotBuilt(__func__, 0); }
int KRL_PopInt(void) { return exportNotBuilt(__func__, 0); }
float KRL_PopFloat(void) { return exportNotBuilt(__func__, 0.0f); }
const char* KRL_PopString(void) { return exportNotBuilt(__func__, kEmptyText); }
int KRL_Run(void) { return exportNotBuilt(__func__, -1); }
int KRL_RunWithTimeOut(void) { return exportNotBuilt(__func__, -1); }
int KRL_StartTimeOut(int) { return exportNotBuilt(__func__, 0); }
const char* KRL_GetStackTrace(void) { return exportNotBuilt(__func__, kEmptyText); }

// Debugging
int KRL_StartDebug(KRL_Context) { return exportNotBuilt(__func__, 0); }
int KRL_EndDebug(KRL_Context) { return exportNotBuilt(__func__, 0); }
int KRL_GetContextStackHeight(KRL_Context) { return exportNotBuilt(__func__, -1); }
const char* KRL_GetContextFuncName(KRL_Context, int) { return exportNotBuilt(__func__, kEmptyText); }
const char* KRL_GetContextModuleName(KRL_Context, int) { return exportNotBuilt(__func__, kEmptyText); }
const char* KRL_GetContextSourceFileName(KRL_Context, int) { return exportNotBuilt(__func__, kEmptyText); }
int KRL_GetContextSourceLine(KRL_Context, int) { return exportNotBuilt(__func__, -1); }
int KRL_CountContextLocals(KRL_Context, int) { return exportNotBuilt(__func__, -1); }
const char* KRL_GetContextLocalVarName(KRL_Context, int, int) { return exportNotBuilt(__func__, kEmptyText); }
const char* KRL_GetContextLocalVarDesc(KRL_Context, int, int) { return exportNotBuilt(__func__, kEmptyText); }
int KRL_CountContextGlobals(KRL_Context, int) { return exportNotBuilt(__func__, -1); }
const char* KRL_GetContextGlobalVarName(KRL_Context, int, int) { return exportNotBuilt(__func__, kEmptyText); }
const char* KRL_GetContextGlobalVarDesc(KRL_Context, int, int) { return exportNotBuilt(__func__, kEmptyText); }
int KRL_SetBreakPoint(const char*, int, int) { return exportNotBuilt(__func__, 0); }
int KRL_ClearBreakPoints(void) { return exportNotBuilt(__func__, 0); }
int KRL_OnDebugStep(void) { return exportNotBuilt(__func__, 1); }
void KRL_FlushDebugLog(void) { exportNotBuilt(__func__); }
void KRL_DebugLog(const char*, const char*, int) { exportNotBuilt(__func__); }
void KRL_ReportDebugError(const char*) { exportNotBuilt(__func__); }

}  // extern "C"
