/* The table of every function the script engine exports: result type, plain name and parameter list, written
   once, each with its contract (what it takes, what it answers, how it fails, how long a text it returns lives).
   The rules every export shares stand in kestrel.h. kestrel.h turns the table into the C declarations, the build
   turns it into the libraries' version script, and the engine's tests check the exported symbol set against it.
   Include it only through kestrel.h or with KRL_EXPORT(result, name, params) defined. */

/* ---- Errors and version ---- */

/* The constant KRL_VERSION. */
KRL_EXPORT(int, KRL_GetVersion, (void))
/* Stores the code and a copy of the message (taken as it stands, "%" included; NULL: empty) as the last error and
   returns the number of characters stored (a message is cut to 2047). Code 0 with "" clears the error. */
KRL_EXPORT(int, KRL_SetLastError, (int code, const char* message))
/* The code of the last error, 0 for none. */
KRL_EXPORT(int, KRL_GetLastError, (void))
/* The message of the last error ("" for none); valid until the next error is set. */
KRL_EXPORT(const char*, KRL_GetLastErrorMsg, (void))

/* ---- Repositories: the module, script and command-set folders. Names resolve inside a root and never reach
   outside it; without a root they resolve against the current folder with no containment (absolute paths and
   ".." are taken as they are, also in Include lines). Names may use "\" or "/". ---- */

/* Sets the root folder of the repositories chosen by the bits of kinds (KRL_REPOSITORY_*), taking module, script
   and command set in that order ("" removes the roots); 1, or 0 with code 1 "Couldn't set ... repository, invalid
   path" at the first folder that does not exist (roots set before it stay set). */
KRL_EXPORT(int, KRL_SetRepository, (const char* folder, int kinds))
/* The root folder of the repository of that kind (kind & 7 = KRL_REPOSITORY_*), its canonical path ending in "/",
   owned by the engine; "" with no error for no root or any other kind. */
KRL_EXPORT(const char*, KRL_GetRepository, (int kind))

/* ---- Command sets ---- */

/* Parses a command-set text and returns the new set's handle; 0 with code 2 "Command set parse error..." or, for
   an Include line whose file of the command-set repository cannot be opened, code 3 "Command set parse error:
   unable to open file '%s'". One parse reads at most 4096 included files and 64 MB through Include lines. The
   option line "!heapLimit N" sets the most memory, in MB, that scripts' texts, objects, arrays, built-in containers
   (dictionaries, lists, bags, object handles) and object reads and writes in progress may hold in the engine while
   a context made for the set is selected (1024 when no set gives one); past it a run fails with code 1 "Out of
   memory". */
KRL_EXPORT(KRL_CommandSet, KRL_CreateCommandSet, (const char* definition))
/* As KRL_CreateCommandSet for a file of the command-set repository; 0 with code 3 "Command set file '%s' not
   found". */
KRL_EXPORT(KRL_CommandSet, KRL_LoadCommandSet, (const char* fileName))
/* Destroys the set; 1, or 0 with code 4 "Invalid command set handle" (also for the set the engine keeps for its
   generator scripts). Modules compiled against it stay as they are. */
KRL_EXPORT(int, KRL_DeleteCommandSet, (KRL_CommandSet commandSet))

/* ---- Compilation (both clear the last error on entry) ---- */

/* As KRL_CompileString for a file of the script repository, whose full path names it in compile errors. 0 also
   with code 3 "Script file '%s', not found" or code 3 "Source file '%s' not found" (it cannot be read). */
KRL_EXPORT(KRL_Module, KRL_CompileFile,
           (const char* scriptFile, KRL_CommandSet commandSet, const char* destinationFile, int flags))
/* Compiles the script text against the command set into a module named by destinationFile's path in the module
   repository (flags: KRL_CF_*) and returns its handle, holding one reference of the host; nothing is written.
   Include lines name files of the script repository. 0 with code 1 "Invalid destination file '%s'" (its folder
   does not exist there), code 4 "Invalid Command set handle", code 2 and "Line %d of file '%s': ..." for a compile
   error (the line of the token or statement at fault; "Included files nested too deeply" past 20 open includes,
   "Too many included files ..." or "Included files too large ..." past 4096 files or 64 MB read through Include
   lines in one compile),
   or code 1 "Module '%s' already loaded". */
