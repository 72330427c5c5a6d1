// The in-memory records of a compiled module, shared by every context that maps it: the Module with its functions
// (code, line table, signature, slot counts and frame sizes), classes (class_record.h), imports, method-slot
// references, command bindings and annotations.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/annotation.h"
#include "engine/runtime/class_record.h"
#include "engine/runtime/fixed_array.h"
#include "engine/runtime/function_slot_counts.h"
#include "engine/runtime/handle_registry.h"
#include "engine/runtime/line_table.h"
#include "engine/runtime/name_list.h"
#include "engine/runtime/record_store.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class Module;
class ModuleStreamReader;
class ModuleStreamWriter;
struct FunctionSignature;
struct VarDetail;

// Module flags (the compile flags).
constexpr int32_t kModuleDebugInfo = 1;
constexpr int32_t kModuleVariableInfo = 2;

// Variable type codes of the records.
enum VarTypeCode : int32_t {
    VAR_TYPE_NONE = -3,
    VAR_TYPE_INT = -4,
    VAR_TYPE_FLOAT = -5,
    VAR_TYPE_STRING = -6,
    VAR_TYPE_FUNCTION_POINTER = -7,
};
enum VarRecordFlag : int32_t {
    VAR_IMPORTED_CLASS = 1,
    VAR_HOST_TYPE = 2,
    VAR_ARRAY = 4,
    VAR_HAS_DEFAULT = 8,
};

// A variable, parameter or return value as a module keeps it.
struct VarRecord {
    int32_t typeCode = VAR_TYPE_NONE;  // or the class index (0 and up)
    int32_t classModuleIndex = -1;     // import index of the class's module, -1 for the own module
    int32_t flags = 0;
    int32_t slot = -1;  // -1 for a return value

    static VarRecord fromType(const TypeDesc& type, int32_t slotIndex);

    // The signature of a function-pointer type, none without one.
    const FunctionSignature* signature() const;
    // Gives the record the signature and returns the record's copy.
    FunctionSignature& setSignature(FunctionSignature signature);

    // The default value of a parameter, 0, 0.0 or "" without one.
    int32_t intDefault() const;
    float floatDefault() const;
    const std::string& textDefault() const;
    // Gives the record a default value (the flag is the caller's).
    VarDefault& setDefault();

    // Same type code, class module index and flags, and for function pointers equal signatures (parameter count,
    // result, flags and parameters, compared as records); slots and defaults do not count.
    bool equals(const VarRecord& other) const;

    // The record's module-file form; a reader follows function-pointer signatures `nesting` levels deep at most.
    void write(ModuleStreamWriter& out) const;
    static VarRecord read(ModuleStreamReader& in, int nesting);

private:
    // What few records have (a signature, a default value), kept apart so that the many plain records stay small.
    std::unique_ptr<VarDetail> detail_;
};

// Function flags.
enum FunctionFlag : int32_t {
    FUNC_PUBLIC = 1,
    FUNC_FRIENDLY = 2,
    FUNC_PROTECTED = 4,
    FUNC_PRIVATE = 8,
    FUNC_METHOD = 0x10,
    FUNC_ATTACHED = 0x20,
};

struct FunctionSignature {
    int32_t flags = 0;

private:
    uint32_t shortLength_ = 0;  // of the names below; kept here, where it fills the room after the flags

public:
    FixedArray<VarRecord> parameters;
    VarRecord result;

    // The names and parameters take their blocks from the store when one is given (a function record's signature
    // from its module's), else from the heap.
    static FunctionSignature fromSymbol(std::string_view shortName, const FuncSymbolBase& symbol,
                                        RecordStore* store = nullptr);

    // The name, or class name "." method name; a NUL follows it in memory.
    std::string_view shortName() const { return {names_.empty() ? "" : names_.data(), shortLength_}; }
    // The short name followed by the signature encoding; a NUL follows it in memory.
    std::string_view fullName() const {
        return names_.empty() ? std::string_view("", 0) : std::string_view(names_.data() + shortLength_ + 1, fullLength());
    }
    void setNames(std::string_view shortName, std::string_view fullName, RecordStore* store = nullptr);

    // The same parameter count, result, flags and parameters (compared as VarRecord::equals); names do not count.
    bool equals(const FunctionSignature& other) const;

    // Short name, the full name without the short name at its front, flags, result and parameters.
    void write(ModuleStreamWriter& out) const;
    void read(ModuleStreamReader& in, int nesting, RecordStore* store = nullptr);

private:
    std::size_t fullLength() const { return names_.size() - shortLength_ - 2; }
    // Makes the names' block for a full name of that length, the short name and both NULs in place, and returns
    // where the full name goes.
    char* makeNames(std::string_view shortName, std::size_t fullLength, RecordStore* store);

