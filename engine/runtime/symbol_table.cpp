// Symbol records and the Scope: name comparison, slots per value class, full names and signatures, field
// layout, the class tree, methods and property pairing.
#include "engine/runtime/symbol_table.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <new>

namespace kestrel {

namespace {

// Tests the length first, so the substr below stays inside text. An empty prefix matches, and case
// is ignored: "GetSize" starts with "get".
bool startsWithName(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameName(text.substr(0, prefix.size()), prefix);
}

// The string is sized by signatureLength() and then filled in place, so writeSignature() has to
// write exactly that many characters.
std::string signatureEncoding(const FuncSymbolBase& function) {
    std::string text(function.signatureLength(), '\0');
    function.writeSignature(text.data());
    return text;
}

}  // namespace

// Compares folded bytes up to the shorter length; the first difference decides. If there is none,
// the shorter name sorts first: "Ab" against "abc" gives -1. Bytes are compared unsigned, so those
// above 127 sort after ASCII.
int compareNames(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = foldNameChar(a[i]);
        const unsigned char cb = foldNameChar(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool sameName(std::string_view a, std::string_view b) {
    // Folding never changes a name's length, so names of different length cannot match, and the
    // loop may index both by the same i.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (foldNameChar(a[i]) != foldNameChar(b[i])) return false;
    }
    return true;
}

// Host types and function pointers share the int slots. Void and unresolved types give -1 even
// with dimensions, so callers must test for a negative result before indexing a SlotCounts with
// it.
int valueClassOf(const TypeDesc& type) {
    int scalar;
    switch (type.kind) {
        case kTypeInt:
        case kTypeHostType:
        case kTypeFunctionPointer: scalar = VALUE_INT; break;
        case kTypeFloat: scalar = VALUE_FLOAT; break;
        case kTypeString: scalar = VALUE_STRING; break;
        case kTypeScriptClass: scalar = VALUE_OBJECT; break;
        default: return -1;
    }
    // The array classes follow the scalar ones in the same order, so adding VALUE_INT_ARRAY (4)
    // maps each scalar to its array: a string array is 2 + 4 = 6, VALUE_STRING_ARRAY. Reordering
    // ValueClass breaks this.
    return type.dimensionCount > 0 ? scalar + VALUE_INT_ARRAY : scalar;
}

// ---- HeldType ----

namespace {

// The shared descriptors of plain types: every kind with up to kSharedDimensions dimensions.
constexpr int32_t kSharedDimensions = 3;
// Counts both ends of the range, so the kinds from kTypeUnresolved to kTypeFunctionPointer must
// stay consecutive. Row 0 belongs to kTypeUnresolved.
constexpr int32_t kSharedKinds = kTypeFunctionPointer - kTypeUnresolved + 1;
using SharedTypes = std::array<std::array<TypeDesc, kSharedDimensions + 1>, kSharedKinds>;

// Made in static storage once and never destroyed: the types of engine-wide symbols may go after the program's
// static objects, and the set takes no heap block.
const SharedTypes& sharedTypes() {
    alignas(SharedTypes) static unsigned char storage[sizeof(SharedTypes)];
    static const SharedTypes* const types = [] {
        // Placement new builds the table inside the static bytes. No destructor is registered for
        // it, so holders destroyed late in shutdown can still read their descriptors.
        auto* made = new (storage) SharedTypes();
        for (int32_t kind = 0; kind < kSharedKinds; ++kind) {
            for (int32_t dimensions = 0; dimensions <= kSharedDimensions; ++dimensions) {
                TypeDesc& type = (*made)[static_cast<std::size_t>(kind)][static_cast<std::size_t>(dimensions)];
                type.kind = kind + kTypeUnresolved;
                type.dimensionCount = dimensions;
            }
        }
        return made;
    }();
    return *types;
}

// The shared descriptor equal to the type, or none.
const TypeDesc* sharedType(const TypeDesc& type) {
    // A class, a signature or explicit sizes make a type individual. The table holds just kind and
    // dimension count, so sharing such a type would lose that part.
    const bool plain = type.classSymbol == nullptr && type.signature == nullptr && type.dimensionSizes.empty();
    if (!plain || type.kind < kTypeUnresolved || type.kind > kTypeFunctionPointer || type.dimensionCount < 0 ||
        type.dimensionCount > kSharedDimensions) {
        return nullptr;
    }
    // The row is the kind's distance from kTypeUnresolved and the column is the dimension count;
    // the range tests above keep both inside the table.
    return &sharedTypes()[static_cast<std::size_t>(type.kind - kTypeUnresolved)]
                         [static_cast<std::size_t>(type.dimensionCount)];
}

}  // namespace

HeldType::HeldType() : type_(sharedType(TypeDesc())) {}

// Ownership is not stored but read from the address: a pointer outside the shared table is the
// holder's own block. std::less is used because the built-in < gives no guaranteed order for
// pointers into unrelated objects.
bool HeldType::hasOwn() const {
    const SharedTypes& shared = sharedTypes();
    const std::less<const TypeDesc*> before;
    return before(type_, &shared.front().front()) || !before(type_, &shared.back().back() + 1);
}

// Leaves type_ pointing at the released block, so a caller must set it anew at once, as set()
// does, or be the destructor. For a shared descriptor it does nothing.
void HeldType::releaseOwn() {
    if (!hasOwn()) return;
    auto* own = const_cast<TypeDesc*>(type_);
    own->~TypeDesc();
    SymbolAllocator<TypeDesc>().deallocate(own, 1);
}

// The type comes by value, so passing the holder's own get() is fine: the copy exists before the
// old descriptor is released. An existing own block is reused when the new type cannot be shared.
void HeldType::set(TypeDesc type) {
    if (const TypeDesc* shared = sharedType(type)) {
        releaseOwn();
        type_ = shared;
    } else {
        own() = std::move(type);
    }
}

TypeDesc& HeldType::own() {
    // Copies the shared descriptor before handing out write access; a change made in the table
    // itself would show in all holders of that type.
    if (!hasOwn()) type_ = new (SymbolAllocator<TypeDesc>().allocate(1)) TypeDesc(*type_);
    return *const_cast<TypeDesc*>(type_);
}

// ---- FuncSymbol ----

FuncSymbol::FuncSymbol(std::string functionName, TypeDesc resultType, std::string desc, int32_t sourceLine)
    : line(sourceLine), name(functionName), result_(std::move(resultType)) {
    // An empty description makes no side record, which keeps the common function small;
    // description() then returns an empty string.
    if (!desc.empty()) extras().description = std::move(desc);
}

FuncSymbol::Extras& FuncSymbol::extras() {
    if (!extras_) extras_ = std::make_unique<Extras>();
    return *extras_;
}

const VarDefault& FuncSymbol::parameterDefault(int i) const {
    static const VarDefault none;
    // The defaults table is either empty or has one entry per parameter, so once it exists any
    // valid parameter index can be used on it.
    return extras_ && !extras_->parameterDefaults.empty() ? extras_->parameterDefaults[static_cast<std::size_t>(i)]
                                                           : none;
}

// Each value class counts from 0 by itself: parameters int, string, int get slots 0, 0, 1. A
// parameter without a value class gets -1 and uses up no number.
std::vector<int32_t> FuncSymbol::parameterSlots() const {
    std::vector<int32_t> slots;
    slots.reserve(parameters_.size());
    SlotCounts next{};
    for (const FuncParameter& parameter : parameters_) {
        const int valueClass = valueClassOf(parameter.type.get());
        slots.push_back(valueClass < 0 ? -1 : next[static_cast<std::size_t>(valueClass)]++);
    }
    return slots;
}

// Consumes the variables: their types are moved out and the symbols are destroyed on return. Their
// slots are not kept, since parameterSlots() works them out again from the order.
void FuncSymbol::setParameters(std::vector<std::unique_ptr<VarSymbol>> variables) {
    Parameters parameters(variables.size());
    FixedArray<VarDefault> defaults;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        VarSymbol& variable = *variables[i];
        parameters[i].type.set(std::move(variable.type));
        parameters[i].name = variable.name;
        if (!variable.hasValue()) continue;
        // Made at the first default but sized for all parameters, so that the index matches the
        // parameter. If just the third of three has a default, the first two hold zeros and no
        // text.
        if (defaults.empty()) defaults = FixedArray<VarDefault>(variables.size());
        defaults[i] = variable.value();
    }
    parameters_ = std::move(parameters);
    if (!defaults.empty()) {
        extras().parameterDefaults = std::move(defaults);
    } else if (extras_) {
        // Drops the defaults of an earlier parameter list, which would otherwise be read for the
        // new parameters by index.
        extras_->parameterDefaults = {};
    }
}

std::vector<std::unique_ptr<VarSymbol>> FuncSymbol::parameterVariables() const {
    const std::vector<int32_t> slots = parameterSlots();
    const bool defaults = extras_ && !extras_->parameterDefaults.empty();
    std::vector<std::unique_ptr<VarSymbol>> variables;
    variables.reserve(parameters_.size());
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const FuncParameter& parameter = parameters_[i];
        auto variable = std::make_unique<VarSymbol>(parameter.name.str(), parameter.type.get(), STORAGE_LOCAL);
        variable->slot = slots[i];
        if (defaults) variable->setValue() = extras_->parameterDefaults[i];
        variables.push_back(std::move(variable));
    }
    return variables;
}

