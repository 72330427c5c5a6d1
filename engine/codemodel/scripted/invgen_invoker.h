// The library's own invoker for generator scripts: runs the selected entry point of the current generator context
// and serves the script's host requests and 'invgen' commands (the writer functions and the node getters) until
// the entry point returns; and the state of the script-driven generation in progress that those commands read.
#pragma once

#include <cstddef>

namespace kestrel {

class CodeModelBuilder;
class CodeWriter;

// The script-driven generation in progress; one at a time in the process.
struct ScriptGeneration {
    // Set when the script cannot be loaded or a script function cannot be started or fails; the writer functions
    // and node printing then do nothing.
    bool failed = false;
    CodeModelBuilder* builder = nullptr;  // whose command set getCmdSetName names
    CodeWriter* writer = nullptr;         // what the script prints to
    // How deep node printing nests (a handler printing a child runs the child's handler inside its own run).
    int nesting = 0;
};
ScriptGeneration& scriptGeneration();

// How long one generation's script may run in all, in milliseconds, before it is stopped as looping.
inline constexpr int kDefaultGeneratorScriptTimeLimit = 10000;
int generatorScriptTimeLimit();
void setGeneratorScriptTimeLimit(int milliseconds);

// How many bytes one generation's script may write before it is stopped as running away; the generation then
// fails and writes no file.
inline constexpr std::size_t kDefaultGeneratorOutputLimit = std::size_t{64} << 20;
void setGeneratorOutputLimit(std::size_t bytes);

class FuncSymbol;

// Whether the invoker serves the command of the 'invgen' set (every command of the set must be).
bool invgenServes(const FuncSymbol& command);

// Runs the selected entry point of the current generator context to its return, serving its requests; true with
// its result on the stack, false with the engine's last error set (a script error, a request the invoker does not
// serve, a failed getter, or the time limit passed; the run is abandoned).
bool invgenInvoke();

}  // namespace kestrel
