// The engine's side of the comparison: scripts compiled from text and run through the exports, with a host that
// serves the commands Nothing, Add and Len the way the Lua sides' C functions do, Asc and Mid$ as a game's host
// does (the Lua side of the case that calls them reads character codes instead), and Collect with a garbage
// collection (the Lua sides' collectors run by themselves). The one figure no export gives, the chunks the engine
// keeps for its next compile, is read from the engine linked in.
#pragma once

#include <string>

#include "kestrel.h"

namespace bench {

class EngineSide {
public:
    EngineSide();
    ~EngineSide();
    EngineSide(const EngineSide&) = delete;
    EngineSide& operator=(const EngineSide&) = delete;

    // Compiles the script, maps it into a fresh context and runs its main program; the script defines the function
    // "bench". Ends the program when any step fails.
    void prepare(const std::string& script);
    // Runs bench() and returns its int result.
    double callBench();

    // Compiles the script under a fresh module name (flags: KRL_CF_*); the host holds the module until release.
    KRL_Module compile(const std::string& script, int flags = 0);
    void release(KRL_Module module);
    // The bytes of freed chunks the engine keeps for its next compile (its chunk reserve), which the heap counts as
    // allocated.
    static long keptBytes();
    // The size of the module's file, written into a fresh temporary folder as the module repository (both removed
    // again); -1 when it fails.
    long moduleFileSize(KRL_Module module);

private:
    void run(int entryPoint);
    // Runs the selected code until it returns, serving its commands.
    void runToEnd();

    KRL_CommandSet commandSet_ = 0;
    KRL_Context context_ = 0;
    KRL_Module module_ = 0;
    int benchEntry_ = 0;
};

}  // namespace bench
