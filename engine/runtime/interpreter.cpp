// The bytecode interpreter: runs the selected context from its code position until the entry point returns, an
// error occurs or the host must act. The code position and the four scalar stack tops live in local variables
// while the loop runs and are published to the context only around anything outside the loop can see them (a
// built-in command, an error, the end of the run). Operands are trusted: code comes from the engine's own code
// generator, whose depth bookkeeping balances the stacks and whose room check at function entry covers every push.
#include <cmath>
#include <cstring>
#include <new>

#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/value_text.h"

namespace kestrel {

namespace {

constexpr const char* kObjectDoesNotExist = "Object does not exist";

// Float comparisons: with a NaN on either side =, < and <= hold and <>, > and >= do not.
inline bool unordered(float a, float b) { return std::isnan(a) || std::isnan(b); }

// Text comparison as unsigned bytes; both texts are consumed.
inline int compareTexts(Text a, Text b) {
    const int order = std::strcmp(a, b);  // strcmp compares as unsigned char
    freeText(a);
    freeText(b);
    return order;
}

// Integer division and remainder; the smallest int divided by -1 gives the smallest int and remainder 0 instead of
// trapping.
inline int32_t divideInts(int32_t a, int32_t b) { return b == -1 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a / b; }
inline int32_t remainderInts(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

// Rounds half away from zero; NaN and out-of-range values give the smallest int.
inline int32_t floatToInt(float v) {
    const double rounded = v >= 0 ? std::trunc(static_cast<double>(v) + 0.5) : std::trunc(static_cast<double>(v) - 0.5);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(rounded);
}

inline Text intText(int32_t value) {
    const std::string text = intToNewString(value);
    return newText(text.data(), text.size());
}

}  // namespace

// The helpers below share the loop's variables; they are always inlined, so that those variables stay in
// registers instead of being kept in memory for a called helper.
#define KRL_INLINE __attribute__((always_inline))

// The run loop, compiled once without and once with the deadline test (made at back jumps and calls).
template <bool kTimed>
static int execute(Context& ctx) {
    const uint8_t* pc = ctx.codePosition;
    int32_t* it = ctx.ints.top;
    float* ft = ctx.floats.top;
    Text* st = ctx.strings.top;
    ObjectHeader** ot = ctx.objects.top;
    const uint8_t* ip = pc;  // start of the instruction being executed

    const FunctionRecord* record = ctx.currentRecord;
    const uint8_t* codeStart = record->activeCode().data();
    MappedModule* mapped = ctx.currentMapped;
    Module* module = ctx.currentModule;

    int32_t* const intBase = ctx.ints.emptyTop();
    float* const floatBase = ctx.floats.emptyTop();
    Text* const stringBase = ctx.strings.emptyTop();
    ObjectHeader** const objectBase = ctx.objects.emptyTop();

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
        record = ctx.currentRecord;
        codeStart = record ? record->activeCode().data() : nullptr;
        mapped = ctx.currentMapped;
        module = ctx.currentModule;
    };
    const auto readInt = [&]() KRL_INLINE {
        int32_t value;
        std::memcpy(&value, pc, sizeof value);
        pc += 4;
        return value;
    };

