// The tables of one compilation: function and class numbering, imported modules, method slots.
#include "engine/compiler/compiler_tables.h"

namespace kestrel {

// ---- FunctionTable ----

bool FunctionTable::add(std::unique_ptr<FuncSymbol>& function) {
    // A taken name returns before numbering, so a refused function uses up no index.
    if (byName_.insert(function.get()) != nullptr) return false;
    // Script indexes start at 1 and count imported entries too: after one imported function, the
    // next script function gets 2.
    function->functionIndex = function->importedModule ? function->importedModule->nextFunctionIndex++
                                                       : static_cast<int32_t>(functions_.size() + 1);
    functions_.push_back(std::move(function));
    return true;
}

FuncSymbol* FunctionTable::find(std::string_view name) const {
    if (FuncSymbol* function = byName_.find(name)) return function;
    return builtins_.find(name);
}

void FunctionTable::addBuiltin(FuncSymbol* builtin) { builtins_.assign(builtin); }


// ---- ClassTable ----

ClassTable::ClassTable() : object_("Object", "", -1), collectable_("Collectable", "", -1, &object_) {
    // Negative indexes keep the roots apart from added classes, whose own numbering starts at 0.
    object_.index = -1;
    collectable_.index = -2;
    object_.notYetDefined = false;
    collectable_.notYetDefined = false;
}

bool ClassTable::add(std::unique_ptr<ClassSymbol>& cls) {
    // Numbered before the name check: a refused class has its index set too, and an imported one
    // has advanced its module's counter.
    cls->index = cls->importedModule ? cls->importedModule->nextClassIndex++ : static_cast<int32_t>(classes_.size());
    if (byName_.count(cls->name)) return false;
    byName_.emplace(cls->name, cls.get());
    classes_.push_back(std::move(cls));
    return true;
}

ClassSymbol* ClassTable::find(std::string_view name) {
    if (sameName(name, object_.name)) return &object_;
    if (sameName(name, collectable_.name)) return &collectable_;
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

ClassTable::~ClassTable() {
    // This body runs before the members are destroyed, so the classes and both roots still exist
    // while the links are cut.
    for (const auto& cls : classes_) cls->setParent(nullptr);
}

// ---- ImportedModuleTable ----

ImportedModule& ImportedModuleTable::add(std::string_view name) {
    if (ImportedModule* known = find(name)) return *known;
    auto record = std::make_unique<ImportedModule>(std::string(name));
    record->moduleIndex = static_cast<int32_t>(modules_.size());
    byName_.emplace(record->name, record.get());
    modules_.push_back(std::move(record));
    // The reference stays valid as the vector grows, because only the owning pointers move.
    return *modules_.back();
}

ImportedModule* ImportedModuleTable::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}


// ---- MethodSlotTable ----

MethodSlot& MethodSlotTable::slotOf(FuncSymbol& method) {
    FuncSymbol* root = &method;
    if (method.owner) {
        // The walk goes on after a match, so the last hit, nearest the top, wins. If A and C
        // declare Draw and C extends B extends A, C's Draw gets A's as root. A method without an
        // owner is its own root.
        for (const ClassSymbol* ancestor = method.owner->parent(); ancestor; ancestor = ancestor->parent()) {
            if (FuncSymbol* declared = ancestor->findOwnMethod(method.name)) root = declared;
        }
    }
    std::unique_ptr<MethodSlot>& slot = slots_[root];
    if (!slot) {
        slot = std::make_unique<MethodSlot>();
        slot->rootMethod = root;
        // The lookup above has already inserted the empty entry, so the size includes it: the
        // first slot gets 1 - 1 = 0.
        slot->index = static_cast<int32_t>(slots_.size() - 1);
    }
    return *slot;
}

std::vector<const MethodSlot*> MethodSlotTable::inOrder() const {
    std::vector<const MethodSlot*> ordered(slots_.size());
    // The map is ordered by pointer, not by number; the indexes run from 0 without gaps, so each
    // position is filled once.
    for (const auto& [root, slot] : slots_) ordered[static_cast<std::size_t>(slot->index)] = slot.get();
    return ordered;
}


}  // namespace kestrel
