// Prepares the code a mapping runs (run_code.h): finds the sequences that have an opcode of their own once, when the
// module is mapped, instead of on every pass.
#include "engine/runtime/run_code.h"

#include <algorithm>

#include "engine/runtime/symbol_table.h"

namespace kestrel {

using namespace op;

namespace {

// The instructions of verified code, walked in order.
class InstructionWalk {
public:
    explicit InstructionWalk(std::span<const uint8_t> code) : code_(code) {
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
    // The instruction that begins at the offset, or -1 when none does.
    int at(int64_t offset) const {
        const auto found = std::lower_bound(starts_.begin(), starts_.end(), offset);
        return found != starts_.end() && *found == offset ? static_cast<int>(found - starts_.begin()) : -1;
    }
    // The instruction that a jump (instruction i) reaches, or -1 when its target starts none.
    int jumpTarget(int i) const { return at(int64_t{start(i)} + 5 + operand(i)); }

private:
    std::span<const uint8_t> code_;
    std::vector<int> starts_;
};

// The For back edge whose limit's DUP is instruction i, of value class cls (int 0, float 1): its run opcode, or 0.
// A local variable must lie below the limit, and the store must address the cell that the load read (two cells
// higher once the limit's copy and the stepped value are on the stack). A float global, rare as a loop variable,
// runs the back edge's own instructions.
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
    if (local && (loaded < 3 || stored != loaded + 2)) return 0;
    if (local) return cls == 0 ? run::FOR_INT_LOCAL : run::FOR_FLOAT_LOCAL_OR_INT_GLOBAL;
    return cls == 0 && stored == loaded ? run::FOR_FLOAT_LOCAL_OR_INT_GLOBAL : 0;
}

// The arithmetic form (0 add, 1 subtract, 2 multiply, 3 remainder or divide) of an instruction of value class cls
// that takes a constant c, or -1. A remainder by 0 keeps its own instructions, which report the division by zero.
int arithmeticForm(int opcode, int cls, int32_t c) {
    if (opcode == IADD + cls) return 0;
    if (opcode == ISUB + cls) return 1;
    if (opcode == IMUL + cls) return 2;
    if (cls == 0 && opcode == IMOD && c != 0) return 3;
    if (cls == 1 && opcode == FDIV) return 3;
    return -1;
}

bool isComparison(int opcode, int cls) { return opcode >= IEQ + 6 * cls && opcode <= ILE + 6 * cls; }

// The sequence that begins at instruction i: its run opcode and its instruction count, or {0, 1}.
struct Fused {
    int opcode = 0;
    int length = 1;
};

// Whether the conditional jump at instruction i jumps just past a body of LFLOAD; FCONST; FADD or FSUB; LFSTORE
// (16 bytes) that follows it.
bool conditionalStepAt(const InstructionWalk& walk, int i) {
    const int op = walk.opcode(i + 3);
    return walk.operand(i) == 16 && walk.opcode(i + 1) == LFLOAD && walk.opcode(i + 2) == FCONST &&
           (op == FADD || op == FSUB) && walk.opcode(i + 4) == LFSTORE;
}

// The sequences that begin with the load of an int or float local, or {0, 1}; `pairs` admits two float loads that
// nothing after them joins (such as a call's arguments), unless the second begins a sequence of its own.
Fused localLoadSequenceAt(const InstructionWalk& walk, int i, bool pairs) {
    const int cls = walk.opcode(i) - LILOAD;
    if (cls == 1 && walk.opcode(i + 1) == LFLOAD) {
        // The second load must read a cell below the first one's copy, which the combined step does not push.
        if (walk.operand(i + 1) >= 2) {
            const int next = walk.opcode(i + 2);
            // A third load must read a cell below both copies.
            const bool multiplier = next == FCONST || (next == LFLOAD && walk.operand(i + 2) >= 3);
            if (multiplier && walk.opcode(i + 3) == FMUL &&
                (walk.opcode(i + 4) == FADD || walk.opcode(i + 4) == FSUB)) {
                const bool plainAdd = next == FCONST && walk.opcode(i + 4) == FADD;
                return {plainAdd ? run::FLOAT_MULTIPLY_ADD : run::FLOAT_MULTIPLY_SUB_OR_BY_LOCAL, 5};
            }
            const int form = arithmeticForm(next, 1, 0);
            if (form >= 0) return {run::FLOAT_LOCAL_LOCAL_ADD + form, 3};
        }
        return pairs && localLoadSequenceAt(walk, i + 1, false).opcode == 0 ? Fused{run::FLOAT_LOCAL_PAIR, 2}
                                                                              : Fused{};
    }
    if (cls == 0 && walk.opcode(i + 1) == LILOAD && walk.operand(i + 1) >= 2 && isComparison(walk.opcode(i + 2), 0) &&
        (walk.opcode(i + 3) == JMPT || walk.opcode(i + 3) == JMPF)) {
        // The second local must lie below the first one's copy, which the step does not push.
        return {run::INT_LOCAL_BRANCH, 4};
    }
    if (walk.opcode(i + 1) != ICONST + cls) return {};
    const int next = walk.opcode(i + 2);
    const int form = arithmeticForm(next, cls, walk.operand(i + 1));
    if (form >= 0) return {run::INT_LOCAL_CONST_ADD + 4 * cls + form, 3};
    if (!isComparison(next, cls)) return {};
    const int jump = walk.opcode(i + 3);
    if (jump != JMPT && jump != JMPF) return {run::LOCAL_CONST_TRUTH, 3};
    if (cls == 1 && conditionalStepAt(walk, i + 3)) return {run::FLOAT_CONDITIONAL_STEP, 4};
    return {cls == 0 ? run::INT_LOCAL_BRANCH : run::FLOAT_LOCAL_CONST_BRANCH, 4};
}

// The sequences that begin with a local object's float field (LRLOAD; FGETFIELD or FSETFIELD), or {0, 1}.
Fused floatFieldSequenceAt(const InstructionWalk& walk, int i) {
    if (walk.opcode(i + 1) == FSETFIELD) return {run::FLOAT_FIELD_STORE_OF_LOCAL, 2};
    if (walk.opcode(i + 1) != FGETFIELD) return {};
    const int next = walk.opcode(i + 2);
    if (next == LRLOAD && walk.opcode(i + 3) == FGETFIELD) {
        const int form = arithmeticForm(walk.opcode(i + 4), 1, 0);
        if (form >= 0 && form < 3) return {run::FLOAT_FIELD_FIELD_ADD + form, 5};
    }
    if (next == FCONST) {
        const int after = walk.opcode(i + 3);
        const int form = arithmeticForm(after, 1, 0);
        if (form >= 0 && form < 3) return {run::FLOAT_FIELD_CONST_ADD + form, 4};
        const int jump = walk.opcode(i + 4);
        if (isComparison(after, 1) && (jump == JMPT || jump == JMPF)) return {run::FLOAT_FIELD_CONST_BRANCH, 5};
    }
    return {run::FLOAT_FIELD_OF_LOCAL, 2};
}

// A For Each loop's back edge over a local variable whose loop top, where the jump goes, fetches the object after
// the variable's (EACH_STEP), or {0, 1}.
Fused eachStepAt(const InstructionWalk& walk, int i) {
    if (walk.opcode(i + 1) != LRSTORE || walk.opcode(i + 2) != NULL_REF || walk.opcode(i + 3) != REQ ||
        walk.opcode(i + 4) != JMPF) {
        return {};
    }
    const int top = walk.jumpTarget(i + 4);
    if (top < 0 || walk.opcode(top) != LRLOAD || walk.opcode(top + 1) != AFTER) return {};
    return {run::EACH_STEP, 5};
}

// A Select's Case whose DUP of value class cls (int 0, float 1, text 2) is instruction i (SELECT_CASE), or {0, 1}. A
// local must lie below the DUP's copy, and the jump must go forward, so that a chain of Cases tested in one step ends.
Fused selectCaseAt(const InstructionWalk& walk, int i, int cls) {
    const int load = walk.opcode(i + 1);
    const bool value = load == ICONST + cls || load == GILOAD + cls || (load == LILOAD + cls && walk.operand(i + 1) >= 2);
    if (!value || walk.opcode(i + 2) != IEQ + 6 * cls || walk.opcode(i + 3) != JMPF || walk.operand(i + 3) < 0) {
        return {};
    }
    return {run::SELECT_CASE, 4};
}

// Whether instruction i is a Case of an int constant (SELECT_CASE; ICONST).
bool isIntConstantCase(const InstructionWalk& walk, int i) {
    return walk.opcode(i) == IDUP && walk.opcode(i + 1) == ICONST && selectCaseAt(walk, i, 0).opcode != 0;
}

// Which instructions a jump lands on, or a suspended run goes on from.
std::vector<bool> landingsOf(const InstructionWalk& walk, std::span<const int32_t> standing) {
    std::vector<bool> targeted(static_cast<std::size_t>(walk.count()));
    for (int i = 0; i < walk.count(); ++i) {
        const int opcode = walk.opcode(i);
        if (opcode < JMP || opcode > JMPT) continue;
        const int target = walk.jumpTarget(i);
        if (target >= 0) targeted[static_cast<std::size_t>(target)] = true;
    }
    for (const int32_t offset : standing) {
        const int target = walk.at(offset);
        if (target >= 0) targeted[static_cast<std::size_t>(target)] = true;
    }
    return targeted;
}

// The chain of int constant Cases whose first Case is instruction i, as a table behind the code (kIntCaseTable), when
// the chain has more than one Case and no jump lands inside the first Case: a Case that is not the first of its
// value in the chain's order never holds, and the others are listed in the order they are written. The chain's
// other Cases are marked in `chained`, so that none of them makes a table of its own.
void addIntCaseTable(const InstructionWalk& walk, int i, const std::vector<bool>& targeted, std::vector<bool>& chained,
                     std::vector<uint8_t>& runCode) {
    const int32_t first = walk.start(i);
    std::vector<std::pair<int32_t, int32_t>> cases;  // value and body, in the order the chain tests them
    int32_t exit = 0;
    for (int j = i;;) {
        const int32_t value = walk.operand(j + 1);
        if (std::none_of(cases.begin(), cases.end(), [&](const auto& c) { return c.first == value; })) {
            cases.emplace_back(value, walk.start(j + 4) - first);
        }
        exit = walk.start(j + 3) + 5 + walk.operand(j + 3) - first;
        const int next = walk.jumpTarget(j + 3);
        if (next < 0 || !isIntConstantCase(walk, next)) break;
        chained[static_cast<std::size_t>(next)] = true;
        j = next;
    }
    for (int inside = i + 1; inside <= i + 3; ++inside) {
        if (targeted[static_cast<std::size_t>(inside)]) return;
    }
    if (cases.size() < 2) return;
    const auto at = static_cast<std::size_t>(first);
    runCode[at + 1] = kIntCaseTable;
    writeInt32(&runCode[at + 2], static_cast<int32_t>(runCode.size()) - first);
    const auto word = [&](int32_t value) {
        runCode.resize(runCode.size() + 4);
        writeInt32(&runCode[runCode.size() - 4], value);
    };
    word(static_cast<int32_t>(cases.size()));
    word(exit);
    for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
        word(c->first);
        word(c->second);
    }
}

// An index of an element step as the step decodes it (element_step in run_code.h): the first variable's cell plus
// the constant, plus or minus (sign 1 or -1) the second variable's cell for an index of two variables.
struct DecodedIndex {
    int32_t cell = 0;
    int32_t constant = 0;
    int32_t second = 0;
    int32_t sign = 0;
};

// The index that begins at instruction i of an element step that has pushed `pushed` indexes before it, and the
// instruction after it; none (end -1) where the index is no local, local plus or minus a constant, constant, int
// global plus or minus a constant, or two of these variables added or subtracted with a constant added or
// subtracted before or after the second ("j + i", "w - wi", "j + g + 1"), where its first instruction begins a
// sequence of its own that the index does not take ("i Mod 100", "2 * k"), which keeps it, where its constant lies
// beyond what an entry holds, and where a local lies further down than a cell reaches. A local must lie below the
// indexes the step pushes, which it does not push while it reads them, and the second variable's local below the
// first variable's value too. A constant and an int global read the same cell (kConstantCell), so a step takes
// either constants or one global, not both; `global` is the step's int global so far (-1 for none, kConstantCell's
// use by a constant for -2), and the index's own. Without `pairs` (an array field's step, whose record keeps its way
// as it was, and a text or object array's, whose steps keep their code) no index takes a second variable.
struct IndexDecoded {
    DecodedIndex index;
    int end = -1;
};
constexpr int32_t kNoGlobal = -1;
constexpr int32_t kConstantsTaken = -2;

// The cell of the int local or int global that instruction i loads, for a step with `above` cells pushed above its
// first top; false where it is neither, the local lies among those cells or further down than a cell reaches, or the
// global is not the step's own int global (`global`, which it becomes).
bool variableCellAt(const InstructionWalk& walk, int i, int above, int32_t& global, int32_t& cell) {
    if (walk.opcode(i) == GILOAD) {
        if (global != kNoGlobal && global != walk.operand(i)) return false;
        global = walk.operand(i);
        cell = element_step::kConstantCell;
        return true;
    }
    if (walk.opcode(i) != LILOAD || walk.operand(i) < above + 1) return false;
    const int64_t found = int64_t{above} + 1 - walk.operand(i);
    if (found < element_step::kLowestCell) return false;
    cell = static_cast<int32_t>(found);
    return true;
}

// Whether ICONST c; IADD or ISUB stand at instruction i; `added` becomes what they add.
bool addedConstantAt(const InstructionWalk& walk, int i, uint32_t& added) {
    const int op = walk.opcode(i + 1);
    if (walk.opcode(i) != ICONST || (op != IADD && op != ISUB)) return false;
    const auto c = static_cast<uint32_t>(walk.operand(i));
    added = op == ISUB ? 0u - c : c;
    return true;
}

IndexDecoded decodeIndexAt(const InstructionWalk& walk, int i, int pushed, int32_t& global, bool pairs) {
    const auto held = [](uint32_t constant) {
        return static_cast<int32_t>(constant) == static_cast<int16_t>(constant);
    };
    const int opcode = walk.opcode(i);
    if (opcode == ICONST) {
        const int next = walk.opcode(i + 1);
        if (arithmeticForm(next, 0, walk.operand(i)) >= 0 || isComparison(next, 0)) return {};
        if (global >= 0 || !held(static_cast<uint32_t>(walk.operand(i)))) return {};
        global = kConstantsTaken;
        return {{element_step::kConstantCell, walk.operand(i), 0, 0}, i + 1};
    }
    int32_t own = global;  // the step's int global with this index's
    DecodedIndex index;
    if (!variableCellAt(walk, i, pushed, own, index.cell)) return {};
    int end = i + 1;
    uint32_t constant = 0;
    if (addedConstantAt(walk, end, constant)) end += 2;
    if (!held(constant)) return {};
    // A second variable added or subtracted, as its load sees the stack with the first one's value pushed.
    const int op = walk.opcode(end + 1);
    if (pairs && (op == IADD || op == ISUB) && variableCellAt(walk, end, pushed + 1, own, index.second)) {
        index.sign = op == IADD ? 1 : -1;
        end += 2;
        uint32_t after = 0;
        if (addedConstantAt(walk, end, after) && held(constant + after)) {
            constant += after;
            end += 2;
        }
    } else if (end == i + 1 && opcode == LILOAD && localLoadSequenceAt(walk, i, false).opcode != 0) {
        return {};
    }
    index.constant = static_cast<int32_t>(constant);
    global = own;
    return {index, end};
}

// The element step that begins with the load of an array at instruction i: its run opcode and length, its decoded
// indexes, and whether it keeps its operand (a global array at one local index).
struct ElementStepDecoded {
    Fused fused;
    std::vector<DecodedIndex> indexes;
    int next = 0;  // the instruction after the indexes
    bool plain = false;
    int32_t intGlobal = -1;  // the int global an index reads, if any
    bool reads = false;  // whether the element access follows the indexes
    uint32_t follower = element_step::NO_FOLLOWER;  // or for a store, element_step::Update
    bool pairs = false;  // whether an index has two variables (element_step::kPairs)
};

// The instruction at i that takes an int (cls 0) or float (cls 1) element read at once (element_step::Follower).
uint32_t followerAt(const InstructionWalk& walk, int i, int cls) {
    using namespace element_step;
    const int opcode = walk.opcode(i);
    if (cls == 1) return opcode == FMUL ? MULTIPLY : opcode == FADD ? ADD : NO_FOLLOWER;
    if (cls != 0) return NO_FOLLOWER;
    if (opcode == IADD) return ADD;
    if (i + 1 < walk.count() && walk.opcode(i + 1) == IADD) {
        // The local must lie below the element, as its load sees it with the element pushed.
        if (opcode == ICONST) return CONSTANT_ADD;
        if (opcode == LILOAD && walk.operand(i) >= 2) return LOCAL_ADD;
    }
    return NO_FOLLOWER;
}

// The sequences that begin with the load of an array, a global (GAxLOAD) or the array field of an object in a local
// (LRLOAD; AxGETFIELD), and go on with any number of indexes, each a local or int global, plus or minus a constant,
// plus or minus a second one (decodeIndexAt), or a constant, or {0, 1}. With an element access after the indexes:
// the element read, and what takes it at once. Without one: an element stored at once, or the array and the index
// pushed for what follows them (a global array at one local index), told apart from the reads by the instruction
// after the indexes, which never begins a sequence when it is an element access and so keeps its opcode. The
// indexes are every such load in a row: the step goes on while it finds one, so a load that follows the indexes (the
// value an element store takes, "d(i, j) = m") counts among them, and is pushed as its instruction would push it.
// The instruction after the indexes is never the last one (the step looks one instruction into what follows).
ElementStepDecoded elementSequenceAt(const InstructionWalk& walk, int i);

// How the store step at instruction i, `store`, stores the int element that the step at instruction `read` reads
// again with indexes of the same forms, a constant or a local below the indexes and the element added to it, and
// then stores (element_step::Update); NO_UPDATE for any other case. The read's indexes are the store's as they see
// the stack with the store's indexes pushed.
uint32_t sameElementUpdate(const InstructionWalk& walk, int i, int read, const ElementStepDecoded& store) {
    using namespace element_step;
    const ElementStepDecoded again = elementSequenceAt(walk, read);
    const auto count = static_cast<int32_t>(store.indexes.size());
    if (again.fused.opcode != run::INT_ELEMENT || again.indexes.size() != store.indexes.size() ||
        again.intGlobal >= 0 || again.next + 3 >= walk.count() || walk.opcode(again.next + 3) != ISETELT ||
        walk.start(again.next) - walk.start(read) != walk.start(read) - walk.start(i)) {
        return NO_UPDATE;
    }
    const auto seenAgain = [&](int32_t cell) { return cell == kConstantCell ? kConstantCell : cell - count; };
    for (std::size_t d = 0; d < store.indexes.size(); ++d) {
        const DecodedIndex& s = store.indexes[d];
        const DecodedIndex& r = again.indexes[d];
        if (r.cell != seenAgain(s.cell) || r.constant != s.constant || r.sign != s.sign ||
            (s.sign != 0 && r.second != seenAgain(s.second))) {
            return NO_UPDATE;
        }
    }
    if (again.follower == CONSTANT_ADD) return UPDATE_BY_CONSTANT;
    if (again.follower == LOCAL_ADD && walk.operand(again.next + 1) >= count + 2) return UPDATE_BY_LOCAL;
    return NO_UPDATE;
}

ElementStepDecoded elementSequenceAt(const InstructionWalk& walk, int i) {
    constexpr int kElementStep[] = {run::INT_ELEMENT, run::FLOAT_ELEMENT, run::TEXT_ELEMENT, run::OBJECT_ELEMENT};
    const bool field = walk.opcode(i) == LRLOAD;
    const int load = field ? walk.opcode(i + 1) - AIGETFIELD + GAILOAD : walk.opcode(i);
    const int cls = load - GAILOAD;
    ElementStepDecoded step;
    const int first = i + (field ? 2 : 1);
    int access = first;  // after the indexes: where the element access stands, if there is one
    // An array field's record holds its object where a global array's holds the int global (placeElementStep).
    int32_t global = field ? kConstantsTaken : kNoGlobal;
    while (step.indexes.size() < static_cast<std::size_t>(element_step::kMaxIndexes)) {
        const IndexDecoded index =
            decodeIndexAt(walk, access, static_cast<int>(step.indexes.size()), global, !field && load <= GAFLOAD);
        if (index.end < 0) break;
        step.indexes.push_back(index.index);
        access = index.end;
    }
    step.intGlobal = global >= 0 ? global : kNoGlobal;
    if (step.indexes.empty() || access + 1 >= walk.count()) return {};
    step.pairs = std::any_of(step.indexes.begin(), step.indexes.end(), [](const DecodedIndex& d) { return d.sign; });
    step.next = access;
    step.plain = !field && access == first + 1 && walk.opcode(first) == LILOAD;
    if (walk.opcode(access) != IGETELT + cls) {
        step.fused = {kElementStep[cls], access - i};
        // An int or float element at one index stored from an element of a global array at one local index that
        // lies below the stored element's index ("a(j + 1) = a(j)", "a(i) = b(j)"): the step copies it.
        if (!field && cls <= 1 && step.indexes.size() == 1 && walk.opcode(access) == load &&
            access + 3 < walk.count() && walk.opcode(access + 1) == LILOAD &&
            walk.opcode(access + 2) == IGETELT + cls &&
            walk.opcode(access + 3) == ISETELT + cls &&
            walk.operand(access + 1) >= static_cast<int32_t>(step.indexes.size()) + 1) {
            step.follower = element_step::COPY;
            step.plain = false;
        }
        if (!field && cls == 0 && step.follower == element_step::NO_UPDATE && step.intGlobal < 0 &&
            walk.opcode(access) == load && walk.operand(access) == walk.operand(i)) {
            step.follower = sameElementUpdate(walk, i, access, step);
            if (step.follower != element_step::NO_UPDATE) step.plain = false;
        }
        // A step that neither reads nor stores at once would only push the array and the indexes, which their own
        // loads do for less than the step's way to its shape; it is left to them, save a global array at one local
        // index, whose step pushes both as the loads would.
        const bool storesAtOnce =
            step.follower != element_step::NO_UPDATE ||
            (cls == 0 && walk.opcode(access) == ISETELT && step.indexes.size() >= 2) ||
            (cls == 1 && walk.opcode(access) == LFLOAD && walk.opcode(access + 1) == FSETELT);
        return step.plain || storesAtOnce ? step : ElementStepDecoded{};
    }
    const int read = access + 1 - i;
    step.reads = true;
    if (load == GARLOAD) {
        step.fused = walk.opcode(access + 1) == FGETFIELD ? Fused{run::FLOAT_FIELD_OF_ELEMENT, read + 1}
                                                          : Fused{run::OBJECT_ELEMENT, read};
        return step;
    }
    // The local text must lie below the element, as its load sees it with the element pushed.
    const int compare = walk.opcode(access + 2);
    const int jump = walk.opcode(access + 3);
    if (load == GASLOAD && walk.opcode(access + 1) == LSLOAD && walk.operand(access + 1) >= 2 &&
        (compare == SEQ || compare == SNE) && (jump == JMPT || jump == JMPF)) {
        step.fused = {run::TEXT_ELEMENT_EQUALITY_BRANCH, read + 3};
        return step;
    }
    step.fused = {kElementStep[cls], read};
    step.follower = followerAt(walk, access + 1, cls);
    return step;
}

// Whether instruction i loads an array: a global array, or an array field of an object in a local.
bool loadsArray(const InstructionWalk& walk, int i) {
    const int opcode = walk.opcode(i);
    if (opcode >= GAILOAD && opcode <= GARLOAD) return true;
    return opcode == LRLOAD && walk.opcode(i + 1) >= AIGETFIELD && walk.opcode(i + 1) <= ARGETFIELD;
}

// Writes the step's entries (element_step in run_code.h) at `at`, which has room for them. An index of one variable
// among indexes of two reads its cell again with the sign 0.
void writeEntries(const ElementStepDecoded& step, uint8_t* at) {
    for (const DecodedIndex& index : step.indexes) {
        const auto constant = static_cast<uint16_t>(index.constant);
        at[0] = static_cast<uint8_t>(static_cast<int8_t>(index.cell));
        at[1] = static_cast<uint8_t>(constant);
        at[2] = static_cast<uint8_t>(constant >> 8);
        if (step.pairs) {
            at[3] = static_cast<uint8_t>(static_cast<int8_t>(index.sign != 0 ? index.second : index.cell));
            at[4] = static_cast<uint8_t>(static_cast<int8_t>(index.sign));
        }
        at += element_step::entrySize(step.pairs);
    }
}

// Places the decoded form of the element step at instruction i (element_step in run_code.h): over the step's own
// bytes, or in a record behind the run code, or, for one local index, nowhere; false, with nothing changed, when
// none of them holds the step.
bool placeElementStep(const InstructionWalk& walk, int i, const ElementStepDecoded& step,
                      const std::vector<bool>& targeted, int32_t zeroIntGlobal, std::vector<uint8_t>& runCode) {
    using namespace element_step;
    const bool field = walk.opcode(i) == LRLOAD;
    const auto global = static_cast<uint32_t>(walk.operand(i));
    if (step.plain) return global < kPlainLimit;
    const int32_t first = walk.start(i);
    bool inside = false;  // whether a jump lands among the step's instructions
    for (int j = i + 1; j < step.next; ++j) inside = inside || targeted[static_cast<std::size_t>(j)];
    const int32_t next = walk.start(step.next) - (first + 1);
    const uint8_t form = formOf(static_cast<int>(step.indexes.size()), step.reads, step.follower, step.pairs);
    const int32_t constantCell = step.intGlobal >= 0 ? step.intGlobal : zeroIntGlobal;
    if (!field && !inside && global < kPlainLimit && static_cast<uint32_t>(constantCell) < kPlainLimit &&
        next < kMaxNext) {
        uint8_t* operand = &runCode[static_cast<std::size_t>(first) + 1];
        operand[0] = static_cast<uint8_t>(global);
        operand[1] = static_cast<uint8_t>(global >> 8);
        operand[kFormByte] = form;
        operand[kNextByte] = static_cast<uint8_t>(next);
        writeEntries(step, operand + 4);
        operand[next - 2] = static_cast<uint8_t>(constantCell);
        operand[next - 1] = static_cast<uint8_t>(constantCell >> 8);
        return true;
    }
    const auto source = field ? kFieldSource : global;
    const std::size_t record = (runCode.size() + 3) & ~std::size_t{3};
    if ((!field && source >= kFieldSource) || record - static_cast<std::size_t>(first) > kMaxRecordOffset) {
        return false;
    }
    runCode.resize(record + kEntries + static_cast<std::size_t>(entrySize(step.pairs)) * step.indexes.size());
    runCode[record + kRecordForm] = form;
    writeInt32(&runCode[record + kNext], walk.start(step.next) - first);
    writeInt32(&runCode[record + kObject], field ? walk.operand(i) : constantCell);
    writeInt32(&runCode[record + kField], field ? walk.operand(i + 1) : 0);
    writeEntries(step, &runCode[record + kEntries]);
    const auto packed = static_cast<uint32_t>(record - static_cast<std::size_t>(first)) << kSourceBits | source;
    writeInt32(&runCode[static_cast<std::size_t>(first) + 1], static_cast<int32_t>(~packed));
    return true;
}

// Writes the outcomes on which the jump of the int compare and branch at instruction i jumps, and the second
// operand's kind, over the second operand's opcode byte (int_branch in run_code.h); false, with nothing changed,
// where a jump lands among the sequence's instructions, which then keep their opcodes.
bool placeIntBranch(const InstructionWalk& walk, int i, const std::vector<bool>& targeted,
                    std::vector<uint8_t>& runCode) {
    for (int j = i + 1; j < i + 4; ++j) {
        if (targeted[static_cast<std::size_t>(j)]) return false;
    }
    const int compare = walk.opcode(i + 2);
    // The outcomes (less, equal, greater) on which each comparison holds, in the order IEQ, INE, IGT, IGE, ILT, ILE.
    constexpr uint8_t kHolds[] = {0b010, 0b101, 0b100, 0b110, 0b001, 0b011};
    const uint8_t holds = kHolds[compare - IEQ];
    const uint8_t jumps = walk.opcode(i + 3) == JMPT ? holds : static_cast<uint8_t>(~holds & 0b111);
    const uint8_t second = walk.opcode(i + 1) == LILOAD ? int_branch::kSecondLocal : 0;
    runCode[static_cast<std::size_t>(walk.start(i + 1))] = static_cast<uint8_t>(jumps | second);
    return true;
}

Fused sequenceAt(const InstructionWalk& walk, int i) {
    const int opcode = walk.opcode(i);
    if (opcode == LRLOAD) return floatFieldSequenceAt(walk, i);
    if (opcode == RDUP) return eachStepAt(walk, i);
    if (opcode >= IDUP && opcode <= SDUP) {
        const int cls = opcode - IDUP;
        const int fused = cls < 2 ? forBackEdge(walk, i, cls) : 0;
        return fused ? Fused{fused, 8} : selectCaseAt(walk, i, cls);
    }
    if (opcode == ICONST || opcode == FCONST) {
        const int cls = opcode - ICONST;
        const int next = walk.opcode(i + 1);
        const int form = arithmeticForm(next, cls, walk.operand(i));
        if (form >= 0) return {run::INT_CONST_ADD + 4 * cls + form, 2};
        if (isComparison(next, cls)) return {run::CONST_COMPARE, 2};
        return {};
    }
    if (opcode == LILOAD || opcode == LFLOAD) return localLoadSequenceAt(walk, i, true);
    return {};
}

}  // namespace

