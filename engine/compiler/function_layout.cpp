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

// What the layout does with an instruction's operand besides writing it.
enum class Rewrite : uint8_t {
    NONE,
    LOCAL,        // a scalar local's slot becomes its distance from the top of its class's locals
    LOCAL_ARRAY,  // an array local's slot is complemented
    JUMP,         // the label becomes a displacement once every label is placed
    RET,          // a return from a destructor becomes RET_FROM_DEL
    CALLPTR,      // the call's shape is kept with its offset
    CMD,          // a command (id 256 and up) becomes its binding
};

// How the layout writes an opcode: its size in the code (0 for none, -1 for an inline text, whose size is its own),
// and what becomes of its operand. Pseudo-instructions, RET_FROM_DEL (which the layout adds itself where it
// belongs) and numbers above the instruction set take no bytes.
struct OpcodeLayout {
    int8_t size = 0;
    Rewrite rewrite = Rewrite::NONE;
    uint8_t localClass = 0;  // the value class a local-variable opcode addresses
};

const std::array<OpcodeLayout, kLastOpcode + 1> opcodeLayouts = [] {
    std::array<OpcodeLayout, kLastOpcode + 1> layouts{};
    for (int op = 0; op <= kLastOpcode; ++op) {
        if (op == RET_FROM_DEL) continue;
        OpcodeLayout& layout = layouts[static_cast<size_t>(op)];
        const OperandKind operand = operandKind(op);
        layout.size = static_cast<int8_t>(operand == OPERAND_TEXT ? -1 : instructionSize(operand));
        // Locals: 4-7 and 12-15 scalars, 8-11 and 16-19 arrays, loads before stores.
        if ((op >= LILOAD && op <= LRLOAD) || (op >= LISTORE && op <= LRSTORE)) {
            layout.rewrite = Rewrite::LOCAL;
            layout.localClass = static_cast<uint8_t>(op <= LARLOAD ? op - LILOAD : op - LISTORE);
        } else if ((op >= LAILOAD && op <= LARLOAD) || (op >= LAISTORE && op <= LARSTORE)) {
            layout.rewrite = Rewrite::LOCAL_ARRAY;
        } else if (op >= JMP && op <= JMPT) {
            layout.rewrite = Rewrite::JUMP;
        } else if (op == RET) {
            layout.rewrite = Rewrite::RET;
        } else if (op == CALLPTR) {
            layout.rewrite = Rewrite::CALLPTR;
        } else if (op == CMD) {
            layout.rewrite = Rewrite::CMD;
        }
    }
    return layouts;
}();

const OpcodeLayout kNoCode{};

const OpcodeLayout& layoutOf(int32_t opcode) {
    return opcode >= 0 && opcode <= kLastOpcode ? opcodeLayouts[static_cast<size_t>(opcode)] : kNoCode;
}

// The bytes of an inline text: up to its first NUL, where the text ends for every reader of the code.
std::string_view inlineText(const InstructionList& instructions, const Instruction& instruction) {
    const std::string_view text = instructions.text(instruction);
    return text.substr(0, text.find('\0'));
}

// The default return at the end of a function, by its return type. A function returning an array returns a null
// array of its element class (an array creation without dimensions), so that its caller finds the array it pops.
struct Epilogue {
    std::array<uint8_t, 6> bytes{};
    uint8_t size = 0;

    Epilogue() = default;
    Epilogue(std::initializer_list<uint8_t> code) : size(static_cast<uint8_t>(code.size())) {
        std::copy(code.begin(), code.end(), bytes.begin());
    }
};

Epilogue epilogue(bool destructor, const TypeDesc& result) {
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

// The signature and frame of the record: the parameters keep their slots and defaults; the frame holds the locals,
// the temporaries and the value the default return pushes.
void describeFunction(FunctionRecord& r, std::string shortName, const FuncSymbol& function,
                      const SlotCounts& temporaries, bool destructor) {
    r.signature = FunctionSignature::fromSymbol(std::move(shortName), function);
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
    const int resultClass = valueClassOf(function.result);
    if (resultClass >= 0 && !destructor) {
        int32_t& frame = r.frameSizes[static_cast<size_t>(resultClass)];
        frame = std::max(frame, r.localCounts[static_cast<size_t>(resultClass)] + 1);
    }
}

}  // namespace

