// Prepares the code a mapping runs (run_code.h): finds the sequences that have an opcode of their own once, when the
// module is mapped, instead of on every pass.
#include "engine/runtime/run_code.h"

namespace kestrel {

using namespace op;

namespace {

// The instructions of verified code, walked in order.
class InstructionWalk {
public:
    explicit InstructionWalk(const std::vector<uint8_t>& code) : code_(code) {
        const int size = static_cast<int>(code.size());
        for (int position = 0; position < size;) {
            starts_.push_back(position);
            const int length = instructionLength(code.data(), size, position);
            position += length > 0 ? length : 1;
        }
    }

    int count() const { return static_cast<int>(starts_.size()); }
    int start(int i) const { return starts_[static_cast<std::size_t>(i)]; }
    // The opcode of instruction i, 0 past the end.
    int opcode(int i) const { return i < count() ? code_[static_cast<std::size_t>(start(i))] : 0; }
    int32_t operand(int i) const { return readInt32(&code_[static_cast<std::size_t>(start(i)) + 1]); }

private:
    const std::vector<uint8_t>& code_;
    std::vector<int> starts_;
};

// The For back edge whose limit's DUP is instruction i, of value class cls (int 0, float 1): its run opcode, or 0.
// A local variable must lie below the limit, and the store must address the cell that the load read (two cells
// higher once the limit's copy and the stepped value are on the stack).
int forBackEdge(const InstructionWalk& walk, int i, int cls) {
    const int load = walk.opcode(i + 1);
    const bool local = load == LILOAD + cls;
    if ((!local && load != GILOAD + cls) || walk.opcode(i + 2) != ICONST + cls || walk.opcode(i + 3) != IADD + cls ||
        walk.opcode(i + 4) != IDUP + cls || walk.opcode(i + 5) != (local ? LISTORE : GISTORE) + cls ||
        (walk.opcode(i + 6) != IGE + 6 * cls && walk.opcode(i + 6) != ILE + 6 * cls) || walk.opcode(i + 7) != JMPT) {
        return 0;
    }
    const int32_t loaded = walk.operand(i + 1);
    const int32_t stored = walk.operand(i + 5);
    if (local) return loaded >= 3 && stored == loaded + 2 ? run::FOR_INT_LOCAL + 2 * cls : 0;
    return stored == loaded ? run::FOR_INT_GLOBAL + 2 * cls : 0;
}

}  // namespace

std::vector<uint8_t> prepareRunCode(const std::vector<uint8_t>& code) {
    std::vector<uint8_t> runCode = code;
    const InstructionWalk walk(code);
    for (int i = 0; i < walk.count(); ++i) {
        uint8_t& first = runCode[static_cast<std::size_t>(walk.start(i))];
        const int opcode = walk.opcode(i);
        if (!isOpcode(opcode)) {
            first = 0;
            continue;
        }
        int fused = 0;
        if (opcode == IDUP || opcode == FDUP) fused = forBackEdge(walk, i, opcode - IDUP);
        if (fused != 0) first = static_cast<uint8_t>(fused);
    }
    return runCode;
}

}  // namespace kestrel