std::vector<uint8_t> prepareRunCode(std::span<const uint8_t> code, int32_t zeroIntGlobal,
                                    std::span<const int32_t> standing) {
    // One byte of 0 follows the code: a step that reads an instruction's first two bytes (SELECT_CASE, at a jump's
    // target) stays within the run code when that instruction is the code's last byte.
    std::vector<uint8_t> runCode(code.begin(), code.end());
    runCode.push_back(0);
    const InstructionWalk walk(code);
    // The instructions inside a sequence keep their opcodes: a jump into the sequence, or a run going on inside it,
    // runs them one by one. (An element step's decoded form is written over its own bytes only where nothing lands
    // among them.)
    const std::vector<bool> targeted = landingsOf(walk, standing);
    std::vector<int> intCases;
    for (int i = 0; i < walk.count();) {
        uint8_t& first = runCode[static_cast<std::size_t>(walk.start(i))];
        if (!isOpcode(walk.opcode(i))) {
            first = 0;
            ++i;
            continue;
        }
        if (loadsArray(walk, i)) {
            const ElementStepDecoded step = elementSequenceAt(walk, i);
            if (step.fused.opcode == 0 || !placeElementStep(walk, i, step, targeted, zeroIntGlobal, runCode)) {
                ++i;
                continue;
            }
            runCode[static_cast<std::size_t>(walk.start(i))] = static_cast<uint8_t>(step.fused.opcode);
            i += step.fused.length;
            continue;
        }
        const Fused fused = sequenceAt(walk, i);
        if (fused.opcode == run::INT_LOCAL_BRANCH && !placeIntBranch(walk, i, targeted, runCode)) {
            ++i;
            continue;
        }
        if (fused.opcode != 0) first = static_cast<uint8_t>(fused.opcode);
        if (fused.opcode == run::SELECT_CASE && walk.opcode(i + 1) == ICONST) intCases.push_back(i);
        i += fused.length;
    }
    if (!intCases.empty()) {
        std::vector<bool> chained(targeted.size());
        for (const int i : intCases) {
            if (!chained[static_cast<std::size_t>(i)]) addIntCaseTable(walk, i, targeted, chained, runCode);
        }
    }
    return runCode;
}