KRL_EXPORT(KRL_Module, KRL_CompileString,
           (const char* scriptText, KRL_CommandSet commandSet, const char* destinationFile, int flags))

/* ---- Modules ---- */

/* Loads a module file of the module repository, or takes the module already loaded from that path (names that
   differ only in case find one file); its handle with one more reference of the host. Its code is verified when
   it is mapped. Clears the last error on entry. 0 with code 3 "Module '%s' not found", code 1 "Invalid module file
   format", or, for a file with an accepted signature, code 1 "Signature mismatch for module %s". */
KRL_EXPORT(KRL_Module, KRL_LoadModule, (const char* moduleName))
/* Drops one reference of the host; the module is destroyed when no reference of the host and no mapping is left.
   1; 0 with code 5 "Invalid module handle", or code 5 "Module '%s' holds no reference of the host to release". */
KRL_EXPORT(int, KRL_ReleaseModule, (KRL_Module module))
/* Writes the module file under the module's name in the module repository, replacing an old file only once the
   new one is complete; 1, or 0 with code 5, code 3 "Unable to find file '%s'" (its folder does not exist there or
   the file cannot be created) or code 1 "Write error (file '%s')" (it could not be written whole), each naming the
   file by the module's name; a file that was there keeps its bytes. */
KRL_EXPORT(int, KRL_SaveModule, (KRL_Module module))
/* The module's name; NULL with code 5 "Invalid module handle". */
KRL_EXPORT(const char*, KRL_GetModuleName, (KRL_Module module))
/* The name of the command set the module was compiled against; NULL with code 5. */
KRL_EXPORT(const char*, KRL_GetModuleCmdSetName, (KRL_Module module))
/* The number of functions (the main program is function 0); -1 with code 5. */
KRL_EXPORT(int, KRL_CountFunctions, (KRL_Module module))
/* The function's short name; NULL with code 5, or NULL with no error for an index outside the functions. */
KRL_EXPORT(const char*, KRL_GetFunctionName, (KRL_Module module, int functionIndex))
/* The function's full name (name and signature); failures as KRL_GetFunctionName. */
KRL_EXPORT(const char*, KRL_GetFullFuncName, (KRL_Module module, int functionIndex))
/* The index of the first function whose full name (when the name holds "(") or short name equals the name, case
   ignored; -1 with code 5, or -1 with code 1 "Function '%s' not found". */
KRL_EXPORT(int, KRL_FindFunction, (KRL_Module module, const char* name))
/* The number of module annotations; 0 with code 5. */
KRL_EXPORT(int, KRL_CountModuleAnnotations, (KRL_Module module))
/* The annotation's name; NULL with code 5, or "" with code 1 "Invalid module annotation index.". */
KRL_EXPORT(const char*, KRL_GetModuleAnnotationName, (KRL_Module module, int annotationIndex))
/* The annotation's value; failures as KRL_GetModuleAnnotationName. */
KRL_EXPORT(const char*, KRL_GetModuleAnnotationValue, (KRL_Module module, int annotationIndex))
/* The value of the first annotation of that name (case ignored); NULL with code 5, or "" with no error when none
   matches. */
KRL_EXPORT(const char*, KRL_FindModuleAnnotationByName, (KRL_Module module, const char* name))
/* The number of modules the module imports; 0 with code 5. */
KRL_EXPORT(int, KRL_CountImportedModules, (KRL_Module module))
/* The name of the imported module; NULL with code 5, or "" with code 1 "Invalid index". */
KRL_EXPORT(const char*, KRL_GetImportedModule, (KRL_Module module, int importIndex))
/* Replaces a loaded module by a recompiled one in every context that maps it; 1 when replaced, else 0 (code 5 for
   an invalid handle, code 1 for a replacement that cannot be made, both modules unchanged). Both modules need
   KRL_CF_VARIABLES_INFO; the new one must be mapped nowhere and held by the host alone, and goes with the call. The
   old handle stays valid and keeps its name; mappings keep their globals and objects. */
