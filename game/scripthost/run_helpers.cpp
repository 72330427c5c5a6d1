// Creating "2961" contexts, mapping and running modules, the load-and-run helpers, garbage collection, the call
// wrappers of the station games' functions, and the serialisation streams of the glue.
#include "game/scripthost/run_helpers.h"

#include <memory>

#include "game/scripthost/command_set_2961.h"
#include "game/scripthost/engine_binding.h"
#include "game/scripthost/host_contexts.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Stays 0 until KRL_CreateContext first needs it. Later contexts share the one set, and a failed
// creation leaves 0, so the next call tries again.
int32_t KRL_gMainCmdSet_ = 0;
// Moves on only after a successful compile, so the name of a failed one is used again.
int32_t KRL_TempModuleCounter = 0;

namespace {

constexpr const char* kMainProgram = "_main";
constexpr int32_t kErrorInvalidEntryPoint = 6;

// Selects the context for the life of the scope, then selects the one that was selected before.
class ContextSwitch {
public:
    // The initialiser reads the old selection before the body changes it; the other way round, the
    // destructor would restore the new context.
    explicit ContextSwitch(int32_t context) : previous_(KRL_GetSelectedContext()) {
        selected_ = KRL_SelectContext(context) != 0;
    }
    ~ContextSwitch() { KRL_SelectContext(previous_); }
    // A copy would restore the old selection a second time, at the end of its own scope.
    ContextSwitch(const ContextSwitch&) = delete;
    ContextSwitch& operator=(const ContextSwitch&) = delete;
    bool selected() const { return selected_; }

private:
    int32_t previous_;
    bool selected_ = false;
};

// Runs the entry point to its end with the invoker; true when it finished.
bool runEntryPoint(int32_t entryPoint) { return KRL_SelectEntryPoint(entryPoint) != 0 && KRL_Invoke(0) == 1; }

// Steps 2 to 7 of the load-and-run helpers for a module the caller holds one reference of: runs its main program
// in a new "2961" context, then the named function; releases the module and deletes the context on every path.
int32_t runInNewContext(int32_t module, const std::string& functionName, int32_t debug, int32_t startHalted,
                        int32_t dynamic) {
    const int32_t context = KRL_CreateContext(dynamic);
    if (context == 0) {
        KRL_ReleaseModule(module);
        return 0;
    }
    int32_t result = 0;
    {
        // The inner block ends the switch before the context is deleted below, so the earlier
        // selection is back by then.
        const ContextSwitch selection(context);
        if (selection.selected()) {
            // Debugging has to start before KRL_MapModule, which already runs the main program.
            if (debug != 0) KRL_StartDebug(context);
            if (KRL_MapModule(context, module, startHalted) != 0) {
                // KRL_MapModule has just run the main program, so an empty name or "_main" in any
                // letter case counts as done; going on would run it twice.
                if (functionName.empty() || KRL_StrIEq(functionName, kMainProgram) != 0) {
                    result = 1;
                } else {
                    const int32_t entryPoint = KRL_FindEntryPoint(context, module, functionName);
                    result = entryPoint != -1 && runEntryPoint(entryPoint) ? 1 : 0;
                }
            }
        }
    }
    KRL_ReleaseModule(module);
    KRL_DeleteContext(context);
    return result;
}

// Runs a call wrapper's entry point; true when it finished and its result can be popped.
bool callEntryPoint(int32_t entryPoint) {
    // KRL_FindEntryPoint's -1 arrives here unchecked from the by-name wrappers, and this is where
    // it becomes error 6.
    if (entryPoint == -1) {
        KRL_SetLastError(kErrorInvalidEntryPoint, "Invalid entry point");
        return false;
    }
    return runEntryPoint(entryPoint);
}

// A 0 can mean that the call did not finish or that the function itself returned 0.
int32_t callForInt(int32_t entryPoint) { return callEntryPoint(entryPoint) ? KRL_PopInt() : 0; }

}  // namespace

int32_t KRL_CreateContext(int32_t dynamic) {
    if (KRL_gMainCmdSet_ == 0) {
        KRL_gMainCmdSet_ = KRL_CreateCommandSet(KRL_MAIN_CMD_SET_DEF_());
        if (KRL_gMainCmdSet_ == 0) {
            // The message is built before KRL_SetLastError runs, so it still contains the reason
            // that KRL_CreateCommandSet left behind.
            KRL_SetLastError(1,
                             "Execution context creation failed : unable to create associated command set '2961'. "
                             "Reason : " +
                                 KRL_GetLastErrorMsg());
            return 0;
        }
    }
    const int32_t context =
        KRL_CreateUninitializedContext_(KRL_gMainCmdSet_, kMainCommandSetName, dynamic, kMainCommandSetClassCount);
    KRL_SetClassDescendantCount_(context, kSystemClass, 0);
    KRL_SetClassDescendantCount_(context, kImageClass, 0);
    return context;
}