namespace {

// Whether the element step whose first byte is at `start` of the run code reads its element: the element access
// follows its indexes.
bool stepReads(std::span<const uint8_t> runCode, std::size_t start, int arrayClass) {
    using namespace element_step;
    const int32_t operand = readInt32(&runCode[start + 1]);
    std::size_t access;
    if (static_cast<uint32_t>(operand) < kPlainLimit) {
        access = start + 10;
    } else if (operand > 0) {
        access = start + 1 + runCode[start + 1 + kNextByte];
    } else {
        const std::size_t record = start + (~static_cast<uint32_t>(operand) >> kSourceBits);
        access = start + static_cast<std::size_t>(readInt32(&runCode[record + kNext]));
    }
    return access < runCode.size() && runCode[access] == IGETELT + arrayClass;
}

}  // namespace

bool arraysOnlyInReadingSteps(std::span<const uint8_t> code, std::span<const uint8_t> runCode,
                              const std::function<bool(int32_t)>& callReturnsArray) {
    const InstructionWalk walk(code);
    for (int i = 0; i < walk.count(); ++i) {
        const int opcode = walk.opcode(i);
        const OpcodeInfo& info = opcodeInfo(opcode);
        if (opcode >= GAILOAD && opcode <= GARLOAD) {
            const auto start = static_cast<std::size_t>(walk.start(i));
            const int step = runCode[start];
            const bool elementStep = step >= run::INT_ELEMENT && step <= run::FLOAT_FIELD_OF_ELEMENT;
            if (!elementStep || !stepReads(runCode, start, opcode - GAILOAD)) return false;
            continue;
        }
        if (info.variable == VARIES_CALL) {
            if (opcode != CALL || callReturnsArray(walk.operand(i))) return false;
            continue;
        }
        if (info.variable == VARIES_HOST || info.variable == VARIES_STEP) return false;
        for (int c = VALUE_INT_ARRAY; c < VALUE_CLASS_COUNT; ++c) {
            if (info.pushes[static_cast<std::size_t>(c)] > 0) return false;
        }
    }
    return true;
}

}  // namespace kestrel
