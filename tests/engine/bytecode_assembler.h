// Test helper: assembles the bytecode of functions by hand, with labels for jumps and a line table,
// and registers modules made of them, so that the interpreter can run code without the compiler.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/line_table.h"
#include "engine/runtime/module.h"
#include "engine/runtime/module_manager.h"
#include "engine/runtime/opcodes.h"

namespace kestrel_test {

using namespace kestrel;
using namespace kestrel::op;

// Bytecode of one function with labels for jumps and a line table built as instructions are added.
class Assembler {
public:
    // Instructions added from now on belong to this source line.
    Assembler& line(int32_t sourceLine) {
        lines_.push_back({static_cast<int32_t>(code_.size()), sourceLine});
        return *this;
    }
    Assembler& op(Opcode opcode) {
        code_.push_back(opcode);
        return *this;
    }
    Assembler& op(Opcode opcode, int32_t operand) {
        code_.push_back(opcode);
        appendInt(operand);
        return *this;
    }
    Assembler& op(Opcode opcode, int32_t first, int32_t second) {
        op(opcode, first);
        appendInt(second);
        return *this;
    }
    Assembler& fconst(float value) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return op(FCONST, bits);
    }
    Assembler& sconst(const std::string& text) {
        code_.push_back(SCONST);
        code_.insert(code_.end(), text.begin(), text.end());
        code_.push_back(0);
        return *this;
    }
    // A call through a function pointer compiled for a signature of that shape.
    Assembler& callPointer(const CallShape& shape) {
        pointerCalls_.push_back({static_cast<int32_t>(code_.size()), shape});
        return op(CALLPTR);
    }
    // A jump to a label placed now or later.
    Assembler& jump(Opcode opcode, const std::string& label) {
        code_.push_back(opcode);
        fixups_.emplace_back(code_.size(), label);
        appendInt(0);
        return *this;
    }
    Assembler& label(const std::string& name) {
        labels_.emplace_back(name, code_.size());
        return *this;
    }

    std::vector<uint8_t> code() const {
        std::vector<uint8_t> bytes = code_;
        for (const auto& [at, name] : fixups_) {
            for (const auto& [labelName, target] : labels_) {
                if (labelName == name) {
                    const auto displacement = static_cast<int32_t>(target) - static_cast<int32_t>(at + 4);
                    std::memcpy(&bytes[at], &displacement, sizeof displacement);
                }
            }
        }
        return bytes;
    }
    const std::vector<LineTable::LineEntry>& lines() const { return lines_; }
    const std::vector<PointerCall>& pointerCalls() const { return pointerCalls_; }

private:
    void appendInt(int32_t value) {
        uint8_t bytes[4];
        std::memcpy(bytes, &value, sizeof bytes);
        code_.insert(code_.end(), bytes, bytes + 4);
    }

    std::vector<uint8_t> code_;
    std::vector<std::pair<std::size_t, std::string>> fixups_;
    std::vector<std::pair<std::string, std::size_t>> labels_;
    std::vector<LineTable::LineEntry> lines_;
    std::vector<PointerCall> pointerCalls_;
};

// The result record of a full name's signature encoding: "f%(%)" returns an int, "g()" nothing, "h%[](%)" an int
// array.
inline VarRecord resultOf(const std::string& fullName) {
    CallShape shape;
    commandCallShape(fullName, shape);
    VarRecord result;
    const int scalar = shape.resultClass >= VALUE_INT_ARRAY ? shape.resultClass - VALUE_INT_ARRAY : shape.resultClass;
    constexpr int32_t codes[] = {VAR_TYPE_INT, VAR_TYPE_FLOAT, VAR_TYPE_STRING, 0};
    result.typeCode = scalar < 0 ? VAR_TYPE_NONE : codes[scalar];
    if (shape.resultClass >= VALUE_INT_ARRAY) result.flags |= VAR_ARRAY;
    return result;
}

// One function of a hand-made module: counts per value class (int, float, string, object, arrays) of parameters,
// locals including the parameters, and the deepest expression stack.
struct FunctionDraft {
    std::string shortName;
    std::string fullName;
    Assembler code;
    SlotCounts params{};
    SlotCounts locals{};
    SlotCounts depth{};
};

inline constexpr const char* kSourceFile = "test.bas";

