// Command-set lookups and numbering: command ids for commands and host methods, class indices, global slots.
#include "engine/runtime/command_set.h"

namespace kestrel {

// Finds a set's symbols by name and gives commands, classes and globals the numbers under which
// the root set's tables hold them. A lookup asks the set itself and then, on request, its included
// sets depth first, so the first match in tree order wins. Numbering walks the tree twice: first
// for class indices, the pass that can fail, then to fill the tables, which are reached through
// rootSet whichever set declares the symbol. findBoundCommand relies on those tables and falls
// back on names when the number does not fit.
const CommandSetOptionName commandSetOptionNames[12] = {
    {"explicit", &CommandSetOptions::explicitDeclarations},
    {"classes", &CommandSetOptions::classes},
    {"serializing", &CommandSetOptions::serializing},
    {"scoping", &CommandSetOptions::scoping},
    {"annotations", &CommandSetOptions::annotations},
    {"properties", &CommandSetOptions::properties},
    {"typeInference", &CommandSetOptions::typeInference},
    {"assertions", &CommandSetOptions::assertions},
    {"customDebugger", &CommandSetOptions::customDebugger},
    {"funcpointers", &CommandSetOptions::funcpointers},
    {"reflection", &CommandSetOptions::reflection},
    {"altsyntax", &CommandSetOptions::altsyntax},
};

// A nested set is given the root of its enclosing set, so rootSet leads to the outermost set in
// one step at every depth.
CommandSet::CommandSet(std::string setName, CommandSet* root) : name(std::move(setName)), rootSet(root ? root : this) {}

CommandSet::~CommandSet() {
    // Every nested set after the set that includes it, then destroyed from the last: no destructor recurses.
    std::vector<std::unique_ptr<CommandSet>> nested = std::move(includedSets);
    // The vector grows while it is walked, so the loop goes by index and asks for the size again
    // each time.
    for (std::size_t i = 0; i < nested.size(); ++i) {
        // Growing may move the pointers in nested, but inner lies in a vector inside the
        // heap-allocated set, which stays where it is.
        for (std::unique_ptr<CommandSet>& inner : nested[i]->includedSets) nested.push_back(std::move(inner));
        // The moved-out pointers are null. Left in place, they would be followed by this set's own
        // destructor.
        nested[i]->includedSets.clear();
    }
    while (!nested.empty()) nested.pop_back();
}

namespace {

// The member pointer picks the map, so one search serves functions, classes and globals. The
// symbol found stays owned by its map.
template <class Symbol, class Member>
Symbol* findIn(const CommandSet& set, Member member, std::string_view name, bool searchIncluded) {
    const auto& map = set.*member;
    auto it = map.find(name);
    if (it != map.end()) return it->second.get();
    if (searchIncluded) {
        for (const auto& included : set.includedSets) {
            if (Symbol* found = findIn<Symbol>(*included, member, name, true)) return found;
        }
    }
    return nullptr;
}

}  // namespace

FuncSymbol* CommandSet::findFunction(std::string_view functionName, bool searchIncluded) const {
    return findIn<FuncSymbol>(*this, &CommandSet::functions, functionName, searchIncluded);
}

ClassSymbol* CommandSet::findClass(std::string_view className, bool searchIncluded) const {
    return findIn<ClassSymbol>(*this, &CommandSet::classes, className, searchIncluded);
}

VarSymbol* CommandSet::findVariable(std::string_view variableName, bool searchIncluded) const {
    return findIn<VarSymbol>(*this, &CommandSet::globals, variableName, searchIncluded);
}

bool CommandSet::assignCommandIds(int& functionCounter, int& classCounter, int& variableCounter,
                                  std::string& error) {
    // Class indices first, over the whole tree of sets: a class whose parent lies in an included set is only
    // numbered with its parent's subtree, which may come after the class's own set.
    if (!numberClasses(classCounter, error)) return false;
    // fillTables writes to classesByIndex without growing it, so the table must reach classCounter
    // before that call.
    if (rootSet->classesByIndex.size() < static_cast<size_t>(classCounter)) {
        rootSet->classesByIndex.resize(classCounter, nullptr);
    }
    fillTables(functionCounter, variableCounter);
    return true;
}

bool CommandSet::numberClasses(int& classCounter, std::string& error) {
    for (const auto& [className, cls] : classes) {
        if (cls->notYetDefined) {
            error = "Command set parse error: class '" + cls->name + "' not found in command set '" + name +
                    "' (line " + std::to_string(cls->line) + ")";
            return false;
        }
        // Only a class without a parent starts a numbering; its descendants get their indices from
        // numberSubtree. The test for -1 passes over a class that already has one.
        if (!cls->parent() && cls->index == -1) classCounter = cls->numberSubtree(classCounter);
    }
    for (const auto& included : includedSets) {
        if (!included->numberClasses(classCounter, error)) return false;
    }
    return true;
}

// Numbers this set's functions, then its methods, then goes on into the included sets with the
// same counters. From zero, two functions and one method get ids 256, 257 and 258, and the next
// command in an included set gets 259.
void CommandSet::fillTables(int& functionCounter, int& variableCounter) {
    auto addCommand = [&](FuncSymbol& function) {
        function.functionIndex = commandIdBase + functionCounter;
        auto& table = rootSet->commandsById;
        if (table.size() <= static_cast<size_t>(functionCounter)) table.resize(functionCounter + 1, nullptr);
        table[functionCounter++] = &function;
    };
    for (const auto& [functionName, function] : functions) addCommand(*function);
    for (const auto& [className, cls] : classes) {
        for (const auto& method : cls->methods) addCommand(*method);
    }
    for (const auto& [className, cls] : classes) {
        if (cls->index >= 0) rootSet->classesByIndex[cls->index] = cls.get();
    }
    for (const auto& [variableName, variable] : globals) {
        variable->slot = variableCounter;
        auto& table = rootSet->globalsBySlot;
        if (table.size() <= static_cast<size_t>(variableCounter)) table.resize(variableCounter + 1, nullptr);
        table[variableCounter++] = variable.get();
    }
    for (const auto& included : includedSets) included->fillTables(functionCounter, variableCounter);
}

// The id only suggests where to look: 258 tries entry 2 of the root's table. An id outside the
// table, or an entry of another name, leads to the search by name.
FuncSymbol* CommandSet::findBoundCommand(int32_t idHint, const std::string& internalFullName) {
    const int32_t hinted = idHint - commandIdBase;
    if (hinted >= 0 && static_cast<std::size_t>(hinted) < rootSet->commandsById.size()) {
        FuncSymbol* numbered = rootSet->commandsById[static_cast<std::size_t>(hinted)];
        if (numbered && numbered->internalFullName() == internalFullName) return numbered;
    }
    return findFunctionByName(internalFullName, true);
}

FuncSymbol* CommandSet::findFunctionByName(std::string_view internalFullName, bool searchIncluded) const {
    const auto found = commandsByInternalFullName.find(internalFullName);
    if (found != commandsByInternalFullName.end()) return found->second;
    if (searchIncluded) {
        for (const auto& included : includedSets) {
            if (FuncSymbol* command = included->findFunctionByName(internalFullName, true)) return command;
        }
    }
    return nullptr;
}

}  // namespace kestrel
