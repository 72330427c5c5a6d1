// Symbol records shared by command sets and the compiler: variables, functions and methods, class fields and
// classes, and the Scope that gives variables their slots per value class.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/runtime/annotation.h"
#include "engine/runtime/fixed_array.h"
#include "engine/runtime/realloc_list.h"
#include "engine/runtime/symbol_name.h"
#include "engine/runtime/symbol_pool.h"
#include "engine/runtime/type_desc.h"

namespace kestrel {

// Names of commands, types, globals, functions and classes compare without regard to case: A-Z fold to a-z,
// then bytes order, so "_" sorts before letters and digits before both.
int compareNames(std::string_view a, std::string_view b);
bool sameName(std::string_view a, std::string_view b);
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compareNames(a, b) < 0; }
};
template <class T>
using NameMap = std::map<std::string, T, NameLess>;
// A name's byte as names compare: A-Z fold to a-z.
inline unsigned char foldNameChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c);
}
// FNV-1a over the bytes with bit 5 set: names that differ only in case hash alike, without a branch per byte.
inline uint64_t foldedNameHash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : name) {
        hash = (hash ^ (static_cast<unsigned char>(c) | 0x20u)) * 1099511628211ull;
    }
    return hash;
}
// Where the probe for a folded name hash starts in an open-addressing table of mask + 1 entries (a power of two):
// FNV's low bits take little from the last byte, so the hash is mixed again and high bits are taken.
inline std::size_t firstProbe(uint64_t hash, std::size_t mask) {
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 40) & mask;
}
// Hashing and equality under the same case folding, for tables that need lookups but no order.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return static_cast<size_t>(foldedNameHash(name)); }
};
struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return sameName(a, b); }
};
template <class T>
using NameHashMap = std::unordered_map<std::string, T, NameHash, NameEqual>;

// The eight value classes, in the order every per-class count is kept.
enum ValueClass : int {
    VALUE_INT = 0,
    VALUE_FLOAT,
    VALUE_STRING,
    VALUE_OBJECT,
    VALUE_INT_ARRAY,
    VALUE_FLOAT_ARRAY,
    VALUE_STRING_ARRAY,
    VALUE_OBJECT_ARRAY,
    VALUE_CLASS_COUNT
};
using SlotCounts = std::array<int32_t, VALUE_CLASS_COUNT>;

// A few sets of slot counts kept small, for the records a compile or a module keeps one of per function: nearly
// every count fits in a byte, so each set takes eight bytes in place. Once any count is outside 0-255, all sets
// are kept at full width in a block of their own.
template <std::size_t Sets>
class PackedSlotCounts {
public:
    SlotCounts get(std::size_t which) const {
        if (wide_) return (*wide_)[which];
        SlotCounts counts;
        for (std::size_t c = 0; c < VALUE_CLASS_COUNT; ++c) counts[c] = narrow_[which][c];
        return counts;
    }

    void set(std::size_t which, const SlotCounts& counts) {
        if (!wide_ && !fitsNarrow(counts)) {
            auto wide = std::make_unique<std::array<SlotCounts, Sets>>();
            for (std::size_t s = 0; s < Sets; ++s) (*wide)[s] = get(s);
            wide_ = std::move(wide);
        }
        if (wide_) {
            (*wide_)[which] = counts;
            return;
        }
        for (std::size_t c = 0; c < VALUE_CLASS_COUNT; ++c) narrow_[which][c] = static_cast<uint8_t>(counts[c]);
    }

private:
    static bool fitsNarrow(const SlotCounts& counts) {
        for (const int32_t count : counts) {
            if (count < 0 || count > 0xFF) return false;
        }
        return true;
    }

    std::array<std::array<uint8_t, VALUE_CLASS_COUNT>, Sets> narrow_{};
    std::unique_ptr<std::array<SlotCounts, Sets>> wide_;  // once a count does not fit narrow_
};

// What a call takes off the value stacks (its parameters per value class) and the value class of what it leaves
// (-1: nothing). A call through a function pointer runs only a function of the shape its call site was made for.
struct CallShape {
    SlotCounts parameters{};
    int32_t resultClass = -1;

    bool operator==(const CallShape&) const = default;
};

// The value class whose slots a variable of this type uses, or -1 for void and unresolved types.
int valueClassOf(const TypeDesc& type);

