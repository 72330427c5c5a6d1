// The verifier: the structural checks of each function's code, then a walk of every path with the depth of each
// value stack and the dimensions of each array on the array stacks, over the whole module until what it learns of
// global arrays and array results stops changing.
#include "engine/runtime/code_verifier.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/command_set.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/host_requests.h"
#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/script_array.h"

namespace kestrel {

using namespace op;

namespace {

constexpr const char* kStackNames[VALUE_CLASS_COUNT] = {"int",       "float",       "string",       "object",
                                                        "int array", "float array", "string array", "object array"};

// The dimensions of an array on an array stack; kNullArray for one that cannot be an array at run time (a null
// reference, a global no code stores into), on which every element access fails; kFieldArray for one read from a
// field slot where the module's classes have arrays of different dimension counts: the code that indexes it tells
// how many it has, and the read checks the object's array against that (FieldArrayRead).
constexpr int32_t kNullArray = -1;
constexpr int32_t kFieldArray = -2;

// The value class a local or global instruction addresses (GILOAD .. GARLOAD, GISTORE .. GARSTORE; LILOAD .. LRLOAD,
// LISTORE .. LRSTORE).
int globalClass(int opcode) { return opcode <= GARLOAD ? opcode - GILOAD : opcode - GISTORE; }
int localClass(int opcode) { return opcode <= LRLOAD ? opcode - LILOAD : opcode - LISTORE; }

bool isGlobalAccess(int opcode) {
    return (opcode >= GILOAD && opcode <= GARLOAD) || (opcode >= GISTORE && opcode <= GARSTORE);
}
bool isLocalAccess(int opcode) {
    return (opcode >= LILOAD && opcode <= LRLOAD) || (opcode >= LISTORE && opcode <= LRSTORE);
}

// The three instructions of an object record, in the order they stand: its start, the step that runs again until the
// record is complete, and its end (the opcode's place in the record: 0, 1 or 2; -1 for other opcodes).
int recordPlace(int opcode, bool& writing) {
    writing = opcode == START_WRITE_OBJ_REC || opcode == WRITE_OBJ_REC || opcode == END_WRITE_OBJ_REC;
    switch (opcode) {
        case START_WRITE_OBJ_REC:
        case START_READ_OBJ_REC: return 0;
        case WRITE_OBJ_REC:
        case READ_OBJ_REC: return 1;
        case END_WRITE_OBJ_REC:
        case END_READ_OBJ_REC: return 2;
        default: return -1;
    }
}

// The value class a field instruction reads or writes (IGETFIELD .. ARGETFIELD, ISETFIELD .. ARSETFIELD), or -1.
int fieldClass(int opcode) {
    if (opcode >= IGETFIELD && opcode <= RGETFIELD) return opcode - IGETFIELD;
    if (opcode >= AIGETFIELD && opcode <= ARGETFIELD) return VALUE_INT_ARRAY + opcode - AIGETFIELD;
    if (opcode >= ISETFIELD && opcode <= RSETFIELD) return opcode - ISETFIELD;
    if (opcode >= AISETFIELD && opcode <= ARSETFIELD) return VALUE_INT_ARRAY + opcode - AISETFIELD;
    return -1;
}

// Where a kFieldArray array was read (the instruction's offset) and the int stack's depth then, above which its
// indexes are pushed.
struct ArrayOrigin {
    int32_t offset = -1;
    int32_t intDepth = 0;

    bool operator==(const ArrayOrigin&) const = default;
};

// The depths of the value stacks above the locals, and the dimensions (and origins) of each array on the array
// stacks.
struct State {
    SlotCounts depth{};
    std::array<std::vector<int32_t>, ARRAY_CLASS_COUNT> arrays;
    std::array<std::vector<ArrayOrigin>, ARRAY_CLASS_COUNT> origins;

    bool operator==(const State&) const = default;
};

// What the walk learns of the module as a whole: the dimensions of the arrays each global array holds and each
// function returns, and which functions read each of these facts, to walk them again when a fact is learned.
struct ModuleFacts {
    // Per field slot, a bit for each value class some class of the module has a field of there.
    std::vector<uint32_t> fieldSlots;
    // Per field slot and array class, the dimension count of the array fields there (kNullArray: none; kFieldArray:
    // the classes disagree), and every count they have.
    std::vector<std::array<int32_t, ARRAY_CLASS_COUNT>> fieldArrays;
    std::vector<std::array<std::set<int32_t>, ARRAY_CLASS_COUNT>> fieldArrayCounts;
    // Per method-slot reference, the shape of the method it resolves to.
    std::vector<CallShape> methodShapes;
    std::array<std::vector<int32_t>, ARRAY_CLASS_COUNT> globalArrays;
    std::vector<int32_t> resultArrays;
    std::map<int64_t, std::set<int32_t>> readers;  // fact key -> functions
    std::vector<int32_t> dirty;                    // functions to walk again

    static int64_t globalKey(int arrayClass, int32_t global) { return (int64_t{arrayClass} << 32) | global; }
    static int64_t resultKey(int32_t function) { return (int64_t{ARRAY_CLASS_COUNT} << 32) | function; }

