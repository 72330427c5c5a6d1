// Function code layout: a function's written bytecode becomes its function record.
#include "engine/compiler/function_layout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "engine/runtime/module.h"
#include "engine/runtime/opcodes.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

using namespace op;

namespace {

// The default return at the end of a function, by its return type. A function returning an array returns a null
// array of its element class (an array creation without dimensions), so that its caller finds the array it pops.
struct Epilogue {
    // Six bytes fit the longest tail: a one-byte opcode, its four-byte operand and a one-byte
    // return. The constructor copies its list without a bounds check, so a longer tail needs a
    // larger array.
    std::array<uint8_t, 6> bytes{};
    uint8_t size = 0;

    Epilogue() = default;
    Epilogue(std::initializer_list<uint8_t> code) : size(static_cast<uint8_t>(code.size())) {
        std::copy(code.begin(), code.end(), bytes.begin());
    }
};

// The destructor test comes first, so the result type plays no part there, and dimensions are
// tested before the kind, because an array must not get the scalar return of its element kind. A
// type with no case here gets an empty tail, and the code then ends with its last written
// instruction.
Epilogue epilogue(bool destructor, const TypeDesc& result) {
    if (destructor) return {RET_FROM_DEL};
    if (result.dimensionCount > 0) {
        // Relies on the array value classes, the array creation opcodes and the array return
        // opcodes following one another in the same order. VALUE_INT_ARRAY gives 0, hence
        // INEWARRAY and AIRET; the class after it gives 1 and takes the next opcode of each row.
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
            // The 0 is the inline text's terminating NUL, so the instruction pushes an empty
            // string.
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
void describeFunction(FunctionRecord& r, std::string_view shortName, const FuncSymbol& function,
                      const SlotCounts& temporaries, bool destructor) {
    r.signature = FunctionSignature::fromSymbol(shortName, function, &r.module->store);
    // This assignment replaces whatever flags fromSymbol left, so it must come before the lines
    // that add bits.
    r.signature.flags = accessFlag(function.accessLevel);
    if (function.isMethod || function.owner) r.signature.flags |= FUNC_METHOD;
    if (function.owner && (function.owner->isHostType || function.owner->importedModule)) {
        r.signature.flags |= FUNC_ATTACHED;
    }
    const int receiver = function.isMethod ? 1 : 0;
    // The parameter count includes a method's receiver, which comes last and never has a default.
    // With 4 parameters, receiver included, and 2 defaults, firstDefault is 4 - 1 - 2 = 1:
    // parameters 1 and 2 get defaults, 3 is the receiver.
    const int firstDefault = function.parameterCount() - receiver - function.defaultCount;
    const std::vector<int32_t> slots = function.parameterSlots();
    for (int i = 0; i < function.parameterCount(); ++i) {
        VarRecord& record = r.signature.parameters[static_cast<size_t>(i)];
        record.slot = slots[static_cast<size_t>(i)];
        if (i >= firstDefault && i < function.parameterCount() - receiver) {
            record.flags |= VAR_HAS_DEFAULT;
            record.setDefault() = function.parameterDefault(i);
        }
    }
    const SlotCounts locals = function.localCounts();
    SlotCounts frame;
    for (std::size_t cls = 0; cls < VALUE_CLASS_COUNT; ++cls) frame[cls] = temporaries[cls] + locals[cls];
    const int resultClass = valueClassOf(function.resultType());
    // The default return needs one place above the locals even when the body uses no temporaries.
    // With 3 locals of the result's class and no temporaries the frame grows from 3 to 4; with 2
    // temporaries it is already 5 and stays. A destructor's tail pushes nothing.
    if (resultClass >= 0 && !destructor) {
        const auto cls = static_cast<std::size_t>(resultClass);
        frame[cls] = std::max(frame[cls], locals[cls] + 1);
    }
    r.slotCounts = FunctionSlotCounts(locals, function.paramCounts(), frame);
}

}  // namespace

RecordStore::Owned<FunctionRecord> layOutFunction(std::string_view shortName, const FuncSymbol& function,
                                                  FunctionBytecode& code, const SlotCounts& temporaries, Module& owner,
                                                  int32_t index, bool variableInfo,
                                                  const std::vector<std::unique_ptr<VarSymbol>>& locals) {
    auto laidOut = owner.store.make<FunctionRecord>(owner, index);
    FunctionRecord& r = *laidOut;
    const bool destructor = code.setup().destructor;
    describeFunction(r, shortName, function, temporaries, destructor);
    // Must run before the bytes are copied below, since until then the jump operands still hold
    // label numbers. The record is described first so that the error can name the function. It is
    // a logic_error, which the module builder's CompileError handlers do not catch.
    if (!code.resolveJumps()) {
        throw std::logic_error("jump without a target in function '" + std::string(r.signature.shortName()) + "'");
    }
    const Epilogue tail = epilogue(destructor, function.resultType());
    RecordStore& store = owner.store;
    r.code = FixedArray<uint8_t>(code.codeSize() + tail.size, &store);
    if (code.codeSize() > 0) std::memcpy(r.code.data(), code.code(), code.codeSize());
    if (tail.size > 0) std::memcpy(r.code.data() + code.codeSize(), tail.bytes.data(), tail.size);
    r.pointerCalls = FixedArray<PointerCall>(code.pointerCalls(), &store);
    // The file names go into the list shared by the whole module, in the order functions are laid
    // out; the module builder may rebuild the tables later in its own order.
    if (code.setup().lineInfo) r.lineTable = LineTable(code.lines(), code.files(), owner.sourceFileNames(), &store);
    if (variableInfo) {
        r.localRecords = FixedArray<VarRecord>(locals.size(), &store);
        // Parameter names are added before those of the locals, while localRecords holds locals
        // alone: with 2 parameters, record 0 belongs to the third name added.
        for (const FuncParameter& parameter : function.parameters()) r.localNames.add(parameter.name);
        for (std::size_t i = 0; i < locals.size(); ++i) {
            r.localNames.add(locals[i]->name);
            r.localRecords[i] = VarRecord::fromType(locals[i]->type, locals[i]->slot);
        }
        r.localNames.shrink();
    } else if (!r.pointerCalls.empty()) {
        // The records of the locals, without names, carry the signatures a module read from a file derives the
        // shapes of its calls through pointers from.
        r.localRecords = FixedArray<VarRecord>(locals.size(), &store);
        for (std::size_t i = 0; i < locals.size(); ++i) r.localRecords[i] = VarRecord::fromType(locals[i]->type, locals[i]->slot);
    }
    return laidOut;
}

}  // namespace kestrel