enum StorageClass : int32_t { STORAGE_LOCAL = 0, STORAGE_CONSTANT = 1, STORAGE_GLOBAL = 2 };
enum AccessLevel : int32_t { ACCESS_PUBLIC = 0, ACCESS_PROTECTED = 1, ACCESS_FRIENDLY = 2, ACCESS_PRIVATE = 3 };

class ClassSymbol;

// A module another module imports, with the running indices of the functions and classes taken from it and what
// the import record of the importing module keeps of them, by those indices: the functions' full names in the
// imported module, the classes' names and their layout fingerprints.
struct ImportedModule {
    explicit ImportedModule(std::string moduleName) : name(std::move(moduleName)) {}
    int32_t nextFunctionIndex = 0;
    int32_t nextClassIndex = 0;
    int32_t moduleIndex = -1;
    std::string name;
    std::vector<std::string> functionNames;
    std::vector<std::string> typeNames;
    std::vector<std::array<uint8_t, 16>> typeFingerprints;
};

// A constant's value or a parameter's default, read by the type's kind.
struct VarDefault {
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string text;
};

// A variable, constant or parameter. A compile makes thousands and keeps every parameter, so it holds only what is
// read: the name, type, slot and flags, and the value of the few that have one in a record of its own.
struct VarSymbol {
    VarSymbol(std::string_view symbolName, TypeDesc symbolType, int32_t storage)
        : name(symbolName), type(std::move(symbolType)), storageClass(static_cast<int8_t>(storage)) {}
    static void* operator new(std::size_t size) { return SymbolPool::allocateSymbol(size); }
    static void operator delete(void* symbol, std::size_t size) noexcept { SymbolPool::releaseSymbol(symbol, size); }

    SymbolName name;
    TypeDesc type;
    int32_t slot = -1;
    int8_t storageClass = STORAGE_LOCAL;  // a StorageClass; one byte, so that it packs with the flag
    bool isHostVariable = false;

    bool hasValue() const { return value_ != nullptr; }
    // The constant's value or the parameter's default: zeros and no text when none was given.
    const VarDefault& value() const {
        static const VarDefault none;
        return value_ ? *value_ : none;
    }
    // The value to fill in, made when the symbol has none yet.
    VarDefault& setValue() {
        if (!value_) value_ = std::make_unique<VarDefault>();
        return *value_;
    }

private:
    std::unique_ptr<VarDefault> value_;
};

// A type held in eight bytes, for the records a compile keeps one of per declared function or parameter: one of a
// shared set of descriptors when the type is plain (no class, signature or sizes) with few dimensions, which nearly
// every result and parameter type is, else a descriptor of the holder's own from the symbol pool.
class HeldType {
public:
    HeldType();
    explicit HeldType(TypeDesc type) : HeldType() { set(std::move(type)); }
    HeldType(const HeldType&) = delete;
    HeldType& operator=(const HeldType&) = delete;
    ~HeldType() { releaseOwn(); }

    const TypeDesc& get() const { return *type_; }
    void set(TypeDesc type);
    // The type as the holder's own, to change in place.
    TypeDesc& own();

private:
    bool hasOwn() const;
    void releaseOwn();

    const TypeDesc* type_;
};

// A parameter as its function keeps it: 16 bytes. Its slot follows from the order (FuncSymbol::parameterSlots), and
// the defaults, which few have, the function keeps aside. While a body is read, its parameters are variables of
// their own (FuncSymbol::parameterVariables).
struct FuncParameter {
    SymbolName name;
    HeldType type;
};

// A function, method, command or function-pointer signature. A compile makes one per declared function and keeps
// them all, so what few functions carry (a description, an internal name unlike the name, the full names once
// asked for, parameter defaults) lives in a side record made when first needed.
class FuncSymbol : public FuncSymbolBase {
public:
    FuncSymbol(std::string functionName, TypeDesc resultType, std::string desc, int32_t sourceLine);
    static void* operator new(std::size_t size) { return SymbolPool::allocateSymbol(size); }
    static void operator delete(void* symbol, std::size_t size) noexcept { SymbolPool::releaseSymbol(symbol, size); }

    int32_t line = -1;
    int32_t propertyIndex = -1;
    int32_t functionIndex = -1;  // command id (256 and up) for command-set functions and methods
    int32_t defaultCount = 0;
    int8_t accessLevel = ACCESS_PUBLIC;  // an AccessLevel; one byte, so that it packs with the flags
    bool isExported = true;
    bool isMethod = false;
    bool isBuiltin = false;  // a built-in command of the engine; functionIndex is its built-in id