    int32_t read(int64_t key, int32_t value, int32_t reader) {
        readers[key].insert(reader);
        return value;
    }
    // Learns that the fact has this value; false when it already has another one.
    bool learn(int64_t key, int32_t& fact, int32_t value) {
        if (value == kNullArray || fact == value) return true;
        if (fact != kNullArray) return false;
        fact = value;
        for (int32_t reader : readers[key]) dirty.push_back(reader);
        return true;
    }
};

class Failure {
public:
    Failure(std::string what, int32_t offset) : what_(std::move(what)), offset_(offset) {}
    std::string text() const { return what_ + " at offset " + std::to_string(offset_); }

private:
    std::string what_;
    int32_t offset_;
};

std::string formatted(const char* format, const char* a = "", int b = 0) {
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Reads one type of a signature encoding: a value code, ":" and a class name, or a function pointer (its result
// and its parameter list in parentheses), then "[" "," ... "]" for arrays. The value class, or -2 when unreadable.
// Command sets know host types only, so a class is a host handle in int slots.
int readEncodedType(std::string_view text, std::size_t& at) {
    int valueClass = -1;
    if (at < text.size()) {
        switch (text[at]) {
            case '%': valueClass = VALUE_INT; ++at; break;
            case '#': valueClass = VALUE_FLOAT; ++at; break;
            case '$': valueClass = VALUE_STRING; ++at; break;
            case ':':
                valueClass = VALUE_INT;
                for (++at; at < text.size() && text[at] != ',' && text[at] != '(' && text[at] != ')' && text[at] != '[';)
                    ++at;
                break;
            default: break;
        }
    }
    if (at < text.size() && text[at] == '(') {  // a function pointer: its own parameter list
        for (++at; at < text.size() && text[at] != ')';) {
            if (readEncodedType(text, at) == -2) return -2;
            if (at < text.size() && text[at] == ',') ++at;
        }
        if (at >= text.size()) return -2;
        ++at;
        valueClass = VALUE_INT;
    }
    if (at < text.size() && text[at] == '[') {
        while (at < text.size() && text[at] != ']') ++at;
        if (at >= text.size() || valueClass < 0) return -2;
        ++at;
        valueClass += VALUE_INT_ARRAY;
    }
    return valueClass;
}

class FunctionWalk {
public:
    FunctionWalk(const Module& module, int32_t index, CommandSet* commandSet, ModuleFacts& facts)
        : module_(module),
          function_(*module.function(index)),
          locals_(function_.slotCounts.locals()),
          frame_(function_.slotCounts.frame()),
          index_(index),
          commandSet_(commandSet),
          facts_(facts) {}

    void run(VerifiedFunction& out);

private:
    void checkStructure();
    void walk(int32_t start, State state, VerifiedFunction& out);
    // Applies the instruction at `at` to the state; false when no path goes on after it.
    bool step(int32_t at, State& state, VerifiedFunction& out);
    int32_t operand(int32_t at, int which = 0) const { return readInt32(&code()[static_cast<std::size_t>(at) + 1 + 4 * which]); }
    const FixedArray<uint8_t>& code() const { return function_.code; }
    int32_t hostMemberId(int32_t at) const;
    const FunctionSignature* pointerSignature(int32_t at, const State& state) const;
    void hostRequestChange(int32_t at, int32_t request, SlotCounts& taken, SlotCounts& given) const;
    void merge(int32_t at, const State& incoming, std::vector<std::pair<int32_t, State>>& work);
    void findTextJoins(VerifiedFunction& out) const;

    const Module& module_;
    const FunctionRecord& function_;
    const SlotCounts locals_;  // the function's slot counts, read once
    const SlotCounts frame_;
    int32_t index_;
    CommandSet* commandSet_;
    ModuleFacts& facts_;
    std::vector<bool> starts_;
    std::vector<int32_t> previous_;  // the start of the instruction before each instruction
    std::vector<bool> targets_;      // jump targets
    std::vector<int32_t> stringsTaken_;  // the string cells each instruction takes, -1 where none was counted (none
                                         // kept for code without text joins)
    std::map<int32_t, State> seen_;
};

void FunctionWalk::checkStructure() {
    const int size = static_cast<int>(code().size());
    starts_.assign(code().size() + 1, false);
    previous_.assign(code().size() + 1, -1);
    targets_.assign(code().size() + 1, false);
    std::vector<int32_t> jumps;
    int position = 0;
    int last = -1;
    while (position < size) {
        const int length = instructionLength(code().data(), size, position);
        if (length <= 0) throw Failure("instruction cut off", position);
        starts_[static_cast<std::size_t>(position)] = true;
        previous_[static_cast<std::size_t>(position)] = last;
        const int opcode = code()[static_cast<std::size_t>(position)];
        if (opcode >= JMP && opcode <= JMPT) jumps.push_back(position + length + operand(position));
        last = position;
        position += length;
    }
    for (int32_t target : jumps) {
        if (target < 0 || target >= size || !starts_[static_cast<std::size_t>(target)]) {
            throw Failure("jump outside the code or into an instruction", target);
        }
        targets_[static_cast<std::size_t>(target)] = true;
    }
    const FlowKind endFlow = last < 0 ? FLOW_NEXT : opcodeInfo(code()[static_cast<std::size_t>(last)]).flow;
    if (endFlow != FLOW_RETURN && endFlow != FLOW_JUMP) throw Failure("code runs past its end", size);
}

// The id a host request names: the operand of the ICONST right before it, which no jump passes by.
int32_t FunctionWalk::hostMemberId(int32_t at) const {
    const int32_t before = previous_[static_cast<std::size_t>(at)];
    if (before < 0 || code()[static_cast<std::size_t>(before)] != ICONST || targets_[static_cast<std::size_t>(at)]) {
        throw Failure("host request without the id of its member right before it", at);
    }
    return operand(before);
}

void FunctionWalk::hostRequestChange(int32_t at, int32_t request, SlotCounts& taken, SlotCounts& given) const {
    const HostRequestInfo* info = hostRequestInfo(request);
    if (!info) throw Failure("unknown host request " + std::to_string(request), at);
    taken[VALUE_INT] += info->intsTaken;
    int memberClass = -1;
    if (info->taken == HostValue::MEMBER || info->answered == HostValue::MEMBER) {
        if (!commandSet_) throw Failure("host request on a context without a command set", at);
        const CommandSet& root = *commandSet_->rootSet;
        const int32_t id = hostMemberId(at);
        const TypeDesc* type = nullptr;
        if (namesHostField(request)) {
            const auto owner = static_cast<std::size_t>(static_cast<uint32_t>(id) >> 16);
            const auto field = static_cast<std::size_t>(id & 0xFFFF);
            if (owner < root.classesByIndex.size() && root.classesByIndex[owner] &&
                field < root.classesByIndex[owner]->fields.size()) {
                type = &root.classesByIndex[owner]->fields[field]->type;
            }
        } else if (id >= 0 && static_cast<std::size_t>(id) < root.globalsBySlot.size() && root.globalsBySlot[id]) {
            type = &root.globalsBySlot[static_cast<std::size_t>(id)]->type;
        }
        if (!type) throw Failure("host request on a member the command set does not have", at);
        const int dimensions = takesIndexes(request) ? type->dimensionCount : 0;
        if (type->dimensionCount != dimensions || (takesIndexes(request) && dimensions == 0)) {
            throw Failure("host request on a member of another shape", at);
        }
        taken[VALUE_INT] += dimensions;
        TypeDesc element = *type;
        element.setDimensions(0);
        memberClass = valueClassOf(element);
    }
    const int takenClass = info->taken == HostValue::MEMBER ? memberClass : valueClassOf(info->taken);
    const int givenClass = info->answered == HostValue::MEMBER ? memberClass : valueClassOf(info->answered);
    if (takenClass >= 0) ++taken[static_cast<std::size_t>(takenClass)];
    if (givenClass >= 0) ++given[static_cast<std::size_t>(givenClass)];
}

// The shape of a call with this signature.
CallShape callShapeOf(const FunctionSignature& signature) {
    CallShape shape;
    for (const VarRecord& parameter : signature.parameters) {
        const int cls = valueClassOfRecord(parameter);
        if (cls >= 0) ++shape.parameters[static_cast<std::size_t>(cls)];
    }
    shape.resultClass = valueClassOfRecord(signature.result);
    return shape;
}

// The signature behind the pointer a CALLPTR at `at` pops, from the instruction that pushed it just before: a
// function's own (FUNCPTR, FUNCPTR_EXT), a call's result, or the record of the int variable read (a parameter, a
// local with its record, a global with the module's variable information). None when nothing there tells.
const FunctionSignature* FunctionWalk::pointerSignature(int32_t at, const State& state) const {
    const int32_t before = previous_[static_cast<std::size_t>(at)];
    if (before < 0 || targets_[static_cast<std::size_t>(at)]) return nullptr;
    const int opcode = code()[static_cast<std::size_t>(before)];
    const auto withSlot = [](const auto& records, int32_t slot) -> const FunctionSignature* {
        for (const VarRecord& record : records) {
            if (record.slot == slot && valueClassOfRecord(record) == VALUE_INT) return record.signature();
        }
        return nullptr;
    };
    switch (opcode) {
        case FUNCPTR:
        case CALL: {
            const FunctionRecord* callee = module_.function(operand(before));
            if (!callee) return nullptr;
            return opcode == CALL ? callee->signature.result.signature() : &callee->signature;
        }
        case FUNCPTR_EXT:
        case CALL_EXT: {
            const FunctionRecord* callee = module_.importedFunction(operand(before), operand(before, 1));
            if (!callee) return nullptr;
            return opcode == CALL_EXT ? callee->signature.result.signature() : &callee->signature;
        }
        case LILOAD: {
            // The cell read, counted from the bottom of the frame; the load pushed the pointer on top.
            const int32_t slot = locals_[VALUE_INT] + state.depth[VALUE_INT] - 1 - operand(before);
            if (const FunctionSignature* found = withSlot(function_.signature.parameters, slot)) return found;
            return withSlot(function_.localRecords, slot);
        }
        case GILOAD: return withSlot(module_.globalRecords, operand(before));
        default: return nullptr;
    }
}

bool FunctionWalk::step(int32_t at, State& state, VerifiedFunction& out) {
    const int opcode = code()[static_cast<std::size_t>(at)];
    const OpcodeInfo& info = opcodeInfo(opcode);
    const int32_t first = info.operand == OPERAND_INT || info.operand == OPERAND_INT2 ? operand(at) : 0;

    SlotCounts taken{};
    SlotCounts given{};
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        taken[static_cast<std::size_t>(c)] = info.pops[static_cast<std::size_t>(c)];
        given[static_cast<std::size_t>(c)] = info.pushes[static_cast<std::size_t>(c)];
    }
    int32_t pushedArray = kNullArray;  // the dimensions of an array the instruction pushes

    if (opcode == CALL || opcode == FUNCPTR) {
        if (first < 0 || first >= module_.functionCount() || !module_.function(first)) {
            throw Failure("call of a function that does not exist", at);
        }
    } else if (opcode == CALL_EXT || opcode == FUNCPTR_EXT) {
        if (!module_.importedFunction(first, operand(at, 1))) {
            throw Failure("call of an imported function that does not exist", at);
        }
    } else if (opcode == NEW_EXT || opcode == FIRST_EXT || opcode == LAST_EXT || opcode == DEL_EACH_EXT) {
        if (!module_.importedClass(first, operand(at, 1))) throw Failure("imported class that does not exist", at);
    } else if (opcode == INIT_IMPORT) {
        if (first < 0 || static_cast<std::size_t>(first) >= module_.imports.size()) {
            throw Failure("import that does not exist", at);
        }
    } else if (isGlobalAccess(opcode)) {
        const int cls = globalClass(opcode);
        if (first < 0 || first >= module_.globalCounts[static_cast<std::size_t>(cls)]) {
            throw Failure("global variable that does not exist", at);
        }
    } else if (opcode == NEW || opcode == FIRST || opcode == LAST || opcode == DEL_EACH) {
        if (first < 0 || first >= module_.classCount()) throw Failure("class that does not exist", at);
    } else if (opcode == CAST || opcode == ISA || opcode == FIRST_SUB || opcode == AFTER_SUB) {
        // A class of the module or of an import, or one of the two roots.
        const int32_t named = operand(at, 1);
        const bool exists = named == -1 || named == -2 ||
                            (first == -1 ? named >= 0 && named < module_.classCount()
                                         : module_.importedClass(first, named) != nullptr);
        if (!exists) throw Failure("class that does not exist", at);
    } else if (const int valueClass = fieldClass(opcode); valueClass >= 0) {
        const auto slot = static_cast<std::size_t>(static_cast<uint32_t>(first) >> 2);
        if (first < 0 || first % 4 != 0 || slot >= facts_.fieldSlots.size() ||
            !(facts_.fieldSlots[slot] & (1u << valueClass))) {
            throw Failure("field that no class of the module has", at);
        }
        if (opcode >= AIGETFIELD && opcode <= ARGETFIELD) {
            pushedArray = facts_.fieldArrays[slot][static_cast<std::size_t>(valueClass - VALUE_INT_ARRAY)];
        }
    } else if (opcode == VIRT_CALL) {
        if (first < -1 || first >= static_cast<int32_t>(module_.methodSlotRefs.size())) {
            throw Failure("method-slot reference that does not exist", at);
        }
    } else if (isLocalAccess(opcode)) {
        // A local operand counts down from the top: 1 is the top cell, and no cell below the frame is reached.
        const int cls = localClass(opcode);
        if (first < 1 || first > locals_[static_cast<std::size_t>(cls)] + state.depth[static_cast<std::size_t>(cls)]) {
            throw Failure("local variable outside the frame", at);
        }
    }

    switch (info.variable) {
        case VARIES_OPERAND_CELLS:
            if (first > 0) taken[static_cast<std::size_t>(opcode - IPOP_x)] += first;
            break;
        case VARIES_OPERAND_INTS:
            if (first < 0) throw Failure("invalid array dimension count", at);
            taken[VALUE_INT] += first;
            pushedArray = first == 0 ? kNullArray : first;
            break;
        case VARIES_INDEXES: {
            const int arrayClass = opcode >= ISETELT ? opcode - ISETELT : opcode - IGETELT;
            std::vector<int32_t>& arrays = state.arrays[static_cast<std::size_t>(arrayClass)];
            if (arrays.empty()) throw Failure(formatted("takes a value the %s stack does not hold", kStackNames[VALUE_INT_ARRAY + arrayClass]), at);
            if (arrays.back() == kNullArray) return false;  // no array: the access fails
            if (arrays.back() == kFieldArray) {
                // The indexes are what the code pushed on the int stack since it read the array, below the value
                // an int element store takes.
                const ArrayOrigin origin = state.origins[static_cast<std::size_t>(arrayClass)].back();
                const int32_t dimensions = state.depth[VALUE_INT] - origin.intDepth - info.pops[VALUE_INT];
                const int32_t slot = readInt32(&code()[static_cast<std::size_t>(origin.offset) + 1]) >> 2;
                if (!facts_.fieldArrayCounts[static_cast<std::size_t>(slot)][static_cast<std::size_t>(arrayClass)].count(dimensions)) {
                    throw Failure("array field indexed with a count of indexes no class gives it", at);
                }
                auto read = std::find_if(out.fieldArrayReads.begin(), out.fieldArrayReads.end(),
                                         [&](const FieldArrayRead& r) { return r.offset == origin.offset; });
                if (read == out.fieldArrayReads.end()) {
                    out.fieldArrayReads.push_back({origin.offset, dimensions});
                } else if (read->dimensions != dimensions) {
                    throw Failure("array field indexed with different counts of indexes", at);
                }
                arrays.back() = dimensions;
            }
            taken[VALUE_INT] += arrays.back();
            break;
        }
        case VARIES_CALL: {
            CallShape shape;
            if (opcode == CALL) {
                shape = module_.function(first)->callShape();
                if (shape.resultClass >= VALUE_INT_ARRAY) {
                    pushedArray = facts_.read(ModuleFacts::resultKey(first), facts_.resultArrays[static_cast<std::size_t>(first)], index_);
                }
            } else if (opcode == CALL_EXT) {
                const FunctionRecord& callee = *module_.importedFunction(first, operand(at, 1));
                shape = callee.callShape();
                if (shape.resultClass >= VALUE_INT_ARRAY) {
                    // What the imported module's verifier learned, when it verified the module before mapping it.
                    const std::vector<int32_t>& learned = callee.module->resultArrayDimensions;
                    const auto index = static_cast<std::size_t>(callee.functionIndex);
                    if (index >= learned.size()) throw Failure("call of an imported function not verified yet", at);
                    pushedArray = learned[index];
                }
            } else if (opcode == CALLPTR) {
                const auto& calls = function_.pointerCalls;
                const auto found = std::find_if(calls.begin(), calls.end(), [&](const PointerCall& call) { return call.offset == at; });
                if (found != calls.end()) {
                    shape = found->shape;
                } else {
                    const FunctionSignature* signature = pointerSignature(at, state);
                    if (!signature) throw Failure("call through a function pointer without its signature", at);
                    shape = callShapeOf(*signature);
                    auto& derived = out.derivedPointerCalls;
                    if (std::none_of(derived.begin(), derived.end(), [&](const PointerCall& call) { return call.offset == at; })) {
                        derived.push_back({at, shape});
                    }
                }
                if (shape.resultClass >= VALUE_INT_ARRAY) throw Failure("call through a function pointer returning an array", at);
            } else if (first >= 0) {  // VIRT_CALL; -1 does nothing
                shape = facts_.methodShapes[static_cast<std::size_t>(first)];
                if (shape.parameters[VALUE_OBJECT] < 1) throw Failure("virtual call of a method without its object", at);
            }
            for (int c = 0; c < VALUE_CLASS_COUNT; ++c) taken[static_cast<std::size_t>(c)] += shape.parameters[static_cast<std::size_t>(c)];
            if (shape.resultClass >= 0) ++given[static_cast<std::size_t>(shape.resultClass)];
            break;
        }
        case VARIES_HOST:
            if (opcode == REFLECT_API_PREFIX) {
                const ReflectionInfo* reflection = reflectionInfo(first);
                if (!reflection) return false;  // no such operation: it fails
                for (const char* letter = reflection->takes; *letter; ++letter) {
                    ++taken[static_cast<std::size_t>(reflectionValueClass(*letter))];
                }
                ++given[static_cast<std::size_t>(reflectionValueClass(reflection->gives))];
                break;
            }
            if (opcode == CALL_NATIVE) {
                if (first < 0 || static_cast<std::size_t>(first) >= engine().builtinCommands.size() ||
                    !engine().builtinCommands[static_cast<std::size_t>(first)].callback) {
                    return false;  // no such command: the call fails
                }
                const CallShape& shape = engine().builtinCommands[static_cast<std::size_t>(first)].shape;
                for (int c = 0; c < VALUE_CLASS_COUNT; ++c) taken[static_cast<std::size_t>(c)] += shape.parameters[static_cast<std::size_t>(c)];
                if (shape.resultClass >= 0) ++given[static_cast<std::size_t>(shape.resultClass)];
                break;
            }
            if (first >= 0) {
                hostRequestChange(at, first, taken, given);
            } else {
                if (static_cast<std::size_t>(~first) >= module_.commandBindings.size()) {
                    throw Failure("command binding that does not exist", at);
                }
                CallShape shape;
                if (!commandBindingShape(commandSet_, module_.commandBindings[static_cast<std::size_t>(~first)], shape) ||
                    shape.resultClass >= VALUE_INT_ARRAY) {
                    throw Failure("command binding without a signature the host can answer", at);
                }
                for (int c = 0; c < VALUE_CLASS_COUNT; ++c) taken[static_cast<std::size_t>(c)] += shape.parameters[static_cast<std::size_t>(c)];
                if (shape.resultClass >= 0) ++given[static_cast<std::size_t>(shape.resultClass)];
            }
            break;
        default: {  // VARIES_STEP: the debugger markers, which run as no operation, and object records
            bool writing = false;
            const int place = recordPlace(opcode, writing);
            if (place < 0) break;
            // A record's instructions stand together, and no jump enters it: its steps find their record.
            const std::size_t start = static_cast<std::size_t>(at - place);
            bool whole = at >= place && start + 2 < code().size();
            for (int k = 0; whole && k < 3; ++k) {
                bool same = false;
                whole = recordPlace(code()[start + static_cast<std::size_t>(k)], same) == k && same == writing &&
                        (k == 0 || !targets_[start + static_cast<std::size_t>(k)]);
            }
            if (!whole) throw Failure("object record instructions out of their order", at);
            // The record takes the object written and gives 1, or gives the object read, when it ends.
            if (place == 2 && writing) {
                ++taken[VALUE_OBJECT];
                ++given[VALUE_INT];
            } else if (place == 2) {
                ++given[VALUE_OBJECT];
            }
            break;
        }
    }

    if (!stringsTaken_.empty()) stringsTaken_[static_cast<std::size_t>(at)] = taken[VALUE_STRING];
    // Takes, then pushes, keeping each stack between the locals and the recorded frame.
    std::array<std::vector<int32_t>, ARRAY_CLASS_COUNT> takenArrays;
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (state.depth[i] < taken[i]) throw Failure(formatted("takes more than the %s stack holds above the locals", kStackNames[c]), at);
        state.depth[i] -= taken[i];
        if (c >= VALUE_INT_ARRAY) {
            std::vector<int32_t>& arrays = state.arrays[i - VALUE_INT_ARRAY];
            takenArrays[i - VALUE_INT_ARRAY].assign(arrays.end() - taken[i], arrays.end());
            arrays.resize(arrays.size() - static_cast<std::size_t>(taken[i]));
            state.origins[i - VALUE_INT_ARRAY].resize(arrays.size());
        }
    }
    // An array whose dimension count only its indexing tells may be indexed, measured and dropped, not kept.
    const bool keepsArrays = (opcode >= AISETFIELD && opcode <= ARSETFIELD) || (opcode >= GAISTORE && opcode <= GARSTORE) ||
                             info.flow == FLOW_RETURN || info.variable == VARIES_CALL || info.variable == VARIES_HOST;
    for (const std::vector<int32_t>& arrays : takenArrays) {
        if (keepsArrays && std::find(arrays.begin(), arrays.end(), kFieldArray) != arrays.end()) {
            throw Failure("array field of classes that differ in its dimension count kept elsewhere", at);
        }
    }
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        const auto i = static_cast<std::size_t>(c);
        state.depth[i] += given[i];
        if (state.depth[i] > frame_[i] - locals_[i]) {
            throw Failure(formatted("goes deeper on the %s stack than the recorded frame", kStackNames[c]), at);
        }
        out.temporaries[i] = std::max(out.temporaries[i], state.depth[i]);
        if (c >= VALUE_INT_ARRAY) {
            for (int32_t n = 0; n < given[i]; ++n) {
                int32_t dimensions = pushedArray;
                if (opcode >= GAILOAD && opcode <= GARLOAD) {
                    dimensions = facts_.read(ModuleFacts::globalKey(c - VALUE_INT_ARRAY, first),
                                             facts_.globalArrays[i - VALUE_INT_ARRAY][static_cast<std::size_t>(first)], index_);
                }
                state.arrays[i - VALUE_INT_ARRAY].push_back(dimensions);
                state.origins[i - VALUE_INT_ARRAY].push_back(
                    dimensions == kFieldArray ? ArrayOrigin{at, state.depth[VALUE_INT]} : ArrayOrigin{});
            }
        }
    }
    if (opcode >= AISETFIELD && opcode <= ARSETFIELD) {
        const int arrayClass = opcode - AISETFIELD;
        const int32_t stored = takenArrays[static_cast<std::size_t>(arrayClass)].back();
        const std::set<int32_t>& declared =
            facts_.fieldArrayCounts[static_cast<std::size_t>(first) >> 2][static_cast<std::size_t>(arrayClass)];
        // A slot whose classes disagree takes only an array of the count every class there gives it.
        if (stored != kNullArray && (declared.size() != 1 || *declared.begin() != stored)) {
            throw Failure("array field given an array of another dimension count", at);
        }
    }
    if (opcode >= GAISTORE && opcode <= GARSTORE) {
        const int arrayClass = opcode - GAISTORE;
        int32_t& fact = facts_.globalArrays[static_cast<std::size_t>(arrayClass)][static_cast<std::size_t>(first)];
        if (!facts_.learn(ModuleFacts::globalKey(arrayClass, first), fact, takenArrays[static_cast<std::size_t>(arrayClass)].back())) {
            throw Failure("global array given arrays of different dimension counts", at);
        }
    }
    if (opcode == CMD && first >= 0) {
        RequestSite site{at, {}};
        for (int c = 0; c < 4; ++c) site.change[static_cast<std::size_t>(c)] = given[static_cast<std::size_t>(c)] - taken[static_cast<std::size_t>(c)];
        auto existing = std::find_if(out.requests.begin(), out.requests.end(), [&](const RequestSite& r) { return r.offset == at; });
        if (existing == out.requests.end()) out.requests.push_back(site);
    }

