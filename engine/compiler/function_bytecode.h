// A function's bytecode as the code generator writes it. Each instruction goes in at once in its final form: locals
// addressed from the top of their class's locals, commands as bindings, RET as RET_FROM_DEL in destructors. Jumps
// name labels, made first and placed where they land; their displacements are written once every label is placed.
// With line information a line entry starts each run of instructions of one source line, and file entries follow
// the changes of source file. One object serves function after function and keeps its room.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/line_table.h"
#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

// The map from command ids to command-binding indexes that the functions written with it share; a new id gets the
// map's current size.
using CommandIdMap = std::map<int32_t, int32_t>;

// The no-op of a body without instructions: it makes the one byte 0.
constexpr int32_t kNoOperation = 0;

class FunctionBytecode {
public:
    // How a function's instructions are written.
    struct Setup {
        SlotCounts localCounts{};  // per value class, parameters included
        bool destructor = false;
        bool lineInfo = false;
        std::string_view sourceFile;  // the function's own source, file entry 0 with line information
                                      // (held by the caller while the function is written)
        CommandIdMap* commandIds = nullptr;  // where the commands get their bindings
        // The locals' counts are not known yet: the scalar locals are written as if there were none of their class
        // (localCounts must be zeros), and placeLocals adds the counts once they are known.
        bool localsLater = false;
    };

    // Starts a function: no bytes, labels, entries or calls.
    void start(const Setup& setup);

    // Appends an instruction at the source line (negative: none of its own). Numbers that are not opcodes and
    // RET_FROM_DEL, which the layout adds itself where it belongs, make no bytes. The operand of a jump (JMP, JMPF,
    // JMPT) is its label, that of CALLPTR the number of its call shape.
    void add(int32_t opcode, int32_t line, int32_t operand = 0, int32_t operand2 = 0) {
        // Most instructions keep their operand or address a local, go on with the line of the one before and fit
        // the room: they are written here, where they are emitted.
        if (opcode > 0 && opcode <= kLastOpcode && room_.size() >= size_ + kLargestFixedSize &&
            (line == lastLine_ || !setup_.lineInfo)) {
            const OpcodeLayout& layout = opcodeLayouts[static_cast<std::size_t>(opcode)];
            if (layout.size > 0 && layout.rewrite <= Rewrite::LOCAL) {
                if (layout.rewrite == Rewrite::LOCAL) operand = setup_.localCounts[layout.localClass] - operand - 1;
                write(opcode, operand, operand2, layout.size);
                hasInstruction_ = true;
                return;
            }
        }
        addInFull(opcode, line, operand, operand2);
    }
    // Appends an instruction whose operand is the text; the code keeps it up to its first NUL, where it ends for
    // every reader of the code.
    void addText(int32_t opcode, int32_t line, std::string_view text);
    // A label not yet placed: jumps may name it before it is.
    int32_t newLabel();
    // Places the label at the next instruction.
    void placeLabel(int32_t label);
    // The instructions that follow come from the named source file.
    void changeFile(std::string_view name);
    // Keeps the shape of a call through a function pointer; its number is the CALLPTR's operand.
    int32_t addCallShape(const CallShape& shape);

    // With the locals' counts, which came later, the scalar locals become their distances from the top of their
    // class's locals, as they would have been written with the counts known from the start.
    void placeLocals(const SlotCounts& localCounts);

    // Writes the displacement of every jump; false when a jump names a label never placed.
    bool resolveJumps();

    const Setup& setup() const { return setup_; }
    // Whether any instruction (an opcode above 0) was appended.
    bool hasInstruction() const { return hasInstruction_; }
    // The bytes written, without the default return the layout puts behind them.
    const uint8_t* code() const { return room_.data(); }
    std::size_t codeSize() const { return size_; }
    const std::vector<LineTable::LineEntry>& lines() const { return lines_; }
    const std::vector<LineTable::FileEntry>& files() const { return files_; }
    const std::vector<PointerCall>& pointerCalls() const { return pointerCalls_; }

private:
    static constexpr std::size_t kLargestFixedSize = 9;  // an opcode and two int operands

    // What becomes of an instruction's operand as it is written.
    enum class Rewrite : uint8_t {
        NONE,
        LOCAL,        // a scalar local's slot becomes its distance from the top of its class's locals
        LOCAL_ARRAY,  // an array local's slot is complemented
        JUMP,         // the label becomes a displacement once every label is placed
        RET,          // a return from a destructor becomes RET_FROM_DEL
        CALLPTR,      // the call's shape is kept with its offset
        CMD,          // a command (id 256 and up) becomes its binding
    };
    // How an opcode is written: its size in the code (0 for none, -1 for an inline text, whose size is its own) and
    // what becomes of its operand.
    struct OpcodeLayout {
        int8_t size = 0;
        Rewrite rewrite = Rewrite::NONE;
        uint8_t localClass = 0;  // the value class a local-variable opcode addresses
    };
    static const std::array<OpcodeLayout, kLastOpcode + 1> opcodeLayouts;
    // The layout of an opcode; none for numbers that are not opcodes.
    static const OpcodeLayout& layoutOf(int32_t opcode);

    // The instructions that need more than the quick path of add: line entries, rewrites, texts, growing room.
    void addInFull(int32_t opcode, int32_t line, int32_t operand, int32_t operand2);
    // Writes an instruction of a fixed size at the end: the opcode and both operands (a float's bits travel in the
    // int operand) go in whatever the operand kind, as the room allows it; only the instruction's own size counts,
    // and the next one writes over the rest.
    void write(int32_t opcode, int32_t operand, int32_t operand2, int size) {
        uint8_t* const out = room_.data() + size_;
        out[0] = static_cast<uint8_t>(opcode);
        writeInt32(out + 1, operand);
        writeInt32(out + 5, operand2);
        size_ += static_cast<std::size_t>(size);
    }
    // Room for the next instruction: the largest fixed-size one, or the text's bytes besides.
    uint8_t* reserve(std::size_t extra) {
        if (room_.size() < size_ + kLargestFixedSize + extra) grow(extra);
        return room_.data() + size_;
    }
    void grow(std::size_t extra);
    // Starts the line entry of the instruction about to be written at the current offset.
    void noteLine(int32_t line);

    Setup setup_;
    std::vector<uint8_t> room_;  // the bytes written and room to spare
    std::size_t size_ = 0;
    std::vector<int32_t> labelOffsets_;  // by label, -1 until placed
    std::vector<int32_t> jumps_;         // offsets of the jumps, whose operand holds the label until resolved
    std::vector<LineTable::LineEntry> lines_;
    std::vector<LineTable::FileEntry> files_;
    std::vector<CallShape> callShapes_;
    std::vector<PointerCall> pointerCalls_;
    int32_t lastLine_ = -1;  // of the last line entry; no entry has a negative line
    bool hasInstruction_ = false;
};

}  // namespace kestrel