    SymbolName name;
    ClassSymbol* owner = nullptr;
    ImportedModule* importedModule = nullptr;
    // The source a compile read the declaration from, kept by the compile; none for functions no script declared.
    const std::string* sourceName = nullptr;

    // Slots per value class of the parameters, and of all locals with the parameters.
    SlotCounts paramCounts() const { return slotCounts_.get(0); }
    void setParamCounts(const SlotCounts& counts) { slotCounts_.set(0, counts); }
    SlotCounts localCounts() const { return slotCounts_.get(1); }
    void setLocalCounts(const SlotCounts& counts) { slotCounts_.set(1, counts); }

    // The text the function was declared with: its command set's name or its documentation comment.
    const std::string& description() const;
    // The name the host's code knows the function by; the name unless one was given.
    std::string_view internalName() const;
    void setInternalName(std::string internal);

    // The parameters in declaration order; a method's receiver comes last.
    using Parameters = FixedArray<FuncParameter, SymbolAllocator<FuncParameter>>;
    const Parameters& parameters() const { return parameters_; }
    FuncParameter& parameter(int i) { return parameters_[static_cast<std::size_t>(i)]; }
    // The parameter's default: zeros and no text when it has none.
    const VarDefault& parameterDefault(int i) const;
    // The parameters' slots, as a scope gives parameters theirs: each the next of its value class (-1 for a type of
    // none).
    std::vector<int32_t> parameterSlots() const;
    // Takes the parameters from the variables a scope declared them as: names, types and defaults.
    void setParameters(std::vector<std::unique_ptr<VarSymbol>> variables);
    // The parameters as local variables of the body: their names, types, slots and defaults.
    std::vector<std::unique_ptr<VarSymbol>> parameterVariables() const;

    // What a type needs of a function-pointer signature.
    const TypeDesc& resultType() const override { return result_.get(); }
    void setResultType(TypeDesc type) { result_.set(std::move(type)); }
    // The result type as the symbol's own, to change in place.
    TypeDesc& ownResultType() { return result_.own(); }
    int parameterCount() const override { return static_cast<int>(parameters_.size()); }
    std::string_view parameterName(int i) const override { return parameters_[static_cast<std::size_t>(i)].name; }
    const TypeDesc& parameterType(int i) const override { return parameters_[static_cast<std::size_t>(i)].type.get(); }
    // A method's signature stops at its receiver, also before the method is attached to its class.
    bool isOwnedByClass() const override { return isMethod || owner != nullptr; }

    // Name (or owner name, "." and name) followed by the signature encoding. Built on first request and kept:
    // name, owner and parameters must be final by then.
    const std::string& fullName();
    // The same from the internal names.
    const std::string& internalFullName();
    // The signature part of the full name: the result's encoding, then the parameters' encodings in parentheses.
    std::string signatureText();

    bool sameSignature(const FuncSymbol& other) const;
    bool isPropertyGetter() const;
    bool isPropertySetter() const;

private:
    struct Extras {
        std::string description;
        std::optional<std::string> internalName;  // none: the same as the name
        std::string fullName;                     // empty until built: a built one holds at least "()"
        std::string internalFullName;
        std::size_t fullNamePrefix = 0;
        FixedArray<VarDefault> parameterDefaults;  // by parameter, once one has a default
    };
    Extras& extras();

    HeldType result_;
    Parameters parameters_;
    PackedSlotCounts<2> slotCounts_;  // the parameters', then the locals'
    std::unique_ptr<Extras> extras_;
};

// A class field.
struct VarDecl {
    VarDecl(std::string fieldName, TypeDesc fieldType) : name(std::move(fieldName)), type(std::move(fieldType)) {}

    std::string name;
    TypeDesc type;
    ClassSymbol* owner = nullptr;
    int32_t index = -1;
    int32_t accessLevel = ACCESS_PUBLIC;
    std::string defaultValue;
    int32_t ownOffset = -1;  // byte offset inside the owner's own field bytes
    AnnotationList annotations;
    std::string description;   // its documentation comment, when documentation is collected
    bool isTransient = false;  // left out when objects are serialised

    // Byte offset inside an object: the own offset after all fields of the owner's ancestors.
    int objectOffset() const;
};