// Maps the module and runs its main program to the end, with the given context selected only for
// that time. A main program that does not finish gives 0 even though KRL_MapModule_ has succeeded
// by then.
int32_t KRL_MapModule(int32_t context, int32_t module, int32_t startHalted) {
    const ContextSwitch selection(context);
    if (!selection.selected() || KRL_MapModule_(context, module) == 0) return 0;
    const int32_t entryPoint = KRL_FindEntryPoint(context, module, kMainProgram);
    if (KRL_SelectEntryPoint(entryPoint) == 0) return 0;
    // Set between selecting the entry point and KRL_Invoke, because a halt requested later would
    // come after the main program had run.
    if (startHalted != 0) KRL_SetBreakPoint("", 0, 1);
    if (KRL_Invoke(0) != 1) return 0;
    // Takes the main program's result off and discards it, so that a later pop does not meet it.
    KRL_PopInt();
    return 1;
}

int32_t KRL_HELPER_LoadAndInvoke(const std::string& moduleFile, const std::string& functionName, int32_t debug,
                                 int32_t startHalted, int32_t dynamic) {
    const int32_t module = KRL_LoadModule(moduleFile);
    if (module == 0) return 0;
    return runInNewContext(module, functionName, debug, startHalted, dynamic);
}

int32_t KRL_HELPER_InterpretFile(const std::string& sourceFile, const std::string& commandSetFile,
                                 const std::string& functionName, int32_t compileFlags, int32_t debug,
                                 int32_t startHalted, int32_t dynamic) {
    const int32_t commandSet = KRL_LoadCommandSet(commandSetFile);
    if (commandSet == 0) return 0;
    const std::string moduleName = "___tmp_mod___" + std::to_string(KRL_TempModuleCounter) + ".bbm";
    const int32_t module = KRL_CompileFile(sourceFile, commandSet, moduleName, compileFlags);
    int32_t result = 0;
    if (module != 0) {
        // Raised before the module runs, so a nested call made during the run gets another name:
        // ___tmp_mod___0.bbm is followed by ___tmp_mod___1.bbm.
        ++KRL_TempModuleCounter;
        result = runInNewContext(module, functionName, debug, startHalted, dynamic);
    }
    // Reached after a failed compile too; after a run, the module and its context are already
    // gone.
    KRL_DeleteCommandSet(commandSet);
    return result;
}

// Context 0 stands for the selected one. The collector's -1 is a failure and 0 means nothing is
// left to run; after any other result the context is invoked, and that has to finish for a 1.
int32_t KRL_FlushMem(int32_t context) {
    if (context == 0) context = KRL_GetSelectedContext();
    const KRL_TContext::Ref found = contextOfHandle(context);
    const int32_t collected =
        kestrel().KRL_GarbageCollect_(static_cast<KRL_Context>(found ? found->EngineContext() : 0));
    if (collected == -1) return 0;
    if (collected == 0) return 1;
    const ContextSwitch selection(context);
    return KRL_Invoke(0) == 1 ? 1 : 0;
}

int32_t KRL_FlushMemAll(int32_t flag) {
    const int32_t count = KRL_CountContexts();
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        // The flush stands left of && so that it still happens once ok is false. If the second of
        // three contexts fails, flag 0 returns after two flushes, while any other flag makes all
        // three and then returns 0.
        ok = KRL_FlushMem(KRL_GetContext(i)) != 0 && ok;
        if (!ok && flag == 0) return 0;
    }
    return ok ? 1 : 0;
}

int32_t KRL_Call_deinit(int32_t entryPoint) { return callForInt(entryPoint); }
std::string KRL_Call_getInfo(int32_t entryPoint) { return callEntryPoint(entryPoint) ? KRL_PopString() : ""; }
int32_t KRL_Call_init(int32_t entryPoint) { return callForInt(entryPoint); }
int32_t KRL_Call_update(int32_t entryPoint) { return callForInt(entryPoint); }

int32_t KRL_GetCallByNameEntryPoint_(int32_t context, const std::string& moduleName,
                                     const std::string& functionName) {
    if (context == 0) context = KRL_GetSelectedContext();
    // An empty name picks the module with the highest index: with three mapped modules, index 2.
    const int32_t module = moduleName.empty()
                               ? KRL_GetMappedModule(context, KRL_CountMappedModules(context) - 1)
                               : KRL_FindMappedModule(context, moduleName);
    return KRL_FindEntryPoint(context, module, functionName);
}

int32_t KRL_CallByName_deinit(const std::string& moduleName, const std::string& functionName, int32_t context) {
    return KRL_Call_deinit(KRL_GetCallByNameEntryPoint_(context, moduleName, functionName));
}
std::string KRL_CallByName_getInfo(const std::string& moduleName, const std::string& functionName,
                                   int32_t context) {
    return KRL_Call_getInfo(KRL_GetCallByNameEntryPoint_(context, moduleName, functionName));
}
int32_t KRL_CallByName_init(const std::string& moduleName, const std::string& functionName, int32_t context) {
    return KRL_Call_init(KRL_GetCallByNameEntryPoint_(context, moduleName, functionName));
}
int32_t KRL_CallByName_update(const std::string& moduleName, const std::string& functionName, int32_t context) {
    return KRL_Call_update(KRL_GetCallByNameEntryPoint_(context, moduleName, functionName));
}