const std::string& FuncSymbol::description() const {
    static const std::string none;
    return extras_ ? extras_->description : none;
}

std::string_view FuncSymbol::internalName() const {
    return extras_ && extras_->internalName ? std::string_view(*extras_->internalName) : name.view();
}

void FuncSymbol::setInternalName(std::string internal) {
    // An internal name equal to the name is stored as none, so internalName() falls back to the
    // name. The side record is not created just to say so.
    if (internal == name) {
        if (extras_) extras_->internalName.reset();
    } else {
        extras().internalName = std::move(internal);
    }
}

const std::string& FuncSymbol::fullName() {
    Extras& kept = extras();
    // An empty string marks a name not built yet. Later calls return the kept text without looking
    // at the name, owner or parameters again.
    if (kept.fullName.empty()) {
        std::string prefix = owner ? owner->name + "." + name.str() : name.str();
        // Remembers where the signature starts, for signatureText(): owner "Foo" and name "bar"
        // give the prefix "Foo.bar" and the position 7.
        kept.fullNamePrefix = prefix.size();
        kept.fullName = prefix + signatureEncoding(*this);
    }
    return kept.fullName;
}

const std::string& FuncSymbol::internalFullName() {
    Extras& kept = extras();
    if (kept.internalFullName.empty()) {
        std::string prefix = owner ? owner->internalName + "." + std::string(internalName()) : std::string(internalName());
        kept.internalFullName = prefix + signatureEncoding(*this);
    }
    return kept.internalFullName;
}