// A script class or a host type, with its fields, methods and place in the class tree.
class ClassSymbol : public ClassSymbolBase {
public:
    ClassSymbol(std::string className, std::string desc, int32_t sourceLine, ClassSymbol* parentClass = nullptr);
    ClassSymbol(const ClassSymbol&) = delete;
    ClassSymbol& operator=(const ClassSymbol&) = delete;

    std::string internalName;
    std::vector<std::unique_ptr<VarDecl>> fields;
    int32_t line = -1;
    std::string description;
    int32_t index = -1;
    bool notYetDefined = true;
    AnnotationList annotations;
    std::vector<std::unique_ptr<FuncSymbol>> methods;  // declaration order
    FuncSymbol* newMethod = nullptr;
    FuncSymbol* deleteMethod = nullptr;
    FuncSymbol* onWriteObjectMethod = nullptr;
    FuncSymbol* onReadObjectMethod = nullptr;
    FuncSymbol* cloneMethod = nullptr;
    FuncSymbol* toStringMethod = nullptr;
    FuncSymbol* compareMethod = nullptr;
    int32_t ownPropertyCount = 0;
    int32_t ownFieldBytes = 0;
    bool isExported = true;
    bool isHostType = false;
    bool isAbstract = false;
    ImportedModule* importedModule = nullptr;

    ClassSymbol* parent() const { return parent_; }
    // Direct subclasses, newest first.
    const std::vector<ClassSymbol*>& subclasses() const { return subclasses_; }
    // Links the class as the first subclass of the parent (none unlinks it).
    void setParent(ClassSymbol* parentClass);

    // Appends a field and lays the field list out again.
    void addField(std::unique_ptr<VarDecl> field);
    // Gives every field its owner, index and own offset (4 bytes per field of a value kind or with dimensions).
    void layoutFields();
    int totalFieldSize() const;
    int totalPropertyCount() const;
    int countSubtree() const;
    // Pre-order numbering of the class and its subclasses from the given index; returns the next free index.
    int numberSubtree(int firstIndex);
    bool isSubclassOf(const ClassSymbol* other) const;
    // Whether the class is the root "Collectable" or derives from it.
    bool isCollectable() const;

    FuncSymbol* findOwnMethod(std::string_view methodName) const;
    FuncSymbol* findMethod(std::string_view methodName) const;
    VarDecl* findField(std::string_view fieldName) const;
    // Takes the method unless one of that name is already in this class (then false, the method stays with the
    // caller).
    bool addMethod(std::unique_ptr<FuncSymbol>& method);
    // Pairs getters and setters into properties (the parent's must be paired already); false with the message, and
    // the source line of the accessor that does not match, when their access levels differ.
    bool checkProperties(std::string& error, int32_t* errorLine = nullptr);

private:
    ClassSymbol* parent_ = nullptr;
    std::vector<ClassSymbol*> subclasses_;
};

// Variables of one compilation or one parameter list, with their slots per value class.
class Scope {
public:
    // Gives the symbol its slot and takes it. Refused (false, the symbol stays with the caller) when the name
    // clashes: with a local of the current map, a global (unless the new symbol is a local) or any constant.
    // With noInsert the name is neither tested nor entered; the symbol only gets its slot and list place.
    // A symbol of another storage class is left with the caller and the result is true.
    bool addVariable(std::unique_ptr<VarSymbol>& symbol, bool noInsert = false);
    // Enters a local that stays with its owner (a parameter's variable, kept with the body being read): it gets its
    // slot and is found by name, refused as addVariable refuses a local, and is not among the locals takeLocals
    // hands over.
    bool addKeptLocal(VarSymbol& local);
    // The current locals, then the globals, then the constants. Inline, with the probe: every name a script reads as
    // a value is looked up.
    VarSymbol* findVariable(std::string_view name) const {
        if (entries_.empty()) return nullptr;  // spares hashing the name
        const NameSlot& slot = probe(name, nameHash(name));
        if (slot.entry == 0) return nullptr;
        const Meanings& meanings = entries_[slot.entry - 1].meanings;
        if (VarSymbol* local = currentLocal(meanings)) return local;
        return meanings.globalOrConstant;
    }