KRL_EXPORT(int, KRL_ReplaceModule, (KRL_Module oldModule, KRL_Module newModule))

/* ---- Module signatures (in the runtime edition KRL_SignModule fails with code 1 "Function KRL_SignModule
   disabled") ---- */

/* The signature of a module file of the module repository as 32 lower-case hexadecimal digits, valid until the
   next call; "" with code 3 "File %.256s not found" or code 1 "Read error (file '%.256s')". */
KRL_EXPORT(const char*, KRL_SignModule, (const char* moduleName))
/* Records the signature (compared without regard to case) that the module file of that name in the module
   repository must have to be loaded; the result has no meaning. */
KRL_EXPORT(int, KRL_AddModuleSignature, (const char* moduleName, const char* signature))
/* Forgets every recorded signature; the result has no meaning. */
KRL_EXPORT(int, KRL_ClearModuleSignatures, (void))

/* ---- Contexts ---- */

/* Creates a context for the command set (dynamic non-zero: command ids are resolved by name when first called)
   and returns its handle; it becomes the selected context when none is. 0 with code 4 "Invalid command set
   handle". */
KRL_EXPORT(KRL_Context, KRL_CreateContext, (KRL_CommandSet commandSet, int dynamic))
/* Deletes the context (deselecting it), ending its mappings and keeping its stack trace for KRL_GetStackTrace.
   0: nothing happens; an invalid handle sets code 7 "Invalid context handle". */
KRL_EXPORT(void, KRL_DeleteContext, (KRL_Context context))
/* Deletes every context; 1. */
KRL_EXPORT(int, KRL_DeleteAllContexts, (void))
/* The number of live contexts. */
KRL_EXPORT(int, KRL_CountContexts, (void))
/* The handle of the live context at that position, in creation order; 0 with code 1 "Invalid index". */
KRL_EXPORT(KRL_Context, KRL_GetContext, (int index))
/* Selects the context that the value, entry-point and run exports act on (0 deselects); 1, or 0 with code 7. */
KRL_EXPORT(int, KRL_SelectContext, (KRL_Context context))
/* The selected context, 0 for none. */
KRL_EXPORT(KRL_Context, KRL_GetSelectedContext, (void))
/* 1 for a dynamic context, 0 for a static one; 0 with code 7. */
KRL_EXPORT(int, KRL_IsContextDynamic, (KRL_Context context))
/* Switches the context to static (commandSet 0: the command set it holds is deleted) or to dynamic with the given
   set, which must carry the name the context was created with (case ignored); a context that still holds a set
   keeps it. A dynamic context finds each command a module calls by name in its set, on the command's first call;
   commands found in a set the context held before are found again in the new one. 1; 0 with code 7, code 4, or
   code 1 "Error in 'KRL_SetContextDynamic', the command set file doesn't match ..." (the context unchanged). */
KRL_EXPORT(int, KRL_SetContextDynamic, (KRL_Context context, KRL_CommandSet commandSet))
/* The name of the command set the context was created with; "" with code 7. */
KRL_EXPORT(const char*, KRL_GetContextCmdSetName, (KRL_Context context))
/* Maps the module into the context: maps the modules it imports first (loaded from the module repository when
   the context has no mapping of them), verifies its code, makes its globals and links its command bindings; the
   mapping holds the module and its imports until the context ends. Clears the last error on entry. 1; 0 with code
   5 (checked first), code 7, "Cannot map module '%s': ..." (code 1, naming the function and offset for code the
   verifier refuses), code 1 for an import that cannot be mapped or linked ("Imported module '%s' not found", a
   cyclic import, "Fields of class '%s' from module '%s' (imported by module '%s') have been modified; ..."), or
   code 1 "Unable to map module". */
