// The bytecode interpreter: runs the selected context from its code position until the entry point returns, an
// error occurs or the host must act. The code position and the four scalar stack tops live in local variables
// while the loop runs and are published to the context only around anything outside the loop can see them (a
// built-in command, an error, the end of the run). Operands are not tested per instruction: the code was verified
// when its module was mapped (code_verifier.h), the code generator's depth bookkeeping balances the stacks, and the
// room check at function entry covers every push of the function.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/runtime/context.h"
#include "engine/runtime/debugging.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/entry_point.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/frame_entry.h"
#include "engine/runtime/hierarchy_walk.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/run_code.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

using namespace op;
using namespace run;

namespace {

constexpr const char* kObjectDoesNotExist = "Object does not exist";

// The int and float comparisons by opcode (IEQ .. ILE, FEQ .. FLE), a below b, without a branch on the opcode: the
// outcome of comparing (bit 0 less, 1 equal, 2 greater, 3 unordered) is tested against the outcomes for which the
// comparison holds, four bits per comparison in the order EQ, NE, GT, GE, LT, LE. With a NaN on either side =, < and
// <= hold and <>, > and >= do not.
constexpr uint32_t kComparisonOutcomes = 0xA | 0x5 << 4 | 0x4 << 8 | 0x6 << 12 | 0x9 << 16 | 0xB << 20;
inline bool outcomeHolds(int comparison, uint32_t outcome) {
    return (kComparisonOutcomes >> (4 * comparison) & outcome) != 0;
}
// The outcome of comparing two ordered values by its bit's number: 0 less, 1 equal, 2 greater.
template <typename T>
inline uint32_t orderIndex(T a, T b) {
    return static_cast<uint32_t>((a > b) - (a < b) + 1);
}
// The same for two floats, 3 when either is a NaN.
inline uint32_t floatOrderIndex(float a, float b) { return std::isunordered(a, b) ? 3u : orderIndex(a, b); }
inline bool intHolds(int compare, int32_t a, int32_t b) { return outcomeHolds(compare - IEQ, 1u << orderIndex(a, b)); }
inline bool floatHolds(int compare, float a, float b) {
    return outcomeHolds(compare - FEQ, 1u << floatOrderIndex(a, b));
}
// Whether the conditional jump (JMPT or JMPF) after a comparison jumps: eight bits per comparison, the outcomes on
// which JMPT jumps, then those on which JMPF does, so that one shift by the outcome's number decides.
constexpr uint64_t kJumpOutcomes = [] {
    uint64_t table = 0;
    for (int comparison = 0; comparison < 6; ++comparison) {
        const uint64_t holds = kComparisonOutcomes >> (4 * comparison) & 0xF;
        table |= (holds | (~holds & 0xF) << 4) << (8 * comparison);
    }
    return table;
}();
inline bool comparisonJumps(int comparison, int jump, uint32_t outcomeIndex) {
    return (kJumpOutcomes >> (8 * comparison + (jump == JMPF ? 4 : 0) + outcomeIndex) & 1) != 0;
}

// The bytes of a text at `at` as one word, without regard to alignment.
template <typename Word>
inline Word wordAt(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
// Whether the `length` bytes of two texts are equal, length at least sizeof(Word) and at most twice that: the first
// and the last word, which may overlap, cover them all without reading past the last byte.
template <typename Word>
inline bool wordsEqual(const char* a, const char* b, std::size_t length) {
    const std::size_t last = length - sizeof(Word);
    return ((wordAt<Word>(a) ^ wordAt<Word>(b)) | (wordAt<Word>(a + last) ^ wordAt<Word>(b + last))) == 0;
}

// Whether two texts are equal: the lengths first. Texts of up to 16 bytes, the most compared (keys, names), are
// compared where they stand, a word or a few bytes at a time, without a call; longer ones test their last byte
// before the rest, as texts that share a prefix ("item1", "item2") mostly differ at their end.
inline bool textsEqual(const char* a, std::size_t lengthA, const char* b, std::size_t lengthB) {
    if (lengthA != lengthB) return false;
    const std::size_t length = lengthA;
    if (length >= 8) {
        if (length <= 16) return wordsEqual<uint64_t>(a, b, length);
        return a[length - 1] == b[length - 1] && std::memcmp(a, b, length) == 0;
    }
    if (length >= 4) return wordsEqual<uint32_t>(a, b, length);
    // 0 to 3 bytes: the first, middle and last byte are all of them.
    return length == 0 || (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

// The order of the first `count` bytes of two texts, unsigned, as memcmp gives it. An order is mostly decided within
// the first bytes ("item12" against "item7"), which are compared here; only a longer common start goes to memcmp.
inline int leadingOrder(const char* a, const char* b, std::size_t count) {
    constexpr std::size_t kCompared = 16;
    const std::size_t compared = std::min(count, kCompared);
    for (std::size_t i = 0; i < compared; ++i) {
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    }
    return count > compared ? std::memcmp(a + compared, b + compared, count - compared) : 0;
}

// The text comparisons by opcode (SEQ .. SLE), a below b: unsigned bytes, the first difference deciding, a text
// that ends first being the smaller. Neither text is copied.
inline bool textHolds(int compare, const char* a, std::size_t lengthA, const char* b, std::size_t lengthB) {
    if (compare == SEQ || compare == SNE) return textsEqual(a, lengthA, b, lengthB) == (compare == SEQ);
    int order = leadingOrder(a, b, std::min(lengthA, lengthB));
    if (order == 0) order = lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
    switch (compare) {
        case SGT: return order > 0;
        case SGE: return order >= 0;
        case SLT: return order < 0;
        default: return order <= 0;
    }
}

// Whether the index lies within a dimension of that element count.
inline bool within(int32_t index, int32_t count) { return static_cast<uint32_t>(index) < static_cast<uint32_t>(count); }

// The cell of element (i, j, k) of a three-dimensional array, when the array exists with three dimensions and the
// indexes lie within them; -1 for any other case.
inline std::ptrdiff_t cellInSpace(const ScriptArray* array, int32_t i, int32_t j, int32_t k) {
    if (!array || array->dimensionCount() != 3) return -1;
    const int32_t* counts = array->counts.data();
    if (!within(i, counts[0]) || !within(j, counts[1]) || !within(k, counts[2])) return -1;
    return (static_cast<std::ptrdiff_t>(k) * counts[1] + j) * counts[0] + i;
}

// The array on top of the class's array stack when each index lies within its dimension, the reference popped and
// `cell` set to the element's cell; null, with nothing popped, for any other case, which the general element path
// reports. The indexes end at `lastIndex`, one per dimension of the array, the first index lowest.
inline ScriptArray* elementArray(Context& ctx, int arrayClass, const int32_t* lastIndex, std::size_t& cell) {
    ValueStack<ScriptArray*>& stack = ctx.arrays[static_cast<std::size_t>(arrayClass)];
    ScriptArray* array = *stack.top;
    if (!array) return nullptr;
    const int32_t* counts = array->counts.data();
    const int n = array->dimensionCount();
    if (n == 1) {
        if (!within(*lastIndex, counts[0])) return nullptr;
        cell = static_cast<uint32_t>(*lastIndex);
    } else if (n == 2) {
        if (!within(lastIndex[-1], counts[0]) || !within(*lastIndex, counts[1])) return nullptr;
        cell = static_cast<std::size_t>(static_cast<uint32_t>(*lastIndex)) * static_cast<uint32_t>(counts[0]) +
               static_cast<uint32_t>(lastIndex[-1]);
    } else if (n == 3) {
        const std::ptrdiff_t at = cellInSpace(array, lastIndex[-2], lastIndex[-1], *lastIndex);
        if (at < 0) return nullptr;
        cell = static_cast<std::size_t>(at);
    } else {
        // The first index varies fastest: the cell is ((i[n] x c[n-1] + i[n-1]) x c[n-2] + ...) x c[1] + i[1].
        const int32_t* indexes = lastIndex - (n - 1);
        std::size_t at = 0;
        for (int d = n - 1; d >= 0; --d) {
            if (!within(indexes[d], counts[d])) return nullptr;
            at = at * static_cast<uint32_t>(counts[d]) + static_cast<uint32_t>(indexes[d]);
        }
        cell = at;
    }
    --stack.top;
    return array;
}

// Integer division and remainder; the smallest int divided by -1 gives the smallest int and remainder 0 instead of
// trapping.
inline int32_t divideInts(int32_t a, int32_t b) {
    return b == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a / b;
}
inline int32_t remainderInts(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// The text R2S gives an object.
inline Text objectTextOf(const ObjectHeader* object) {
    const std::string text = objectText(object, 7, false);
    return newText(text.data(), text.size());
}

// The special method that a special-method call opcode (199 .. 203) calls.
int specialMethodOf(int opcode) {
    switch (opcode) {
        case CALL_ON_READ_OBJECT: return SPECIAL_ON_READ_OBJECT;
        case CALL_ON_WRITE_OBJECT: return SPECIAL_ON_WRITE_OBJECT;
        case CALL_COMPARE: return SPECIAL_COMPARE;
        case CALL_CLONE: return SPECIAL_CLONE;
        default: return SPECIAL_TO_STRING;
    }
}

inline int32_t operandAt(const uint8_t* at) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
// The byte at `at` and the one after it, the first in the low bits.
inline int bytePairAt(const uint8_t* at) {
    uint16_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
inline float floatAt(const uint8_t* at) {
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Index d of an element step whose entries are at `entries` (run_code.h), the int stack's top at `it` as the step
// began; `pairs`: entries of indexes of two variables (element_step::kPairs).
template <bool pairs>
inline int32_t decodedIndex(const uint8_t* entries, int d, const int32_t* it) {
    const uint8_t* entry = entries + element_step::entrySize(pairs) * d;
    int16_t constant;
    std::memcpy(&constant, entry + 1, sizeof constant);
    auto index = static_cast<uint32_t>(it[static_cast<int8_t>(entry[0])]) + static_cast<uint32_t>(int32_t{constant});
    if constexpr (pairs) {
        index += static_cast<uint32_t>(it[static_cast<int8_t>(entry[3])]) *
                 static_cast<uint32_t>(int32_t{static_cast<int8_t>(entry[4])});
    }
    return static_cast<int32_t>(index);
}

// Finds the cell of the array's element at the first `count` decoded indexes of the step, one per dimension of the
// array; false when the array has another number of dimensions or an index lies outside its dimension. One, two
// and three indexes check their bounds and the array's rank against the counts' copies the array keeps.
template <bool pairs>
__attribute__((always_inline)) inline bool findDecodedCell(const ScriptArray& array, const uint8_t* entries,
                                                            int32_t count, const int32_t* it, std::ptrdiff_t& cell) {
    const auto i = static_cast<uint32_t>(decodedIndex<pairs>(entries, 0, it));
    if (count == 1) {
        cell = i;
        return i < static_cast<uint32_t>(array.lineCount);
    }
    const auto j = static_cast<uint32_t>(decodedIndex<pairs>(entries, 1, it));
    const auto width = static_cast<uint32_t>(array.firstCount);
    if (count == 2) {
        if (i >= width || j >= static_cast<uint32_t>(array.planeLastCount)) return false;
        cell = static_cast<std::ptrdiff_t>(j * width + i);
        return true;
    }
    if (count == 3) {
        const auto k = static_cast<uint32_t>(decodedIndex<pairs>(entries, 2, it));
        const auto height = static_cast<uint32_t>(array.secondCount);
        if (i >= width || j >= height || k >= static_cast<uint32_t>(array.spaceLastCount)) return false;
        cell = static_cast<std::ptrdiff_t>((k * height + j) * width + i);
        return true;
    }
    const int32_t* counts = array.counts.data();
    if (array.dimensionCount() != count || i >= static_cast<uint32_t>(counts[0])) return false;
    // The first index varies fastest: the cell is ((i[n] x c[n-1] + i[n-1]) x c[n-2] + ...) x c[1] + i[1].
    std::size_t found = 0;
    for (int d = count - 1; d >= 1; --d) {
        const auto index = static_cast<uint32_t>(decodedIndex<pairs>(entries, d, it));
        if (index >= static_cast<uint32_t>(counts[d])) return false;
        found = (found + index) * static_cast<uint32_t>(counts[d - 1]);
    }
    cell = static_cast<std::ptrdiff_t>(found + i);
    return true;
}

// Pushes the step's `count` decoded indexes onto the int stack whose top is `it`; the new top.
template <bool pairs>
inline int32_t* pushDecodedIndexes(const uint8_t* entries, int32_t count, int32_t* it) {
    int32_t indexes[element_step::kMaxIndexes];
    for (int d = 0; d < count; ++d) indexes[d] = decodedIndex<pairs>(entries, d, it);
    std::memcpy(it + 1, indexes, sizeof(int32_t) * static_cast<std::size_t>(count));
    return it + count;
}

// Sets the resumption after command `id` made with the stacks' tops as given: the host takes the command's arguments
// and pushes its answer as the command's link says. Each mark is stored once, from the top and its shift.
inline void awaitCommand(Resumption& resumption, const CommandLink& link, int32_t id, int32_t* it, float* ft,
                         Text* st, ObjectHeader** ot) {
    std::array<uintptr_t, 4>& marks = resumption.marks;
    resumption.request = id;
    if (link.marksAtTops) [[likely]] {
        marks[VALUE_INT] = std::bit_cast<uintptr_t>(it);
        marks[VALUE_FLOAT] = std::bit_cast<uintptr_t>(ft);
        marks[VALUE_STRING] = std::bit_cast<uintptr_t>(st);
        marks[VALUE_OBJECT] = std::bit_cast<uintptr_t>(ot);
        return;
    }
    const std::array<intptr_t, 4>& shifts = link.markShifts;
    marks[VALUE_INT] = std::bit_cast<uintptr_t>(it) + static_cast<uintptr_t>(shifts[VALUE_INT]);
    marks[VALUE_FLOAT] = std::bit_cast<uintptr_t>(ft) + static_cast<uintptr_t>(shifts[VALUE_FLOAT]);
    marks[VALUE_STRING] = std::bit_cast<uintptr_t>(st) + static_cast<uintptr_t>(shifts[VALUE_STRING]);
    marks[VALUE_OBJECT] = std::bit_cast<uintptr_t>(ot) + static_cast<uintptr_t>(shifts[VALUE_OBJECT]);
}

// A host command of a dynamic context, linked by name on its first call, or one that the context's command set
// lacks, with the state published and the position after the instruction: the command's id with the resumption set,
// or kRunFailed with the link error, the position back on the instruction as a failing instruction leaves it. Out of
// the run loop, so that the loop keeps nothing for it.
int awaitCommandByName(Context& ctx) {
    const auto binding = static_cast<std::size_t>(~operandAt(ctx.codePosition - 4));
    MappedModule& mapped = *ctx.currentMapped;
    const CommandLink& link = mapped.commandLinks[binding];
    const int32_t id = ctx.dynamic ? mapped.resolveCommandId(static_cast<int32_t>(binding), ctx.commandSet())
                                   : link.compiledId;
    if (id >= 0) {
        awaitCommand(ctx.resumption, link, id, ctx.ints.top, ctx.floats.top, ctx.strings.top, ctx.objects.top);
        return id;
    }
    ctx.positionAfterRequest = false;
    ctx.codePosition -= 5;
    ctx.resumption.endRun();
    ctx.runtimeError(kErrGeneral, "Link error in module %s : the command set doesn't contain a function named %s",
                     ctx.currentModule->name.c_str(), ctx.currentModule->commandBindings[binding].commandName.c_str());
    return kRunFailed;
}

// The bytes of a For loop's back edge after the limit's DUP (run_code.h).
constexpr int kForBackEdgeLength = 23;

// The string variable that the store at `at` writes, with the string stack's top at `st` when it runs, when the
// store is LSSTORE or GSSTORE and the variable holds `text`; else none (also for a local store onto the top itself).
inline Text* cellStoredAt(const uint8_t* at, Text* st, Text* globals, Text text) {
    if (*at != LSSTORE && *at != GSSTORE) return nullptr;
    const int32_t operand = operandAt(at + 1);
    Text* cell = *at == GSSTORE ? &globals[operand] : operand != 1 ? st + 1 - operand : nullptr;
    return cell && *cell == text ? cell : nullptr;
}

// A shared text at least this long is not copied where a join takes it, when the join belongs to a text chain
// (TextJoin): copying a shorter one costs less than joining the pieces aside.
constexpr std::size_t kChainedTextLength = 256;
// The most bytes of a chain's tail whose storage the context keeps for the next chain.
constexpr std::size_t kKeptTailCapacity = 4096;

// Closes the innermost open text chain (Context::textChainTails), keeping the storage of its tail unless it grew
// past kKeptTailCapacity.
void closeTextChain(Context& ctx) {
    TextChainTail& chain = ctx.textChainTails[--ctx.openTextChains];
    freeText(chain.base);
    if (chain.tail.capacity() > kKeptTailCapacity) chain.tail = HeapString();
}

// The join (SADD) at `join` joins a piece onto the text on top of the string stack at `st`, which some other cell
// holds too (a variable, most often: s = s + a + b), so that it cannot grow in place now. The piece is the text
// `b`, which the join takes, or else the `length` bytes at `bytes`. In a chain of joins the pieces are joined aside
// from its first join on, as a tail of the chain's cell, and the text on top stays as it is, still the variable's,
// for the pieces that read the variable, call functions or wait for the host; the last join adds the tail to it at
// once, in place when the store after it overwrites the variable with the result. So a chain onto its variable
// copies its pieces, not the text. Any other join copies the text. Out of the run loop, with the cold code.
__attribute__((cold, noinline)) void joinSharedText(Context& ctx, const uint8_t* join, Text* st, Text b,
                                                    const char* bytes, std::size_t length) {
    const FunctionEntry& fn = *ctx.currentEntry;
    MappedModule& mapped = *ctx.currentMapped;
    std::vector<TextChainTail>& tails = ctx.textChainTails;
    std::size_t& open = ctx.openTextChains;
    // Chains above the cell are those that a failed or abandoned run left.
    while (open > 0 && tails[open - 1].cell > st) closeTextChain(ctx);
    const Text a = *st;
    const TextJoin place = mapped.textJoinAt(fn, static_cast<int32_t>(join - fn.code));
    bool pending = open > 0 && tails[open - 1].cell == st;
    if (pending && (place == TextJoin::FIRST || place == TextJoin::NONE || tails[open - 1].base != a)) {
        closeTextChain(ctx);  // left by a run that did not end its chain
        pending = false;
    }
    if (place != TextJoin::FIRST && !pending) {
        *st = b ? appendText(a, b, false) : appendBytes(a, bytes, length, false);
        return;
    }
    // The piece's bytes go onto the tail; a text piece is let go of, also when memory runs out.
    const char* pieceBytes = b ? b : bytes;
    const std::size_t pieceLength = b ? textLength(b) : length;
    try {
        if (place == TextJoin::FIRST) {
            if (open == tails.size()) tails.emplace_back();
            TextChainTail& chain = tails[open];
            chain.tail.assign(pieceBytes, pieceLength);
            chain.cell = st;
            chain.base = retainText(a);
            ++open;
        } else {
            tails[open - 1].tail.append(pieceBytes, pieceLength);
        }
    } catch (...) {
        if (b) freeText(b);
        throw;
    }
    if (b) freeText(b);
    if (place != TextJoin::LAST) return;
    // The last join: the tail goes onto the text at once; the chain's own reference to the text goes with it.
    const HeapString& tail = tails[open - 1].tail;
    const uint32_t others = headerOf(a).references - 1;
    Text* overwritten = others == 2 ? cellStoredAt(join + 1, st, mapped.stringGlobals.data(), a) : nullptr;
    const bool owned = others == 1 || overwritten;
    const Text joined = appendBytes(a, tail.data(), tail.size(), owned);
    if (owned) tails[open - 1].base = joined;  // grown where it stood, maybe moved
    closeTextChain(ctx);
    if (overwritten) *overwritten = joined;
    *st = joined;
}

// Enters `target` from the caller that the frame records, on the published stack tops, with every stack checked (a
// call's entry while a frame may reach the last frame cell of an array stack, frame_entry.h): the caller's frame
// pushed and the target's first byte the code position; false, with nothing changed, when the frame does not fit.
__attribute__((noinline)) bool enterCallCheckingEveryStack(Context& ctx, const FunctionEntry& target,
                                                           const CallFrame& caller) {
    if (!ctx.frames.roomForCall() || !enterCheckingEveryStack(ctx, target)) return false;
    ctx.frames.push(caller);
    ctx.currentEntry = &target;
    ctx.codePosition = target.code;
    if (ctx.debugging) recordDebugLevel(ctx, target, ctx.ints.top, ctx.floats.top, ctx.strings.top, ctx.objects.top);
    return true;
}

}  // namespace

// The helpers below share the loop's variables; they are always inlined, so that those variables stay in
// registers instead of being kept in memory for a called helper.
#define KRL_INLINE __attribute__((always_inline))

// The run loop, compiled once without and once with the deadline test (made at back jumps and calls).
template <bool kTimed>
int Context::runLoop() {
    Context& ctx = *this;
    const uint8_t* pc = ctx.codePosition;
    int32_t* it = ctx.ints.top;
    float* ft = ctx.floats.top;
    Text* st = ctx.strings.top;
    ObjectHeader** ot = ctx.objects.top;
    // The opcode of a handler that serves several, read from the code where the handler needs it: a variable that
    // every dispatch set would hold a register through every handler.
    int opcode = 0;

    static const void* dispatch[256];
    static bool dispatchReady = false;

    // The current function's entry in the current mapping: the context's own, which calls and returns keep up to
    // date, so that a run neither loads nor publishes it (kept in a register, it would take one from the stack tops).
    // The mapping and the function's index are found where they are needed.
    const FunctionEntry*& fn = ctx.currentEntry;
    MappedModule*& mapped = ctx.currentMapped;

    const auto publish = [&]() KRL_INLINE {
        ctx.ints.top = it;
        ctx.floats.top = ft;
        ctx.strings.top = st;
        ctx.objects.top = ot;
        ctx.codePosition = pc;
    };
    const auto reload = [&]() KRL_INLINE {
        it = ctx.ints.top;
        ft = ctx.floats.top;
        st = ctx.strings.top;
        ot = ctx.objects.top;
        pc = ctx.codePosition;
    };
    // Code that works on the context's stacks, the interpreter's copies published for it, threw (out of memory): the
    // copies are taken back from the context, where that code may have popped or pushed, and the position is put
    // after the first byte of the instruction at `at`, where the failure below expects it.
    const auto takeBackAfterThrow = [&](const uint8_t* at) KRL_INLINE {
        reload();
        pc = at + 1;
    };
    const auto readInt = [&]() KRL_INLINE {
        int32_t value;
        std::memcpy(&value, pc, sizeof value);
        pc += 4;
        return value;
    };

    // The string variable holding `text` that the instruction at `at` overwrites with the result (s = s + x), when
    // the stack and that variable hold the only references of `text`, which may then grow in place; else none.
    const auto cellOverwrittenAt = [&](const uint8_t* at, Text text, uint32_t references) KRL_INLINE -> Text* {
        return references == 2 ? cellStoredAt(at, st, mapped->stringGlobals.data(), text) : nullptr;
    };

    // Enters function `callee` of the current mapping: the caller's frame, then the callee's (frame_entry.h).
    // False after "Stack overflow".
    const auto enterEntry = [&](const FunctionEntry* target, const CallFrame& caller) KRL_INLINE {
        if (!ctx.frames.roomForCall() || !enterFrame(ctx, *target, it, ft, st, ot)) {
            return false;
        }
        ctx.frames.push(caller);
        fn = target;
        pc = target->code;
        if (ctx.debugging) [[unlikely]] recordDebugLevel(ctx, *target, it, ft, st, ot);
        return true;
    };
    const auto enter = [&](int32_t callee, const CallFrame& caller) KRL_INLINE {
        return enterEntry(&mapped->functions[static_cast<std::size_t>(callee)], caller);
    };

    // Removes the current function's parameters and locals from every stack.
    const auto leave = [&]() KRL_INLINE {
        const SlotCounts& frame = fn->frame;
        it -= frame[VALUE_INT];
        if (!fn->intsOnly) {
            ft -= frame[VALUE_FLOAT];
            if (!fn->numbersOnly) {
                for (int32_t n = frame[VALUE_STRING]; n > 0; --n) freeText(*st--);
                ot -= frame[VALUE_OBJECT];
                if (!fn->scalarsOnly) {
                    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
                        ctx.arrays[static_cast<std::size_t>(c)].top -= frame[VALUE_INT_ARRAY + c];
                    }
                }
            }
        }
    };

    // After explicit deletes: the deleted objects that nothing reaches any more give their blocks back, now and then
    // (Context::reclaimDeletedObjects), the stacks published for the trace.
    const auto reclaimIfDue = [&]() KRL_INLINE {
        if (ctx.reclaimDue()) [[unlikely]] {
            publish();
            ctx.reclaimDeletedObjects();
        }
    };

    // Makes the mapping and function recorded in a frame current; a function index below 0 leaves none current.
    const auto resume = [&](const CallFrame& frame) KRL_INLINE {
        if (!frame.entry) {
            ctx.setCurrentModule(-1);
            fn = nullptr;
            pc = nullptr;
            return;
        }
        if (frame.entry->mappedIndex != ctx.currentMappedIndex) {
            ctx.setCurrentModule(frame.entry->mappedIndex);
        }
        fn = frame.entry;
        pc = fn->code + frame.codeOffset;
    };

    // The field slot of the object at the offset when the object's class has a field of that value class there;
    // none for a null object and for any other field.
    const auto fieldOf = [&](ObjectHeader* object, int32_t offset, int valueClass) KRL_INLINE -> FieldSlot* {
        if (!object) return nullptr;
        const auto index = static_cast<std::size_t>(static_cast<uint32_t>(offset) >> 2);
        if (!object->cls->hasField(index, valueClass)) return nullptr;
        return &object->fields()[index];
    };
    // The field slot that LRLOAD at `load` and the field instruction after it reach: none for a null or deleted
    // object and for any other field, where the instructions themselves run and report.
    const auto localFieldOf = [&](const uint8_t* load, int valueClass) KRL_INLINE -> FieldSlot* {
        ObjectHeader* object = ot[1 - operandAt(load + 1)];
        if (!object || object->collected()) return nullptr;
        return fieldOf(object, operandAt(load + 6), valueClass);
    };
    // Whether the object's class is the class named by the class operands of the current module (an import or -1
    // for the own module; a class, -1 Object, -2 Collectable) or derives from it.
    const auto isInstanceOf = [&](const ObjectHeader& object, int32_t import, int32_t named) KRL_INLINE {
        if (named == -1) return true;
        if (named == -2) return object.cls->collectable;
        return object.cls->isSameOrSubclassOf(import == -1 ? mapped->classes[static_cast<std::size_t>(named)]
                                                           : *mapped->importedClasses[static_cast<std::size_t>(import)]
                                                                                     [static_cast<std::size_t>(named)]);
    };

    // The class that the class operands at `at` name (an import or -1 for the own module; a class, -1 Object, -2
    // Collectable) as a place in the class tree.
    const auto classPositionAt = [&](const uint8_t* at) KRL_INLINE {
        const int32_t import = operandAt(at);
        const int32_t named = operandAt(at + 4);
        if (named < 0) return ClassPosition{nullptr, named};
        return ClassPosition{import == -1 ? &mapped->classes[static_cast<std::size_t>(named)]
                                          : mapped->importedClasses[static_cast<std::size_t>(import)]
                                                                   [static_cast<std::size_t>(named)],
                             0};
    };

    // The method calls of the object instructions (a virtual call, a special method, New or Delete) share one call
    // site, methodCall, which calls `method` in the mapping that holds it. The callee returns to `continueAt`:
    // after the calling instruction, or on it to run it again; a call that fails leaves the position on
    // `callingInstruction` and takes back the Delete method that `deleting` was about to run.
    const MethodTarget* method = nullptr;
    // A property accessor or New method that a reflection operation calls: made there, so that entering the loop
    // stores nothing for it.
    alignas(MethodTarget) unsigned char reflectedMethod[sizeof(MethodTarget)];
    const uint8_t* callingInstruction = nullptr;
    const uint8_t* continueAt = nullptr;
    ObjectHeader* deleting = nullptr;
    // The object of a field instruction that failed.
    ObjectHeader* fieldObject = nullptr;
    // A text read where it stands (a variable, a field or an array element), not yet pushed, for what follows its
    // read (textRead).
    Text readText = nullptr;

    // Leaves the current function; true when it returned into a host frame, which ends the run. The frame is read
    // where it lies (a pop leaves its cells as they are), not copied.
    const auto returnFromFunction = [&]() KRL_INLINE {
        leave();
        const CallFrame& frame = ctx.frames.top();
        ctx.frames.pop();
        if (frame.entry) {
            resume(frame);
            return false;
        }
        ctx.positionAfterRequest = frame.codeOffset != 0;
        const CallFrame suspended = ctx.frames.top();
        ctx.frames.pop();
        resume(suspended);
        ctx.endEntryPoint();
        return true;
    };

// A failure leaves the code position on the failing instruction's first byte, so that the position names its line
// and no later run can start inside an instruction: `consumed` is the number of the instruction's bytes the handler
// has read (1 for the opcode alone, 5 with an int operand).
#define KRL_FAIL_WITH(report, consumed, code, ...) \
    do {                                           \
        pc -= (consumed);                          \
        publish();                                 \
        ctx.resumption.endRun();                   \
        report((code), __VA_ARGS__);               \
        return kRunFailed;                         \
    } while (0)
// A call whose entry failed (enterEntry) is entered out of the loop with every stack checked while a frame may reach
// the last frame cell of an array stack (the quick entry then fails every call, frame_entry.h); the run goes on from
// the callee's first byte, in a new pass of the loop, when its frame fits. The caller's frame is copied here, so that
// the call's own need not stand in memory on every call's way.
#define KRL_ENTER_CHECKING_EVERY_STACK(target, caller)                                                   \
    do {                                                                                                 \
        if (ctx.quickEntryLimit == 0) {                                                                  \
            publish();                                                                                   \
            const CallFrame retried = (caller);                                                          \
            if (enterCallCheckingEveryStack(ctx, (target), retried)) return kRunEnteredCheckingEveryStack; \
        }                                                                                                \
    } while (0)
#define KRL_FAIL(code, ...) KRL_FAIL_WITH(ctx.runtimeError, 1, code, __VA_ARGS__)
#define KRL_FAIL_AFTER_OPERAND(code, ...) KRL_FAIL_WITH(ctx.runtimeError, 5, code, __VA_ARGS__)
#define KRL_FAIL_PLAIN(code, ...) KRL_FAIL_WITH(setError, 1, code, __VA_ARGS__)
#define KRL_FAIL_PLAIN_AFTER_OPERAND(code, ...) KRL_FAIL_WITH(setError, 5, code, __VA_ARGS__)
// A field instruction on a null object, or on an object whose class has no such field (code that is not compiled
// from a script): the failure of all of them is at fieldFailed, the position on the instruction's operand. (The
// instructions move past their operand once the field is found: a position moved before that would be one more
// value that the shared failure takes, which the compiler kept in memory on every field instruction's way.)
#define KRL_FAIL_FIELD(object)     \
    do {                           \
        fieldObject = (object);    \
        goto fieldFailed;          \
    } while (0)
// The field of the object popped from the object stack; the operand is the field's offset.
#define KRL_FIELD_READ(valueClass)                                \
    ObjectHeader* object = *ot--;                                 \
    FieldSlot* field = fieldOf(object, operandAt(pc), (valueClass)); \
    if (!field) KRL_FAIL_FIELD(object);                           \
    pc += 4
// The same for a store, whose value has been popped already; onFailure lets go of it.
#define KRL_FIELD_WRITE(valueClass, onFailure)                    \
    ObjectHeader* object = *ot--;                                 \
    FieldSlot* field = fieldOf(object, operandAt(pc), (valueClass)); \
    if (!field) {                                                 \
        onFailure;                                                \
        KRL_FAIL_FIELD(object);                                   \
    }                                                             \
    pc += 4
// Calls the method through the one call site of the object instructions (see methodCall).
#define KRL_CALL_METHOD(target, instruction, continuePosition, deletedObject) \
    do {                                                                      \
        method = &(target);                                                   \
        callingInstruction = (instruction);                                   \
        continueAt = (continuePosition);                                      \
        deleting = (deletedObject);                                           \
        goto methodCall;                                                      \
    } while (0)
#define KRL_CHECK_DEADLINE()                                                          \
    do {                                                                              \
        if constexpr (kTimed) {                                                       \
            if (ctx.deadline != -1 && monotonicMilliseconds() >= ctx.deadline) {      \
                publish();                                                            \
                ctx.resumption = ctx.resumptionAsLeft();                              \
                return kRunTimedOut;                                                  \
            }                                                                         \
        }                                                                             \
    } while (0)
// Dispatch jumps from each handler straight to the next one through a table of label addresses (one indirect
// jump per instruction, predicted per handler), made from the opcode list: every opcode has its label op_NAME; the
// table sends the bytes that are not instructions to op_NOP.
#define KRL_OP(name) op_##name:
#define KRL_NEXT              \
    do {                      \
        goto* dispatch[*pc++];    \
    } while (0)
// An int or float result that the next instruction stores in a local is stored at once ("x = x + y", "s = s Mod m"):
// one dispatch for the pair. Each way dispatches on its own, so that neither jumps back to a shared dispatch,
// wherever the compiler lays them out.
#define KRL_NEXT_STORING(top, store)                  \
    do {                                              \
        if (*pc == (store)) {                         \
            const int32_t k = operandAt(pc + 1);      \
            pc += 5;                                  \
            top[1 - k] = *top;                        \
            --top;                                    \
            KRL_NEXT;                                 \
        }                                             \
        KRL_NEXT;                                     \
    } while (0)
// A value pushed that the next instruction stores in a local is stored there at once ("x = a(i)").
#define KRL_PUSH_STORING(top, store, value)           \
    do {                                              \
        if (*pc == (store)) {                         \
            const int32_t k = operandAt(pc + 1);      \
            pc += 5;                                  \
            *(top + 2 - std::ptrdiff_t{k}) = (value); \
            KRL_NEXT;                                 \
        }                                             \
        *++top = (value);                             \
        KRL_NEXT;                                     \
    } while (0)
#define KRL_BINARY(top, type, expr) \
    do {                            \
        const type b = *top--;      \
        const type a = *top;        \
        *top = (expr);              \
    } while (0)
// A truth value that a conditional jump takes at once is not pushed: the jump is taken or not without a dispatch of
// its own, as loops and conditions test on every pass. The compared operands are off their stacks already.
#define KRL_TRUTH(holds)                                              \
    do {                                                              \
        const bool truth = (holds);                                   \
        if (*pc == JMPT || *pc == JMPF) KRL_BRANCH_AFTER(0, truth);   \
        *++it = truth ? 1 : 0;                                        \
        KRL_NEXT;                                                     \
    } while (0)
// The For loop's back edge after its DUP (forBackEdgeCell) once the variable has stepped and the test has given
// `again` (a plain variable: pc moves first): on to the body while the test holds, else past the loop's JMPT.
#define KRL_FOR_BACK_EDGE(again)                        \
    do {                                                \
        pc += kForBackEdgeLength;                       \
        if (again) {                                    \
            KRL_TAKEN;                                  \
            const int32_t d = operandAt(pc - 4);        \
            pc += d;                                    \
            if (d < 0) KRL_CHECK_DEADLINE();            \
        }                                               \
        KRL_NEXT;                                       \
    } while (0)
// The jump `at` bytes on from pc (JMPT or JMPF, a truth value not pushed) and past it. The jump stays a branch of
// the machine code (KRL_TAKEN): were the next position selected without one, the next dispatch would wait for the
// compared values instead of running on where the branch predictor guesses.
#define KRL_BRANCH_AFTER(at, truth) KRL_JUMP_AFTER(at, (pc[(at)] == JMPT) == (truth))
// The same, given whether the jump jumps.
#define KRL_JUMP_AFTER(at, jumping)                       \
    do {                                                  \
        const bool jumps = (jumping);                     \
        const int32_t d = operandAt(pc + (at) + 1);       \
        pc += (at) + 5;                                   \
        if (jumps) {                                      \
            KRL_TAKEN;                                    \
            pc += d;                                      \
            if (d < 0) KRL_CHECK_DEADLINE();              \
        }                                                 \
        KRL_NEXT;                                         \
    } while (0)
#define KRL_TAKEN __asm__ volatile("")
// A constant b of the type `type`, read by `read`, taken by the arithmetic instruction after it: applied to the top
// a of the stack whose top is `top`; a result that the next instruction stores in a local is stored at once.
#define KRL_CONST_OP(top, type, read, store, expr) \
    do {                                           \
        const type b = read(pc);                   \
        const type a = *top;                       \
        pc += 5;                                   \
        *top = (expr);                             \
        KRL_NEXT_STORING(top, store);              \
    } while (0)
// A local a, as its load sees it, with the constant b applied, pushed.
#define KRL_LOCAL_CONST_OP(top, type, read, store, expr) \
    do {                                                 \
        const type a = top[1 - operandAt(pc)];           \
        const type b = read(pc + 5);                     \
        pc += 10;                                        \
        *++top = (expr);                                 \
        KRL_NEXT_STORING(top, store);                    \
    } while (0)
// Both texts are consumed.
#define KRL_TEXT_COMPARE(compare)                                                         \
    do {                                                                                  \
        Text b = *st--;                                                                   \
        Text a = *st--;                                                                   \
        const bool holds = a == b ? (compare == SEQ || compare == SGE || compare == SLE)  \
                                  : textHolds(compare, a, textLength(a), b, textLength(b)); \
        freeText(a);                                                                      \
        freeText(b);                                                                      \
        KRL_TRUTH(holds);                                                                 \
    } while (0)
#define KRL_COMPARE(top, type, expr) \
    do {                             \
        const type b = *top--;       \
        const type a = *top--;       \
        KRL_TRUTH(expr);             \
    } while (0)

    try {
        if (!dispatchReady) {
            for (const void*& entry : dispatch) {
                entry = &&op_NOP;
            }
#define KRL_SET_LABEL(name, ...) dispatch[name] = &&op_##name;
            KRL_OPCODE_LIST(KRL_SET_LABEL)
            KRL_RUN_OPCODE_LIST(KRL_SET_LABEL)
#undef KRL_SET_LABEL
            dispatchReady = true;
        }
        KRL_NEXT;
        // Constants and variables
        KRL_OP(ICONST) *++it = readInt(); KRL_NEXT;
        KRL_OP(FCONST) {
            float value;
            std::memcpy(&value, pc, sizeof value);
            pc += 4;
            *++ft = value;
            KRL_NEXT;
        }
        KRL_OP(SCONST) {
            // A constant that a comparison takes at once is compared where it stands, without a copy.
            const auto* text = reinterpret_cast<const char*>(pc);
            const std::size_t length = std::strlen(text);
            pc += length + 1;
            const uint8_t next = *pc;
            if (next >= SEQ && next <= SLE) {
                Text a = *st--;
                const bool holds = textHolds(next, a, textLength(a), text, length);
                freeText(a);
                ++pc;
                KRL_TRUTH(holds);
            }
            *++st = newText(text, length);
            KRL_NEXT;
        }
        KRL_OP(LILOAD) { const int32_t k = readInt(); const int32_t v = it[1 - k]; *++it = v; KRL_NEXT; }
        KRL_OP(LFLOAD) { const int32_t k = readInt(); const float v = ft[1 - k]; *++ft = v; KRL_NEXT; }
        KRL_OP(LSLOAD) {
            const int32_t k = readInt();
            readText = st[1 - k];
            goto textRead;
        }
        KRL_OP(LRLOAD) { const int32_t k = readInt(); ObjectHeader* v = liveOrNull(ot[1 - k]); *++ot = v; KRL_NEXT; }
        KRL_OP(LISTORE) { const int32_t k = readInt(); it[1 - k] = *it; --it; KRL_NEXT; }
        KRL_OP(LFSTORE) { const int32_t k = readInt(); ft[1 - k] = *ft; --ft; KRL_NEXT; }
        KRL_OP(LSSTORE) {
            const int32_t k = readInt();
            if (k != 1) {
                freeText(st[1 - k]);
                st[1 - k] = *st;
            }
            --st;
            KRL_NEXT;
        }
        KRL_OP(LRSTORE) { const int32_t k = readInt(); ot[1 - k] = *ot; --ot; KRL_NEXT; }
        KRL_OP(LAILOAD) KRL_OP(LAFLOAD) KRL_OP(LASLOAD) KRL_OP(LARLOAD)
        KRL_OP(LAISTORE) KRL_OP(LAFSTORE) KRL_OP(LASSTORE) KRL_OP(LARSTORE)
            pc += 4;
            KRL_NEXT;
        KRL_OP(GILOAD) *++it = mapped->intGlobals[static_cast<std::size_t>(readInt())]; KRL_NEXT;
        KRL_OP(GFLOAD) *++ft = mapped->floatGlobals[static_cast<std::size_t>(readInt())]; KRL_NEXT;
        KRL_OP(GSLOAD)
            readText = mapped->stringGlobals[static_cast<std::size_t>(readInt())];
            goto textRead;
        KRL_OP(GRLOAD) *++ot = liveOrNull(mapped->objectGlobals[static_cast<std::size_t>(readInt())]); KRL_NEXT;
        KRL_OP(GAILOAD) KRL_OP(GAFLOAD) KRL_OP(GASLOAD) KRL_OP(GARLOAD) {
            opcode = pc[-1];
            const auto c = static_cast<std::size_t>(opcode - GAILOAD);
            *++ctx.arrays[c].top = mapped->arrayGlobals[c][static_cast<std::size_t>(readInt())];
            KRL_NEXT;
        }
        KRL_OP(GISTORE) mapped->intGlobals[static_cast<std::size_t>(readInt())] = *it--; KRL_NEXT;
        KRL_OP(GFSTORE) mapped->floatGlobals[static_cast<std::size_t>(readInt())] = *ft--; KRL_NEXT;
        KRL_OP(GSSTORE) {
            Text& slot = mapped->stringGlobals[static_cast<std::size_t>(readInt())];
            freeText(slot);
            slot = *st--;
            KRL_NEXT;
        }
        KRL_OP(GRSTORE) {
            const int32_t global = readInt();
            if (ctx.collecting && isCollectorGarbage(*ot)) {
                KRL_FAIL_AFTER_OPERAND(kErrGeneral,
                                       "Attempt to store a garbage object in a global variable (forbidden resurrection)");
            }
            mapped->objectGlobals[static_cast<std::size_t>(global)] = *ot--;
            KRL_NEXT;
        }
        KRL_OP(GAISTORE) KRL_OP(GAFSTORE) KRL_OP(GASSTORE) KRL_OP(GARSTORE) {
            opcode = pc[-1];
            const auto c = static_cast<std::size_t>(opcode - GAISTORE);
            mapped->arrayGlobals[c][static_cast<std::size_t>(readInt())] = *ctx.arrays[c].top--;
            KRL_NEXT;
        }

        // Stack housekeeping
        KRL_OP(IPOP) --it; KRL_NEXT;
        KRL_OP(FPOP) --ft; KRL_NEXT;
        KRL_OP(SPOP) freeText(*st--); KRL_NEXT;
        KRL_OP(RPOP) --ot; KRL_NEXT;
        KRL_OP(AIPOP) KRL_OP(AFPOP) KRL_OP(ASPOP) KRL_OP(ARPOP)
            opcode = pc[-1];
            --ctx.arrays[static_cast<std::size_t>(opcode - AIPOP)].top;
            KRL_NEXT;
        KRL_OP(IPOP_x) { const int32_t n = readInt(); if (n > 0) it -= n; KRL_NEXT; }
        KRL_OP(FPOP_x) { const int32_t n = readInt(); if (n > 0) ft -= n; KRL_NEXT; }
        KRL_OP(SPOP_x) { for (int32_t n = readInt(); n > 0; --n) freeText(*st--); KRL_NEXT; }
        KRL_OP(RPOP_x) { const int32_t n = readInt(); if (n > 0) ot -= n; KRL_NEXT; }
        KRL_OP(AIPOP_x) KRL_OP(AFPOP_x) KRL_OP(ASPOP_x) KRL_OP(ARPOP_x) {
            opcode = pc[-1];
            const int32_t n = readInt();
            if (n > 0) ctx.arrays[static_cast<std::size_t>(opcode - AIPOP_x)].top -= n;
            KRL_NEXT;
        }
        KRL_OP(IDUP) { const int32_t v = *it; *++it = v; KRL_NEXT; }
        KRL_OP(FDUP) { const float v = *ft; *++ft = v; KRL_NEXT; }
        KRL_OP(SDUP) { Text v = retainText(*st); *++st = v; KRL_NEXT; }
        KRL_OP(RDUP) { ObjectHeader* v = *ot; *++ot = v; KRL_NEXT; }
        KRL_OP(AIDUP) KRL_OP(AFDUP) KRL_OP(ASDUP) KRL_OP(ARDUP) KRL_NEXT;
        KRL_OP(NULL_REF) {
            // Null that a comparison takes at once ("If t\l <> Null"): the comparison's truth, without pushing Null.
            if (*pc == REQ || *pc == RNE) {
                const bool equalWanted = *pc++ == REQ;
                const bool isNull = *ot-- == nullptr;
                KRL_TRUTH(isNull == equalWanted);
            }
            *++ot = nullptr;
            KRL_NEXT;
        }
        KRL_OP(NULL_FUNC_PTR) *++it = 0; KRL_NEXT;
        KRL_OP(ASSERT_DISABLED) --it; freeText(*st--); KRL_NEXT;

        // Jumps: a backward jump is where a loop may run on, so the deadline is tested there.
        KRL_OP(JMP) {
            const int32_t d = readInt();
            pc += d;
            if (d < 0) KRL_CHECK_DEADLINE();
            KRL_NEXT;
        }
        KRL_OP(JMPF) {
            const int32_t d = readInt();
            if (*it-- == 0) {
                pc += d;
                if (d < 0) KRL_CHECK_DEADLINE();
            }
            KRL_NEXT;
        }
        KRL_OP(JMPT) {
            const int32_t d = readInt();
            if (*it-- != 0) {
                pc += d;
                if (d < 0) KRL_CHECK_DEADLINE();
            }
            KRL_NEXT;
        }

        // Comparisons
        KRL_OP(IEQ) KRL_COMPARE(it, int32_t, a == b);
        KRL_OP(INE) KRL_COMPARE(it, int32_t, a != b);
        KRL_OP(IGT) KRL_COMPARE(it, int32_t, a > b);
        KRL_OP(IGE) KRL_COMPARE(it, int32_t, a >= b);
        KRL_OP(ILT) KRL_COMPARE(it, int32_t, a < b);
        KRL_OP(ILE) KRL_COMPARE(it, int32_t, a <= b);
        KRL_OP(FEQ) KRL_COMPARE(ft, float, floatHolds(FEQ, a, b));
        KRL_OP(FNE) KRL_COMPARE(ft, float, floatHolds(FNE, a, b));
        KRL_OP(FGT) KRL_COMPARE(ft, float, floatHolds(FGT, a, b));
        KRL_OP(FGE) KRL_COMPARE(ft, float, floatHolds(FGE, a, b));
        KRL_OP(FLT) KRL_COMPARE(ft, float, floatHolds(FLT, a, b));
        KRL_OP(FLE) KRL_COMPARE(ft, float, floatHolds(FLE, a, b));
        KRL_OP(SEQ) KRL_TEXT_COMPARE(SEQ);
        KRL_OP(SNE) KRL_TEXT_COMPARE(SNE);
        KRL_OP(SGT) KRL_TEXT_COMPARE(SGT);
        KRL_OP(SGE) KRL_TEXT_COMPARE(SGE);
        KRL_OP(SLT) KRL_TEXT_COMPARE(SLT);
        KRL_OP(SLE) KRL_TEXT_COMPARE(SLE);
        KRL_OP(REQ) KRL_COMPARE(ot, ObjectHeader*, a == b);
        KRL_OP(RNE) KRL_COMPARE(ot, ObjectHeader*, a != b);

        // Arithmetic and logic; ints wrap modulo 2^32
        KRL_OP(IMUL) KRL_BINARY(it, uint32_t, static_cast<int32_t>(a * b)); KRL_NEXT_STORING(it, LISTORE);
        KRL_OP(FMUL) KRL_BINARY(ft, float, a * b); KRL_NEXT_STORING(ft, LFSTORE);
        KRL_OP(IDIV)
            if (*it == 0) KRL_FAIL(kErrDivisionByZero, "Division by zero");
            KRL_BINARY(it, int32_t, divideInts(a, b));
            KRL_NEXT;
        KRL_OP(FDIV) KRL_BINARY(ft, float, a / b); KRL_NEXT;
        KRL_OP(IADD) KRL_BINARY(it, uint32_t, static_cast<int32_t>(a + b)); KRL_NEXT_STORING(it, LISTORE);
        KRL_OP(FADD) KRL_BINARY(ft, float, a + b); KRL_NEXT_STORING(ft, LFSTORE);
        KRL_OP(SADD) {
            // The text grows in place when the stack holds the only reference, or when the other one is the variable
            // that the next instruction overwrites with the result (s = s + x): nothing can observe the change. A
            // long text that is shared otherwise is left to joinSharedText.
            Text b = *st--;
            const Text a = *st;
            const uint32_t references = a == emptyText() ? 0 : headerOf(a).references;
            Text* overwritten = cellOverwrittenAt(pc, a, references);
            const bool owned = references <= 1 || overwritten;
            if (!owned && textLength(a) >= kChainedTextLength) [[unlikely]] {
                joinSharedText(ctx, pc - 1, st, b, nullptr, 0);
                KRL_NEXT;
            }
            const Text joined = appendText(a, b, owned);
            if (overwritten) *overwritten = joined;
            *st = joined;
            KRL_NEXT;
        }
        KRL_OP(ISUB) KRL_BINARY(it, uint32_t, static_cast<int32_t>(a - b)); KRL_NEXT_STORING(it, LISTORE);
        KRL_OP(FSUB) KRL_BINARY(ft, float, a - b); KRL_NEXT_STORING(ft, LFSTORE);
        KRL_OP(INEG) *it = static_cast<int32_t>(0u - static_cast<uint32_t>(*it)); KRL_NEXT;
        KRL_OP(FNEG) *ft = -*ft; KRL_NEXT;
        KRL_OP(IMOD)
            if (*it == 0) KRL_FAIL(kErrDivisionByZero, "Division by zero");
            KRL_BINARY(it, int32_t, remainderInts(a, b));
            KRL_NEXT;
        KRL_OP(FMOD) KRL_BINARY(ft, float, std::fmod(a, b)); KRL_NEXT;
        KRL_OP(FPOW) KRL_BINARY(ft, float, static_cast<float>(std::pow(double{a}, double{b}))); KRL_NEXT;
        // An And or Or that a conditional jump takes at once is not pushed, as a comparison's truth is not:
        // conditions joined by them branch in the same step. The jump tests the bitwise result against 0.
#define KRL_BITWISE_CONDITION(bitwise)                                  \
    do {                                                                \
        const int32_t b = *it--;                                        \
        const int32_t value = *it bitwise b;                            \
        if (*pc == JMPT || *pc == JMPF) {                               \
            --it;                                                       \
            KRL_BRANCH_AFTER(0, value != 0);                            \
        }                                                               \
        *it = value;                                                    \
        KRL_NEXT;                                                       \
    } while (0)
        KRL_OP(OR) KRL_BITWISE_CONDITION(|);
        KRL_OP(XOR) KRL_BINARY(it, int32_t, a ^ b); KRL_NEXT;
        KRL_OP(AND) KRL_BITWISE_CONDITION(&);
#undef KRL_BITWISE_CONDITION
        KRL_OP(NOT) *it = *it == 0 ? 1 : 0; KRL_NEXT;
        KRL_OP(SHL) KRL_BINARY(it, int32_t, static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31))); KRL_NEXT;
        KRL_OP(SHR) KRL_BINARY(it, int32_t, a >> (b & 31)); KRL_NEXT;
        KRL_OP(IABS) if (*it < 0 && *it != INT32_MIN) *it = -*it; KRL_NEXT;
        KRL_OP(FABS) *ft = std::fabs(*ft); KRL_NEXT;

        // Conversions
        KRL_OP(I2F) *++ft = static_cast<float>(*it--); KRL_NEXT;
        KRL_OP(I2S) {
            // The digits that the next instruction appends to a text go there at once ("w" + n), without a text
            // of their own.
            char digits[kIntDigits];
            const auto length = static_cast<std::size_t>(writeIntDigits(digits, *it--) - digits);
            if (*pc == SADD) {
                const Text a = *st;
                const uint32_t references = a == emptyText() ? 0 : headerOf(a).references;
                Text* overwritten = cellOverwrittenAt(pc + 1, a, references);
                const bool owned = references <= 1 || overwritten;
                if (!owned && textLength(a) >= kChainedTextLength) [[unlikely]] {
                    joinSharedText(ctx, pc++, st, nullptr, digits, length);
                    KRL_NEXT;
                }
                ++pc;
                const Text joined = appendBytes(a, digits, length, owned);
                if (overwritten) *overwritten = joined;
                *st = joined;
                KRL_NEXT;
            }
            *++st = newText(digits, length);
            KRL_NEXT;
        }
        KRL_OP(F2I) *++it = floatToInt(*ft--); KRL_NEXT;
        KRL_OP(F2S) { Text v = newText(floatToText(*ft--)); *++st = v; KRL_NEXT; }
        KRL_OP(S2I) { Text v = *st--; *++it = textToInt(v); freeText(v); KRL_NEXT; }
        KRL_OP(S2F) { Text v = *st--; *++ft = textToFloat(v); freeText(v); KRL_NEXT; }
        KRL_OP(R2S) { Text v = objectTextOf(*ot--); *++st = v; KRL_NEXT; }

        // Calls and returns
        // Functions of imports: the import's operand, then the function's number in it, which runs in the
        // import's mapping.
        KRL_OP(CALL_EXT) {
            const int32_t import = readInt();
            const MethodTarget& callee =
                mapped->importedFunctions[static_cast<std::size_t>(import)][static_cast<std::size_t>(readInt())];
            KRL_CALL_METHOD(callee, pc - 9, pc, nullptr);
        }
        KRL_OP(FUNCPTR_EXT) {
            const int32_t import = readInt();
            const MethodTarget& target =
                mapped->importedFunctions[static_cast<std::size_t>(import)][static_cast<std::size_t>(readInt())];
            *++it = packEntryPoint(target.owner->ownIndex, target.functionIndex);
            KRL_NEXT;
        }
        // The import's main program runs once, before the importing one; its int result stays, or 0 when it ran.
        KRL_OP(INIT_IMPORT) {
            const MethodTarget& importMain = mapped->importMains[static_cast<std::size_t>(readInt())];
            if (importMain.owner->mainProgramRan) {
                *++it = 0;
                KRL_NEXT;
            }
            KRL_CALL_METHOD(importMain, pc - 5, pc, nullptr);
        }
        KRL_OP(CALL) {
            const int32_t callee = readInt();
            const CallFrame caller{static_cast<int32_t>(pc - fn->code), fn};
            if (!enter(callee, caller)) {
                KRL_ENTER_CHECKING_EVERY_STACK(mapped->functions[static_cast<std::size_t>(callee)], caller);
                KRL_FAIL_PLAIN_AFTER_OPERAND(kErrStackOverflow, "Stack overflow");
            }
            KRL_CHECK_DEADLINE();
            KRL_NEXT;
        }
        KRL_OP(FUNCPTR) *++it = packEntryPoint(ctx.currentMappedIndex, readInt()); KRL_NEXT;
        KRL_OP(CALLPTR) {
            // A pointer may come from the host: it must name a function, of the signature the call was made for.
            const int32_t pointer = *it--;
            const int32_t targetMapped = mappedIndexOf(pointer);
            const int32_t targetFunction = functionIndexOf(pointer);
            if (pointer == 0 || static_cast<std::size_t>(targetMapped) >= ctx.mappedModules.size() ||
                targetFunction >=
                    ctx.mappedModules[static_cast<std::size_t>(targetMapped)]->module->functionCount()) {
                KRL_FAIL_PLAIN(kErrGeneral, "Function does not exist");
            }
            const FunctionEntry& target =
                ctx.mappedModules[static_cast<std::size_t>(targetMapped)]->functions[static_cast<std::size_t>(targetFunction)];
            if (target.shape != fn->pointerCallShape(static_cast<int32_t>(pc - 1 - fn->code))) {
                KRL_FAIL_PLAIN(kErrGeneral, "Function pointer to a function of another signature");
            }
            const CallFrame caller{static_cast<int32_t>(pc - fn->code), fn};
            const int32_t callerMapped = ctx.currentMappedIndex;
            if (targetMapped != callerMapped) {
                ctx.setCurrentModule(targetMapped);
            }
            if (!enter(targetFunction, caller)) {
                KRL_ENTER_CHECKING_EVERY_STACK(target, caller);
                resume(caller);
                KRL_FAIL_PLAIN(kErrStackOverflow, "Stack overflow");
            }
            KRL_CHECK_DEADLINE();
            KRL_NEXT;
        }
        KRL_OP(RET_FROM_DEL)
            if (ctx.deleteRunDepth != 0 && ctx.frames.used() == ctx.deleteRunDepth) {
                // The collector's Delete method returned: back to where the context stood, then the next one.
                leave();
                const CallFrame caller = ctx.frames.top();
                ctx.frames.pop();
                resume(caller);
                publish();
                const int next = ctx.finishDeleteMethod();
                if (next < 0) {
                    ctx.resumption.endRun();
                    return kRunFailed;
                }
                if (next == 0 && ctx.deleteRunEndsRun) return kRunReturned;
                reload();
                KRL_NEXT;
            }
            if (ctx.deleteRunDepth != 0 && !ctx.frames.top().entry) [[unlikely]] {
                // A Delete method that the host ran as an entry point while the collector's Delete run waits in a
                // host call: the run it returns into cannot be the collector's.
                leave();
                ctx.frames.pop();
                ctx.endEntryPoint();
                KRL_FAIL_PLAIN(kErrGarbageCollection,
                               "Internal error while processing a \"Delete\" method in the garbage collecting.");
            }
        KRL_OP(RET)
            if (returnFromFunction()) {
                publish();
                return kRunReturned;
            }
            KRL_NEXT;
        KRL_OP(IRET) {
            if (fn->index == 0 && !ctx.frames.top().entry) {
                // A main program returns to the host: first a collection, whose Delete methods run before the
                // return, which then comes again.
                --pc;
                publish();
                const int collected = ctx.collectGarbage(false);
                if (collected < 0) {
                    ctx.resumption.endRun();
                    return kRunFailed;
                }
                reload();
                if (collected == 1) KRL_NEXT;
                ++pc;
            }
            // The result goes straight to the cell where the caller finds it, below the cells that are left.
            it[-fn->frame[VALUE_INT]] = *it;
            --it;
            const bool ended = returnFromFunction();
            ++it;
            if (ended) {
                publish();
                return kRunReturned;
            }
            KRL_NEXT;
        }
        KRL_OP(FRET) {
            ft[-fn->frame[VALUE_FLOAT]] = *ft;
            --ft;
            const bool ended = returnFromFunction();
            ++ft;
            if (ended) {
                publish();
                return kRunReturned;
            }
            KRL_NEXT;
        }
        KRL_OP(SRET) {
            Text v = *st--;
            const bool ended = returnFromFunction();
            *++st = v;
            if (ended) {
                publish();
                return kRunReturned;
            }
            KRL_NEXT;
        }
        KRL_OP(RRET) {
            ObjectHeader* v = *ot--;
            const bool ended = returnFromFunction();
            *++ot = v;
            if (ended) {
                publish();
                return kRunReturned;
            }
            KRL_NEXT;
        }
        KRL_OP(AIRET) KRL_OP(AFRET) KRL_OP(ASRET) KRL_OP(ARRET) {
            opcode = pc[-1];
            // The array value is taken off, the function left and the value handed to the caller, so a
            // function returning an array really returns instead of running on after its Return.
            auto& stack = ctx.arrays[static_cast<std::size_t>(opcode - AIRET)];
            ScriptArray* v = *stack.top--;
            const bool ended = returnFromFunction();
            *++stack.top = v;
            if (ended) {
                publish();
                return kRunReturned;
            }
            KRL_NEXT;
        }
        KRL_OP(CMD) {
            // The run resumes once the host's answer has changed the stacks as the command or request needs.
            const int32_t code = readInt();
            publish();
            ctx.positionAfterRequest = true;
            if (code >= 0) {
                ctx.awaitRequestAnswer(code, static_cast<int32_t>(pc - 5 - fn->code));
                return code;
            }
            const CommandLink& link = mapped->commandLinks[static_cast<std::size_t>(~code)];
            if (link.readyId < 0) [[unlikely]] return awaitCommandByName(ctx);
            awaitCommand(ctx.resumption, link, link.readyId, it, ft, st, ot);
            return link.readyId;
        }
        KRL_OP(CALL_NATIVE) {
            const int32_t id = readInt();
            if (static_cast<uint32_t>(id) >= ctx.builtins.size() ||
                !ctx.builtins[static_cast<std::size_t>(id)].callback) {
                KRL_FAIL_AFTER_OPERAND(kErrGeneral, "Built-in command %d does not exist", id);
            }
            const BoundBuiltin& command = ctx.builtins[static_cast<std::size_t>(id)];
            publish();
            try {
                command.callback(&ctx, command.store);
            } catch (...) {
                takeBackAfterThrow(pc - 5);
                throw;
            }
            reload();
            KRL_NEXT;
        }
        KRL_OP(INITIALIZED) mapped->mainProgramRan = true; KRL_NEXT;

        // Objects and their lists
        KRL_OP(NEW) {
            MappedClass& cls = mapped->classes[static_cast<std::size_t>(readInt())];
            ObjectHeader* object = allocateObject(cls);
            *++ot = object;
            if (const MethodTarget& constructor = cls.specialMethods[SPECIAL_NEW]) {
                *++ot = object;  // Self of the New method; the first copy is the expression's value
                KRL_CALL_METHOD(constructor, pc - 5, pc, nullptr);
            }
            KRL_NEXT;
        }
        // Classes of imports: the import's operand, then the class's number in it; objects live in its mapping.
        KRL_OP(NEW_EXT) {
            const int32_t import = readInt();
            MappedClass& cls = *mapped->importedClasses[static_cast<std::size_t>(import)][static_cast<std::size_t>(readInt())];
            ObjectHeader* object = allocateObject(cls);
            *++ot = object;
            if (const MethodTarget& constructor = cls.specialMethods[SPECIAL_NEW]) {
                *++ot = object;  // Self of the New method
                KRL_CALL_METHOD(constructor, pc - 9, pc, nullptr);
            }
            KRL_NEXT;
        }
        KRL_OP(FIRST_EXT) KRL_OP(LAST_EXT) {
            opcode = pc[-1];
            const int32_t import = readInt();
            const MappedClass& cls =
                *mapped->importedClasses[static_cast<std::size_t>(import)][static_cast<std::size_t>(readInt())];
            *++ot = opcode == FIRST_EXT ? cls.first : cls.last;
            KRL_NEXT;
        }
        KRL_OP(FIRST) *++ot = mapped->classes[static_cast<std::size_t>(readInt())].first; KRL_NEXT;
        KRL_OP(LAST) *++ot = mapped->classes[static_cast<std::size_t>(readInt())].last; KRL_NEXT;
        KRL_OP(BEFORE) KRL_OP(AFTER) {
            opcode = pc[-1];
            ObjectHeader* object = *ot;
            if (!object || object->collected()) {
                --ot;
                KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
            }
            *ot = opcode == BEFORE ? object->prev : object->next;
            if (ctx.collecting && isCollectorGarbage(*ot)) *ot = nullptr;  // no way back to garbage
            KRL_NEXT;
        }
        KRL_OP(INSERT_BEFORE) KRL_OP(INSERT_AFTER) {
            opcode = pc[-1];
            ObjectHeader* reference = *ot--;
            ObjectHeader* object = *ot--;
            // A deleted object is on the collected list, which a move must not break into.
            if (!object || !reference || object->collected() || reference->collected()) {
                KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
            }
            if (object != reference && object->cls == reference->cls) {
                moveObject(*object, *reference, opcode == INSERT_AFTER);
            }
            KRL_NEXT;
        }
        KRL_OP(DEL) {
            // The object stays on top while its Delete method runs; when the method returns, DEL runs again and
            // finds the method started.
            ObjectHeader* object = *ot;
            if (!object || object->collected() || object->cls->collectable) {
                --ot;
                KRL_NEXT;
            }
            const MethodTarget& destructor = object->cls->specialMethods[SPECIAL_DELETE];
            if (!destructor || (object->flags & OBJECT_DELETE_STARTED)) {
                --ot;
                deleteObject(*object);
                reclaimIfDue();
                KRL_NEXT;
            }
            object->flags |= OBJECT_DELETE_STARTED;
            *++ot = object;  // Self
            KRL_CALL_METHOD(destructor, pc - 1, pc - 1, object);
        }
        KRL_OP(DEL_EACH) {
            // The first instance each time, until the list is empty; after a Delete method DEL_EACH runs again.
            MappedClass& cls = mapped->classes[static_cast<std::size_t>(readInt())];
            if (cls.collectable) KRL_NEXT;
            const MethodTarget& destructor = cls.specialMethods[SPECIAL_DELETE];
            while (ObjectHeader* object = cls.first) {
                if (!destructor || (object->flags & OBJECT_DELETE_STARTED)) {
                    deleteObject(*object);
                    continue;
                }
                object->flags |= OBJECT_DELETE_STARTED;
                *++ot = object;  // Self
                KRL_CALL_METHOD(destructor, pc - 5, pc - 5, object);
            }
            reclaimIfDue();
            KRL_NEXT;
        }
        KRL_OP(DEL_EACH_EXT) pc += 8; KRL_NEXT;
        KRL_OP(CAST) {
            const int32_t import = readInt();
            const int32_t named = readInt();
            if (*ot && !isInstanceOf(**ot, import, named)) *ot = nullptr;
            KRL_NEXT;
        }
        KRL_OP(ISA) {
            const int32_t import = readInt();
            const int32_t named = readInt();
            ObjectHeader* object = *ot--;
            *++it = object && isInstanceOf(*object, import, named) ? 1 : 0;
            KRL_NEXT;
        }

        // Fields: each access checks that the object's class has a field of the instruction's value class there
        KRL_OP(IGETFIELD) { KRL_FIELD_READ(VALUE_INT); *++it = field->intValue; KRL_NEXT; }
        KRL_OP(FGETFIELD) { KRL_FIELD_READ(VALUE_FLOAT); *++ft = field->floatValue; KRL_NEXT; }
        KRL_OP(SGETFIELD) {
            KRL_FIELD_READ(VALUE_STRING);
            readText = field->text;
            goto textRead;
        }
        KRL_OP(RGETFIELD) { KRL_FIELD_READ(VALUE_OBJECT); *++ot = liveOrNull(field->object); KRL_NEXT; }
        KRL_OP(ISETFIELD) {
            const int32_t value = *it--;
            KRL_FIELD_WRITE(VALUE_INT, (void)0);
            field->intValue = value;
            KRL_NEXT;
        }
        KRL_OP(FSETFIELD) {
            const float value = *ft--;
            KRL_FIELD_WRITE(VALUE_FLOAT, (void)0);
            field->floatValue = value;
            KRL_NEXT;
        }
        KRL_OP(SSETFIELD) {
            Text value = *st--;
            KRL_FIELD_WRITE(VALUE_STRING, freeText(value));
            freeText(field->text);
            field->text = value;
            KRL_NEXT;
        }
        KRL_OP(RSETFIELD) {
            ObjectHeader* target = liveOrNull(*ot--);  // the object whose field is set is on top, the value below
            ObjectHeader* value = liveOrNull(*ot--);
            FieldSlot* field = fieldOf(target, operandAt(pc), VALUE_OBJECT);
            if (!field) KRL_FAIL_FIELD(target);
            pc += 4;
            if (ctx.collecting && isCollectorGarbage(value) && !isCollectorGarbage(target)) {
                KRL_FAIL_AFTER_OPERAND(
                    kErrGeneral, "Attempt to store a garbage object in a live object (forbidden potential resurrection)");
            }
            field->object = value;
            KRL_NEXT;
        }
        KRL_OP(VIRT_CALL) {
            const int32_t slotReference = readInt();
            if (slotReference == -1) KRL_NEXT;
            const MethodRef& reference = mapped->methodRefs[static_cast<std::size_t>(slotReference)];
            ObjectHeader* self = *ot;  // the method's last object parameter
            if (!self) KRL_FAIL_AFTER_OPERAND(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
            const MappedClass& cls = *self->cls;
            if (!cls.isSameOrSubclassOf(*reference.cls)) {
                KRL_FAIL_AFTER_OPERAND(kErrGeneral, "Method of class '%s' called on an object of class '%s'",
                                       reference.cls->record->name.c_str(), cls.record->name.c_str());
            }
            KRL_CALL_METHOD(cls.vtable[static_cast<std::size_t>(reference.slot)], pc - 5, pc, nullptr);
        }
        // The special methods: the object's class's own (the base forms: its parent's), or the default result
        KRL_OP(CALL_ON_READ_OBJECT) KRL_OP(CALL_ON_WRITE_OBJECT) KRL_OP(CALL_COMPARE) KRL_OP(CALL_CLONE)
        KRL_OP(CALL_TO_STRING) KRL_OP(CALL_BASE_ON_READ_OBJECT) KRL_OP(CALL_BASE_ON_WRITE_OBJECT)
        KRL_OP(CALL_BASE_COMPARE) KRL_OP(CALL_BASE_CLONE) KRL_OP(CALL_BASE_TO_STRING) {
            opcode = pc[-1];
            const bool base = opcode >= CALL_BASE_ON_READ_OBJECT;
            const int special = specialMethodOf(base ? opcode - (CALL_BASE_ON_READ_OBJECT - CALL_ON_READ_OBJECT) : opcode);
            ObjectHeader* self = *ot;
            if (!self) KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
            const MappedClass* cls = self->cls;
            if (base) cls = cls->depth > 0 ? cls->lineage[static_cast<std::size_t>(cls->depth - 1)] : nullptr;
            if (cls) {
                if (const MethodTarget& own = cls->specialMethods[static_cast<std::size_t>(special)]) {
                    KRL_CALL_METHOD(own, pc - 1, pc, nullptr);
                }
            }
            switch (special) {
                case SPECIAL_TO_STRING: {
                    Text v = objectTextOf(*ot--);
                    *++st = v;
                    break;
                }
                case SPECIAL_COMPARE: {
                    // b minus a, the references taken as addresses: its sign
                    const auto b = reinterpret_cast<std::uintptr_t>(*ot--);
                    const auto a = reinterpret_cast<std::uintptr_t>(*ot--);
                    *++it = (b > a) - (b < a);
                    break;
                }
                default: *ot = nullptr; break;
            }
            KRL_NEXT;
        }

        // Arrays
        KRL_OP(INEWARRAY) KRL_OP(FNEWARRAY) KRL_OP(SNEWARRAY) KRL_OP(RNEWARRAY) {
            opcode = pc[-1];
            const auto c = static_cast<ArrayClass>(opcode - INEWARRAY);
            const int32_t n = readInt();
            if (n == 0) {  // no dimensions, no array: a null reference (the default return of array functions)
                *++ctx.arrays[c].top = nullptr;
                KRL_NEXT;
            }
            it -= n;
            const char* problem = nullptr;
            ScriptArray* array = createScriptArray(c, it + 1, n, problem);
            if (!array) KRL_FAIL_AFTER_OPERAND(kErrGeneral, "%s", problem);
            mapped->adoptArray(array);
            *++ctx.arrays[c].top = array;
            KRL_NEXT;
        }
        // Elements within their array's bounds are reached at once (elementArray); a store's value lies above the
        // indexes.
        KRL_OP(IGETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_INT, it, cell)) {
                it -= array->dimensionCount() - 1;
                *it = array->as<int32_t>()[cell];
                KRL_NEXT;
            }
            goto element;
        }
        KRL_OP(FGETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_FLOAT, it, cell)) {
                it -= array->dimensionCount();
                *++ft = array->as<float>()[cell];
                KRL_NEXT;
            }
            goto element;
        }
        KRL_OP(SGETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_STRING, it, cell)) {
                it -= array->dimensionCount();
                readText = array->as<Text>()[cell];
                goto textRead;
            }
            goto element;
        }
        textRead: {
                // A text variable, field or element read is pushed with one more reference; a comparison that
                // takes it at once compares it where it stands instead, without a reference taken and let go.
                const Text text = readText;
                // With a local text after it ("words(j) = key", "a = b", "o\name = key"): the local is addressed as
                // LSLOAD would see it with the text read pushed, and must lie below it.
                if (*pc == LSLOAD && pc[5] >= SEQ && pc[5] <= SLE) {
                    const int32_t k = operandAt(pc + 1);
                    if (k >= 2) {
                        const Text local = st[2 - k];
                        const int compare = pc[5];
                        pc += 6;
                        KRL_TRUTH(textHolds(compare, text, textLength(text), local, textLength(local)));
                    }
                }
                // With the text below it ("w(i) < w(i + 1)", "key = o\name", "a = key").
                if (*pc >= SEQ && *pc <= SLE) {
                    const Text a = *st--;
                    const bool holds = textHolds(*pc++, a, textLength(a), text, textLength(text));
                    freeText(a);
                    KRL_TRUTH(holds);
                }
                *++st = retainText(text);
                KRL_NEXT;
            }
        KRL_OP(ISETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_INT, it - 1, cell)) {
                array->as<int32_t>()[cell] = *it;
                it -= array->dimensionCount() + 1;
                KRL_NEXT;
            }
            goto element;
        }
        KRL_OP(FSETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_FLOAT, it, cell)) {
                it -= array->dimensionCount();
                array->as<float>()[cell] = *ft--;
                KRL_NEXT;
            }
            goto element;
        }
        KRL_OP(SSETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_STRING, it, cell)) {
                it -= array->dimensionCount();
                Text& slot = array->as<Text>()[cell];
                freeText(slot);
                slot = *st--;
                KRL_NEXT;
            }
            goto element;
        }
        KRL_OP(RGETELT) {
            std::size_t cell;
            if (ScriptArray* array = elementArray(ctx, ARRAY_OBJECT, it, cell)) {
                it -= array->dimensionCount();
                *++ot = liveOrNull(array->as<ObjectHeader*>()[cell]);
                KRL_NEXT;
            }
            goto element;
        }
        // While the collector runs, a store takes the general path, which refuses to store its garbage.
        KRL_OP(RSETELT) {
            std::size_t cell;
            if (!ctx.collecting) {
                if (ScriptArray* array = elementArray(ctx, ARRAY_OBJECT, it, cell)) {
                    it -= array->dimensionCount();
                    array->as<ObjectHeader*>()[cell] = *ot--;
                    KRL_NEXT;
                }
            }
            goto element;
        }
        element: {
            opcode = pc[-1];
            const bool store = opcode >= ISETELT;
            const auto c = static_cast<std::size_t>(opcode - (store ? ISETELT : IGETELT));
            // A store's value lies above the reference and the indexes; it is popped first.
            int32_t intValue = 0;
            float floatValue = 0.0f;
            Text textValue = nullptr;
            ObjectHeader* objectValue = nullptr;
            switch (opcode) {
                case ISETELT: intValue = *it--; break;
                case FSETELT: floatValue = *ft--; break;
                case SSETELT: textValue = *st--; break;
                case RSETELT: objectValue = *ot--; break;
                default: break;
            }
            ScriptArray* array = *ctx.arrays[c].top--;
            const int n = array ? array->dimensionCount() : 0;
            it -= n;
            int position = 0;
            int32_t found = 0;
            const std::ptrdiff_t cell = array ? arrayCellIndex(*array, it + 1, position, found) : -1;
            if (cell < 0) {
                if (textValue) freeText(textValue);
                if (!array) KRL_FAIL(kErrGeneral, "Array does not exist");
                KRL_FAIL(kErrIndexOutOfBound, "Index #%d out of bound, found %d but should be in [0..%d]",
                         position, found, array->counts[static_cast<std::size_t>(position - 1)] - 1);
            }
            const auto index = static_cast<std::size_t>(cell);
            switch (opcode) {
                case IGETELT: *++it = array->as<int32_t>()[index]; break;
                case FGETELT: *++ft = array->as<float>()[index]; break;
                case SGETELT: { Text v = retainText(array->as<Text>()[index]); *++st = v; break; }
                case RGETELT: *++ot = liveOrNull(array->as<ObjectHeader*>()[index]); break;
                case ISETELT: array->as<int32_t>()[index] = intValue; break;
                case FSETELT: array->as<float>()[index] = floatValue; break;
                case SSETELT: {
                    Text& slot = array->as<Text>()[index];
                    freeText(slot);
                    slot = textValue;
                    break;
                }
                default:
                    if (ctx.collecting && isCollectorGarbage(objectValue) && !(array->mark & kArrayKeptForDelete)) {
                        KRL_FAIL(kErrGeneral,
                                 "Attempt to store a garbage object in a live array (forbidden potential resurrection)");
                    }
                    array->as<ObjectHeader*>()[index] = objectValue;
                    break;
            }
            KRL_NEXT;
        }
        KRL_OP(IARRAY_SIZE) KRL_OP(FARRAY_SIZE) KRL_OP(SARRAY_SIZE) KRL_OP(RARRAY_SIZE) {
            opcode = pc[-1];
            ScriptArray* array = *ctx.arrays[static_cast<std::size_t>(opcode - IARRAY_SIZE)].top--;
            const int32_t d = *it;
            if (!array || d < 0 || d >= array->dimensionCount()) {
                --it;
                KRL_FAIL(kErrGeneral, "Array index out of bound");
            }
            *it = array->counts[static_cast<std::size_t>(d)];
            KRL_NEXT;
        }

        // The step markers of instrumented code and Stop act only in a debugged context (debugging.h).
        KRL_OP(DBG_SRC_LINE_MARKER_START) KRL_OP(DBG_SRC_LINE_MARKER_START__BREAKPOINT)
        KRL_OP(DBG_SRC_LINE_MARKER_END) KRL_OP(STOP) {
            if (debugMarkerPasses(ctx, pc[-1])) KRL_NEXT;
            publish();
            const int outcome = debugMarker(ctx, pc[-1]);
            if (outcome != kDebugGoOn) return outcome;
            reload();
            KRL_NEXT;
        }
        KRL_OP(OPEN_WRITE_STREAM) KRL_OP(OPEN_READ_STREAM)
            KRL_NEXT;
        KRL_OP(ABORT)
            if (*it-- == 0) KRL_FAIL(kErrAborted, "Script execution aborted");
            publish();
            ctx.positionAfterRequest = true;
            ctx.resumption = ctx.resumptionAsLeft();
            return kRunReturned;
        KRL_OP(ASSERT) {
            Text message = *st--;
            const int32_t condition = *it--;
            if (condition == 0) {
                if (*message == 0) {
                    freeText(message);
                    KRL_FAIL(kErrAssertion, "Assertion failed");
                }
                char cut[1901];
                std::strncpy(cut, message, sizeof cut - 1);
                cut[sizeof cut - 1] = 0;
                freeText(message);
                KRL_FAIL(kErrAssertion, "Assertion failed : %s", cut);
            }
            freeText(message);
            KRL_NEXT;
        }

        // The walk over a class and its subclasses, of the own module or an import, or from a root.
        KRL_OP(FIRST_SUB) {
            const ClassPosition root = classPositionAt(pc);
            pc += 8;
            *++ot = firstInHierarchy(ctx, root);
            KRL_NEXT;
        }
        KRL_OP(AFTER_SUB) {
            // A deleted object is on the collected list, whose neighbours are no part of the walk.
            ObjectHeader* object = *ot--;
            if (!object || object->collected()) KRL_FAIL_PLAIN(kErrGeneral, "%s", kObjectDoesNotExist);
            const ClassPosition root = classPositionAt(pc);
            pc += 8;
            *++ot = afterInHierarchy(ctx, *object, root);
            KRL_NEXT;
        }
        KRL_OP(AIGETFIELD) KRL_OP(AFGETFIELD) KRL_OP(ASGETFIELD) KRL_OP(ARGETFIELD) {
            opcode = pc[-1];
            const int arrayClass = opcode - AIGETFIELD;
            KRL_FIELD_READ(VALUE_INT_ARRAY + arrayClass);
            ScriptArray* array = field->array;
            // Where the module's classes give this field slot arrays of different dimension counts, the object's
            // must have the count the code indexes it with.
            if (!fn->fieldArrayReads.empty() && array) {
                const int32_t wanted = fn->fieldArrayDimensions(static_cast<int32_t>(pc - 5 - fn->code));
                if (wanted >= 0 && array->dimensionCount() != wanted) {
                    pc -= 4;
                    KRL_FAIL_FIELD(object);
                }
            }
            *++ctx.arrays[static_cast<std::size_t>(arrayClass)].top = array;
            KRL_NEXT;
        }
        KRL_OP(AISETFIELD) KRL_OP(AFSETFIELD) KRL_OP(ASSETFIELD) KRL_OP(ARSETFIELD) {
            opcode = pc[-1];
            // The array stays on its mapping's chain; the field only refers to it.
            const int arrayClass = opcode - AISETFIELD;
            ScriptArray* value = *ctx.arrays[static_cast<std::size_t>(arrayClass)].top--;
            KRL_FIELD_WRITE(VALUE_INT_ARRAY + arrayClass, (void)0);
            field->array = value;
            KRL_NEXT;
        }
        // Object records (object_records.h): a step runs again until its record is complete, after each host
        // request and each method it has called.
        KRL_OP(WRITE_OBJ_REC) KRL_OP(READ_OBJ_REC) KRL_OP(START_WRITE_OBJ_REC) KRL_OP(END_WRITE_OBJ_REC)
        KRL_OP(START_READ_OBJ_REC) KRL_OP(END_READ_OBJ_REC) {
            --pc;
            publish();
            const uint8_t* const at = pc;
            RecordStep record;
            try {
                record = ctx.records.execute(ctx);
            } catch (...) {
                takeBackAfterThrow(at);
                throw;
            }
            reload();
            if (record.result == kRunFailed) {
                ctx.resumption.endRun();
                return kRunFailed;
            }
            if (record.result != 0) return record.result;
            if (record.method) KRL_CALL_METHOD(*record.method, pc, pc, nullptr);
            KRL_NEXT;
        }
        // Reflection (reflection.h): the operation pops its arguments and pushes its result, or has a getter,
        // setter or New method called, which leaves it.
        KRL_OP(REFLECT_API_PREFIX) {
            const int32_t operation = operandAt(pc);
            --pc;
            publish();
            const uint8_t* const at = pc;
            ReflectionStep reflected;
            try {
                reflected = reflect(ctx, operation);
            } catch (...) {
                takeBackAfterThrow(at);
                throw;
            }
            reload();
            if (reflected.failed) {
                ctx.resumption.endRun();
                return kRunFailed;
            }
            pc += 5;
            if (reflected.method) {
                KRL_CALL_METHOD(*new (reflectedMethod) MethodTarget(reflected.method), pc - 5, pc, nullptr);
            }
            KRL_NEXT;
        }

        fieldFailed:
            if (!fieldObject) KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
            KRL_FAIL(kErrGeneral, "Object of class '%s' has no such field", fieldObject->cls->record->name.c_str());

        methodCall: {
            const CallFrame caller{static_cast<int32_t>(continueAt - fn->code), fn};
            if (method->owner != mapped) {
                ctx.setCurrentModule(method->owner->ownIndex);
            }
            if (!enterEntry(method->entry, caller)) {
                KRL_ENTER_CHECKING_EVERY_STACK(*method->entry, caller);
                resume(caller);
                if (deleting) deleting->flags &= ~OBJECT_DELETE_STARTED;
                pc = callingInstruction;
                KRL_FAIL_WITH(setError, 0, kErrStackOverflow, "Stack overflow");
            }
            KRL_CHECK_DEADLINE();
            KRL_NEXT;
        }

        // For loop back edges (run_code.h): the variable steps, is stored, and the loop runs on while the limit (on
        // top) and the new value pass the loop's test, >= counting up or <= counting down (the only tests the fused
        // form is made with; a float <= holds with a NaN, as the comparison itself does). A local is addressed as
        // its load sees it, from the DUP.
