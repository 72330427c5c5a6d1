// The per-context side of a module: its global variables by value class, the arrays it created, its classes with
// their objects (object_heap.h), its imports (the mappings of the imported modules in the same context, and what
// it reaches there) and, in a dynamic context, the cache of command ids resolved by name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/runtime/code_verifier.h"
#include "engine/runtime/object_heap.h"
#include "engine/runtime/script_array.h"
#include "engine/runtime/script_text.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class CommandSet;
class Context;
class FunctionRecord;
class Module;

// What a call needs of one function, gathered once when the module is mapped: its code, the room its whole frame
// needs on each stack (locals and deepest expression stack), the cells reserved above the parameters on entry and
// the cells removed on return. The code is the function's run code (run_code.h), at the same offsets as the record's
// active code (instrumented_code.h); anything that replaces the records or their active code must gather the
// entries again. The offset tables hold plain-code offsets; the lookups take offsets in the running code. Aligned to
// cache lines, an entry's size is a power of two, so calls and returns find an entry by its number with a shift.
struct alignas(64) FunctionEntry {
    const FunctionRecord* record = nullptr;
    int32_t index = 0;  // the function's number in its module, so that a running function's is read, not computed
    int32_t mappedIndex = -1;  // its mapping's number in the context, read by returns and by views of the frames
    std::vector<uint8_t> runCode;
    const uint8_t* code = nullptr;  // runCode's bytes
    SlotCounts room{};
    SlotCounts reserve{};
    SlotCounts frame{};
    // The stacks the function takes cells of, the array cells that its element reads take one at a time left out
    // (setRoomOf), as a quick entry leaves them (frame_entry.h): the int stack only; the int and float stacks only;
    // no array stack.
    bool intsOnly = false;
    bool numbersOnly = false;
    bool scalarsOnly = false;
    bool reservesCells = false;  // the function has locals beyond its parameters
    CallShape shape;        // what a call of the function takes and leaves
    std::vector<RequestSite> requests;  // what the host's answer to each of its requests must change, by offset
    std::vector<FieldArrayRead> fieldArrayReads;  // array field reads whose dimension count is checked, by offset
    std::vector<PointerCall> derivedPointerCalls;  // shapes of pointer calls the record does not keep

    // The shape of the signature the function's call through a pointer at the offset was made for.
    CallShape pointerCallShape(int32_t runOffset) const;
    // The dimension count the array field read at the offset must give, or -1 when any count will do.
    int32_t fieldArrayDimensions(int32_t runOffset) const;
};
static_assert((sizeof(FunctionEntry) & (sizeof(FunctionEntry) - 1)) == 0, "function entries found by a shift");

// How the mapping reaches one command binding: the id compiled into the module; the id a call ends its run with
// at once (the compiled id in a static context, in a dynamic one the id found by name on the first call that finds
// it; -1 while a call must link the command or fail); and how far, in bytes, the marks of the run's resumption lie
// from the tops the call leaves, for the arguments the host takes and the answer it pushes (Resumption), and
// whether they lie at those tops (a command without arguments or result), so that such a call need not add them.
// The shifts are whole words, added to the tops as they are; 64 bytes, so that a link is found by a shift.
struct alignas(64) CommandLink {
    std::array<intptr_t, 4> markShifts{};
    int32_t compiledId = -1;
    int32_t readyId = -1;
    bool marksAtTops = true;

    // As a first call finds it: the compiled id ready in a static context, nothing linked yet in a dynamic one.
    void unlink(bool dynamic) { readyId = dynamic ? -1 : compiledId; }
};

// A method-slot reference of the module as the mapping resolves it: the class it names and the slot of that class's
// virtual table, which every class deriving from it has too.
struct MethodRef {
    const MappedClass* cls;
    int32_t slot;
};

class MappedModule {
public:
    MappedModule(Context& owner, Module& mappedModule, int32_t index);
    ~MappedModule();
    MappedModule(const MappedModule&) = delete;
    MappedModule& operator=(const MappedModule&) = delete;

