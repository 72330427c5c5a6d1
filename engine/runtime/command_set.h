// A command set: the host's declaration of its commands, host types, globals, constants, interface functions and
// language options, parsed from command-set text, numbered for the host's invoker, and printable as text again.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/handle_registry.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

// The language options a command set gives every script compiled against it.
struct CommandSetOptions {
    bool explicitDeclarations = false;
    bool classes = false;
    bool serializing = false;
    bool scoping = false;
    bool annotations = false;
    bool properties = false;
    bool typeInference = false;
    bool assertions = false;
    bool customDebugger = false;
    bool funcpointers = false;
    bool reflection = false;
    bool altsyntax = false;
    // "!heapLimit" and a number: the most memory, in megabytes, the engine's script heap may hold while a context
    // made for the set is selected (script_heap.h); 0 when the set gives none.
    int32_t heapLimitMegabytes = 0;
};

inline constexpr const char* kHeapLimitOptionName = "heapLimit";

// Option names as written after "!", in the order the writer prints them.
struct CommandSetOptionName {
    const char* name;
    bool CommandSetOptions::*flag;
};
extern const CommandSetOptionName commandSetOptionNames[12];

// First command id; command n of the numbering has id commandIdBase + n.
constexpr int commandIdBase = 256;

class CommandSet {
public:
    // A set that is not nested is its own root.
    explicit CommandSet(std::string setName, CommandSet* root = nullptr);
    // The included sets go first, innermost first, one by one: sets may nest hundreds deep.
    ~CommandSet();
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    std::string name;
    CommandSetOptions options;
    CommandSet* rootSet;
    // The engine made the set for its own use and keeps it: KRL_DeleteCommandSet refuses its handle.
    bool keptByEngine = false;
    Scope scope;  // gives parameters their slots while a parameter list is read
    // Every function and method of this set by internal full name (the first entry of a key stays); not owning.
    NameMap<FuncSymbol*> commandsByInternalFullName;
    NameMap<std::unique_ptr<FuncSymbol>> functions;           // commands
    NameMap<std::unique_ptr<ClassSymbol>> classes;            // types declared or referenced here
    NameMap<std::unique_ptr<VarSymbol>> globals;              // globals and constants
    NameMap<std::unique_ptr<FuncSymbol>> interfaceFunctions;  // "EntryPoint" functions
    // Root set only: the numbering's tables.
    std::vector<FuncSymbol*> commandsById;   // entry n: command id commandIdBase + n
    std::vector<ClassSymbol*> classesByIndex;
    std::vector<VarSymbol*> globalsBySlot;
    std::vector<std::unique_ptr<CommandSet>> includedSets;  // nested sets in declaration order

    // Lookups by name without regard to case; with searchIncluded the included sets are asked in order when the
    // name is not in this set (never the enclosing set).
    FuncSymbol* findFunction(std::string_view functionName, bool searchIncluded) const;
    ClassSymbol* findClass(std::string_view className, bool searchIncluded) const;
    VarSymbol* findVariable(std::string_view variableName, bool searchIncluded) const;
    // The function or method of that internal full name (case ignored), here or, with searchIncluded, in the
    // included sets in order.
    FuncSymbol* findFunctionByName(std::string_view internalFullName, bool searchIncluded) const;
    // The command a module's command binding stands for: the one numbered with the binding's id when its internal
    // full name is the binding's, byte for byte, else findFunctionByName with the included sets; none when the set
    // has no such command.
    FuncSymbol* findBoundCommand(int32_t idHint, const std::string& internalFullName);

    // Numbers commands and methods (ids from commandIdBase), classes and globals of this set and its included
    // sets into the root's tables. The counters are shared by the whole numbering. False, with the message,
    // when a class was referenced but never defined.
    bool assignCommandIds(int& functionCounter, int& classCounter, int& variableCounter, std::string& error);

    // Prints the set as command-set text: a summary without parameter names, defaults, constant values,
    // interface functions and "Abstract", but with the host's own names and the class tree, so that the text read
    // back numbers commands and classes as this set does and binds commands by the same names.
    void writeText(std::string& out) const;
    void writeOptions(std::string& out) const;
    std::string writeToString() const;

private:
    bool numberClasses(int& classCounter, std::string& error);
    void writeClasses(std::string& out) const;
    void fillTables(int& functionCounter, int& variableCounter);
};

// Outcome of parsing: the set, or the error code and message that the engine's last error takes.
struct CommandSetResult {
    std::unique_ptr<CommandSet> set;
    int errorCode = 0;
    std::string errorMessage;
};

// Resolves the name of a command-set file (a loaded set or an Include line) to a path that exists, or nothing.
using CommandSetFileResolver = std::function<std::optional<std::string>(const std::string& name)>;

// Parses a command-set text and numbers the set.
CommandSetResult createCommandSetFromText(std::string_view text, const CommandSetFileResolver& resolver);
// Resolves the name, reads the file and parses it as createCommandSetFromText does.
CommandSetResult loadCommandSetFile(const std::string& fileName, const CommandSetFileResolver& resolver);

}  // namespace kestrel