    // The short name and the full name in one block, each ended by a NUL; none until names are given.
    FixedArray<char> names_;
};

struct VarDetail {
    std::unique_ptr<FunctionSignature> signature;  // function-pointer types only
    VarDefault defaultValue;                       // parameters with VAR_HAS_DEFAULT only
};

// A call through a function pointer: the offset of its CALLPTR and the shape of the signature it was compiled for.
struct PointerCall {
    int32_t offset;
    CallShape shape;
};

// The value class of a variable record: -1 for none (no result).
int valueClassOfRecord(const VarRecord& record);

// A function of a module: made by the compiler's code layout (function_layout.h) or a module reader, which fill the
// fields.
class FunctionRecord {
public:
    FunctionRecord(Module& owner, int32_t index) : module(&owner), functionIndex(index) {}

    FunctionSignature signature;
    FixedArray<uint8_t> code;
    LineTable lineTable;
    NameList localNames;                   // one per local slot, parameters first; empty without variable info
    FixedArray<VarRecord> localRecords;    // one per local after the parameters; empty without variable info
    FunctionSlotCounts slotCounts;         // locals (parameters included), parameters, frame per value class
    FixedArray<PointerCall> pointerCalls;  // by offset
    Module* module;
    int32_t functionIndex;
    int32_t vtableSlot = -1;

    // The name of local slot i in list order, "" without variable information or out of range.
    std::string_view localName(int i) const;

    // What calling the function takes and leaves.
    CallShape callShape() const;

    // The function's class is a destructor when its short name ends with ".delete" (any case).
    static bool isDestructorName(std::string_view shortName);

    // The record's module-file form. The writer fails (code 1, error set) on code it cannot walk.
    bool write(ModuleStreamWriter& out) const;
    // Reads a record into the owner's store.
    static RecordStore::Owned<FunctionRecord> read(ModuleStreamReader& in, Module& owner, int32_t index);
    // The bytecode with each operand in its file form.
    bool writeCode(ModuleStreamWriter& out) const;
    void readCode(ModuleStreamReader& in);
};

// A function's code as it runs while contexts debug its module (instrumented_code.h): a copy with a line hook before
// each line entry's first instruction when its line table allows, breakpoints set in those hooks.
struct InstrumentedCode {
    std::vector<uint8_t> bytes;
    bool hooked = false;
};

struct CommandBinding {
    int32_t commandId;
    std::string commandName;  // the command's internal full name
};

struct ImportRecord {
    std::string moduleName;
    std::vector<std::string> functionNames;  // full names, by imported function number
    std::vector<std::string> typeNames;
    std::vector<std::array<uint8_t, 16>> typeFingerprints;
    // Filled when the module is linked: the imported module, and the function and class index there of each
    // imported function and type.
    Module* resolved = nullptr;
    std::vector<int32_t> functionIndexes;
    std::vector<int32_t> typeIndexes;

    void write(ModuleStreamWriter& out) const;
    static ImportRecord read(ModuleStreamReader& in);
};

struct MethodSlotRef {
    std::string methodName;
    int32_t classIndex = -1;
    int32_t importIndex = -1;

    void write(ModuleStreamWriter& out) const;
    static MethodSlotRef read(ModuleStreamReader& in);
};

class Module {
public:
    Module(std::string moduleName, std::string commandSetName, std::vector<Annotation> moduleAnnotations,
           int32_t functionCount, int32_t importCount, int32_t classCount, int32_t methodSlotCount, int32_t moduleFlags);
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Takes the record, made in this module's store (none: no record at the index).
    void setFunction(int32_t index, RecordStore::Owned<FunctionRecord> record);
    FunctionRecord* function(int32_t index) const;
    int32_t functionCount() const { return static_cast<int32_t>(functions.size()); }
    // The record of a class of the module, or none for an index outside the table.
    ClassRecord* classRecord(int32_t index) const;
    int32_t classCount() const { return static_cast<int32_t>(classes.size()); }

    // Links the module once (the linked flag guards it): links its imported modules first and finds the functions
    // and classes it imports in them, builds every class's virtual table and resolves the method-slot references,
    // checking that what the records name exists and that overrides, method-slot references and special methods
    // take and leave what their callers will push and pop. An import's module is the one `resolved` names, else
    // the loaded module of its name. False with the error set (code 1).
    bool link();