#define KRL_FOR_INT(cellExpr)                                                                          \
    do {                                                                                               \
        int32_t* cell = (cellExpr);                                                                    \
        const int32_t value =                                                                          \
            static_cast<int32_t>(static_cast<uint32_t>(*cell) + static_cast<uint32_t>(operandAt(pc + 6))); \
        *cell = value;                                                                                 \
        const bool again = pc[17] == IGE ? *it >= value : *it <= value;                                \
        KRL_FOR_BACK_EDGE(again);                                                                      \
    } while (0)
#define KRL_FOR_FLOAT(cellExpr)                                            \
    do {                                                                   \
        float* cell = (cellExpr);                                          \
        const float value = *cell + floatAt(pc + 6);                       \
        *cell = value;                                                     \
        const bool again = pc[17] == FGE ? *ft >= value : !(*ft > value);  \
        KRL_FOR_BACK_EDGE(again);                                          \
    } while (0)
        KRL_OP(FOR_INT_LOCAL) KRL_FOR_INT(it + 2 - operandAt(pc + 1));
        // The rarer loops over a float local and over an int global share a step, told apart by the load.
        KRL_OP(FOR_FLOAT_LOCAL_OR_INT_GLOBAL) {
            if (*pc == LFLOAD) KRL_FOR_FLOAT(ft + 2 - operandAt(pc + 1));
            KRL_FOR_INT(&mapped->intGlobals[static_cast<std::size_t>(operandAt(pc + 1))]);
        }