    // Enters function `callee` of the current mapping: room check for the whole frame, the caller's frame, the
    // locals above the parameters. False after "Stack overflow".
    const auto enter = [&](int32_t callee, const CallFrame& caller) KRL_INLINE {
        const FunctionRecord* target = module->function(callee);
        const SlotCounts& depth = target->frameSizes;
        if ((it - intBase) + depth[VALUE_INT] >= kValueStackCells ||
            (ft - floatBase) + depth[VALUE_FLOAT] >= kValueStackCells ||
            (st - stringBase) + depth[VALUE_STRING] >= kValueStackCells ||
            (ot - objectBase) + depth[VALUE_OBJECT] >= kValueStackCells ||
            ctx.arrays[0].used() + depth[VALUE_INT_ARRAY] >= kValueStackCells ||
            ctx.arrays[1].used() + depth[VALUE_FLOAT_ARRAY] >= kValueStackCells ||
            ctx.arrays[2].used() + depth[VALUE_STRING_ARRAY] >= kValueStackCells ||
            ctx.arrays[3].used() + depth[VALUE_OBJECT_ARRAY] >= kValueStackCells ||
            ctx.frames.used() >= kCallFrames - 1) {
            return false;
        }
        ctx.frames.push(caller);
        const SlotCounts& locals = target->localCounts;
        const SlotCounts& params = target->paramCounts;
        for (int32_t n = locals[VALUE_INT] - params[VALUE_INT]; n > 0; --n) *++it = 0;
        for (int32_t n = locals[VALUE_FLOAT] - params[VALUE_FLOAT]; n > 0; --n) *++ft = 0.0f;
        for (int32_t n = locals[VALUE_STRING] - params[VALUE_STRING]; n > 0; --n) *++st = emptyText();
        for (int32_t n = locals[VALUE_OBJECT] - params[VALUE_OBJECT]; n > 0; --n) *++ot = nullptr;
        for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
            for (int32_t n = locals[VALUE_INT_ARRAY + c] - params[VALUE_INT_ARRAY + c]; n > 0; --n) {
                *++ctx.arrays[static_cast<std::size_t>(c)].top = nullptr;
            }
        }
        ctx.currentFunction = callee;
        ctx.currentRecord = record = target;
        pc = codeStart = target->activeCode().data();
        return true;
    };

    // Removes the current function's parameters and locals from every stack.
    const auto leave = [&]() KRL_INLINE {
        const SlotCounts& locals = record->localCounts;
        it -= locals[VALUE_INT];
        ft -= locals[VALUE_FLOAT];
        for (int32_t n = locals[VALUE_STRING]; n > 0; --n) freeText(*st--);
        ot -= locals[VALUE_OBJECT];
        for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
            ctx.arrays[static_cast<std::size_t>(c)].top -= locals[VALUE_INT_ARRAY + c];
        }
    };

    // Makes the mapping and function recorded in a frame current; a function index below 0 leaves none current.
    const auto resume = [&](const CallFrame& frame) KRL_INLINE {
        if (frame.functionIndex < 0) {
            ctx.setCurrentModule(-1);
            record = nullptr;
            codeStart = pc = nullptr;
            mapped = nullptr;
            module = nullptr;
            return;
        }
        if (frame.mappedIndex != ctx.currentMappedIndex) {
            ctx.setCurrentModule(frame.mappedIndex);
            mapped = ctx.currentMapped;
            module = ctx.currentModule;
        }
        ctx.currentFunction = frame.functionIndex;
        ctx.currentRecord = record = module->function(frame.functionIndex);
        codeStart = record->activeCode().data();
        pc = codeStart + frame.codeOffset;
    };

    // Leaves the current function; true when it returned into a host frame, which ends the run.
    const auto returnFromFunction = [&]() KRL_INLINE {
        leave();
        const CallFrame frame = ctx.frames.top();
        ctx.frames.pop();
        if (frame.functionIndex >= 0) {
            resume(frame);
            return false;
        }
        const CallFrame suspended = ctx.frames.top();
        ctx.frames.pop();
        resume(suspended);
        return true;
    };

#define KRL_FAIL(code, ...)                         \
    do {                                            \
        pc = ip;                                    \
        publish();                                  \
        ctx.runtimeError((code), __VA_ARGS__);      \
        return kRunFailed;                          \
    } while (0)
#define KRL_FAIL_PLAIN(code, ...)                   \
    do {                                            \
        pc = ip;                                    \
        publish();                                  \
        setError((code), __VA_ARGS__);              \
        return kRunFailed;                          \
    } while (0)
#define KRL_CHECK_DEADLINE()                                                          \
    do {                                                                              \
        if constexpr (kTimed) {                                                       \
            if (ctx.deadline != -1 && monotonicMilliseconds() >= ctx.deadline) {      \
                publish();                                                            \
                return kRunTimedOut;                                                  \
            }                                                                         \
        }                                                                             \
    } while (0)
#define KRL_BINARY(top, type, expr) \
    do {                            \
        const type b = *top--;      \
        const type a = *top;        \
        *top = (expr);              \
    } while (0)