KRL_EXPORT(int, KRL_MapModule_, (KRL_Context context, KRL_Module module))
/* The number of mappings in the context; -1 with code 7. */
KRL_EXPORT(int, KRL_CountMappedModules, (KRL_Context context))
/* The module of the mapping at that index; 0 with code 7 or code 1 "Invalid mapped module index". */
KRL_EXPORT(KRL_Module, KRL_GetMappedModule, (KRL_Context context, int mappedModuleIndex))
/* The module of the first mapping whose module name equals the name (case ignored); 0 with code 7 or code 1
   "Module '%s' not found". */
KRL_EXPORT(KRL_Module, KRL_FindMappedModule, (KRL_Context context, const char* moduleName))
/* Collects the context's unreachable script objects: 0 nothing (more) to do, 1 a Delete method is due and the host
   runs it with KRL_Run (the context must be the selected one), -1 error (code 13 "Stack overflow"); 0 with code 7.
   A context collects only while a function is current (inside a command, or as a main program returns) and only
   when an object was made since its last collection; while a Delete run is under way it answers 0. */
KRL_EXPORT(int, KRL_GarbageCollect_, (KRL_Context context))

/* ---- Entry points, values and running (all but the first two act on the selected context; without one they
   fail with code 7 "No context selected") ---- */

/* The entry-point handle of the function in the context's last mapping of the module (mapping index in bits 0-15,
   function index in bits 16-31). -1 with code 5 (checked first) or code 7; 0 with no error when the module is not
   mapped there; 0 with code 1 "Invalid index" or "Maximum number of functions or mapped module reached (65535)". */
KRL_EXPORT(int, KRL_GetEntryPoint, (KRL_Context context, KRL_Module module, int functionIndex))
/* As KRL_GetEntryPoint for the function found as KRL_FindFunction finds it; -1 on every failure (code 5, code 7,
   code 1 "Function '%s' not found", code 1 for indexes beyond 65535). */
KRL_EXPORT(int, KRL_FindEntryPoint, (KRL_Context context, KRL_Module module, const char* functionName))
/* Makes the entry point the function the next run enters, above whatever state the context is in (a host may call
   into the script while a run waits on a command); the host pushes the arguments first, last argument last. Above
   a run that stands (waiting on the host, or ended with -1) the arguments are only cells above what that run owns,
   so its own values never become arguments (the arguments of the request or command it waits on, and the place of
   the answer, are the host's). After a run of the context ended with -1 it first lets that run go (see KRL_Run).
   1; 0 with no error for -1; 0 with code 1 "Module mapping not initialized (the main program was not called)",
   code 1 "The entry point '%s' takes more arguments than the host pushed", or code 13 "Stack overflow"; a refusal
   for missing arguments leaves the context as it was. */
KRL_EXPORT(int, KRL_SelectEntryPoint, (int entryPoint))
/* The entry-point handle of the selected context's current function; -1 when none. */
KRL_EXPORT(int, KRL_GetSelectedEntryPoint, (void))
/* Push a value on the selected context's int, float or string stack (the text is copied). KRL_PushInt answers
   the value, KRL_PushFloat its bits as an int, KRL_PushString 1; each answers 0 with code 7 or with code 13 "Stack
   overflow" when the stack (4096 cells) is full. */
KRL_EXPORT(int, KRL_PushInt, (int value))
KRL_EXPORT(int, KRL_PushFloat, (float value))
KRL_EXPORT(int, KRL_PushString, (const char* text))
/* Pop the top value of the selected context's int, float or string stack; 0, 0.0 or "" with code 7 or code 1
   "Value stack is empty". The host pops only its own cells: above a run that stands (waiting on a request or
   command, at a debugger stop, suspended, or ended with -1) they are the cells above what that run owns, as for
   KRL_SelectEntryPoint (a request's or command's arguments and the place of its answer are the host's), and a pop
   of the run's own cell answers as an empty stack does. The text of KRL_PopString is valid until the next
   KRL_PopString, and until then it stays charged to the script heap (the memory "!heapLimit" bounds, see
   KRL_CreateCommandSet). */