#undef KRL_FOR_INT
#undef KRL_FOR_FLOAT

        // Float fields of objects in locals (run_code.h). Where an object is null or deleted or has no such field,
        // the sequence's own instructions run from its LRLOAD on and report the failure where they would.
#define KRL_LOCAL_OBJECT_LOAD()                                  \
    do {                                                         \
        const int32_t k = readInt();                             \
        ObjectHeader* v = liveOrNull(ot[1 - k]);                 \
        *++ot = v;                                               \
        KRL_NEXT;                                                \
    } while (0)
// A float result pushed, or stored at once in a local object's field when the next step does that.
#define KRL_FLOAT_TO_FIELD_OR_PUSHED(result)                                        \
    do {                                                                            \
        const float r = (result);                                                   \
        if (*pc == FLOAT_FIELD_STORE_OF_LOCAL) {                                    \
            if (FieldSlot* target = localFieldOf(pc, VALUE_FLOAT)) {                \
                target->floatValue = r;                                             \
                pc += 10;                                                           \
                KRL_NEXT;                                                           \
            }                                                                       \
        }                                                                           \
        *++ft = r;                                                                  \
        KRL_NEXT;                                                                   \
    } while (0)
        KRL_OP(FLOAT_FIELD_OF_LOCAL) {
            const FieldSlot* field = localFieldOf(pc - 1, VALUE_FLOAT);
            if (!field) KRL_LOCAL_OBJECT_LOAD();
            pc += 9;
            *++ft = field->floatValue;
            KRL_NEXT;
        }
        KRL_OP(FLOAT_FIELD_STORE_OF_LOCAL) {
            FieldSlot* field = localFieldOf(pc - 1, VALUE_FLOAT);
            if (!field) KRL_LOCAL_OBJECT_LOAD();
            pc += 9;
            field->floatValue = *ft--;
            KRL_NEXT;
        }
        KRL_OP(FLOAT_FIELD_CONST_BRANCH) {
            const FieldSlot* field = localFieldOf(pc - 1, VALUE_FLOAT);
            if (!field) KRL_LOCAL_OBJECT_LOAD();
            const uint32_t outcome = floatOrderIndex(field->floatValue, floatAt(pc + 10));
            KRL_JUMP_AFTER(15, comparisonJumps(pc[14] - FEQ, pc[15], outcome));
        }