    if (info.flow == FLOW_RETURN) {
        // A return leaves exactly its value, of the function's result class; the frame goes with the function.
        const int resultClass = valueClassOfRecord(function_.signature.result);
        const int returned = opcode >= IRET && opcode <= ARRET ? opcode - IRET : -1;
        if (returned != resultClass) throw Failure("returns a value of another class than the function's result", at);
        for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
            if (state.depth[static_cast<std::size_t>(c)] != 0) {
                throw Failure(formatted("returns with values left on the %s stack", kStackNames[c]), at);
            }
        }
        if (returned >= VALUE_INT_ARRAY &&
            !facts_.learn(ModuleFacts::resultKey(index_), facts_.resultArrays[static_cast<std::size_t>(index_)],
                          takenArrays[static_cast<std::size_t>(returned - VALUE_INT_ARRAY)].back())) {
            throw Failure("returns arrays of different dimension counts", at);
        }
        return false;
    }
    return true;
}

// A path arriving where another has been: the depths must agree; an array known on one path and null on the other
// is the array, and the walk goes on from the joined state when it learned something.
void FunctionWalk::merge(int32_t at, const State& incoming, std::vector<std::pair<int32_t, State>>& work) {
    auto [entry, fresh] = seen_.try_emplace(at, incoming);
    if (fresh) {
        work.emplace_back(at, incoming);
        return;
    }
    State& known = entry->second;
    if (known.depth != incoming.depth) throw Failure("paths join with different stack depths", at);
    bool changed = false;
    for (std::size_t a = 0; a < known.arrays.size(); ++a) {
        for (std::size_t n = 0; n < known.arrays[a].size(); ++n) {
            int32_t& mine = known.arrays[a][n];
            const int32_t theirs = incoming.arrays[a][n];
            const bool sameOrigin = known.origins[a][n] == incoming.origins[a][n];
            if ((mine == theirs && sameOrigin) || theirs == kNullArray) continue;
            if (mine != kNullArray) throw Failure("paths join with arrays of different dimension counts", at);
            mine = theirs;
            known.origins[a][n] = incoming.origins[a][n];
            changed = true;
        }
    }
    if (changed) work.emplace_back(at, known);
}

