// Interactive script sessions: a console feeds lines of script to a running context. A session keeps a fixed
// main program; each update compiles it together with the typed lines as the body of one function, swaps the new
// code into the session's module in place and runs that function, so the main program's globals keep their
// values from one update to the next. A session is known to its callers by its host handle.
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct KRL_TInteractiveSession {
    int32_t hModule = 0;   // the session's module
    int32_t hContext = 0;  // host context handle; 0 once deleted
    int32_t hCmdSet = 0;   // the command set the session compiles against
    std::string tmpModuleName1;  // the first compilation's module name
    std::string tmpModuleName2;  // every update's module name
    std::string mainProgCode;
};

// Numbers the sessions' module names; one more per created session.
extern int32_t KRL_gInteractiveSessionCounter;

// Loads the command set of the file, compiles the main program with an empty console function, maps it into a
// new "2961" context and runs the main program. The session's handle; the steps' failures show as 0 handles in
// the session.
int32_t KRL_CreateInteractiveSession(const std::string& commandSetFile, const std::string& mainProgram,
                                     int32_t dynamic);
// Compiles the main program with the typed lines as the console function, replaces the session module's code and
// runs the function in the session's context (which stays selected). 1 when the code was replaced; 0 with code 1
// "Invalid session handle", or when the lines do not compile or the replacement is refused (the old code stays).
int32_t KRL_UpdateInteractiveSession(int32_t session, const std::string& lines);
// Deletes the session's context and releases its module; 1.
int32_t KRL_DeleteInteractiveSession(int32_t session);

}  // namespace game
