// The tables of one compilation: functions, classes with the two root classes, imported modules and method slots.
// Each compilation has its own (compilation.h).
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/compiler/symbol_index.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

// The script's own and imported functions, and the built-in commands, which stay across compilations.
class FunctionTable {
public:
    // Takes the function unless its name is taken (then false, the function stays with the caller). It gets the
    // next function index of its imported module, or, for a script function, the table's size after adding it.
    bool add(std::unique_ptr<FuncSymbol>& function);
    // The script's and imported functions first, then the built-in commands.
    FuncSymbol* find(std::string_view name) const;
    // Enters or replaces a built-in command by name (the script's own functions come first); the table does not own
    // it.
    void addBuiltin(FuncSymbol* builtin);
    // Script and imported functions in order of addition.
    const std::vector<std::unique_ptr<FuncSymbol>>& functions() const { return functions_; }

private:
    SymbolIndex<FuncSymbol> byName_;
    SymbolIndex<FuncSymbol> builtins_;
    std::vector<std::unique_ptr<FuncSymbol>> functions_;
};

// The classes of a compilation and the two root classes "Object" (index -1) and "Collectable" (index -2).
class ClassTable {
public:
    ClassTable();
    // Unlinks the classes from their parents, which may outlive the table (host types of a command set).
    ~ClassTable();
    ClassTable(const ClassTable&) = delete;
    ClassTable& operator=(const ClassTable&) = delete;
    // Gives the class its index (the next class index of its imported module, or the table's size before adding
    // it) and takes it unless its name is taken (then false, the class stays with the caller).
    bool add(std::unique_ptr<ClassSymbol>& cls);
    // "Object" and "Collectable" (any case) are the roots; other names are looked up among the classes.
    ClassSymbol* find(std::string_view name);
    ClassSymbol& objectClass() { return object_; }
    ClassSymbol& collectableClass() { return collectable_; }
    // Classes in order of addition.
    const std::vector<std::unique_ptr<ClassSymbol>>& classes() const { return classes_; }

private:
    ClassSymbol object_;
    ClassSymbol collectable_;
    NameHashMap<ClassSymbol*> byName_;
    std::vector<std::unique_ptr<ClassSymbol>> classes_;
};

// The modules a compilation imports, numbered in order of registration.
class ImportedModuleTable {
public:
    // Registers the module with the next module index and returns it; a name already registered returns the
    // record of that name.
    ImportedModule& add(std::string_view name);
    ImportedModule* find(std::string_view name) const;
    // Records in order of registration.
    const std::vector<std::unique_ptr<ImportedModule>>& modules() const { return modules_; }

private:
    NameHashMap<ImportedModule*> byName_;
    std::vector<std::unique_ptr<ImportedModule>> modules_;
};

// One virtual-method slot: the top-most declaration of a method name and the slot's number.
struct MethodSlot {
    FuncSymbol* rootMethod = nullptr;
    int32_t first = 0;  // for the module builder
    int32_t second = 0;
    int32_t index = 0;
};

class MethodSlotTable {
public:
    // The slot of the method's root (the own method of that name of the top-most ancestor that declares it);
    // overrides share their root's slot. Slots are numbered in order of first request.
    MethodSlot& slotOf(FuncSymbol& method);
    int count() const { return static_cast<int>(slots_.size()); }
    // The slots in the order of their numbers.
    std::vector<const MethodSlot*> inOrder() const;

private:
    std::map<const FuncSymbol*, std::unique_ptr<MethodSlot>> slots_;
};

}  // namespace kestrel
