// Function code layout: a compiled function's instruction list becomes its function record.
#include "engine/compiler/function_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

using namespace op;

namespace {

// Whether an instruction takes bytes in the code. Pseudo-instructions, RET_FROM_DEL (which the layout adds itself
// where it belongs) and numbers above the instruction set take none.
bool makesCode(int op) { return op >= 0 && op <= kLastOpcode && op != RET_FROM_DEL; }

// The bytes each opcode takes in the code by its operand kind, or -1 for an inline text, whose size is its own.
const std::array<int8_t, kLastOpcode + 1> codeSizes = [] {
    std::array<int8_t, kLastOpcode + 1> sizes{};
    for (int op = 0; op <= kLastOpcode; ++op) {
        const OperandKind kind = operandKind(op);
        sizes[static_cast<size_t>(op)] = static_cast<int8_t>(kind == OPERAND_TEXT ? -1 : instructionSize(kind));
    }
    return sizes;
}();

// The bytes of an inline text: up to its first NUL, where the text ends for every reader of the code.
std::string_view inlineText(const InstructionList& instructions, const Instruction& instruction) {
    const std::string_view text = instructions.text(instruction);
    return text.substr(0, text.find('\0'));
}

// Bytes an instruction takes in the code, as the second pass of the layout writes them.
int layoutSize(const InstructionList& instructions, const Instruction& instruction) {
    if (!makesCode(instruction.opcode)) return 0;
    const int size = codeSizes[static_cast<size_t>(instruction.opcode)];
    if (size >= 0) return size;
    return instructionSize(OPERAND_TEXT, static_cast<int>(inlineText(instructions, instruction).size()));
}

// The default return at the end of a function, by its return type. A function returning an array returns a null
// array of its element class (an array creation without dimensions), so that its caller finds the array it pops.
std::vector<uint8_t> epilogue(bool destructor, const TypeDesc& result) {
    if (destructor) return {RET_FROM_DEL};
    if (result.dimensionCount > 0) {
        const int arrayClass = valueClassOf(result) - VALUE_INT_ARRAY;
        if (arrayClass < 0) return {};
        return {static_cast<uint8_t>(INEWARRAY + arrayClass), 0, 0, 0, 0, static_cast<uint8_t>(AIRET + arrayClass)};
    }
    switch (result.kind) {
        case kTypeVoid:
            return {RET};
        case kTypeInt:
        case kTypeHostType:
            return {ICONST, 0, 0, 0, 0, IRET};
        case kTypeFloat:
            return {FCONST, 0, 0, 0, 0, FRET};
        case kTypeString:
            return {SCONST, 0, SRET};
        case kTypeScriptClass:
            return {NULL_REF, RRET};
        case kTypeFunctionPointer:
            return {NULL_FUNC_PTR, IRET};
        default:
            return {};
    }
}

int32_t accessFlag(int32_t accessLevel) {
    switch (accessLevel) {
        case ACCESS_PROTECTED:
            return FUNC_PROTECTED;
        case ACCESS_FRIENDLY:
            return FUNC_FRIENDLY;
        case ACCESS_PRIVATE:
            return FUNC_PRIVATE;
        default:
            return FUNC_PUBLIC;
    }
}

// The value class a local-variable opcode addresses (4-7 and 12-15 scalars, 8-11 and 16-19 arrays).
int localClass(int op) {
    return op <= LARLOAD ? op - LILOAD : op - LISTORE;
}

}  // namespace

