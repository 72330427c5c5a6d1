/* The table of every function the script engine exports: result type, plain name and parameter list, written
   once. kestrel.h turns it into the C declarations, the build turns it into the libraries' version script, and the
   engine's tests check the exported symbol set against it. Include it only through kestrel.h or with
   KRL_EXPORT(result, name, params) defined. */

/* Errors and version */
KRL_EXPORT(int, KRL_GetVersion, (void))
KRL_EXPORT(int, KRL_SetLastError, (int code, const char* message))
KRL_EXPORT(int, KRL_GetLastError, (void))
KRL_EXPORT(const char*, KRL_GetLastErrorMsg, (void))

/* Repositories */
KRL_EXPORT(int, KRL_SetRepository, (const char* folder, int kinds))
KRL_EXPORT(const char*, KRL_GetRepository, (int kind))

/* Command sets */
KRL_EXPORT(KRL_CommandSet, KRL_CreateCommandSet, (const char* definition))
KRL_EXPORT(KRL_CommandSet, KRL_LoadCommandSet, (const char* fileName))
KRL_EXPORT(int, KRL_DeleteCommandSet, (KRL_CommandSet commandSet))

/* Compilation */
KRL_EXPORT(KRL_Module, KRL_CompileFile,
           (const char* scriptFile, KRL_CommandSet commandSet, const char* destinationFile, int flags))
KRL_EXPORT(KRL_Module, KRL_CompileString,
           (const char* scriptText, KRL_CommandSet commandSet, const char* destinationFile, int flags))

/* Modules */
KRL_EXPORT(KRL_Module, KRL_LoadModule, (const char* moduleName))
KRL_EXPORT(int, KRL_ReleaseModule, (KRL_Module module))
KRL_EXPORT(int, KRL_SaveModule, (KRL_Module module))
KRL_EXPORT(const char*, KRL_GetModuleName, (KRL_Module module))
KRL_EXPORT(const char*, KRL_GetModuleCmdSetName, (KRL_Module module))
KRL_EXPORT(int, KRL_CountFunctions, (KRL_Module module))
KRL_EXPORT(const char*, KRL_GetFunctionName, (KRL_Module module, int functionIndex))
KRL_EXPORT(const char*, KRL_GetFullFuncName, (KRL_Module module, int functionIndex))
KRL_EXPORT(int, KRL_FindFunction, (KRL_Module module, const char* name))
KRL_EXPORT(int, KRL_CountModuleAnnotations, (KRL_Module module))
KRL_EXPORT(const char*, KRL_GetModuleAnnotationName, (KRL_Module module, int annotationIndex))
KRL_EXPORT(const char*, KRL_GetModuleAnnotationValue, (KRL_Module module, int annotationIndex))
KRL_EXPORT(const char*, KRL_FindModuleAnnotationByName, (KRL_Module module, const char* name))
KRL_EXPORT(int, KRL_CountImportedModules, (KRL_Module module))
KRL_EXPORT(const char*, KRL_GetImportedModule, (KRL_Module module, int importIndex))
KRL_EXPORT(int, KRL_ReplaceModule, (KRL_Module oldModule, KRL_Module newModule))

/* Module signatures */
KRL_EXPORT(const char*, KRL_SignModule, (const char* moduleName))
KRL_EXPORT(int, KRL_AddModuleSignature, (const char* moduleName, const char* signature))
KRL_EXPORT(int, KRL_ClearModuleSignatures, (void))

/* Contexts */
KRL_EXPORT(KRL_Context, KRL_CreateContext, (KRL_CommandSet commandSet, int dynamic))
KRL_EXPORT(void, KRL_DeleteContext, (KRL_Context context))
KRL_EXPORT(int, KRL_DeleteAllContexts, (void))
KRL_EXPORT(int, KRL_CountContexts, (void))
KRL_EXPORT(KRL_Context, KRL_GetContext, (int index))
KRL_EXPORT(int, KRL_SelectContext, (KRL_Context context))
KRL_EXPORT(KRL_Context, KRL_GetSelectedContext, (void))
KRL_EXPORT(int, KRL_IsContextDynamic, (KRL_Context context))
KRL_EXPORT(int, KRL_SetContextDynamic, (KRL_Context context, KRL_CommandSet commandSet))
KRL_EXPORT(const char*, KRL_GetContextCmdSetName, (KRL_Context context))
KRL_EXPORT(int, KRL_MapModule_, (KRL_Context context, KRL_Module module))
KRL_EXPORT(int, KRL_CountMappedModules, (KRL_Context context))
KRL_EXPORT(KRL_Module, KRL_GetMappedModule, (KRL_Context context, int mappedModuleIndex))
KRL_EXPORT(KRL_Module, KRL_FindMappedModule, (KRL_Context context, const char* moduleName))
KRL_EXPORT(int, KRL_GarbageCollect_, (KRL_Context context))