std::string FuncSymbol::signatureText() {
    const std::string& full = fullName();
    // extras_ can be read without a test because fullName() has just created it and set the prefix
    // length.
    return full.substr(extras_->fullNamePrefix);
}

bool FuncSymbol::sameSignature(const FuncSymbol& other) const {
    if (!resultType().equals(other.resultType()) || parameterCount() != other.parameterCount()) return false;
    // A method's receiver comes last and is left out, so methods of two classes can match although
    // their receiver types differ. Parameter names and defaults play no part.
    const int compared = isMethod ? parameterCount() - 1 : parameterCount();
    for (int i = 0; i < compared; ++i) {
        if (!parameterType(i).equals(other.parameterType(i))) return false;
    }
    return true;
}

// The receiver counts as a parameter, so a getter needs that one and nothing else without a
// default. The prefix matches in any case, and at least two characters must follow it.
bool FuncSymbol::isPropertyGetter() const {
    return name.size() >= 5 && startsWithName(name, "get") && parameterCount() - defaultCount == 1 &&
           resultType().kind != kTypeVoid;
}

// Needs the receiver and one value without defaults. Unlike for a getter, the result type does not
// matter.
bool FuncSymbol::isPropertySetter() const {
    return name.size() >= 5 && startsWithName(name, "set") && parameterCount() - defaultCount == 2;
}

// ---- VarDecl ----