void FunctionWalk::walk(int32_t start, State state, VerifiedFunction& out) {
    std::vector<std::pair<int32_t, State>> work;
    merge(start, state, work);
    const int32_t size = static_cast<int32_t>(code().size());
    while (!work.empty()) {
        auto [at, current] = std::move(work.back());
        work.pop_back();
        if (!step(at, current, out)) continue;
        const OpcodeInfo& info = opcodeInfo(code()[static_cast<std::size_t>(at)]);
        const int32_t next = at + instructionLength(code().data(), size, at);
        if (info.flow == FLOW_JUMP || info.flow == FLOW_BRANCH) merge(next + operand(at), current, work);
        if (info.flow != FLOW_JUMP) merge(next, current, work);
    }
}

// One pass over the instructions the walk reached, in the code's order, with their depths: each join's result waits
// in its cell for the next instruction that takes or reads that cell. A join that takes it as its left operand
// continues the chain; any other instruction, a jump target, a jump or a return ends the wait without one. Code no
// path reaches, and instructions whose effect the walk did not count (they fail), end every wait.
void FunctionWalk::findTextJoins(VerifiedFunction& out) const {
    struct Join {
        int32_t offset;
        bool continues = false;  // its result is the next join's left operand
        bool continued = false;  // its left operand is the result of a join before it
    };
    std::vector<Join> joins;
    // By string cell above the locals: the join whose result waits there, or -1.
    std::vector<int32_t> waiting(static_cast<std::size_t>(frame_[VALUE_STRING] - locals_[VALUE_STRING]) + 1, -1);
    const auto endWaits = [&] { std::fill(waiting.begin(), waiting.end(), -1); };
    const int32_t size = static_cast<int32_t>(code().size());
    int32_t next = 0;  // where the instruction before the one reached ends
    for (const auto& [at, state] : seen_) {
        const int32_t taken = stringsTaken_[static_cast<std::size_t>(at)];
        if (at != next || targets_[static_cast<std::size_t>(at)] || taken < 0) endWaits();
        next = at + instructionLength(code().data(), size, at);
        if (taken < 0) continue;
        const int opcode = code()[static_cast<std::size_t>(at)];
        const int32_t depth = state.depth[VALUE_STRING];
        const bool join = opcode == SADD;
        // A text local's access may address a cell above the locals.
        if (opcode == LSLOAD || opcode == LSSTORE) {
            const int32_t cell = depth - operand(at);
            if (cell >= 0) waiting[static_cast<std::size_t>(cell)] = -1;
        }
        bool continued = false;
        for (int32_t cell = depth - taken; cell < depth; ++cell) {
            int32_t& waiter = waiting[static_cast<std::size_t>(cell)];
            if (waiter >= 0 && join && cell == depth - 2) {
                joins[static_cast<std::size_t>(waiter)].continues = true;
                continued = true;
            }
            waiter = -1;
        }
        if (join) {
            waiting[static_cast<std::size_t>(depth - 2)] = static_cast<int32_t>(joins.size());
            joins.push_back({at, false, continued});
        }
        if (opcodeInfo(opcode).flow != FLOW_NEXT) endWaits();
    }
    for (const Join& j : joins) {
        if (j.continues || j.continued) {
            out.textJoins.push_back({j.offset, j.continues ? (j.continued ? TextJoin::MIDDLE : TextJoin::FIRST)
                                                           : TextJoin::LAST});
        }
    }
}