std::unique_ptr<FunctionRecord> layOutFunction(std::string shortName, FuncSymbol& function,
                                               const InstructionList& instructions, const SlotCounts& temporaries,
                                               Module& owner, int32_t index,
                                               CommandIdMap& commandIds, bool lineInfo, bool variableInfo,
                                               const std::string& sourceFile,
                                               const std::vector<std::unique_ptr<VarSymbol>>& locals,
                                               LayoutScratch& scratch) {
    auto laidOut = std::make_unique<FunctionRecord>(owner, index);
    FunctionRecord& r = *laidOut;
    const bool destructor = FunctionRecord::isDestructorName(shortName);
    describeFunction(r, std::move(shortName), function, temporaries, destructor);

    // One pass writes the bytes, places the labels and, with line information, makes the line and file entries. A
    // line entry starts each run of instructions that make code on one source line (negative lines have none); file
    // entry 0 is the function's own source file at offset 0, then one per source-file marker. A jump's operand
    // keeps its label until the end, when every label is placed.
    scratch.labelOffsets.assign(static_cast<size_t>(instructions.labelCount()), -1);
    scratch.jumps.clear();
    scratch.lines.clear();
    scratch.files.clear();
    if (lineInfo) scratch.files.push_back({sourceFile, 0});
    // Room for the largest instructions and every text with its NUL.
    const std::size_t room = instructions.size() * instructionSize(OPERAND_INT2) + instructions.textBytes();
    if (scratch.code.size() < room) scratch.code.resize(room);
    uint8_t* const start = scratch.code.data();
    uint8_t* out = start;
    int32_t lastLine = -1;  // of the last line entry; no entry has a negative line
    for (const Instruction& instruction : instructions) {
        int op = instruction.opcode;
        const OpcodeLayout& layout = layoutOf(op);
        const auto at = static_cast<int32_t>(out - start);
        if (layout.size == 0) {
            if (op == PSEUDO_JUMPTARGET) {
                scratch.labelOffsets.at(static_cast<size_t>(instruction.operand)) = at;
            } else if (op == PSEUDO_CHANGE_FILE && lineInfo) {
                scratch.files.push_back({std::string(instructions.text(instruction)), at});
            }
            continue;
        }
        if (instruction.sourceLine != lastLine && lineInfo && instruction.sourceLine >= 0) {
            scratch.lines.push_back({at, instruction.sourceLine});
            lastLine = instruction.sourceLine;
        }
        int32_t operand = instruction.operand;
        if (layout.rewrite != Rewrite::NONE) {
            switch (layout.rewrite) {
                case Rewrite::LOCAL:
                    operand = r.localCounts[layout.localClass] - operand - 1;
                    break;
                case Rewrite::LOCAL_ARRAY:
                    operand = ~operand;
                    break;
                case Rewrite::JUMP:
                    scratch.jumps.push_back(at);
                    break;
                case Rewrite::RET:
                    if (destructor) op = RET_FROM_DEL;
                    break;
                case Rewrite::CALLPTR:
                    r.pointerCalls.push_back({at, instructions.callShape(instruction)});
                    break;
                case Rewrite::CMD:
                    // A command met for the first time gets the next binding index.
                    if (operand >= 256) {
                        operand =
                            ~commandIds.try_emplace(operand, static_cast<int32_t>(commandIds.size())).first->second;
                    }
                    break;
                case Rewrite::NONE:
                    break;
            }
        }
        out[0] = static_cast<uint8_t>(op);
        if (layout.size > 0) {
            // The opcode and both operands (a float's bits travel in the int operand) go in whatever the operand
            // kind: the room allows it, only the instruction's own size counts, and the next one writes over the rest.
            writeInt32(out + 1, operand);
            writeInt32(out + 5, instruction.operand2);
            out += layout.size;
        } else {
            const std::string_view text = inlineText(instructions, instruction);
            std::memcpy(out + 1, text.data(), text.size());
            out[text.size() + 1] = 0;
            out += text.size() + 2;
        }
    }
    for (const int32_t at : scratch.jumps) {
        uint8_t* const operand = start + at + 1;
        const int32_t label = readInt32(operand);
        const int32_t target =
            label >= 0 && label < instructions.labelCount() ? scratch.labelOffsets[static_cast<size_t>(label)] : -1;
        if (target < 0) {
            throw std::logic_error("jump without a target in function '" + r.signature.shortName + "'");
        }
        writeInt32(operand, target - (at + 5));
    }
    const Epilogue tail = epilogue(destructor, function.result);
    const auto size = static_cast<size_t>(out - start);
    r.code.resize(size + tail.size);
    if (size > 0) std::memcpy(r.code.data(), start, size);
    if (tail.size > 0) std::memcpy(r.code.data() + size, tail.bytes.data(), tail.size);

    if (lineInfo) r.lineTable = LineTable(scratch.lines, scratch.files, owner.sourceFileNames());
    if (variableInfo) {
        r.localRecords.reserve(locals.size());
        for (const auto& parameter : function.parameters) r.localNames.add(parameter->name);
        for (const auto& local : locals) {
            r.localNames.add(local->name);
            r.localRecords.push_back(VarRecord::fromType(local->type, local->slot));
        }
        r.localNames.shrink();
    }
    return laidOut;
}

}  // namespace kestrel