std::unique_ptr<FunctionRecord> layOutFunction(std::string shortName, FuncSymbol& function,
                                               const InstructionList& instructions, const SlotCounts& temporaries,
                                               Module& owner, int32_t index,
                                               CommandIdMap& commandIds, bool lineInfo, bool variableInfo,
                                               const std::string& sourceFile,
                                               const std::vector<std::unique_ptr<VarSymbol>>& locals) {
    auto laidOut = std::make_unique<FunctionRecord>(owner, index);
    FunctionRecord& r = *laidOut;
    const bool destructor = FunctionRecord::isDestructorName(shortName);

    // Signature: the parameters keep their slots and defaults.
    r.signature = std::move(*FunctionSignature::fromSymbol(std::move(shortName), function));
    r.signature.flags = accessFlag(function.accessLevel);
    if (function.isMethod || function.owner) r.signature.flags |= FUNC_METHOD;
    if (function.owner && (function.owner->isHostType || function.owner->importedModule)) {
        r.signature.flags |= FUNC_ATTACHED;
    }
    const int receiver = function.isMethod ? 1 : 0;
    const int firstDefault = function.parameterCount() - receiver - function.defaultCount;
    for (int i = 0; i < function.parameterCount(); ++i) {
        const VarSymbol& parameter = *function.parameters[static_cast<size_t>(i)];
        VarRecord& record = r.signature.parameters[static_cast<size_t>(i)];
        record.slot = parameter.slot;
        if (i >= firstDefault && i < function.parameterCount() - receiver) {
            record.flags |= VAR_HAS_DEFAULT;
            record.setDefault() = VarDefault{parameter.intValue, parameter.floatValue, parameter.stringValue};
        }
    }
    r.localCounts = function.localCounts;
    r.paramCounts = function.paramCounts;
    for (int cls = 0; cls < VALUE_CLASS_COUNT; ++cls) {
        r.frameSizes[static_cast<size_t>(cls)] = temporaries[static_cast<size_t>(cls)] + r.localCounts[static_cast<size_t>(cls)];
    }
    // The default return pushes the result's default value first.
    const int resultClass = valueClassOf(function.result);
    if (resultClass >= 0 && !destructor) {
        int32_t& frame = r.frameSizes[static_cast<size_t>(resultClass)];
        frame = std::max(frame, r.localCounts[static_cast<size_t>(resultClass)] + 1);
    }

    // First pass: the offsets of the labels and, with line information, the line and file entries. A line entry
    // starts each run of instructions that make code on one source line (negative lines have none); file entry 0 is
    // the function's own source file at offset 0, then one per source-file marker.
    std::vector<int32_t> labelOffsets(static_cast<size_t>(instructions.labelCount()), -1);
    std::vector<LineTable::LineEntry> lines;
    std::vector<LineTable::FileEntry> files;
    if (lineInfo) files.push_back({sourceFile, 0});
    int32_t offset = 0;
    int32_t lastLine = -1;  // of the last line entry; no entry has a negative line
    for (const Instruction& instruction : instructions) {
        const int size = layoutSize(instructions, instruction);
        if (size == 0) {
            if (instruction.opcode == PSEUDO_JUMPTARGET) {
                labelOffsets.at(static_cast<size_t>(instruction.operand)) = offset;
            } else if (instruction.opcode == PSEUDO_CHANGE_FILE && lineInfo) {
                files.push_back({std::string(instructions.text(instruction)), offset});
            }
            continue;
        }
        if (lineInfo && instruction.sourceLine >= 0 && instruction.sourceLine != lastLine) {
            lines.push_back({offset, instruction.sourceLine});
            lastLine = instruction.sourceLine;
        }
        offset += size;
    }
    const std::vector<uint8_t> tail = epilogue(destructor, function.result);
    r.code.resize(static_cast<size_t>(offset) + tail.size());

    if (lineInfo) r.lineTable = LineTable(lines, files, owner.sourceFileNames());
    if (variableInfo) {
        r.localRecords.reserve(locals.size());
        for (const auto& parameter : function.parameters) r.localNames.add(parameter->name);
        for (const auto& local : locals) {
            r.localNames.add(local->name);
            r.localRecords.push_back(VarRecord::fromType(local->type, local->slot));
        }
        r.localNames.shrink();
    }

    // Second pass: bytes.
    uint8_t* const start = r.code.data();
    uint8_t* out = start;
    for (const Instruction& instruction : instructions) {
        int op = instruction.opcode;
        if (!makesCode(op)) continue;
        const auto at = static_cast<int32_t>(out - start);
        int32_t operand = instruction.operand;
        if ((op >= LILOAD && op <= LRLOAD) || (op >= LISTORE && op <= LRSTORE)) {
            operand = r.localCounts[static_cast<size_t>(localClass(op))] - operand - 1;
        } else if ((op >= LAILOAD && op <= LARLOAD) || (op >= LAISTORE && op <= LARSTORE)) {
            operand = ~operand;
        } else if (op >= JMP && op <= JMPT) {
            const int32_t target = operand >= 0 && operand < instructions.labelCount()
                                       ? labelOffsets[static_cast<size_t>(operand)]
                                       : -1;
            if (target < 0) {
                throw std::logic_error("jump without a target in function '" + r.signature.shortName + "'");
            }
            operand = target - (at + 5);
        } else if (op == RET && destructor) {
            op = RET_FROM_DEL;
        } else if (op == CALLPTR) {
            r.pointerCalls.push_back({at, instructions.callShape(instruction)});
        } else if (op == CMD && operand >= 256) {
            // A command met for the first time gets the next binding index.
            operand = ~commandIds.try_emplace(operand, static_cast<int32_t>(commandIds.size())).first->second;
        }
        *out++ = static_cast<uint8_t>(op);
        switch (operandKind(op)) {
            case OPERAND_INT:
                writeInt32(out, operand);
                out += 4;
                break;
            case OPERAND_FLOAT:
                // The float's bits travel in the int operand.
                writeInt32(out, instruction.operand);
                out += 4;
                break;
            case OPERAND_INT2:
                writeInt32(out, operand);
                writeInt32(out + 4, instruction.operand2);
                out += 8;
                break;
            case OPERAND_TEXT: {
                const std::string_view text = inlineText(instructions, instruction);
                std::memcpy(out, text.data(), text.size());
                out[text.size()] = 0;
                out += text.size() + 1;
                break;
            }
            case OPERAND_NONE:
                break;
        }
    }
    if (!tail.empty()) std::memcpy(out, tail.data(), tail.size());
    return laidOut;
}

}  // namespace kestrel