    // Links the module's imports: each imported module's mapping in the context, mapped first (loaded through the
    // module manager) when there is none, then the module itself; false with the error set. Each import link holds
    // a reference of its module until the mapping goes.
    bool linkImports();
    // Verifies the module's code and fills `functions`; false, with the error set, when a function is invalid.
    bool gatherFunctions();
    // Makes the mapping's classes (after gatherFunctions, whose entries their virtual tables point at), resolves
    // the method-slot references and gathers what the imports reach; false with the error set. Nothing may fail
    // after it: its classes join the subclass lists of their parents, also in other mappings.
    bool mapClasses();

    // The class that import `import` names by `number`, in the imported mapping (the import is linked).
    MappedClass* importedClass(int32_t import, int32_t number) const;

    // Takes a new array into the chain of its element class.
    void adoptArray(ScriptArray* array);

    // Makes the function's run code from its active code, with the places of its text chains' joins in it, and the
    // room its frame needs on each stack; suspended runs go on from the `standing` offsets of its active code.
    void prepareRunCodeOf(FunctionEntry& function, std::span<const int32_t> standing = {});
    // The number of the cell after the int globals, which holds 0.
    int32_t zeroIntGlobal() const { return static_cast<int32_t>(intGlobals.size()) - 1; }
    // The place in a text chain of the join at the offset in the function's run code.
    TextJoin textJoinAt(const FunctionEntry& function, int32_t runOffset) const {
        const std::vector<TextJoin>& places = textJoinPlaces[static_cast<std::size_t>(function.index)];
        return static_cast<std::size_t>(runOffset) < places.size() ? places[static_cast<std::size_t>(runOffset)]
                                                                    : TextJoin::NONE;
    }

    // The id of command binding `binding` in the command set of a dynamic context, found by name until found, or
    // -1 while the set (none: nothing) lacks the command; a found id stays ready for the binding's later calls.
    int32_t resolveCommandId(int32_t binding, CommandSet* commandSet);
    // Sets every link as a first call finds it, when the context holds another command set or becomes dynamic or
    // static: ids found by name are looked up again.
    void unlinkCommands();

    Context* context;
    Module* module;
    int32_t ownIndex;
    bool mainProgramRan = false;
    bool debugged = false;  // the mapping counts as a debugging user of its module

    // The int globals, and after them a cell that holds 0, which element steps read for their constant indexes
    // (run_code.h).
    std::vector<int32_t> intGlobals;
    std::vector<float> floatGlobals;
    std::vector<Text> stringGlobals;
    std::vector<ObjectHeader*> objectGlobals;
    std::array<std::vector<ScriptArray*>, ARRAY_CLASS_COUNT> arrayGlobals;
    std::array<ScriptArray*, ARRAY_CLASS_COUNT> arrayChains{};  // newest array of each class

    std::vector<FunctionEntry> functions;  // by function index
    // By function index, the joins of its text chains as the verifier found them in the plain code, and their places
    // by offset in the run code (none where the function has no chain): read only where a chain's text is shared,
    // so kept out of the entries, which calls read.
    std::vector<std::vector<TextJoinSite>> textJoins;
    std::vector<std::vector<TextJoin>> textJoinPlaces;
    std::vector<MappedClass> classes;       // by class index; made once, so objects may point at them
    std::vector<MethodRef> methodRefs;      // by method-slot reference

    std::vector<int32_t> importMap;          // per import: the mapped-module index, -1 until linked
    std::vector<Module*> importLinks;        // the imported modules whose references the mapping holds
    // Per import: the functions and classes it names by number, in the imported mapping, and its main program.
    std::vector<std::vector<MethodTarget>> importedFunctions;
    std::vector<std::vector<MappedClass*>> importedClasses;
    std::vector<MethodTarget> importMains;
    std::vector<CommandLink> commandLinks;  // per command binding

private:
    // Sets the room, reserve and frame of the function on each stack, and what they leave out, for its active code
    // and the run code made from it.
    void setRoomOf(FunctionEntry& function, std::span<const uint8_t> code);
};

// The class a field (or property) of the class is declared with, of the class's own module or of an import; none
// when the member is no object or its class is not in the context.
const MappedClass* declaredClassOf(const MappedClass& cls, const FieldEntry& member);

}  // namespace kestrel
