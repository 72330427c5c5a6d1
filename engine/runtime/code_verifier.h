// The checks a function's code passes before any context runs it, so that the interpreter can read operands
// without testing them on every instruction: instructions end inside the code, jumps land on instructions, the
// code cannot run off its end, and function, global, command-binding, local and drop operands stay inside what
// exists.
#pragma once

#include <string>

namespace kestrel {

class FunctionRecord;
class Module;

// False, with the reason in `error`, when the function's code fails a check.
bool verifyFunctionCode(const Module& module, const FunctionRecord& function, std::string& error);

}  // namespace kestrel
