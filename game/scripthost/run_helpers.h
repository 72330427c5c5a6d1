// The host functions through which the game creates contexts of its command set "2961", maps modules and runs
// their main program, loads or compiles a script and runs one of its functions in one call, collects garbage,
// and calls the station games' script functions by entry point or by name; with them the small text helpers and
// the serialisation streams of the glue. Contexts are host context handles (host_contexts.h); entry points
// carry the mapped-module index in the low 16 bits and the function index in the high 16 bits, -1 for none.
// A function that selects another context for its work selects the previous one again before it returns.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The engine handle of the command set made from the "2961" text; 0 until the first context is created.
extern int32_t KRL_gMainCmdSet_;
// Numbers the temporary modules of KRL_HELPER_InterpretFile.
extern int32_t KRL_TempModuleCounter;

// A new context of the set "2961" (the set is made on first use); its host handle, or 0 with code 1 "Execution
// context creation failed : unable to create associated command set '2961'. Reason : " + the engine's message.
int32_t KRL_CreateContext(int32_t dynamic);

// Maps the module into the context and runs its main program ("_main"); with `startHalted` the engine breaks at
// its start. 1, or 0 when a step failed (the engine's last error says why).
int32_t KRL_MapModule(int32_t context, int32_t module, int32_t startHalted);

// Loads a module, runs its main program in a new context and then the named function (nothing more for "" or
// "_main"), and frees the module and the context. 1 when every step worked; the function's result stays on the
// engine's stacks.
int32_t KRL_HELPER_LoadAndInvoke(const std::string& moduleFile, const std::string& functionName, int32_t debug,
                                 int32_t startHalted, int32_t dynamic);
// As KRL_HELPER_LoadAndInvoke for a script compiled first against the command set of the file, into the module
// "___tmp_mod___" + counter + ".bbm"; the context is one of "2961" whatever set the script was compiled against.
int32_t KRL_HELPER_InterpretFile(const std::string& sourceFile, const std::string& commandSetFile,
                                 const std::string& functionName, int32_t compileFlags, int32_t debug,
                                 int32_t startHalted, int32_t dynamic);

// One garbage collection of the context (0: the selected one), running a scheduled script Delete method; 1, or 0
// on an error.
int32_t KRL_FlushMem(int32_t context);
// KRL_FlushMem on every context in order; with `flag` 0 it stops at the first failure, otherwise it goes on to the
// last context. 1 when all succeeded.
int32_t KRL_FlushMemAll(int32_t flag);

// Call wrappers of the station games' script functions (no arguments): select the entry point in the selected
// context, run it and pop its result. Entry point -1 gives 0 ("" for getInfo) with code 6 "Invalid entry point";
// a run that does not finish gives 0 or "".
int32_t KRL_Call_deinit(int32_t entryPoint);
std::string KRL_Call_getInfo(int32_t entryPoint);
int32_t KRL_Call_init(int32_t entryPoint);
int32_t KRL_Call_update(int32_t entryPoint);

// The entry point of the function in the named mapped module of the context (0: the selected context; "": the
// module mapped last); -1 when not found.
int32_t KRL_GetCallByNameEntryPoint_(int32_t context, const std::string& moduleName, const std::string& functionName);
int32_t KRL_CallByName_deinit(const std::string& moduleName, const std::string& functionName, int32_t context);
std::string KRL_CallByName_getInfo(const std::string& moduleName, const std::string& functionName, int32_t context);
int32_t KRL_CallByName_init(const std::string& moduleName, const std::string& functionName, int32_t context);
int32_t KRL_CallByName_update(const std::string& moduleName, const std::string& functionName, int32_t context);

// 1 when the texts are equal ignoring case. The decimal text of n.
int32_t KRL_StrIEq(const std::string& a, const std::string& b);
std::string KRL_IntToStr(int32_t n);
// Compiles the script against the command set of the file and saves the module in the module repository; 1 when
// it was written. Frees the command set and the module on every path.
int32_t KRL_CompileAndSaveModule_(const std::string& sourceFile, const std::string& commandSetFile,
                                  const std::string& moduleName, int32_t compileFlags);
void KRL_ClearLastError_();

// Serialisation streams: host handles of open files (0 when a file cannot be opened). Integers are written
// zigzag-coded in groups of 7 bits, most significant first, the last byte marked by its high bit; floats as 4
// bytes; texts as a 4-byte length and one byte per character.
int32_t KRL_OpenReadSerializationStream(const std::string& path);
int32_t KRL_OpenWriteSerializationStream(const std::string& path);
void KRL_CloseReadSerializationStream(int32_t stream);
void KRL_CloseWriteSerializationStream(int32_t stream);
void KRL_SerializeInt(int32_t stream, int32_t value);
void KRL_SerializeFloat(int32_t stream, float value);
void KRL_SerializeString(int32_t stream, const std::string& text);
int32_t KRL_UnserializeInt(int32_t stream);
float KRL_UnserializeFloat(int32_t stream);
std::string KRL_UnserializeString(int32_t stream);

}  // namespace game