int VarDecl::objectOffset() const {
    const ClassSymbol* parent = owner ? owner->parent() : nullptr;
    // With 8 bytes of ancestor fields, a field at own offset 4 lies at 12. It is computed on each
    // call, so it follows later changes to the ancestors' layouts or to the parent.
    return ownOffset + (parent ? parent->totalFieldSize() : 0);
}

// ---- ClassSymbol ----

ClassSymbol::ClassSymbol(std::string className, std::string desc, int32_t sourceLine, ClassSymbol* parentClass)
    : ClassSymbolBase(std::move(className)), line(sourceLine), description(std::move(desc)) {
    internalName = name;
    setParent(parentClass);
}

// Unlinks from the old parent first, so a class is listed under one parent at a time. The parent
// chain must never lead back to this class: the walks along it end at a null parent.
void ClassSymbol::setParent(ClassSymbol* parentClass) {
    if (parent_) {
        auto& siblings = parent_->subclasses_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parentClass;
    if (parent_) parent_->subclasses_.insert(parent_->subclasses_.begin(), this);
}

void ClassSymbol::addField(std::unique_ptr<VarDecl> field) {
    fields.push_back(std::move(field));
    layoutFields();
}

// Starts from zero each time, so it can be repeated after any change to the list. Fields int,
// string, int get offsets 0, 4, 8 and make 12 bytes.
void ClassSymbol::layoutFields() {
    ownFieldBytes = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        VarDecl& field = *fields[i];
        field.owner = this;
        field.index = static_cast<int32_t>(i);
        field.ownOffset = ownFieldBytes;
        const bool hasValue = field.type.kind >= kTypeInt && field.type.kind <= kTypeFunctionPointer;
        // A field of another kind without dimensions takes no bytes, so the next field gets the
        // same offset.
        if (field.type.dimensionCount > 0 || hasValue) ownFieldBytes += 4;
    }
}

int ClassSymbol::totalFieldSize() const {
    int total = 0;
    for (const ClassSymbol* c = this; c; c = c->parent_) total += c->ownFieldBytes;
    return total;
}

int ClassSymbol::totalPropertyCount() const {
    int total = 0;
    for (const ClassSymbol* c = this; c; c = c->parent_) total += c->ownPropertyCount;
    return total;
}

int ClassSymbol::countSubtree() const {
    int count = 0;
    std::vector<const ClassSymbol*> pending{this};
    while (!pending.empty()) {
        const ClassSymbol* c = pending.back();
        pending.pop_back();
        ++count;
        // The visiting order does not matter for a count, so the subclasses are pushed as they are
        // listed.
        pending.insert(pending.end(), c->subclasses_.begin(), c->subclasses_.end());
    }
    return count;
}

int ClassSymbol::numberSubtree(int firstIndex) {
    // Pre-order, subclasses newest first; an explicit stack keeps deep trees off the call stack.
    int next = firstIndex;
    std::vector<ClassSymbol*> pending{this};
    while (!pending.empty()) {
        ClassSymbol* c = pending.back();
        pending.pop_back();
        c->index = next++;
        // Pushed in reverse because the stack pops the last one first. With subclasses listed B, A
        // and a first index of 5, the class gets 5, B gets 6 and A follows after B's whole
        // subtree.
        pending.insert(pending.end(), c->subclasses_.rbegin(), c->subclasses_.rend());
    }
    return next;
}

bool ClassSymbol::isSubclassOf(const ClassSymbol* other) const {
    for (const ClassSymbol* c = this; c; c = c->parent_) {
        if (c == other) return true;
    }
    return false;
}

bool ClassSymbol::isCollectable() const {
    for (const ClassSymbol* c = this; c; c = c->parent_) {
        // The name alone is not enough: the class must also have the index -2, so a class that
        // merely shares the name does not count.
        if (c->index == -2 && sameName(c->name, "Collectable")) return true;
    }
    return false;
}

FuncSymbol* ClassSymbol::findOwnMethod(std::string_view methodName) const {
    for (const auto& method : methods) {
        if (sameName(method->name, methodName)) return method.get();
    }
    return nullptr;
}

