// Creating, updating and deleting interactive script sessions.
#include "game/scripthost/interactive_sessions.h"

#include <memory>
#include <optional>

#include "game/scripthost/command_set_2961.h"
#include "game/scripthost/engine_binding.h"
#include "game/scripthost/host_contexts.h"
#include "game/scripthost/host_handles.h"
#include "game/scripthost/run_helpers.h"

namespace game {

int32_t KRL_gInteractiveSessionCounter = 0;

namespace {

// Both compilations carry debug and variable information, as replacing a module's code requires.
constexpr int32_t kSessionCompileFlags = KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO;

// The text a session compiles: its main program and the console function, empty when it is created, with the
// typed lines as its body, on lines of their own (blank ones too), at every update.
std::string sessionSource(const std::string& mainProgram, const std::optional<std::string>& typedLines) {
    std::string text = mainProgram + "\nFunction UpdateConsole__()\n";
    if (typedLines) text += *typedLines + "\n";
    return text + "End Function";
}

}  // namespace

int32_t KRL_CreateInteractiveSession(const std::string& commandSetFile, const std::string& mainProgram,
                                     int32_t dynamic) {
    auto session = std::make_shared<KRL_TInteractiveSession>();
    const std::string n = std::to_string(KRL_gInteractiveSessionCounter);
    session->tmpModuleName1 = ".test_interactive_console_tmp_old" + n + ".bbm";
    session->tmpModuleName2 = ".test_interactive_console_tmp_new" + n + ".bbm";
    session->mainProgCode = mainProgram;
    session->hCmdSet = KRL_LoadCommandSet(commandSetFile);
    session->hModule =
        KRL_CompileString(sessionSource(mainProgram, std::nullopt), session->hCmdSet, session->tmpModuleName1,
                          kSessionCompileFlags);
    session->hContext = KRL_CreateContext(dynamic);
    KRL_MapModule(session->hContext, session->hModule, 0);
    ++KRL_gInteractiveSessionCounter;
    return acquireHostHandle(session);
}

int32_t KRL_UpdateInteractiveSession(int32_t sessionHandle, const std::string& lines) {
    const auto session = hostObject<KRL_TInteractiveSession>(sessionHandle);
    if (!session) {
        KRL_SetLastError(1, "Invalid session handle");
        return 0;
    }
    const int32_t replacement = KRL_CompileString(sessionSource(session->mainProgCode, lines), session->hCmdSet,
                                                  session->tmpModuleName2, kSessionCompileFlags);
    if (replacement == 0) return 0;
    if (KRL_ReplaceModule(session->hModule, replacement) == 0) {
        KRL_ReleaseModule(replacement);  // a refused replacement leaves the new module with the host
        return 0;
    }
    const int32_t entryPoint = KRL_FindEntryPoint(session->hContext, session->hModule, "UpdateConsole__");
    KRL_SelectContext(session->hContext);
    if (KRL_SelectEntryPoint(entryPoint) != 0 && KRL_Invoke(0) == 1) KRL_PopInt();
    return 1;
}

int32_t KRL_DeleteInteractiveSession(int32_t sessionHandle) {
    const auto session = hostObject<KRL_TInteractiveSession>(sessionHandle);
    if (!session) return 1;
    if (session->hContext != 0) KRL_DeleteContext(session->hContext);
    if (session->hModule != 0) KRL_ReleaseModule(session->hModule);
    if (session->hCmdSet != 0) KRL_DeleteCommandSet(session->hCmdSet);
    session->hContext = session->hModule = session->hCmdSet = 0;
    releaseHostHandle(sessionHandle);
    return 1;
}

}  // namespace game