    // Each class the module imports (it is linked) has the field layout it had when the module was built; false
    // with the error set.
    bool checkImportFingerprints() const;

    // The class or function that import `import` names by its number there, once linked; none otherwise.
    const ClassRecord* importedClass(int32_t import, int32_t number) const;
    const FunctionRecord* importedFunction(int32_t import, int32_t number) const;
    // The class a method-slot reference names (in this module or an import), or none.
    const ClassRecord* classOfSlotRef(const MethodSlotRef& ref) const;

    // Whether the recompiled module can take this one's place: both carry variable information, and the module
    // annotations, globals, main program, functions (their code too where a live context is executing them),
    // classes and fields are the same in the same places. False with the error set (code 1).
    bool checkReplaceable(const Module& replacement) const;
    // Replaces this module's content by the replacement's (a module mapped nowhere, whose only reference is the
    // host's, which goes with it): the record keeps its name, handle and references, and every mapping of it goes
    // on with the new code, its objects and globals kept. False with the error set, both modules unchanged.
    bool replace(Module& replacement);

    // The first function whose short name, or full name when the searched name contains "(", equals the name
    // without regard to case; -1 when none.
    int32_t findFunction(std::string_view name) const;
    // The index of the class of that name (any case), among the exported classes only or all; -1 when none.
    int32_t findClass(std::string_view className, bool exportedOnly) const;

    // The source-file names of the module's line tables, which the tables share.
    LineTable::FileNames& sourceFileNames() { return sourceFileNames_; }
    const LineTable::FileNames& sourceFileNames() const { return sourceFileNames_; }

    // Names and records of the globals, in declaration order, from the program's global declarations.
    void setGlobalVarInfo(const std::vector<std::unique_ptr<VarSymbol>>& globals);

    // The module cannot be written when a count the module file keeps in 16 bits is above 65535; false with the
    // message that says which count.
    bool fitsFileFormat(std::string& error) const;

    // Writes the whole module file; false, with the error set (code 1), when the module cannot be written.
    bool write(ModuleStreamWriter& out) const;
    // Writes the module file at the full path, replacing any file there only once the new one is complete; false,
    // the file there as it was, with code 3 "Unable to find file '%s'" (it cannot be created) or code 1 "Write error
    // (file '%s')" (it could not be written whole), both naming the module's file by the module's name.
    bool save(const std::string& fullPath) const;

    // Debugging (instrumented_code.cpp). The first debugging user instruments every function, the last one removes
    // the instrumentation; every mapping of the module, in every context, runs the active code.
    void debugAcquire();
    void debugRelease();
    // Makes every function's instrumented copy anew from its code (the breakpoints are gone).
    void instrumentFunctions();
    // Sets or clears the breakpoint of the first function, in index order, whose instrumented code has a hook at
    // the line of the file (any case); false when none has.
    bool setBreakPoint(const std::string& file, int32_t line, bool on);
    void clearBreakPoints();

    std::vector<CommandBinding> commandBindings;
    int32_t debuggingUsers = 0;
    std::vector<InstrumentedCode> instrumented;  // by function index while debuggingUsers is above 0, else empty
    int32_t flags;
    std::vector<Annotation> annotations;
    std::vector<VarRecord> globalRecords;
    NameList globalNames;
    bool linked = false;
    bool linking = false;  // set while link() runs, so that an import cycle is found instead of followed
    std::string name;
    // The store the function records and their arrays are made in; declared before the records, so that it goes
    // after them.
    RecordStore store;
    std::vector<RecordStore::Owned<FunctionRecord>> functions;
    int32_t exportedFunctionCount;
    std::vector<ImportRecord> imports;
    SlotCounts globalCounts;
    std::vector<std::unique_ptr<ClassRecord>> classes;  // by class index, exported classes first
    int32_t exportedClassCount;
    std::vector<MethodSlotRef> methodSlotRefs;
    std::vector<int32_t> resolvedMethodSlots;  // per method-slot reference: its vtable slot (filled when linking)
    // Per function: the dimension count of the arrays it returns, learned when its code was verified (-1 when it
    // returns no array); the verifier of an importing module reads it for calls into this one.
    std::vector<int32_t> resultArrayDimensions;
    std::string commandSetName;
    // The module lives while either count is above 0: references the host took (compiling, loading) and mappings
    // into contexts.
    int32_t hostReferences = 0;
    int32_t mappingReferences = 0;
    Handle handle = 0;  // the module's id at the exported interface while it is loaded

private:
    LineTable::FileNames sourceFileNames_;
};

}  // namespace kestrel