void FunctionWalk::run(VerifiedFunction& out) {
    const SlotCounts parameters = function_.slotCounts.parameters();
    for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (parameters[i] < 0 || locals_[i] < parameters[i] || frame_[i] < locals_[i]) {
            throw Failure("invalid frame sizes", 0);
        }
    }
    checkStructure();
    out = VerifiedFunction{};
    // Text joins are looked for only in code that has a byte of SADD (or an operand with one).
    const bool joins = std::memchr(code().data(), SADD, code().size()) != nullptr;
    stringsTaken_.assign(joins ? code().size() : 0, -1);
    walk(0, State{}, out);
    if (joins) findTextJoins(out);
    std::sort(out.requests.begin(), out.requests.end(),
              [](const RequestSite& a, const RequestSite& b) { return a.offset < b.offset; });
    std::sort(out.fieldArrayReads.begin(), out.fieldArrayReads.end(),
              [](const FieldArrayRead& a, const FieldArrayRead& b) { return a.offset < b.offset; });
}

}  // namespace

bool commandCallShape(const std::string& internalFullName, CallShape& shape) {
    // The name ends where the signature starts.
    const std::string_view name(internalFullName);
    std::size_t at = 0;
    while (at < name.size() && (std::isalnum(static_cast<unsigned char>(name[at])) || name[at] == '_')) ++at;
    // The result's encoding ends where the parameter list, the last parenthesised group, starts.
    if (name.empty() || name.back() != ')') return false;
    std::size_t open = name.size() - 1;
    for (int depth = 0;; --open) {
        depth += name[open] == ')' ? 1 : name[open] == '(' ? -1 : 0;
        if (depth == 0) break;
        if (open == at) return false;
    }
    shape = CallShape{};
    const std::string_view result = name.substr(at, open - at);
    std::size_t resultAt = 0;
    shape.resultClass = result.empty() ? -1 : readEncodedType(result, resultAt);
    if (shape.resultClass == -2 || resultAt != result.size()) return false;
    const std::string_view parameters = name.substr(open + 1, name.size() - open - 2);
    for (std::size_t p = 0; p < parameters.size();) {
        const int valueClass = readEncodedType(parameters, p);
        if (valueClass < 0) return false;
        ++shape.parameters[static_cast<std::size_t>(valueClass)];
        if (p < parameters.size() && parameters[p] != ',') return false;
        if (p < parameters.size()) ++p;
    }
    return true;
}