// Two local objects' float fields combined, and one with a constant applied (made with the constant forms below).
#define KRL_FLOAT_FIELD_FORMS(op, expr)                                  \
    KRL_OP(FLOAT_FIELD_FIELD_##op) {                                     \
        const FieldSlot* first = localFieldOf(pc - 1, VALUE_FLOAT);      \
        const FieldSlot* second = localFieldOf(pc + 9, VALUE_FLOAT);     \
        if (!first || !second) KRL_LOCAL_OBJECT_LOAD();                  \
        const float a = first->floatValue;                               \
        const float b = second->floatValue;                              \
        pc += 20;                                                        \
        KRL_FLOAT_TO_FIELD_OR_PUSHED(expr);                              \
    }                                                                    \
    KRL_OP(FLOAT_FIELD_CONST_##op) {                                     \
        const FieldSlot* field = localFieldOf(pc - 1, VALUE_FLOAT);      \
        if (!field) KRL_LOCAL_OBJECT_LOAD();                             \
        const float a = field->floatValue;                               \
        const float b = floatAt(pc + 10);                                \
        pc += 15;                                                        \
        KRL_FLOAT_TO_FIELD_OR_PUSHED(expr);                              \
    }
        // A constant taken by the instruction after it, applied to the top or to a local that is pushed (run_code.h).