#define KRL_COMPARE(top, type, expr) \
    do {                             \
        const type b = *top--;       \
        const type a = *top--;       \
        *++it = (expr) ? 1 : 0;      \
    } while (0)

    try {
        for (;;) {
            ip = pc;
            switch (static_cast<Opcode>(*pc++)) {
                // Constants and variables
                case ICONST: *++it = readInt(); break;
                case FCONST: {
                    float value;
                    std::memcpy(&value, pc, sizeof value);
                    pc += 4;
                    *++ft = value;
                    break;
                }
                case SCONST: {
                    const auto* text = reinterpret_cast<const char*>(pc);
                    const std::size_t length = std::strlen(text);
                    *++st = newText(text, length);
                    pc += length + 1;
                    break;
                }
                case LILOAD: { const int32_t k = readInt(); const int32_t v = it[1 - k]; *++it = v; break; }
                case LFLOAD: { const int32_t k = readInt(); const float v = ft[1 - k]; *++ft = v; break; }
                case LSLOAD: { const int32_t k = readInt(); Text v = newText(st[1 - k]); *++st = v; break; }
                case LRLOAD: { const int32_t k = readInt(); ObjectHeader* v = ot[1 - k]; *++ot = v; break; }
                case LISTORE: { const int32_t k = readInt(); it[1 - k] = *it; --it; break; }
                case LFSTORE: { const int32_t k = readInt(); ft[1 - k] = *ft; --ft; break; }
                case LSSTORE: {
                    const int32_t k = readInt();
                    if (k != 1) {
                        freeText(st[1 - k]);
                        st[1 - k] = *st;
                    }
                    --st;
                    break;
                }
                case LRSTORE: { const int32_t k = readInt(); ot[1 - k] = *ot; --ot; break; }
                case LAILOAD: case LAFLOAD: case LASLOAD: case LARLOAD:
                case LAISTORE: case LAFSTORE: case LASSTORE: case LARSTORE:
                    pc += 4;
                    break;
                case GILOAD: *++it = mapped->intGlobals[static_cast<std::size_t>(readInt())]; break;
                case GFLOAD: *++ft = mapped->floatGlobals[static_cast<std::size_t>(readInt())]; break;
                case GSLOAD: {
                    Text v = newText(mapped->stringGlobals[static_cast<std::size_t>(readInt())]);
                    *++st = v;
                    break;
                }
                case GRLOAD: *++ot = mapped->objectGlobals[static_cast<std::size_t>(readInt())]; break;
                case GAILOAD: case GAFLOAD: case GASLOAD: case GARLOAD: {
                    const auto c = static_cast<std::size_t>(*ip - GAILOAD);
                    *++ctx.arrays[c].top = mapped->arrayGlobals[c][static_cast<std::size_t>(readInt())];
                    break;
                }
                case GISTORE: mapped->intGlobals[static_cast<std::size_t>(readInt())] = *it--; break;
                case GFSTORE: mapped->floatGlobals[static_cast<std::size_t>(readInt())] = *ft--; break;
                case GSSTORE: {
                    Text& slot = mapped->stringGlobals[static_cast<std::size_t>(readInt())];
                    freeText(slot);
                    slot = *st--;
                    break;
                }
                case GRSTORE: mapped->objectGlobals[static_cast<std::size_t>(readInt())] = *ot--; break;
                case GAISTORE: case GAFSTORE: case GASSTORE: case GARSTORE: {
                    const auto c = static_cast<std::size_t>(*ip - GAISTORE);
                    mapped->arrayGlobals[c][static_cast<std::size_t>(readInt())] = *ctx.arrays[c].top--;
                    break;
                }

                // Stack housekeeping
                case IPOP: --it; break;
                case FPOP: --ft; break;
                case SPOP: freeText(*st--); break;
                case RPOP: --ot; break;
                case AIPOP: case AFPOP: case ASPOP: case ARPOP: break;
                case IPOP_x: { const int32_t n = readInt(); if (n > 0) it -= n; break; }
                case FPOP_x: { const int32_t n = readInt(); if (n > 0) ft -= n; break; }
                case SPOP_x: { for (int32_t n = readInt(); n > 0; --n) freeText(*st--); break; }
                case RPOP_x: { const int32_t n = readInt(); if (n > 0) ot -= n; break; }
                case AIPOP_x: case AFPOP_x: case ASPOP_x: case ARPOP_x: pc += 4; break;
                case IDUP: { const int32_t v = *it; *++it = v; break; }
                case FDUP: { const float v = *ft; *++ft = v; break; }
                case SDUP: { Text v = newText(*st); *++st = v; break; }
                case RDUP: { ObjectHeader* v = *ot; *++ot = v; break; }
                case AIDUP: case AFDUP: case ASDUP: case ARDUP: break;
                case NULL_REF: *++ot = nullptr; break;
                case NULL_FUNC_PTR: *++it = 0; break;
                case ASSERT_DISABLED: --it; freeText(*st--); break;

                // Jumps: a backward jump is where a loop may run on, so the deadline is tested there.
                case JMP: {
                    const int32_t d = readInt();
                    pc += d;
                    if (d < 0) KRL_CHECK_DEADLINE();
                    break;
                }
                case JMPF: {
                    const int32_t d = readInt();
                    if (*it-- == 0) {
                        pc += d;
                        if (d < 0) KRL_CHECK_DEADLINE();
                    }
                    break;
                }
                case JMPT: {
                    const int32_t d = readInt();
                    if (*it-- != 0) {
                        pc += d;
                        if (d < 0) KRL_CHECK_DEADLINE();
                    }
                    break;
                }

                // Comparisons
                case IEQ: KRL_COMPARE(it, int32_t, a == b); break;
                case INE: KRL_COMPARE(it, int32_t, a != b); break;
                case IGT: KRL_COMPARE(it, int32_t, a > b); break;
                case IGE: KRL_COMPARE(it, int32_t, a >= b); break;
                case ILT: KRL_COMPARE(it, int32_t, a < b); break;
                case ILE: KRL_COMPARE(it, int32_t, a <= b); break;
                case FEQ: KRL_COMPARE(ft, float, unordered(a, b) || a == b); break;
                case FNE: KRL_COMPARE(ft, float, !unordered(a, b) && a != b); break;
                case FGT: KRL_COMPARE(ft, float, !unordered(a, b) && a > b); break;
                case FGE: KRL_COMPARE(ft, float, !unordered(a, b) && a >= b); break;
                case FLT: KRL_COMPARE(ft, float, unordered(a, b) || a < b); break;
                case FLE: KRL_COMPARE(ft, float, unordered(a, b) || a <= b); break;
                case SEQ: KRL_COMPARE(st, Text, compareTexts(a, b) == 0); break;
                case SNE: KRL_COMPARE(st, Text, compareTexts(a, b) != 0); break;
                case SGT: KRL_COMPARE(st, Text, compareTexts(a, b) > 0); break;
                case SGE: KRL_COMPARE(st, Text, compareTexts(a, b) >= 0); break;
                case SLT: KRL_COMPARE(st, Text, compareTexts(a, b) < 0); break;
                case SLE: KRL_COMPARE(st, Text, compareTexts(a, b) <= 0); break;
                case REQ: KRL_COMPARE(ot, ObjectHeader*, a == b); break;
                case RNE: KRL_COMPARE(ot, ObjectHeader*, a != b); break;

                // Arithmetic and logic; ints wrap modulo 2^32
                case IMUL: KRL_BINARY(it, uint32_t, static_cast<int32_t>(a * b)); break;
                case FMUL: KRL_BINARY(ft, float, a * b); break;
                case IDIV:
                    if (*it == 0) KRL_FAIL(kErrDivisionByZero, "Division by zero");
                    KRL_BINARY(it, int32_t, divideInts(a, b));
                    break;
                case FDIV: KRL_BINARY(ft, float, a / b); break;
                case IADD: KRL_BINARY(it, uint32_t, static_cast<int32_t>(a + b)); break;
                case FADD: KRL_BINARY(ft, float, a + b); break;
                case SADD: {
                    Text b = *st--;
                    *st = appendText(*st, b);
                    break;
                }
                case ISUB: KRL_BINARY(it, uint32_t, static_cast<int32_t>(a - b)); break;
                case FSUB: KRL_BINARY(ft, float, a - b); break;
                case INEG: *it = static_cast<int32_t>(0u - static_cast<uint32_t>(*it)); break;
                case FNEG: *ft = -*ft; break;
                case IMOD:
                    if (*it == 0) KRL_FAIL(kErrDivisionByZero, "Division by zero");
                    KRL_BINARY(it, int32_t, remainderInts(a, b));
                    break;
                case FMOD: KRL_BINARY(ft, float, std::fmod(a, b)); break;
                case FPOW: KRL_BINARY(ft, float, static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b)))); break;
                case OR: KRL_BINARY(it, int32_t, a | b); break;
                case XOR: KRL_BINARY(it, int32_t, a ^ b); break;
                case AND: KRL_BINARY(it, int32_t, a & b); break;
                case NOT: *it = *it == 0 ? 1 : 0; break;
                case SHL: KRL_BINARY(it, int32_t, static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31))); break;
                case SHR: KRL_BINARY(it, int32_t, a >> (b & 31)); break;
                case IABS: if (*it < 0 && *it != INT32_MIN) *it = -*it; break;
                case FABS: *ft = std::fabs(*ft); break;

                // Conversions
                case I2F: *++ft = static_cast<float>(*it--); break;
                case I2S: { Text v = intText(*it--); *++st = v; break; }
                case F2I: *++it = floatToInt(*ft--); break;
                case F2S: { Text v = newText(floatToText(*ft--)); *++st = v; break; }
                case S2I: { Text v = *st--; *++it = textToInt(v); freeText(v); break; }
                case S2F: { Text v = *st--; *++ft = textToFloat(v); freeText(v); break; }
                case R2S: --ot; *++st = newText("<Null>"); break;

                // Calls and returns
                case CALL: {
                    const int32_t callee = readInt();
                    const CallFrame caller{static_cast<int32_t>(pc - codeStart),
                                           ctx.currentFunction,
                                           ctx.currentMappedIndex};
                    if (!enter(callee, caller)) KRL_FAIL_PLAIN(kErrStackOverflow, "Stack overflow");
                    KRL_CHECK_DEADLINE();
                    break;
                }
                case FUNCPTR: {
                    const int32_t function = readInt();
                    *++it = static_cast<int32_t>(static_cast<uint32_t>(ctx.currentMappedIndex) |
                                                 (static_cast<uint32_t>(function) << 16));
                    break;
                }
                case CALLPTR: {
                    const auto pointer = static_cast<uint32_t>(*it--);
                    const int32_t targetMapped = static_cast<int32_t>(pointer & 0xFFFF);
                    const int32_t targetFunction = static_cast<int32_t>(pointer >> 16);
                    if (pointer == 0 || static_cast<std::size_t>(targetMapped) >= ctx.mappedModules.size() ||
                        targetFunction >=
                            ctx.mappedModules[static_cast<std::size_t>(targetMapped)]->module->functionCount()) {
                        KRL_FAIL_PLAIN(kErrGeneral, "Function does not exist");
                    }
                    const CallFrame caller{static_cast<int32_t>(pc - codeStart),
                                           ctx.currentFunction,
                                           ctx.currentMappedIndex};
                    const int32_t callerMapped = ctx.currentMappedIndex;
                    if (targetMapped != callerMapped) {
                        ctx.setCurrentModule(targetMapped);
                        mapped = ctx.currentMapped;
                        module = ctx.currentModule;
                    }
                    if (!enter(targetFunction, caller)) {
                        resume(caller);
                        KRL_FAIL_PLAIN(kErrStackOverflow, "Stack overflow");
                    }
                    KRL_CHECK_DEADLINE();
                    break;
                }
                case RET_FROM_DEL:
                case RET:
                    if (returnFromFunction()) {
                        publish();
                        return kRunReturned;
                    }
                    break;
                case IRET: {
                    const int32_t v = *it--;
                    const bool ended = returnFromFunction();
                    *++it = v;
                    if (ended) {
                        publish();
                        return kRunReturned;
                    }
                    break;
                }
                case FRET: {
                    const float v = *ft--;
                    const bool ended = returnFromFunction();
                    *++ft = v;
                    if (ended) {
                        publish();
                        return kRunReturned;
                    }
                    break;
                }
                case SRET: {
                    Text v = *st--;
                    const bool ended = returnFromFunction();
                    *++st = v;
                    if (ended) {
                        publish();
                        return kRunReturned;
                    }
                    break;
                }
                case RRET: {
                    ObjectHeader* v = *ot--;
                    const bool ended = returnFromFunction();
                    *++ot = v;
                    if (ended) {
                        publish();
                        return kRunReturned;
                    }
                    break;
                }
                case AIRET: case AFRET: case ASRET: case ARRET: {
                    // The array value is taken off, the function left and the value handed to the caller, so a
                    // function returning an array really returns instead of running on after its Return.
                    auto& stack = ctx.arrays[static_cast<std::size_t>(*ip - AIRET)];
                    ScriptArray* v = *stack.top--;
                    const bool ended = returnFromFunction();
                    *++stack.top = v;
                    if (ended) {
                        publish();
                        return kRunReturned;
                    }
                    break;
                }
                case CMD: {
                    const int32_t code = readInt();
                    if (code >= 0) {
                        publish();
                        return code;
                    }
                    const int32_t binding = ~code;
                    if (!ctx.dynamic) {
                        publish();
                        return module->commandBindings[static_cast<std::size_t>(binding)].commandId;
                    }
                    publish();
                    const int32_t id = ctx.resolveCommandId(binding);
                    if (id < 0) {
                        KRL_FAIL(kErrGeneral, "Link error in module %s : the command set doesn't contain a function named %s",
                                 module->name.c_str(),
                                 module->commandBindings[static_cast<std::size_t>(binding)].commandName.c_str());
                    }
                    return id;
                }
                case CALL_NATIVE: {
                    const int32_t id = readInt();
                    const auto& table = builtinCommands();
                    if (id < 0 || static_cast<std::size_t>(id) >= table.size() || !table[static_cast<std::size_t>(id)].callback) {
                        KRL_FAIL(kErrGeneral, "Built-in command %d does not exist", id);
                    }
                    const BuiltinCommand& command = table[static_cast<std::size_t>(id)];
                    ContextExtension* store =
                        command.extensionIndex >= 0 &&
                                static_cast<std::size_t>(command.extensionIndex) < ctx.extensions.size()
                            ? ctx.extensions[static_cast<std::size_t>(command.extensionIndex)].get()
                            : nullptr;
                    publish();
                    command.callback(&ctx, store);
                    reload();
                    break;
                }
                case INITIALIZED: mapped->mainProgramRan = true; break;

                // Objects: no object can be created yet (the object heap is not part of this engine yet), so the
                // object stack only ever holds null references.
                case FIRST: case LAST: pc += 4; *++ot = nullptr; break;
                case FIRST_EXT: case LAST_EXT: case FIRST_SUB: pc += 8; *++ot = nullptr; break;
                case BEFORE: case AFTER:
                    KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case AFTER_SUB:
                    KRL_FAIL_PLAIN(kErrGeneral, "%s", kObjectDoesNotExist);
                case INSERT_BEFORE: case INSERT_AFTER:
                    ot -= 2;
                    KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case DEL: --ot; break;
                case DEL_EACH: pc += 4; break;
                case DEL_EACH_EXT: pc += 8; break;
                case CAST: pc += 8; break;
                case ISA: pc += 8; --ot; *++it = 0; break;
                case IGETFIELD: case FGETFIELD: case SGETFIELD: case RGETFIELD:
                case AIGETFIELD: case AFGETFIELD: case ASGETFIELD: case ARGETFIELD:
                    --ot;
                    KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case ISETFIELD: --ot; --it; KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case FSETFIELD: --ot; --ft; KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case SSETFIELD: --ot; freeText(*st--); KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case RSETFIELD: ot -= 2; KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case AISETFIELD: case AFSETFIELD: case ASSETFIELD: case ARSETFIELD:
                    --ot;
                    --ctx.arrays[static_cast<std::size_t>(*ip - AISETFIELD)].top;
                    KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                case VIRT_CALL: {
                    if (readInt() == -1) break;
                    KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);
                }
                case CALL_ON_READ_OBJECT: case CALL_ON_WRITE_OBJECT: case CALL_COMPARE: case CALL_CLONE:
                case CALL_TO_STRING: case CALL_BASE_ON_READ_OBJECT: case CALL_BASE_ON_WRITE_OBJECT:
                case CALL_BASE_COMPARE: case CALL_BASE_CLONE: case CALL_BASE_TO_STRING:
                    KRL_FAIL(kErrObjectDoesNotExist, "%s", kObjectDoesNotExist);

                // Arrays
                case INEWARRAY: case FNEWARRAY: case SNEWARRAY: case RNEWARRAY: {
                    const auto c = static_cast<ArrayClass>(*ip - INEWARRAY);
                    const int32_t n = readInt();
                    it -= n;
                    const char* problem = nullptr;
                    ScriptArray* array = createScriptArray(c, it + 1, n, problem);
                    if (!array) KRL_FAIL(kErrGeneral, "%s", problem);
                    mapped->adoptArray(array);
                    *++ctx.arrays[c].top = array;
                    break;
                }
                case IGETELT: case FGETELT: case SGETELT: case RGETELT:
                case ISETELT: case FSETELT: case SSETELT: case RSETELT: {
                    const int op = *ip;
                    const bool store = op >= ISETELT;
                    const auto c = static_cast<std::size_t>(op - (store ? ISETELT : IGETELT));
                    // A store's value lies above the reference and the indexes; it is popped first.
                    int32_t intValue = 0;
                    float floatValue = 0.0f;
                    Text textValue = nullptr;
                    ObjectHeader* objectValue = nullptr;
                    switch (op) {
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
                    switch (op) {
                        case IGETELT: *++it = array->as<int32_t>()[index]; break;
                        case FGETELT: *++ft = array->as<float>()[index]; break;
                        case SGETELT: { Text v = newText(array->as<Text>()[index]); *++st = v; break; }
                        case RGETELT: *++ot = array->as<ObjectHeader*>()[index]; break;
                        case ISETELT: array->as<int32_t>()[index] = intValue; break;
                        case FSETELT: array->as<float>()[index] = floatValue; break;
                        case SSETELT: {
                            Text& slot = array->as<Text>()[index];
                            freeText(slot);
                            slot = textValue;
                            break;
                        }
                        default: array->as<ObjectHeader*>()[index] = objectValue; break;
                    }
                    break;
                }
                case IARRAY_SIZE: case FARRAY_SIZE: case SARRAY_SIZE: case RARRAY_SIZE: {
                    ScriptArray* array = *ctx.arrays[static_cast<std::size_t>(*ip - IARRAY_SIZE)].top--;
                    const int32_t d = *it;
                    if (!array || d < 0 || d >= array->dimensionCount()) {
                        --it;
                        KRL_FAIL(kErrGeneral, "Array index out of bound");
                    }
                    *it = array->counts[static_cast<std::size_t>(d)];
                    break;
                }

                // Debugging markers act only in a debugged context; none is debugged in this engine yet.
                case DBG_SRC_LINE_MARKER_START: case DBG_SRC_LINE_MARKER_START__BREAKPOINT:
                case DBG_SRC_LINE_MARKER_END: case STOP:
                case OPEN_WRITE_STREAM: case OPEN_READ_STREAM:
                    break;
                case ABORT:
                    if (*it-- == 0) KRL_FAIL(kErrAborted, "Script execution aborted");
                    publish();
                    return kRunReturned;
                case ASSERT: {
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
                    break;
                }

                case CALL_EXT: case FUNCPTR_EXT: case NEW: case NEW_EXT: case INIT_IMPORT:
                case WRITE_OBJ_REC: case READ_OBJ_REC: case START_WRITE_OBJ_REC: case END_WRITE_OBJ_REC:
                case START_READ_OBJ_REC: case END_READ_OBJ_REC: case REFLECT_API_PREFIX:
                    KRL_FAIL(kErrGeneral, "Instruction %s is not supported by this engine yet", opcodeInfo(*ip).name);

                default:
                    // A byte of 0 or above the last opcode is a one-byte no-operation.
                    break;
            }
        }
    } catch (const std::bad_alloc&) {
        pc = ip;
        publish();
        setError(kErrGeneral, "Out of memory");
        return kRunFailed;
    }
#undef KRL_FAIL
#undef KRL_FAIL_PLAIN
#undef KRL_CHECK_DEADLINE
#undef KRL_BINARY
#undef KRL_COMPARE
}
#undef KRL_INLINE

int Context::run(bool withTimeOut) {
    if (!currentRecord) {
        setError(kErrGeneral, "No entry point selected");
        return kRunFailed;
    }
    return withTimeOut ? execute<true>(*this) : execute<false>(*this);
}

}  // namespace kestrel