/* Entry points, values and running */
KRL_EXPORT(int, KRL_GetEntryPoint, (KRL_Context context, KRL_Module module, int functionIndex))
KRL_EXPORT(int, KRL_FindEntryPoint, (KRL_Context context, KRL_Module module, const char* functionName))
KRL_EXPORT(int, KRL_SelectEntryPoint, (int entryPoint))
KRL_EXPORT(int, KRL_GetSelectedEntryPoint, (void))
KRL_EXPORT(int, KRL_PushInt, (int value))
KRL_EXPORT(int, KRL_PushFloat, (float value))
KRL_EXPORT(int, KRL_PushString, (const char* text))
KRL_EXPORT(int, KRL_PopInt, (void))
KRL_EXPORT(float, KRL_PopFloat, (void))
KRL_EXPORT(const char*, KRL_PopString, (void))
KRL_EXPORT(int, KRL_Run, (void))
KRL_EXPORT(int, KRL_RunWithTimeOut, (void))
KRL_EXPORT(int, KRL_StartTimeOut, (int milliseconds))
KRL_EXPORT(const char*, KRL_GetStackTrace, (void))

/* Debugging */
KRL_EXPORT(int, KRL_StartDebug, (KRL_Context context))
KRL_EXPORT(int, KRL_EndDebug, (KRL_Context context))
KRL_EXPORT(int, KRL_GetContextStackHeight, (KRL_Context context))
KRL_EXPORT(const char*, KRL_GetContextFuncName, (KRL_Context context, int level))
KRL_EXPORT(const char*, KRL_GetContextModuleName, (KRL_Context context, int level))
KRL_EXPORT(const char*, KRL_GetContextSourceFileName, (KRL_Context context, int level))
KRL_EXPORT(int, KRL_GetContextSourceLine, (KRL_Context context, int level))
KRL_EXPORT(int, KRL_CountContextLocals, (KRL_Context context, int level))
KRL_EXPORT(const char*, KRL_GetContextLocalVarName, (KRL_Context context, int level, int variableIndex))
KRL_EXPORT(const char*, KRL_GetContextLocalVarDesc, (KRL_Context context, int level, int variableIndex))
KRL_EXPORT(int, KRL_CountContextGlobals, (KRL_Context context, int level))
KRL_EXPORT(const char*, KRL_GetContextGlobalVarName, (KRL_Context context, int level, int variableIndex))
KRL_EXPORT(const char*, KRL_GetContextGlobalVarDesc, (KRL_Context context, int level, int variableIndex))
KRL_EXPORT(int, KRL_SetBreakPoint, (const char* sourceFile, int line, int on))
KRL_EXPORT(int, KRL_ClearBreakPoints, (void))
KRL_EXPORT(int, KRL_OnDebugStep, (void))
KRL_EXPORT(void, KRL_FlushDebugLog, (void))
KRL_EXPORT(void, KRL_DebugLog, (const char* message, const char* sourceFile, int line))
KRL_EXPORT(void, KRL_ReportDebugError, (const char* message))

/* Integer maps */
KRL_EXPORT(KRL_I2IMap, KRL_I2IMap_Create_, (void))
KRL_EXPORT(void, KRL_I2IMap_Delete_, (KRL_I2IMap map))
KRL_EXPORT(KRL_I2ICell, KRL_I2IMap_Find_, (KRL_I2IMap map, int key))
KRL_EXPORT(int, KRL_I2IMap_Insert_, (KRL_I2IMap map, int key, int value))
KRL_EXPORT(int, KRL_I2IMap_SetValue_, (KRL_I2ICell cell, int value))
KRL_EXPORT(int, KRL_I2IMap_GetValue_, (KRL_I2ICell cell))
KRL_EXPORT(int, KRL_I2IMap_Erase_, (KRL_I2IMap map, int key))
KRL_EXPORT(int, KRL_I2IMap_Clear_, (KRL_I2IMap map))

/* Invoker generators and documentation */
KRL_EXPORT(int, KRL_CountInvokerGenerators, (void))
KRL_EXPORT(const char*, KRL_GetInvokerGeneratorName, (int generatorIndex))
KRL_EXPORT(const char*, KRL_GetInvokerGeneratorDescr, (int generatorIndex))
KRL_EXPORT(int, KRL_GetInvokerGeneratorFileExtCount, (int generatorIndex))
KRL_EXPORT(const char*, KRL_GetInvokerGeneratorFileExt, (int generatorIndex, int extensionIndex))
KRL_EXPORT(int, KRL_GenerateInvoker, (KRL_CommandSet commandSet, const char* outputFile, int generatorIndex))
KRL_EXPORT(int, KRL_GenerateDoc,
           (const char* scriptFile, KRL_CommandSet commandSet, const char* outputFile, const char* root,
            const char* styleSheet, const char* styleSheetType, int writerOption, int includeImplementation))
