// A readable listing of bytecode, one instruction a line, for tests and for developers.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kestrel {

class FunctionRecord;
class Module;

// One line per instruction: the offset (4 digits), the opcode's name and its operands; jumps also show their target
// offset, texts are quoted with C escapes. A byte that is not an instruction shows as "NOP" (the interpreter steps
// over it) and an operand cut off by the end of the code as "<cut>".
std::string disassembleCode(std::span<const uint8_t> code);
// The function's header (name, full name, slot counts and frame sizes) followed by its code.
std::string disassembleFunction(const FunctionRecord& function);
// Every function of the module in index order.
std::string disassembleModule(const Module& module);

}  // namespace kestrel