#define KRL_INT_CONST_FORMS(op, type, expr)                                 \
    KRL_OP(INT_CONST_##op) KRL_CONST_OP(it, type, operandAt, LISTORE, expr); \
    KRL_OP(INT_LOCAL_CONST_##op) KRL_LOCAL_CONST_OP(it, type, operandAt, LISTORE, expr);
#define KRL_FLOAT_CONST_FORMS(op, expr)                                      \
    KRL_OP(FLOAT_CONST_##op) KRL_CONST_OP(ft, float, floatAt, LFSTORE, expr); \
    KRL_OP(FLOAT_LOCAL_CONST_##op) KRL_LOCAL_CONST_OP(ft, float, floatAt, LFSTORE, expr);
        KRL_INT_CONST_FORMS(ADD, uint32_t, static_cast<int32_t>(a + b))
        KRL_INT_CONST_FORMS(SUB, uint32_t, static_cast<int32_t>(a - b))
        KRL_INT_CONST_FORMS(MUL, uint32_t, static_cast<int32_t>(a * b))
        KRL_INT_CONST_FORMS(MOD, int32_t, remainderInts(a, b))
        KRL_FLOAT_CONST_FORMS(ADD, a + b)
        KRL_FLOAT_CONST_FORMS(SUB, a - b)
        KRL_FLOAT_CONST_FORMS(MUL, a * b)
        KRL_FLOAT_CONST_FORMS(DIV, a / b)
        KRL_FLOAT_FIELD_FORMS(ADD, a + b)
        KRL_FLOAT_FIELD_FORMS(SUB, a - b)
        KRL_FLOAT_FIELD_FORMS(MUL, a * b)
#undef KRL_INT_CONST_FORMS
#undef KRL_FLOAT_CONST_FORMS
#undef KRL_FLOAT_FIELD_FORMS
#undef KRL_FLOAT_TO_FIELD_OR_PUSHED
#undef KRL_LOCAL_OBJECT_LOAD
        // Two float locals combined (run_code.h), each addressed as its load sees it.
#define KRL_FLOAT_LOCAL_LOCAL(op, expr)                  \
    KRL_OP(FLOAT_LOCAL_LOCAL_##op) {                     \
        const float a = ft[1 - operandAt(pc)];           \
        const float b = ft[2 - operandAt(pc + 5)];       \
        pc += 10;                                        \
        *++ft = (expr);                                  \
        KRL_NEXT_STORING(ft, LFSTORE);                   \
    }
        // Two float locals pushed, each addressed as its load sees it.
        KRL_OP(FLOAT_LOCAL_PAIR) {
            const float a = ft[1 - operandAt(pc)];
            *++ft = a;
            const float b = ft[1 - operandAt(pc + 5)];
            *++ft = b;
            pc += 9;
            KRL_NEXT;
        }
        KRL_FLOAT_LOCAL_LOCAL(ADD, a + b)
        KRL_FLOAT_LOCAL_LOCAL(SUB, a - b)
        KRL_FLOAT_LOCAL_LOCAL(MUL, a * b)
        KRL_FLOAT_LOCAL_LOCAL(DIV, a / b)
#undef KRL_FLOAT_LOCAL_LOCAL
        // A local plus a local times a constant ("x + v * 0.5"), each local addressed as its load sees it, the
        // product rounded before the sum as the sequence's own instructions round it.
        KRL_OP(FLOAT_MULTIPLY_ADD) {
            const float a = ft[1 - operandAt(pc)];
            const float product = ft[2 - operandAt(pc + 5)] * floatAt(pc + 10);
            pc += 16;
            *++ft = a + product;
            KRL_NEXT_STORING(ft, LFSTORE);
        }
        // The rarer forms, told apart by the multiplier's instruction and the last: a local minus a local times a
        // constant, and a local plus or minus a local times a third local ("v = v + a * dt").
        KRL_OP(FLOAT_MULTIPLY_SUB_OR_BY_LOCAL) {
            const float a = ft[1 - operandAt(pc)];
            const float c = pc[9] == FCONST ? floatAt(pc + 10) : ft[3 - operandAt(pc + 10)];
            const float product = ft[2 - operandAt(pc + 5)] * c;
            *++ft = pc[15] == FADD ? a + product : a - product;
            pc += 16;
            KRL_NEXT_STORING(ft, LFSTORE);
        }
        // The int or float top compared with a constant, told apart by the comparison.
        KRL_OP(CONST_COMPARE) {
            const int compare = pc[4];
            pc += 5;
            if (compare >= FEQ) {
                const float a = *ft--;
                KRL_TRUTH(floatHolds(compare, a, floatAt(pc - 5)));
            }
            const int32_t a = *it--;
            KRL_TRUTH(intHolds(compare, a, operandAt(pc - 5)));
        }
        // A Select's Case (run_code.h) at `at`: the load of its value (`length` bytes), EQ and JMPF follow the first
        // byte. Its comparison with the selector gave `equal`: on into the Case's body, or on at the jump's target,
        // where a Case of the same load is tested in this step, so that a chain of Cases is one step. Its jumps go
        // forward, so the chain ends.
#define KRL_SELECT_CASE_TESTED(load, length, equal)                                      \
    if (equal) {                                                                         \
        pc = at + (length) + 7;                                                          \
        KRL_NEXT;                                                                        \
    }                                                                                    \
    at += static_cast<std::ptrdiff_t>(operandAt(at + (length) + 3)) + (length) + 7;     \
    if (bytePairAt(at) != (SELECT_CASE | (load) << 8)) {                                 \
        pc = at;                                                                         \
        KRL_NEXT;                                                                        \
    }
        KRL_OP(SELECT_CASE) {
            // The selector is on top: the DUP's copy is not made, and a local is addressed as its load sees it
            // above that copy.
            const uint8_t* at = pc - 1;
            if (*pc == kIntCaseTable) {
                // A chain of int constant Cases, looked up in its table, the Case written first tried first.
                const uint8_t* table = at + operandAt(at + 2);
                const int32_t selector = *it;
                const uint8_t* const end = table + 8 + 8 * static_cast<std::ptrdiff_t>(operandAt(table));
                for (const uint8_t* entry = table + 8; entry != end; entry += 8) {
                    if (operandAt(entry) == selector) {
                        pc = at + operandAt(entry + 4);
                        KRL_NEXT;
                    }
                }
                pc = at + operandAt(table + 4);
                KRL_NEXT;
            }
            if (*pc == ICONST) {
                const int32_t selector = *it;
                for (;;) { KRL_SELECT_CASE_TESTED(ICONST, 5, operandAt(at + 2) == selector) }
            }
            switch (*pc) {
                case LILOAD: {
                    const int32_t selector = *it;
                    for (;;) { KRL_SELECT_CASE_TESTED(LILOAD, 5, it[2 - operandAt(at + 2)] == selector) }
                }
                case GILOAD: {
                    const int32_t selector = *it;
                    for (;;) {
                        KRL_SELECT_CASE_TESTED(
                            GILOAD, 5, mapped->intGlobals[static_cast<std::size_t>(operandAt(at + 2))] == selector)
                    }
                }
                case FCONST: {
                    const float selector = *ft;
                    for (;;) { KRL_SELECT_CASE_TESTED(FCONST, 5, floatHolds(FEQ, selector, floatAt(at + 2))) }
                }
                case LFLOAD: {
                    const float selector = *ft;
                    for (;;) {
                        KRL_SELECT_CASE_TESTED(LFLOAD, 5, floatHolds(FEQ, selector, ft[2 - operandAt(at + 2)]))
                    }
                }
                case GFLOAD: {
                    const float selector = *ft;
                    for (;;) {
                        const float value = mapped->floatGlobals[static_cast<std::size_t>(operandAt(at + 2))];
                        KRL_SELECT_CASE_TESTED(GFLOAD, 5, floatHolds(FEQ, selector, value))
                    }
                }
                case SCONST: {
                    const Text selector = *st;
                    const std::size_t selectorLength = textLength(selector);
                    for (;;) {
                        const auto* text = reinterpret_cast<const char*>(at + 2);
                        const std::size_t length = std::strlen(text);
                        KRL_SELECT_CASE_TESTED(SCONST, length + 2, textsEqual(selector, selectorLength, text, length))
                    }
                }
                default: {
                    // LSLOAD or GSLOAD: the same text is equal without a look at its bytes.
                    const uint8_t load = *pc;
                    const Text selector = *st;
                    const std::size_t selectorLength = textLength(selector);
                    for (;;) {
                        const Text value = load == LSLOAD
                                               ? st[2 - operandAt(at + 2)]
                                               : mapped->stringGlobals[static_cast<std::size_t>(operandAt(at + 2))];
                        const bool equal =
                            value == selector || textsEqual(selector, selectorLength, value, textLength(value));
                        KRL_SELECT_CASE_TESTED(load, 5, equal)
                    }
                }
            }
        }
#undef KRL_SELECT_CASE_TESTED
        // A local compared with a constant or another local for the jump after the comparison, whose outcomes
        // were decoded when the run code was made (int_branch in run_code.h).
        KRL_OP(INT_LOCAL_BRANCH) {
            const int32_t a = it[1 - operandAt(pc)];
            const uint32_t form = pc[4];
            const int32_t b = (form & int_branch::kSecondLocal) != 0 ? it[2 - operandAt(pc + 5)] : operandAt(pc + 5);
            KRL_JUMP_AFTER(10, (form >> orderIndex(a, b) & 1) != 0);
        }
        // A float local compared with a constant, and the body that the jump passes (a local plus or minus a
        // constant, stored in a local as its store sees it) run or not in place: the step goes on after the body
        // either way, without waiting for the jump's displacement.
        KRL_OP(FLOAT_CONDITIONAL_STEP) {
            const uint32_t outcome = floatOrderIndex(ft[1 - operandAt(pc)], floatAt(pc + 5));
            if (!comparisonJumps(pc[9] - FEQ, pc[10], outcome)) {
                const float a = ft[1 - operandAt(pc + 16)];
                const float b = floatAt(pc + 21);
                ft[2 - operandAt(pc + 27)] = pc[25] == FADD ? a + b : a - b;
            }
            pc += 31;
            KRL_NEXT;
        }
        KRL_OP(FLOAT_LOCAL_CONST_BRANCH) {
            const uint32_t outcome = floatOrderIndex(ft[1 - operandAt(pc)], floatAt(pc + 5));
            KRL_JUMP_AFTER(10, comparisonJumps(pc[9] - FEQ, pc[10], outcome));
        }
        // The element of a global array or an array field of an object in a local at an index per dimension, each
        // a local, a local plus or minus a constant, a constant, an int global plus or minus a constant, or two of
        // these variables added or subtracted, decoded when the run code was made (run_code.h); any other case runs
        // the element access's general path with the array and the indexes pushed, as the sequence's own
        // instructions would. Without the element access after the indexes, an element stored from an int load that
        // the step decoded or from a float local is stored at once, and an element copied or updated in place
        // (element_step::Update); any other case pushes the array and the indexes and what follows runs.
#define KRL_ELEMENT_STEP(name, arrayClass, onFound) KRL_ELEMENT_STEP_PLAIN_APART(name, arrayClass, onFound, onFound)
// A step over its own bytes that reads (the element access follows its indexes) or not, at n indexes of one
// variable or with an index of two (pairs), goes on in code made for it. The shapes are tested in turn, the
// commonest first; the empty asm keeps the compiler from joining the tests into a jump through a table, which costs
// more than the first tests do.
#define KRL_GO_BY_SHAPE(arrayClass, onFound, reads, n, pairs)                                                          \
    if (shape == ((reads) ? element_step::readingShape(n, pairs) : element_step::otherShape(n, pairs))) {              \
        KRL_OWN_STEP(arrayClass, n, reads, onFound, pairs);                                                            \
    }                                                                                                                  \
    __asm__("" : "+r"(shape))
// The same with what the step does with an element found at one plain local index (`index`) of its own: the commonest
// read pays for no test of the forms that the decoded steps take. A decoded step goes on by its shape
// (element_step::kShapeShift): over its own bytes at one to three indexes that it reads, or at one to four that it
// does not, to code made for its number of indexes (KRL_GO_BY_SHAPE); then, over its own bytes with an index of two
// variables, at one to three indexes that it reads, or at one or two that it does not, the same way, tested after
// every step of the other shapes has found its code; the others (records, more indexes) to code that reads the
// number and whether an index has two variables.
#define KRL_ELEMENT_STEP_PLAIN_APART(name, arrayClass, onPlainFound, onFound)                                          \
    KRL_OP(name) {                                                                                                     \
        const int32_t operand = operandAt(pc);                                                                         \
        if (static_cast<uint32_t>(operand) < element_step::kPlainLimit) {                                              \
            /* one local index, read as it stands, and what follows it */                                              \
            ScriptArray* array = mapped->arrayGlobals[arrayClass][static_cast<std::size_t>(operand)];                  \
            const int32_t first = it[1 - operandAt(pc + 5)];                                                           \
            if (pc[9] == IGETELT + int{arrayClass}) {                                                                  \
                pc += 10;                                                                                              \
                if (array && within(first, array->lineCount)) {                                                        \
                    const std::ptrdiff_t index = first;                                                                \
                    onPlainFound;                                                                                      \
                }                                                                                                      \
                *++ctx.arrays[arrayClass].top = array;                                                                 \
                *++it = first;                                                                                         \
                goto element;                                                                                          \
            }                                                                                                          \
            *++ctx.arrays[arrayClass].top = array;                                                                     \
            *++it = first;                                                                                             \
            pc += 9;                                                                                                   \
            KRL_NEXT;                                                                                                  \
        }                                                                                                              \
        ScriptArray* array;                                                                                            \
        const uint8_t* entries;                                                                                        \
        const uint8_t* at;                                                                                             \
        uint32_t shape = static_cast<uint32_t>(operand) >> element_step::kShapeShift;                                  \
        KRL_GO_BY_SHAPE(arrayClass, onFound, true, 2, false);                                                          \
        KRL_GO_BY_SHAPE(arrayClass, onFound, true, 3, false);                                                          \
        KRL_GO_BY_SHAPE(arrayClass, onFound, false, 1, false);                                                         \
        KRL_GO_BY_SHAPE(arrayClass, onFound, true, 1, false);                                                          \
        KRL_GO_BY_SHAPE(arrayClass, onFound, false, 2, false);                                                         \
        KRL_GO_BY_SHAPE(arrayClass, onFound, false, 3, false);                                                         \
        KRL_GO_BY_SHAPE(arrayClass, onFound, false, 4, false);                                                         \
        int32_t count;                                                                                                 \
        if (operand > 0) {                                                                                             \
            if (KRL_TAKES_PAIRS(arrayClass)) {                                                                         \
                KRL_GO_BY_SHAPE(arrayClass, onFound, true, 1, true);                                                   \
                KRL_GO_BY_SHAPE(arrayClass, onFound, false, 2, true);                                                  \
                KRL_GO_BY_SHAPE(arrayClass, onFound, true, 2, true);                                                   \
                KRL_GO_BY_SHAPE(arrayClass, onFound, false, 1, true);                                                  \
                KRL_GO_BY_SHAPE(arrayClass, onFound, true, 3, true);                                                   \
            }                                                                                                          \
            KRL_OWN_BYTES(arrayClass);                                                                                 \
            count = element_step::countOf(pc[element_step::kFormByte]);                                                \
            if (KRL_TAKES_PAIRS(arrayClass) && (pc[element_step::kFormByte] & element_step::kPairs)) {                \
                goto name##_pairs;                                                                                     \
            }                                                                                                          \
        } else {                                                                                                       \
            const auto packed = ~static_cast<uint32_t>(operand);                                                       \
            const uint8_t* record = pc - 1 + (packed >> element_step::kSourceBits);                                    \
            const uint32_t source = packed & element_step::kFieldSource;                                               \
            count = element_step::countOf(record[element_step::kRecordForm]);                                          \
            at = pc - 1 + operandAt(record + element_step::kNext);                                                     \
            entries = record + element_step::kEntries;                                                                 \
            if (source != element_step::kFieldSource) {                                                                \
                array = mapped->arrayGlobals[arrayClass][source];                                                      \
                /* the cell constant indexes read: the int global an index reads, or the cell after the int globals,   \
                   which holds 0 */                                                                                    \
                it[element_step::kConstantCell] =                                                                      \
                    mapped->intGlobals[static_cast<std::size_t>(operandAt(record + element_step::kObject))];           \
                if (KRL_TAKES_PAIRS(arrayClass) && (record[element_step::kRecordForm] & element_step::kPairs)) {       \
                    goto name##_pairs;                                                                                 \
                }                                                                                                      \
            } else {                                                                                                   \
                /* an array field (no index of two variables): a null or deleted object, or one without the field, or  \
                   a field whose dimension count is checked, leaves the field's read to run and report, after the      \
                   object's load */                                                                                    \
                ObjectHeader* object = liveOrNull(ot[1 - operandAt(record + element_step::kObject)]);                  \
                const FieldSlot* field =                                                                               \
                    fieldOf(object, operandAt(record + element_step::kField), VALUE_INT_ARRAY + int{arrayClass});      \
                if (!field || !fn->fieldArrayReads.empty()) {                                                          \
                    *++ot = object;                                                                                    \
                    pc += 4;                                                                                           \
                    KRL_NEXT;                                                                                          \
                }                                                                                                      \
                array = field->array;                                                                                  \
                it[element_step::kConstantCell] = 0;                                                                   \
            }                                                                                                          \
        }                                                                                                              \
        if (*at == IGETELT + int{arrayClass}) KRL_STEP_READ(arrayClass, count, onFound, false);                        \
        KRL_STEP_OTHER(arrayClass, count, false);                                                                      \
    name##_pairs:                                                                                                      \
        if (KRL_TAKES_PAIRS(arrayClass)) {                                                                             \
            if (*at == IGETELT + int{arrayClass}) KRL_STEP_READ(arrayClass, count, onFound, true);                     \
            KRL_STEP_OTHER(arrayClass, count, true);                                                                   \
        }                                                                                                              \
    }
// Whether steps over arrays of the class take indexes of two variables: int and float ones (run_code.h).
#define KRL_TAKES_PAIRS(arrayClass) (int{arrayClass} <= ARRAY_FLOAT)
// A step over its own bytes: the array, the instruction after the indexes, the entries, and the cell that constant
// indexes read: 0, or for a step with an int global index, the global's value, both read from the int globals.
#define KRL_OWN_BYTES(arrayClass)                                                                                      \
    array = mapped->arrayGlobals[arrayClass][static_cast<std::size_t>(bytePairAt(pc))];                                \
    at = pc + pc[element_step::kNextByte];                                                                             \
    entries = pc + 4;                                                                                                  \
    it[element_step::kConstantCell] = mapped->intGlobals[static_cast<std::size_t>(bytePairAt(at - 2))]
// A step over its own bytes at n indexes that reads (the element access after them) or not.
#define KRL_OWN_STEP(arrayClass, n, reads, onFound, pairs)                                                             \
    do {                                                                                                               \
        KRL_OWN_BYTES(arrayClass);                                                                                     \
        if (reads) KRL_STEP_READ(arrayClass, n, onFound, pairs);                                                       \
        KRL_STEP_OTHER(arrayClass, n, pairs);                                                                          \
    } while (0)
// The element read at the n decoded indexes, and what follows it, or the general path.
#define KRL_STEP_READ(arrayClass, n, onFound, pairs)                                                                   \
    do {                                                                                                               \
        pc = at + 1;                                                                                                   \
        std::ptrdiff_t index;                                                                                          \
        if (array && findDecodedCell<pairs>(*array, entries, n, it, index)) {                                          \
            onFound;                                                                                                   \
        }                                                                                                              \
        *++ctx.arrays[arrayClass].top = array;                                                                         \
        it = pushDecodedIndexes<pairs>(entries, n, it);                                                                \
        goto element;                                                                                                  \
    } while (0)
// A step with n decoded indexes and no element access after them.
#define KRL_STEP_OTHER(arrayClass, n, pairs)                                                                           \
    do {                                                                                                               \
        if (int{arrayClass} == ARRAY_INT && *at == ISETELT && (n) >= 2 &&                                              \
            array) { /* the last decoded load is the value */                                                          \
            std::ptrdiff_t index;                                                                                      \
            if (findDecodedCell<pairs>(*array, entries, (n) - 1, it, index)) {                                         \
                array->as<int32_t>()[index] = decodedIndex<pairs>(entries, (n) - 1, it);                               \
                pc = at + 1;                                                                                           \
                KRL_NEXT;                                                                                              \
            }                                                                                                          \
        }                                                                                                              \
        if (int{arrayClass} == ARRAY_FLOAT && *at == LFLOAD && at[5] == FSETELT && array) {                            \
            std::ptrdiff_t index;                                                                                      \
            if (findDecodedCell<pairs>(*array, entries, n, it, index)) {                                               \
                array->as<float>()[index] = ft[1 - operandAt(at + 1)];                                                 \
                pc = at + 6;                                                                                           \
                KRL_NEXT;                                                                                              \
            }                                                                                                          \
        }                                                                                                              \
        if (int{arrayClass} <= ARRAY_FLOAT && array &&                                                                 \
            (entries[-1] & element_step::kFollowerMask) != element_step::NO_UPDATE) {                                  \
            /* the element updated from the read after the indexes (element_step::Update); an element outside its      \
               array leaves every step to run and report */                                                            \
            const uint32_t update = entries[-1] & element_step::kFollowerMask;                                         \
            if (update == element_step::COPY) {                                                                        \
                /* at one index, from the plain read after it, as that step sees the stack with the index pushed */    \
                const auto source = static_cast<std::size_t>(operandAt(at + 1));                                       \
                const ScriptArray* from = mapped->arrayGlobals[arrayClass][source];                                    \
                const int32_t index = it[2 - operandAt(at + 6)];                                                       \
                const int32_t cell = decodedIndex<pairs>(entries, 0, it);                                              \
                if (from && within(index, from->lineCount) && within(cell, array->lineCount)) {                        \
                    using Element = std::conditional_t<int{arrayClass} == ARRAY_INT, int32_t, float>;                  \
                    array->as<Element>()[cell] = from->as<Element>()[index];                                           \
                    pc = at + 12;                                                                                      \
                    KRL_NEXT;                                                                                          \
                }                                                                                                      \
            } else if (int{arrayClass} == ARRAY_INT) {                                                                 \
                /* the same element read at the indexes as long again, a constant or a local added, and stored */      \
                std::ptrdiff_t cell;                                                                                   \
                if (findDecodedCell<pairs>(*array, entries, n, it, cell)) {                                            \
                    const uint8_t* store = at + (at - (pc - 1)) + 7;                                                   \
                    const auto added = static_cast<uint32_t>(update == element_step::UPDATE_BY_CONSTANT                \
                                                                 ? operandAt(store - 5)                                \
                                                                 : it[(n) + 2 - operandAt(store - 5)]);                \
                    int32_t& element = array->as<int32_t>()[cell];                                                     \
                    element = static_cast<int32_t>(static_cast<uint32_t>(element) + added);                            \
                    pc = store + 1;                                                                                    \
                    KRL_NEXT;                                                                                          \
                }                                                                                                      \
            }                                                                                                          \
        }                                                                                                              \
        *++ctx.arrays[arrayClass].top = array;                                                                         \
        it = pushDecodedIndexes<pairs>(entries, n, it);                                                                \
        pc = at;                                                                                                       \
        KRL_NEXT;                                                                                                      \
    } while (0)
        // An int element that IADD adds at once is added to the top, a float one that FMUL or FADD takes at once is
        // multiplied with it or added to it ("n = n + g(x, y)", "s = s + a(i, k) * b(k, j)"), the result stored at
        // once when the next instruction stores it in a local: one dispatch for the pair. So is an int element to
        // which a constant or a local below it is added ("d(i - 1, j) + 1", "d(i - 1, j - 1) + cost").
        KRL_ELEMENT_STEP_PLAIN_APART(INT_ELEMENT, ARRAY_INT, {
            const int32_t v = array->as<int32_t>()[index];
            if (*pc == IADD) {
                ++pc;
                *it = static_cast<int32_t>(static_cast<uint32_t>(*it) + static_cast<uint32_t>(v));
                KRL_NEXT_STORING(it, LISTORE);
            }
            KRL_PUSH_STORING(it, LISTORE, v);
        }, {
            const auto v = static_cast<uint32_t>(array->as<int32_t>()[index]);
            const uint32_t follower = entries[-1] & element_step::kFollowerMask;
            if (follower != element_step::NO_FOLLOWER) {
                if (follower == element_step::ADD) {
                    ++pc;
                    *it = static_cast<int32_t>(static_cast<uint32_t>(*it) + v);
                } else if (follower == element_step::CONSTANT_ADD) {
                    *++it = static_cast<int32_t>(v + static_cast<uint32_t>(operandAt(pc + 1)));
                    pc += 6;
                } else {
                    // LOCAL_ADD: the local as its load sees it, with the element pushed.
                    const auto local = static_cast<uint32_t>(it[2 - operandAt(pc + 1)]);
                    *++it = static_cast<int32_t>(v + local);
                    pc += 6;
                }
                KRL_NEXT_STORING(it, LISTORE);
            }
            KRL_PUSH_STORING(it, LISTORE, static_cast<int32_t>(v));
        })
        KRL_ELEMENT_STEP_PLAIN_APART(FLOAT_ELEMENT, ARRAY_FLOAT, {
            const float v = array->as<float>()[index];
            if (*pc == FMUL) {
                ++pc;
                *ft = *ft * v;
                KRL_NEXT_STORING(ft, LFSTORE);
            }
            if (*pc == FADD) {
                ++pc;
                *ft = *ft + v;
                KRL_NEXT_STORING(ft, LFSTORE);
            }
            *++ft = v;
            KRL_NEXT;
        }, {
            const float v = array->as<float>()[index];
            const uint32_t follower = entries[-1] & element_step::kFollowerMask;
            if (follower != element_step::NO_FOLLOWER) {
                ++pc;
                *ft = follower == element_step::MULTIPLY ? *ft * v : *ft + v;
                KRL_NEXT_STORING(ft, LFSTORE);
            }
            KRL_PUSH_STORING(ft, LFSTORE, v);
        })
        KRL_ELEMENT_STEP(TEXT_ELEMENT, ARRAY_STRING, readText = array->as<Text>()[index];
                              goto textRead)
        // The element is compared where it stands with the local (the same text is equal without a look at its
        // bytes) and the jump taken or not; in any other case the element access and what follows it run.
        KRL_ELEMENT_STEP(TEXT_ELEMENT_EQUALITY_BRANCH, ARRAY_STRING, {
            const Text element = array->as<Text>()[index];
            const Text local = st[2 - operandAt(pc + 1)];
            const bool equal =
                element == local || textsEqual(element, textLength(element), local, textLength(local));
            KRL_BRANCH_AFTER(6, equal == (pc[5] == SEQ));
        })
        KRL_ELEMENT_STEP(OBJECT_ELEMENT, ARRAY_OBJECT,
                              *++ot = liveOrNull(array->as<ObjectHeader*>()[index]);
                              KRL_NEXT)
        // The element's float field pushed; a null or deleted element, or one without the field, leaves the element
        // access and FGETFIELD to run and report.
        KRL_ELEMENT_STEP(FLOAT_FIELD_OF_ELEMENT, ARRAY_OBJECT, {
            ObjectHeader* object = liveOrNull(array->as<ObjectHeader*>()[index]);
            if (const FieldSlot* field = fieldOf(object, operandAt(pc + 1), VALUE_FLOAT)) {
                pc += 5;
                *++ft = field->floatValue;
                KRL_NEXT;
            }
        })
#undef KRL_ELEMENT_STEP
#undef KRL_ELEMENT_STEP_PLAIN_APART
#undef KRL_OWN_BYTES
#undef KRL_GO_BY_SHAPE
#undef KRL_OWN_STEP
#undef KRL_STEP_READ
#undef KRL_STEP_OTHER
#undef KRL_TAKES_PAIRS

        // A For Each loop's back edge over a local: the fetched object (on top) is stored in the variable and, unless
        // it is null, the loop goes on at its top, where the object after the variable's is fetched as LRLOAD and
        // AFTER fetch it; a variable that holds no live object leaves them to run and report.
        KRL_OP(EACH_STEP) {
            ObjectHeader* fetched = *ot;
            ot[2 - operandAt(pc + 1)] = fetched;
            --ot;
            pc += 12;
            if (!fetched) KRL_NEXT;
            KRL_TAKEN;
            const int32_t d = operandAt(pc - 4);
            pc += d;
            if (d < 0) KRL_CHECK_DEADLINE();
            ObjectHeader* current = ot[1 - operandAt(pc + 1)];
            if (!current || current->collected()) KRL_NEXT;
            ObjectHeader* after = current->next;
            if (ctx.collecting) [[unlikely]] {
                if (isCollectorGarbage(after)) after = nullptr;  // no way back to garbage
            }
            *++ot = after;
            pc += 6;
            KRL_NEXT;
        }
        // An int or float local compared with a constant, no jump after it: the truth pushed ("c >= 48 And c <= 57").
        KRL_OP(LOCAL_CONST_TRUTH) {
            const int compare = pc[9];
            const bool holds = compare >= FEQ ? floatHolds(compare, ft[1 - operandAt(pc)], floatAt(pc + 5))
                                              : intHolds(compare, it[1 - operandAt(pc)], operandAt(pc + 5));
            *++it = holds ? 1 : 0;
            pc += 10;
            KRL_NEXT;
        }

        // A byte of 0 or above the last opcode is a one-byte no-operation.
        op_NOP:
            KRL_NEXT;
    } catch (const std::bad_alloc&) {
        // Out of memory inside an instruction: the position is somewhere in it; the run does not go on.
        pc -= 1;
        publish();
        ctx.resumption.endRun();
        setError(kErrGeneral, "Out of memory");
        return kRunFailed;
    }
#undef KRL_FAIL_WITH
#undef KRL_FAIL
#undef KRL_FAIL_AFTER_OPERAND
#undef KRL_FAIL_PLAIN
#undef KRL_FAIL_PLAIN_AFTER_OPERAND
#undef KRL_FAIL_FIELD
#undef KRL_CALL_METHOD
#undef KRL_FIELD_READ
#undef KRL_FIELD_WRITE
#undef KRL_CHECK_DEADLINE
#undef KRL_BINARY
#undef KRL_PUSH_STORING
#undef KRL_COMPARE
#undef KRL_TEXT_COMPARE
#undef KRL_FOR_BACK_EDGE
#undef KRL_TRUTH
#undef KRL_TAKEN
#undef KRL_CONST_OP
#undef KRL_LOCAL_CONST_OP
#undef KRL_BRANCH_AFTER
#undef KRL_JUMP_AFTER
#undef KRL_OP
#undef KRL_NEXT
}
#undef KRL_INLINE

template int Context::runLoop<false>();
template int Context::runLoop<true>();

int Context::refuseRun() {
    if (!currentEntry) {
        setError(kErrGeneral, "No entry point selected");
        return kRunFailed;
    }
    if (!resumption.resumable()) {
        setError(kErrGeneral, "Cannot resume a run that ended with an error");
        return kRunFailed;
    }
    const StackTops expected = resumption.expectedTops();
    const long off[4] = {ints.top - expected.ints, floats.top - expected.floats, strings.top - expected.strings,
                         objects.top - expected.objects};
    if (resumption.request != 0) {
        setError(kErrGeneral,
                 "Cannot resume the run: the value stacks are not as request %d needs them (%+ld int, %+ld float, "
                 "%+ld string, %+ld object cells)",
                 resumption.request, off[0], off[1], off[2], off[3]);
    } else {
        setError(kErrGeneral,
                 "Cannot resume the run: the value stacks changed while it was suspended (%+ld int, %+ld float, "
                 "%+ld string, %+ld object cells)",
                 off[0], off[1], off[2], off[3]);
    }
    return kRunFailed;
}

}  // namespace kestrel