bool commandBindingShape(CommandSet* commandSet, const CommandBinding& binding, CallShape& shape) {
    if (FuncSymbol* command = commandSet ? commandSet->findBoundCommand(binding.commandId, binding.commandName) : nullptr) {
        shape = CallShape{command->paramCounts(), valueClassOf(command->resultType())};
        return true;
    }
    return commandCallShape(binding.commandName, shape);
}

AnswerChange answerChange(const CallShape& shape) {
    AnswerChange change{};
    for (int c = 0; c < 4; ++c) change[static_cast<std::size_t>(c)] = -shape.parameters[static_cast<std::size_t>(c)];
    if (shape.resultClass >= 0 && shape.resultClass < 4) ++change[static_cast<std::size_t>(shape.resultClass)];
    return change;
}

bool verifyModule(const Module& module, CommandSet* commandSet, std::vector<VerifiedFunction>& functions,
                  std::string& error) {
    if (!module.linked) {
        error = "the module is not linked";
        return false;
    }
    const int32_t count = module.functionCount();
    ModuleFacts facts;
    for (int c = 0; c < ARRAY_CLASS_COUNT; ++c) {
        facts.globalArrays[static_cast<std::size_t>(c)].assign(
            static_cast<std::size_t>(std::max<int32_t>(0, module.globalCounts[static_cast<std::size_t>(VALUE_INT_ARRAY + c)])), kNullArray);
    }
    facts.resultArrays.assign(static_cast<std::size_t>(count), kNullArray);
    // Fields of the module's classes and of the classes it imports.
    const auto addFields = [&](const ClassRecord& cls) {
        const std::vector<FieldEntry>& fields = cls.fields;
        if (facts.fieldSlots.size() < fields.size()) {
            facts.fieldSlots.resize(fields.size(), 0);
            std::array<int32_t, ARRAY_CLASS_COUNT> none;
            none.fill(kNullArray);
            facts.fieldArrays.resize(fields.size(), none);
            facts.fieldArrayCounts.resize(fields.size());
        }
        for (std::size_t f = 0; f < fields.size(); ++f) {
            const int valueClass = fields[f].valueClass();
            facts.fieldSlots[f] |= 1u << valueClass;
            if (valueClass < VALUE_INT_ARRAY) continue;
            const auto arrayClass = static_cast<std::size_t>(valueClass - VALUE_INT_ARRAY);
            const auto declared = static_cast<int32_t>(fields[f].dimensions.size());
            std::set<int32_t>& counts = facts.fieldArrayCounts[f][arrayClass];
            counts.insert(declared);
            facts.fieldArrays[f][arrayClass] = counts.size() == 1 ? declared : kFieldArray;
        }
    };
    for (int32_t c = 0; c < module.classCount(); ++c) addFields(*module.classRecord(c));
    for (std::size_t i = 0; i < module.imports.size(); ++i) {
        for (std::size_t t = 0; t < module.imports[i].typeIndexes.size(); ++t) {
            addFields(*module.importedClass(static_cast<int32_t>(i), static_cast<int32_t>(t)));
        }
    }
    // The module is linked: every reference resolves to a method of its class or an ancestor.
    for (const MethodSlotRef& ref : module.methodSlotRefs) {
        facts.methodShapes.push_back(module.classOfSlotRef(ref)->findMethod(ref.methodName)->callShape());
    }
    functions.assign(static_cast<std::size_t>(count), VerifiedFunction{});
    // Every function once, the main program (where arrays are made) first; then the functions that read a fact
    // learned since, until nothing is learned. Each fact is learned once, so this ends.
    for (int32_t i = count - 1; i >= 0; --i) facts.dirty.push_back(i);
    while (!facts.dirty.empty()) {
        const int32_t index = facts.dirty.back();
        facts.dirty.pop_back();
        const FunctionRecord* record = module.function(index);
        if (!record) {
            error = "function " + std::to_string(index) + " has no code";
            return false;
        }
        try {
            FunctionWalk(module, index, commandSet, facts).run(functions[static_cast<std::size_t>(index)]);
        } catch (const Failure& failure) {
            error = "function '" + std::string(record->signature.fullName()) + "' is invalid (" + failure.text() + ")";
            return false;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        functions[static_cast<std::size_t>(i)].resultArray = facts.resultArrays[static_cast<std::size_t>(i)];
    }
    return true;
}

}  // namespace kestrel