// Searches from this class upwards, so a method declared here hides one of the same name in an
// ancestor.
FuncSymbol* ClassSymbol::findMethod(std::string_view methodName) const {
    for (const ClassSymbol* c = this; c; c = c->parent_) {
        if (FuncSymbol* method = c->findOwnMethod(methodName)) return method;
    }
    return nullptr;
}

// The nearest class wins here too, and within a class the field declared first.
VarDecl* ClassSymbol::findField(std::string_view fieldName) const {
    for (const ClassSymbol* c = this; c; c = c->parent_) {
        for (const auto& field : c->fields) {
            if (sameName(field->name, fieldName)) return field.get();
        }
    }
    return nullptr;
}

bool ClassSymbol::addMethod(std::unique_ptr<FuncSymbol>& method) {
    // Looks at this class alone, so a method may have the name of an inherited one. Testing first
    // means a refused method takes no index from the imported module.
    if (findOwnMethod(method->name)) return false;
    method->owner = this;
    if (importedModule) method->functionIndex = importedModule->nextFunctionIndex++;
    methods.push_back(std::move(method));
    return true;
}

// Adds to ownPropertyCount without resetting it, so a second run on the same class would hand out
// higher indices. After a mismatch, the accessors handled earlier keep the indices they were
// given.
bool ClassSymbol::checkProperties(std::string& error, int32_t* errorLine) {
    std::map<std::string, FuncSymbol*> properties;  // exact names: getters and setters pair case-sensitively
    for (const auto& method : methods) {
        if (!method->isPropertyGetter() && !method->isPropertySetter()) continue;
        if (parent_) {
            if (const FuncSymbol* inherited = parent_->findMethod(method->name)) {
                // An accessor that redefines an inherited one keeps its property index and does
                // not add to this class's count.
                method->propertyIndex = inherited->propertyIndex;
                continue;
            }
        }
        const std::string propertyName(method->name.view().substr(3));
        auto known = properties.find(propertyName);
        if (known == properties.end()) {
            // Own properties are numbered after those of all ancestors: with 3 inherited, the
            // first new one gets 3 and the next 4. The second accessor of a pair takes the index
            // of the first.
            method->propertyIndex = ownPropertyCount + (parent_ ? parent_->totalPropertyCount() : 0);
            ++ownPropertyCount;
            properties.emplace(propertyName, method.get());
        } else if (known->second->accessLevel == method->accessLevel) {
            method->propertyIndex = known->second->propertyIndex;
        } else {
            error = "Protection level mismatch for getter and setter of property '" + propertyName + "'";
            if (errorLine) *errorLine = method->line;
            return false;
        }
    }
    return true;
}

// ---- Scope ----

Scope::NameEntry& Scope::enter(std::string_view name) {
    // Keeps at least half the slots empty, which is what ends a probe for a missing name. 16 slots
    // serve 8 names; the ninth doubles them to 32. The first call makes the table, as probe()
    // cannot run on an empty one.
    if (2 * (entries_.size() + 1) > slots_.size()) {
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), NameSlot{});
        nameMask_ = slots_.size() - 1;
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            // Folding changes only bit 5, which the hash sets anyway: the folded name hashes as the name did.
            const uint64_t hash = nameHash(foldedName(entries_[index]));
            std::size_t at = firstProbe(hash, nameMask_);
            while (slots_[at].entry != 0) at = (at + 1) & nameMask_;
            // No names are compared here: the entries are already distinct, so the first empty
            // slot will do. The index is stored plus one because 0 marks an empty slot.
            slots_[at] = {static_cast<uint32_t>(hash), static_cast<uint32_t>(index + 1)};
        }
    }
    const uint64_t hash = nameHash(name);
    // Must come after the growth above, which replaces the slots this reference points into.
    NameSlot& slot = const_cast<NameSlot&>(probe(name, hash));
    if (slot.entry == 0) {
        NameEntry& entry = entries_.emplace_back();
        // A position instead of a pointer, since the text may move as it grows.
        entry.nameStart = static_cast<uint32_t>(foldedNames_.size());
        entry.nameLength = static_cast<uint32_t>(name.size());
        for (const char c : name) foldedNames_ += static_cast<char>(foldNameChar(c));
        slot = {static_cast<uint32_t>(hash), static_cast<uint32_t>(entries_.size())};
    }
    // The reference holds until the next enter(), which may move the entries.
    return entries_[slot.entry - 1];
}