KRL_EXPORT(int, KRL_PopInt, (void))
KRL_EXPORT(float, KRL_PopFloat, (void))
KRL_EXPORT(const char*, KRL_PopString, (void))
/* Runs the selected context from where it stands. Results: 0 the selected entry point returned (its result on
   its stack) or the script stopped; -1 an error (the last error says which); 2 to 255 a request of the host-call
   protocol; 256 and above the id of a command to carry out. After a request or command the host pops its
   arguments and pushes its answer before running again; a run resumes only when the stacks are as the request
   needs them, else it fails with code 1 "Cannot resume the run: ..." and touches nothing. A run that ended with an
   error cannot be resumed, nor can a run it was called above while that one waited on a command; their frames and
   values stay for KRL_GetStackTrace and the debugging queries until the next KRL_SelectEntryPoint on the context,
   which lets them go with every other value on the context's stacks but those on top that the new entry point
   takes as its arguments (texts are freed, objects left to the next collection). The context then stands as
   between runs. */
KRL_EXPORT(int, KRL_Run, (void))
/* As KRL_Run, and answers 1 when the deadline set by KRL_StartTimeOut has passed; the run is then suspended and
   resumes with the stacks as it left them. */
KRL_EXPORT(int, KRL_RunWithTimeOut, (void))
/* Sets the selected context's deadline to that many milliseconds from now (-1: none); 1, or 0 with code 7. */
KRL_EXPORT(int, KRL_StartTimeOut, (int milliseconds))
/* The selected context's stack trace, innermost call first ("name <file:line>" lines joined by CR LF); with none
   selected, the trace of the context deleted last ("" before any). Valid until the next call. */
KRL_EXPORT(const char*, KRL_GetStackTrace, (void))

/* ---- Debugging. A context being debugged runs its modules' instrumented code: a run stops at breakpoints and
   steps with result 30, after which the host pushes what KRL_OnDebugStep answers and runs again. The run goes on
   where it stopped, taking that answer first, whatever ran above it meanwhile (entry points, Delete methods, with
   stops of their own) and however its module was instrumented again or replaced. Where a replacement's code has
   no line hook at the stop (its line table begins no line there, or it has no line information), the host still
   pushes the answer, and the next run takes it before the run goes on at the same instruction: 0 stops there
   again at once (result 30), 5 as below, 1 to 4 go on with that step. Level 0 is the current function, level k
   the caller k calls further out. The last four are the debugger link, which never touches the last error. ---- */

/* Starts and ends debugging the context (its modules are instrumented while any context debugs them); 1, or 0 with
   code 7. Once debugging ends, the context's runs standing at stops go on without the debugger's answer (the host
   pushes none). Debugging started again shows the variables of the frames that stood meanwhile. */
KRL_EXPORT(int, KRL_StartDebug, (KRL_Context context))
KRL_EXPORT(int, KRL_EndDebug, (KRL_Context context))
/* The number of call levels of the context (frames in use minus one, -1 with none in use); -1 with code 7. */
KRL_EXPORT(int, KRL_GetContextStackHeight, (KRL_Context context))
/* The function name, module name and source file at that call level ("" for a host level); "" with code 7
   "Invalid context handle" or "Invalid stack height". Owned by the library. */
KRL_EXPORT(const char*, KRL_GetContextFuncName, (KRL_Context context, int level))
KRL_EXPORT(const char*, KRL_GetContextModuleName, (KRL_Context context, int level))
KRL_EXPORT(const char*, KRL_GetContextSourceFileName, (KRL_Context context, int level))
/* The source line at that call level (a caller's: the line of its call; -1 for a host level); -1 with code 7. */
KRL_EXPORT(int, KRL_GetContextSourceLine, (KRL_Context context, int level))
/* The number of local variables (parameters first) of the function at that call level, 0 without variable
   information; -1 with code 7. */