// One class of a hand-made module: its fields by value class (objects of any class), its own methods (a range of
// function indexes), its parent and the method-slot references of its special methods.
struct ClassDraft {
    std::string name;
    std::vector<int> fieldClasses;
    int32_t firstMethod = -1;
    int32_t lastMethod = -2;
    int32_t parent = kParentObject;
    std::array<int32_t, SPECIAL_METHOD_COUNT> specialSlots = {-1, -1, -1, -1, -1, -1, -1};
};

// The classes and method-slot references of a hand-made module.
struct ClassDrafts {
    std::vector<ClassDraft> classes;
    std::vector<MethodSlotRef> methodSlotRefs;
};

inline FieldEntry fieldOfClass(int valueClass, int index) {
    static constexpr int32_t codes[] = {FIELD_TYPE_INT, FIELD_TYPE_FLOAT, FIELD_TYPE_STRING, kParentObject};
    return FieldEntry{"f" + std::to_string(index), codes[valueClass], -1, FIELD_PUBLIC, {}, {}};
}

// Registers a module made of the functions (function 0 first) with the globals, command bindings and classes given.
inline Module* registerModule(const std::string& name, std::vector<FunctionDraft> functions,
                              SlotCounts globals = {}, std::vector<CommandBinding> bindings = {},
                              ClassDrafts classes = {}) {
    auto module = std::make_unique<Module>(name, "t", std::vector<Annotation>{},
                                           static_cast<int32_t>(functions.size()), 0,
                                           static_cast<int32_t>(classes.classes.size()),
                                           static_cast<int32_t>(classes.methodSlotRefs.size()), kModuleDebugInfo);
    module->globalCounts = globals;
    module->commandBindings = std::move(bindings);
    module->methodSlotRefs = std::move(classes.methodSlotRefs);
    for (std::size_t i = 0; i < classes.classes.size(); ++i) {
        const ClassDraft& draft = classes.classes[i];
        auto cls = std::make_unique<ClassRecord>(*module, static_cast<int32_t>(i));
        cls->name = draft.name;
        for (std::size_t f = 0; f < draft.fieldClasses.size(); ++f) {
            cls->fields.push_back(fieldOfClass(draft.fieldClasses[f], static_cast<int>(f)));
        }
        cls->firstMethod = draft.firstMethod;
        cls->lastMethod = draft.lastMethod;
        cls->parentClassIndex = draft.parent;
        cls->specialSlots = draft.specialSlots;
        module->classes[i] = std::move(cls);
    }
    for (std::size_t i = 0; i < functions.size(); ++i) {
        FunctionDraft& draft = functions[i];
        auto record = module->store.make<FunctionRecord>(*module, static_cast<int32_t>(i));
        record->signature.setNames(draft.shortName, draft.fullName);
        record->signature.result = resultOf(draft.fullName);
        record->code = FixedArray<uint8_t>(draft.code.code());
        record->pointerCalls = FixedArray<PointerCall>(draft.code.pointerCalls());
        record->lineTable = LineTable(draft.code.lines(), {{kSourceFile, 0}}, module->sourceFileNames());
        SlotCounts frame;
        for (int c = 0; c < VALUE_CLASS_COUNT; ++c) frame[c] = draft.locals[c] + draft.depth[c];
        record->slotCounts = FunctionSlotCounts(draft.locals, draft.params, frame);
        module->setFunction(static_cast<int32_t>(i), std::move(record));
    }
    Module* raw = module.get();
    if (!engine().modules.addLoadedModule(std::move(module))) {
        return nullptr;
    }
    return raw;
}

// Counts with only the int class set, the most common shape.
inline SlotCounts ints(int32_t count) {
    SlotCounts counts{};
    counts[VALUE_INT] = count;
    return counts;
}

// fib%(n%) as function `index` of its module: n below 2 gives n, else fib(n-1) + fib(n-2); lines 5 to 7.
inline FunctionDraft fibFunction(int32_t index) {
    Assembler fib;
    fib.line(5).op(LILOAD, 1).op(ICONST, 2).op(ILT).jump(JMPF, "recurse");
    fib.line(6).op(LILOAD, 1).op(IRET);
    fib.label("recurse").line(7);
    fib.op(LILOAD, 1).op(ICONST, 1).op(ISUB).op(CALL, index);  // n, fib(n-1)
    fib.op(LILOAD, 2).op(ICONST, 2).op(ISUB).op(CALL, index);  // n, fib(n-1), fib(n-2)
    fib.op(IADD).op(IRET);
    return FunctionDraft{"fib", "fib%(%)", fib, ints(1), ints(1), ints(3)};
}

}  // namespace kestrel_test