bool Scope::addVariable(std::unique_ptr<VarSymbol>& symbol, bool noInsert) {
    VarSymbol& s = *symbol;
    if (s.storageClass == STORAGE_LOCAL && !noInsert) {
        // The symbol is moved into the list after it has been accepted, so a refused one stays
        // with the caller. The entry points at the symbol itself, which the move of its unique_ptr
        // leaves in place.
        if (!addKeptLocal(s)) return false;
        locals_.push_back(std::move(symbol));
        return true;
    }
    Meanings* meanings = nullptr;
    if (!noInsert) {
        meanings = &enter(s.name).meanings;
        // A new global or constant clashes with a local of the current part and with any global or
        // constant, so the one pointer can serve both kinds.
        if (currentLocal(*meanings) || meanings->globalOrConstant) return false;
    }
    const int valueClass = valueClassOf(s.type);
    switch (s.storageClass) {
        case STORAGE_LOCAL:
            if (valueClass >= 0) s.slot = localCounters_[valueClass]++;
            locals_.push_back(std::move(symbol));
            return true;
        case STORAGE_CONSTANT:
            // Constants are numbered by a single running count, not per value class.
            s.slot = constantCount_;
            if (meanings) {
                meanings->globalOrConstant = &s;
                ++constantCount_;
            }
            constants_.push_back(std::move(symbol));
            return true;
        case STORAGE_GLOBAL:
            if (valueClass >= 0) s.slot = globalCounters_[valueClass]++;
            if (meanings) meanings->globalOrConstant = &s;
            globals_.push_back(std::move(symbol));
            return true;
        default: return true;
    }
}

bool Scope::addKeptLocal(VarSymbol& local) {
    NameEntry& entry = enter(local.name);
    // A local may hide a global, since findVariable() looks at locals first, but it may not hide a
    // constant.
    if (currentLocal(entry.meanings) || isConstant(entry.meanings)) return false;
    const int valueClass = valueClassOf(local.type);
    if (valueClass >= 0) local.slot = localCounters_[valueClass]++;
    currentLocal(entry.meanings) = &local;
    // Noted by index, as entries may move when later names are entered. Main program locals are
    // not noted, so they survive forgetFunctionLocals().
    if (inFunction_) functionNames_.push_back(static_cast<uint32_t>(&entry - entries_.data()));
    return true;
}

void Scope::forgetFunctionLocals() {
    // Visits just the names the function used, not the whole table. The entries stay, and so do
    // the main locals, globals and constants they name.
    for (const uint32_t index : functionNames_) entries_[index].meanings.functionLocal = nullptr;
    functionNames_.clear();
}

void Scope::beginFunction() {
    // Globals and constants keep their lists across functions: the lists own their symbols.
    savedLocalCounters_ = localCounters_;
    // The main program's locals wait in savedLocals_; the function's go to the room the last function left.
    savedLocals_.swap(locals_);
    locals_.clear();
    // The function's slots start from 0 in each class. There is one set of saved counters and
    // locals, so functions cannot nest: endFunction() has to come before the next beginFunction().
    localCounters_ = {};
    forgetFunctionLocals();
    inFunction_ = true;
}

void Scope::endFunction() {
    // Comes before the list is cleared, so that no name is left pointing at a destroyed local.
    forgetFunctionLocals();
    locals_.clear();
    // The list was emptied first, so the swap brings the main program's locals back and leaves
    // savedLocals_ empty, with its room kept for the next function.
    locals_.swap(savedLocals_);
    localCounters_ = savedLocalCounters_;
    inFunction_ = false;
}

// Names and slot counters stay as they are, so the taken locals can still be found by name. The
// new owner must keep them alive until endFunction() forgets them.
std::vector<std::unique_ptr<VarSymbol>> Scope::takeLocals() {
    // A list of their own size: the scope keeps its room for the next function's locals.
    std::vector<std::unique_ptr<VarSymbol>> taken(std::make_move_iterator(locals_.begin()),
                                                  std::make_move_iterator(locals_.end()));
    locals_.clear();
    return taken;
}

}  // namespace kestrel
