// Exports whose work is not built yet. Each answers with its failure result and sets code 1
// "Function <name> not implemented"; an export leaves this file when its work lands in its family's own file.
#include "engine/runtime/export_guard.h"
#include "kestrel.h"

using namespace kestrel;

extern "C" {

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