    void beginFunction();
    // Forgets the function's locals (hand them over with takeLocals first) and restores the main program's.
    void endFunction();
    // The local declaration list (parameters first), handed to the function being declared.
    std::vector<std::unique_ptr<VarSymbol>> takeLocals();
    void saveLocalCounts(FuncSymbol& function) const { function.setLocalCounts(localCounters_); }
    void saveParamCounts(FuncSymbol& function) const { function.setParamCounts(localCounters_); }
    const SlotCounts& globalCounts() const { return globalCounters_; }

    const std::vector<std::unique_ptr<VarSymbol>>& locals() const { return locals_; }
    const std::vector<std::unique_ptr<VarSymbol>>& globals() const { return globals_; }
    const std::vector<std::unique_ptr<VarSymbol>>& constants() const { return constants_; }

private:
    // What one name stands for in each part of the scope. A name keeps its entry once entered: a function's
    // locals empty theirs when the function ends, and the next function's locals of the same names reuse them.
    // A global and a constant never share a name: each refuses the other.
    struct Meanings {
        VarSymbol* mainLocal = nullptr;
        VarSymbol* functionLocal = nullptr;
        VarSymbol* globalOrConstant = nullptr;
    };
    static bool isConstant(const Meanings& meanings) {
        return meanings.globalOrConstant && meanings.globalOrConstant->storageClass == STORAGE_CONSTANT;
    }
    VarSymbol*& currentLocal(Meanings& meanings) {
        return inFunction_ ? meanings.functionLocal : meanings.mainLocal;
    }
    VarSymbol* currentLocal(const Meanings& meanings) const {
        return inFunction_ ? meanings.functionLocal : meanings.mainLocal;
    }
    void forgetFunctionLocals();

    // One open-addressing table for all parts, so that a lookup hashes the name once and probes a flat array of
    // small slots: a power-of-two number of them, at most half taken, each naming its entry in a dense list. Only
    // the slots are remade when the table grows, each hash again from its folded name. Each name is kept case folded
    // in one text of all names, since the symbol that entered it may go with its function.
    struct NameEntry {
        uint32_t nameStart = 0;  // in foldedNames_
        uint32_t nameLength = 0;
        Meanings meanings;
    };
    struct NameSlot {
        uint32_t hash = 0;   // the entry's hash, its low half: most mismatches end here without reading the entry
        uint32_t entry = 0;  // its index in entries_ plus one; 0 for an empty slot
    };
    static uint64_t nameHash(std::string_view name) { return foldedNameHash(name); }
    std::string_view foldedName(const NameEntry& entry) const {
        return {foldedNames_.data() + entry.nameStart, entry.nameLength};
    }
    // The slot of the name with that hash, or the empty slot where it would go.
    const NameSlot& probe(std::string_view name, uint64_t hash) const {
        const auto shortHash = static_cast<uint32_t>(hash);
        for (std::size_t at = firstProbe(hash, nameMask_);; at = (at + 1) & nameMask_) {
            const NameSlot& slot = slots_[at];
            if (slot.entry == 0) return slot;
            if (slot.hash != shortHash) continue;
            const NameEntry& entry = entries_[slot.entry - 1];
            if (entry.nameLength != name.size()) continue;
            const char* folded = foldedName(entry).data();
            std::size_t i = 0;
            while (i < name.size() && static_cast<char>(foldNameChar(name[i])) == folded[i]) ++i;
            if (i == name.size()) return slot;
        }
    }
    // The entry of the name, entered when new.
    NameEntry& enter(std::string_view name);
    ReallocList<NameSlot> slots_;
    std::size_t nameMask_ = 0;  // the number of slots less one
    ReallocList<NameEntry> entries_;
    std::string foldedNames_;
    std::vector<uint32_t> functionNames_;  // the entries the current function's locals took, by index
    int32_t constantCount_ = 0;
    bool inFunction_ = false;
    SlotCounts localCounters_{};
    SlotCounts savedLocalCounters_{};
    SlotCounts globalCounters_{};
    std::vector<std::unique_ptr<VarSymbol>> locals_;
    std::vector<std::unique_ptr<VarSymbol>> savedLocals_;
    std::vector<std::unique_ptr<VarSymbol>> globals_;
    std::vector<std::unique_ptr<VarSymbol>> constants_;
};

static_assert(alignof(VarSymbol) <= alignof(void*) && alignof(FuncSymbol) <= alignof(void*),
              "the symbol pool hands out pointer-aligned blocks");

}  // namespace kestrel