KRL_EXPORT(int, KRL_CountContextLocals, (KRL_Context context, int level))
/* A local variable's name and value description, valid until the next debugging query that returns a text; the
   description is "" unless the context is debugging; "" with code 7 (also "Invalid local variable index"). Values
   read: a string in double quotes, a float with ".0" when whole, an int, host handle or function pointer as its
   number, an object as its text three levels deep with field names, an array as "". */
KRL_EXPORT(const char*, KRL_GetContextLocalVarName, (KRL_Context context, int level, int variableIndex))
KRL_EXPORT(const char*, KRL_GetContextLocalVarDesc, (KRL_Context context, int level, int variableIndex))
/* The number of global variables of the module of that call level, 0 without variable information; -1 with
   code 7. */
KRL_EXPORT(int, KRL_CountContextGlobals, (KRL_Context context, int level))
/* A global variable's name and value description, as the local-variable queries ("Invalid global variable
   index"). */
KRL_EXPORT(const char*, KRL_GetContextGlobalVarName, (KRL_Context context, int level, int variableIndex))
KRL_EXPORT(const char*, KRL_GetContextGlobalVarDesc, (KRL_Context context, int level, int variableIndex))
/* Sets (on non-zero) or clears a breakpoint at the line of the source file (any case), in the first loaded module,
   by name, whose debugged code has that line; an empty or null file means the selected context's current function,
   whose line 0 is its start (a host starts a run halted with "", 0, 1). 1 when one was set or cleared, else 0;
   never an error. */
KRL_EXPORT(int, KRL_SetBreakPoint, (const char* sourceFile, int line, int on))
/* Clears every breakpoint of every loaded module; the result has no meaning. */
KRL_EXPORT(int, KRL_ClearBreakPoints, (void))
/* After result 30: the step the host pushes before running again (0 stop again, 1 run on, 2 step over, 3 step
   into, 4 step out, 5 end the run at once as if the current function had returned its default result: the
   result lies on its stack and the call still stands, and a later run goes on in it once the host has taken that
   value), read from the debugger; 1 when no context is
   selected, it is not debugging or no debugger answers. The debugger listens on 127.0.0.1, port 10001 or the one
   KESTREL_DEBUGGER_PORT names; the program krldbgui is started first when it lies beside the library or in an
   absolute folder of PATH (one that does not listen within 1.5 s is ended and not started again for 30 s); a
   debugger that listens but does not take the connection within 5 s is not tried again for 30 s. A code that is
   no command answers 0. An update not taken, or a command not complete, within 5 s ends the session (the
   answer is then 1); the wait for a command to begin has no limit. An update's texts are cut to 4096 bytes. */
KRL_EXPORT(int, KRL_OnDebugStep, (void))
/* While the selected context is debugging: sends the pending log lines now; queues a log line (an empty file
   stands for the current file and line); reports a script error to the debugger and on stderr. Otherwise they do
   nothing. */
KRL_EXPORT(void, KRL_FlushDebugLog, (void))
KRL_EXPORT(void, KRL_DebugLog, (const char* message, const char* sourceFile, int line))
KRL_EXPORT(void, KRL_ReportDebugError, (const char* message))

/* ---- Integer maps (an invalid map or cell fails with code 1 "Invalid integer map handle" or "Invalid integer map
   value cell") ---- */