int32_t KRL_StrIEq(const std::string& a, const std::string& b) {
    return platform::lower(a) == platform::lower(b) ? 1 : 0;
}

std::string KRL_IntToStr(int32_t n) { return std::to_string(n); }

// Returns what KRL_SaveModule gives, or 0 when the command set or the compile fails. The module
// and the command set are let go whether or not the save worked.
int32_t KRL_CompileAndSaveModule_(const std::string& sourceFile, const std::string& commandSetFile,
                                  const std::string& moduleName, int32_t compileFlags) {
    const int32_t commandSet = KRL_LoadCommandSet(commandSetFile);
    if (commandSet == 0) return 0;
    const int32_t module = KRL_CompileFile(sourceFile, commandSet, moduleName, compileFlags);
    const int32_t saved = module != 0 ? KRL_SaveModule(module) : 0;
    if (module != 0) KRL_ReleaseModule(module);
    KRL_DeleteCommandSet(commandSet);
    return saved;
}

void KRL_ClearLastError_() { KRL_SetLastError(0, ""); }

// ---- Serialisation streams ----

namespace {

using StreamRef = std::shared_ptr<platform::Stream>;

int32_t openStream(const std::string& path, platform::OpenMode mode) {
    std::unique_ptr<platform::Stream> stream = platform::Stream::open(path, mode);
    return stream ? acquireHostHandle(StreamRef(std::move(stream))) : 0;
}

void closeStream(int32_t handle) {
    // Closed explicitly because another hold on the handle could keep the stream object alive past
    // the release.
    if (const StreamRef stream = hostObject<platform::Stream>(handle)) stream->close();
    releaseHostHandle(handle);
}

// The stream a handle names; a handle that names none reads zeros and writes nothing.
StreamRef streamOf(int32_t handle) { return hostObject<platform::Stream>(handle); }

}  // namespace

int32_t KRL_OpenReadSerializationStream(const std::string& path) {
    return openStream(path, platform::OpenMode::Read);
}
int32_t KRL_OpenWriteSerializationStream(const std::string& path) {
    return openStream(path, platform::OpenMode::Write);
}
void KRL_CloseReadSerializationStream(int32_t stream) { closeStream(stream); }
void KRL_CloseWriteSerializationStream(int32_t stream) { closeStream(stream); }

// Writes seven bits per byte, highest group first, with the top bit set on the last byte only. 300
// is coded as 600, which is 4 * 128 + 88, and goes out as 0x04 0xD8; -1 is coded as 1 and goes out
// as 0x81.
void KRL_SerializeInt(int32_t stream, int32_t value) {
    const StreamRef s = streamOf(stream);
    if (!s) return;
    const auto v = static_cast<uint32_t>(value);
    // Unsigned arithmetic lets the whole range fit in 32 bits: the lowest int32_t becomes
    // 0xFFFFFFFF.
    const uint32_t coded = value >= 0 ? v << 1 : ((~v) << 1) | 1u;  // zigzag: -v-1 is ~v
    // Starting at 1 gives the value 0 a byte of its own, 0x80. Five groups hold 35 bits, enough
    // for 32, and the limit also stops a shift by 35, which is undefined for a 32-bit value.
    int groups = 1;
    while (groups < 5 && (coded >> (7 * groups)) != 0) ++groups;
    for (int g = groups - 1; g >= 0; --g) {
        auto byte = static_cast<uint8_t>((coded >> (7 * g)) & 0x7F);
        if (g == 0) byte |= 0x80;
        s->writeByte(byte);
    }
}

// Reverses KRL_SerializeInt: 0x04 0xD8 builds 4, then 4 * 128 + 88 = 600, and halving gives 300.
int32_t KRL_UnserializeInt(int32_t stream) {
    const StreamRef s = streamOf(stream);
    if (!s) return 0;
    uint32_t coded = 0;
    for (int i = 0; i < 5; ++i) {
        const uint8_t byte = s->readByte();
        coded = (coded << 7) | (byte & 0x7Fu);
        // Ends at the marked byte or on a failed read; the limit of five ends data that has no
        // mark.
        if ((byte & 0x80) != 0 || s->failed()) break;
    }
    const uint32_t magnitude = coded >> 1;
    // The low bit holds the sign: coded 1 has magnitude 0, and ~0 is -1.
    return static_cast<int32_t>((coded & 1u) != 0 ? ~magnitude : magnitude);
}

void KRL_SerializeFloat(int32_t stream, float value) {
    if (const StreamRef s = streamOf(stream)) s->writeFloat(value);
}
float KRL_UnserializeFloat(int32_t stream) {
    const StreamRef s = streamOf(stream);
    return s ? s->readFloat() : 0.0f;
}
void KRL_SerializeString(int32_t stream, const std::string& text) {
    if (const StreamRef s = streamOf(stream)) s->writeSizedString(text);
}
std::string KRL_UnserializeString(int32_t stream) {
    const StreamRef s = streamOf(stream);
    return s ? s->readSizedString() : std::string();
}

}  // namespace game