/* A new empty map. */
KRL_EXPORT(KRL_I2IMap, KRL_I2IMap_Create_, (void))
/* Deletes the map and invalidates its cells; 0: nothing happens. */
KRL_EXPORT(void, KRL_I2IMap_Delete_, (KRL_I2IMap map))
/* The value cell of the key (the same cell each time), 0 with no error when the key is absent. */
KRL_EXPORT(KRL_I2ICell, KRL_I2IMap_Find_, (KRL_I2IMap map, int key))
/* Adds the entry: 1, or 0 when the key is present (its value unchanged) or the map is invalid. */
KRL_EXPORT(int, KRL_I2IMap_Insert_, (KRL_I2IMap map, int key, int value))
/* Stores the value in the cell and answers the old one; 0 for an invalid cell. */
KRL_EXPORT(int, KRL_I2IMap_SetValue_, (KRL_I2ICell cell, int value))
/* The value in the cell; 0 for an invalid cell. */
KRL_EXPORT(int, KRL_I2IMap_GetValue_, (KRL_I2ICell cell))
/* Removes the key's entry and its cell: the number of entries removed (0 or 1). */
KRL_EXPORT(int, KRL_I2IMap_Erase_, (KRL_I2IMap map, int key))
/* Removes every entry and its cell: 1, or 0 for an invalid map. */
KRL_EXPORT(int, KRL_I2IMap_Clear_, (KRL_I2IMap map))

/* ---- Invoker generators and documentation (full edition; in the runtime edition each fails with code 1 "Function
   <name> disabled" and -1, "" or 0) ---- */

/* Fills the registry of invoker generators and answers its size: the two built-in generators, then one per generator
   module "invgen_*.bbm" of the module repository's folder not registered yet (known by folder and file name);
   entries are never removed. The last error is cleared before each new module is read, and a module that cannot be
   read is registered with its defaults and sets its error (code 3 "Module '%s' not found" when loading set none):
   after a count that read new modules the last error is what reading the last of them left (code 0 when it read
   cleanly); a count that read none leaves it as it was. Only this export fills the registry: the others address it
   by index from 0 to the count - 1 and leave the last error alone when they succeed. */
KRL_EXPORT(int, KRL_CountInvokerGenerators, (void))
/* The generator's name, description, number of file extensions and extension at the index; "" (0 for the count)
   with code 1 "Generator invoker index out of bounds", "" with code 1 "Invalid index" for an extension index
   outside the extensions. */
KRL_EXPORT(const char*, KRL_GetInvokerGeneratorName, (int generatorIndex))
KRL_EXPORT(const char*, KRL_GetInvokerGeneratorDescr, (int generatorIndex))
KRL_EXPORT(int, KRL_GetInvokerGeneratorFileExtCount, (int generatorIndex))
KRL_EXPORT(const char*, KRL_GetInvokerGeneratorFileExt, (int generatorIndex, int extensionIndex))
/* Writes the host-side invoker of the command set with the generator into the output file, through a new file beside
   it that replaces it only when the generation succeeded; 1, or 0 with the output file as it was and code 3 "Can't
   write source file '%s'", code 4 "Invalid Command set handle", code 1 "Generator invoker index out of bounds", or
   the generator's error (code 1 "Cannot generate invoker." when it set none; a generator script's own error, also
   of a handler run by another; code 1 when a script runs too long or writes too much; code 4 when an "invgen.bcs"
   of the command-set repository does not parse). A generator script may lack handlers: its generation succeeds and
   leaves the code 1 "Function '%s' not found" of the last handler it lacks. */
KRL_EXPORT(int, KRL_GenerateInvoker, (KRL_CommandSet commandSet, const char* outputFile, int generatorIndex))
/* Parses a script of the script repository against the command set (no module is made) and writes its XML
   documentation into the output file, every line ending in CR LF: the root text as the document's root attribute,
   a stylesheet line when styleSheet is not empty, class members up to the access level writerOption (0 public to
   3 private, below 0 none), and the items that are not exported when includeImplementation is not 0. 1, or 0 with
   code 3 "Script file '%s', not found", code 4 "Invalid Command set handle", code 3 "Source file '%s' not found",
   code 2 (compile errors, no file written), code 3 "Unable to open file '%s' for writing" or code 1 "Write error
   (file '%s')" (the document could not be written whole; a file that was there keeps its bytes). */
KRL_EXPORT(int, KRL_GenerateDoc,
           (const char* scriptFile, KRL_CommandSet commandSet, const char* outputFile, const char* root,
            const char* styleSheet, const char* styleSheetType, int writerOption, int includeImplementation))
