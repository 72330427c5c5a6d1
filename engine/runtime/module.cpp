// Module records: construction, the function table and its queries, global information, variable records from
// types, and the limits of the module file format.
#include "engine/runtime/module.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace kestrel {

namespace {
// Turns the compiler's types and symbols into the records a module keeps, finds functions and
// classes in them by number or name, and tells whether the module's counts fit its file.
// VarRecord::fromType and FunctionSignature::fromSymbol call each other, so a function pointer
// that takes function pointers is recorded at every depth. A new Module has tables of their full
// size with empty entries, which setFunction and others fill by index, so the lookups and checks
// here allow for null records.
const std::string kNoName;

// The module file keeps these counts in 16 bits, and class indexes in 16 signed bits.
constexpr int32_t kFileCountLimit = 65535;
constexpr int32_t kFileClassLimit = 32767;

}  // namespace

// The type code holds either one of the negative codes or a class index from 0 up, so the two
// cannot be mixed up. An array of strings, for instance, becomes VAR_TYPE_STRING with the
// VAR_ARRAY flag.
VarRecord VarRecord::fromType(const TypeDesc& type, int32_t slotIndex) {
    VarRecord record;
    record.slot = slotIndex;
    switch (type.kind) {
        case kTypeInt:
            record.typeCode = VAR_TYPE_INT;
            break;
        case kTypeFloat:
            record.typeCode = VAR_TYPE_FLOAT;
            break;
        case kTypeString:
            record.typeCode = VAR_TYPE_STRING;
            break;
        case kTypeFunctionPointer:
            record.typeCode = VAR_TYPE_FUNCTION_POINTER;
            // The signature gets an empty short name, so its full name is the encoding alone, and
            // its blocks come from the heap because no store is passed.
            if (type.signature) record.setSignature(FunctionSignature::fromSymbol("", *type.signature));
            break;
        case kTypeScriptClass:
        case kTypeHostType: {
            // Class symbols of types are always the symbol tables' ClassSymbols.
            const auto* cls = static_cast<const ClassSymbol*>(type.classSymbol);
            record.typeCode = cls ? cls->index : VAR_TYPE_NONE;
            if (type.kind == kTypeHostType) record.flags |= VAR_HOST_TYPE;
            // For a class of the own module the flag stays off and classModuleIndex keeps its -1;
            // otherwise the type code is an index in the imported module's table.
            if (cls && cls->importedModule) {
                record.flags |= VAR_IMPORTED_CLASS;
                record.classModuleIndex = cls->importedModule->moduleIndex;
            }
            break;
        }
        default:
            record.typeCode = VAR_TYPE_NONE;
            break;
    }
    // Only the fact of being an array is kept, not the number of dimensions: one and two
    // dimensions give equal records.
    if (type.dimensionCount > 0) record.flags |= VAR_ARRAY;
    return record;
}

// The block is sized before the encoding is written, so signatureLength() must give exactly the
// number of characters that writeSignature() puts there. The signature's flags stay 0 here.
FunctionSignature FunctionSignature::fromSymbol(std::string_view shortName, const FuncSymbolBase& symbol,
                                                RecordStore* store) {
    FunctionSignature signature;
    // The full name is the short name with the signature's encoding written behind it.
    const std::size_t fullLength = shortName.size() + static_cast<std::size_t>(symbol.signatureLength());
    char* fullName = signature.makeNames(shortName, fullLength, store);
    std::memcpy(fullName, shortName.data(), shortName.size());
    symbol.writeSignature(fullName + shortName.size());
    signature.result = VarRecord::fromType(symbol.resultType(), -1);
    signature.parameters = FixedArray<VarRecord>(static_cast<std::size_t>(symbol.parameterCount()), store);
    for (int i = 0; i < symbol.parameterCount(); ++i) {
        // The slot is the parameter's position in the list, counted over all value classes
        // together.
        signature.parameters[static_cast<std::size_t>(i)] = VarRecord::fromType(symbol.parameterType(i), i);
    }
    return signature;
}

// The views must not point into this signature's own names, because makeNames replaces that block
// before it reads them.
void FunctionSignature::setNames(std::string_view shortName, std::string_view fullName, RecordStore* store) {
    std::memcpy(makeNames(shortName, fullName.size(), store), fullName.data(), fullName.size());
}

// A short name of 3 characters and a full name of 5 take 3 + 1 + 5 + 1 = 10 bytes, with NULs at 3
// and 9 and the full name from 4 on. fullLength() computes the 5 back as 10 - 3 - 2, so the block
// must have exactly this size.
char* FunctionSignature::makeNames(std::string_view shortName, std::size_t fullLength, RecordStore* store) {
    names_ = FixedArray<char>(shortName.size() + 1 + fullLength + 1, store);
    shortLength_ = static_cast<uint32_t>(shortName.size());
    char* names = names_.data();
    std::memcpy(names, shortName.data(), shortName.size());
    names[shortLength_] = '\0';
    names[shortLength_ + 1 + fullLength] = '\0';
    return names + shortLength_ + 1;
}

const FunctionSignature* VarRecord::signature() const { return detail_ ? detail_->signature.get() : nullptr; }

// A default value already set stays, but an earlier signature is destroyed, and with it references
// that setSignature or signature() gave out.
FunctionSignature& VarRecord::setSignature(FunctionSignature signature) {
    if (!detail_) detail_ = std::make_unique<VarDetail>();
    detail_->signature = std::make_unique<FunctionSignature>(std::move(signature));
    return *detail_->signature;
}

int32_t VarRecord::intDefault() const { return detail_ ? detail_->defaultValue.intValue : 0; }
float VarRecord::floatDefault() const { return detail_ ? detail_->defaultValue.floatValue : 0.0f; }
// Without a detail the reference goes to a string of static lifetime, not to a temporary.
const std::string& VarRecord::textDefault() const { return detail_ ? detail_->defaultValue.text : kNoName; }

VarDefault& VarRecord::setDefault() {
    if (!detail_) detail_ = std::make_unique<VarDetail>();
    return detail_->defaultValue;
}

// The type code VAR_TYPE_NONE gives -1 even when the array flag is set, since it returns before
// the flag is read.
int valueClassOfRecord(const VarRecord& record) {
    int base;
    switch (record.typeCode) {
        case VAR_TYPE_NONE: return -1;
        case VAR_TYPE_FLOAT: base = VALUE_FLOAT; break;
        case VAR_TYPE_STRING: base = VALUE_STRING; break;
        case VAR_TYPE_INT:
        case VAR_TYPE_FUNCTION_POINTER: base = VALUE_INT; break;
        // Objects of host types are held as ints, those of script classes as object references.
        default: base = (record.flags & VAR_HOST_TYPE) ? VALUE_INT : VALUE_OBJECT; break;  // a class index
    }
    // This sum needs VALUE_INT to be 0 and the array classes to follow VALUE_INT_ARRAY in the
    // order of the scalar ones.
    return (record.flags & VAR_ARRAY) ? VALUE_INT_ARRAY + base : base;
}

CallShape FunctionRecord::callShape() const {
    return CallShape{slotCounts.parameters(), valueClassOfRecord(signature.result)};
}

bool FunctionRecord::isDestructorName(std::string_view shortName) {
    constexpr std::string_view suffix = ".delete";
    // The length is tested first because the subtraction would wrap around for a name shorter than
    // the suffix. For "Foo.Delete", 10 - 7 = 3, so ".Delete" is compared.
    return shortName.size() >= suffix.size() && sameName(shortName.substr(shortName.size() - suffix.size()), suffix);
}

std::string_view FunctionRecord::localName(int i) const {
    // A negative number is turned away before the cast, which would make a huge index of it.
    return i >= 0 ? localNames.at(static_cast<std::size_t>(i)) : std::string_view();
}

Module::Module(std::string moduleName, std::string setName, std::vector<Annotation> moduleAnnotations,
               int32_t functionCount, int32_t importCount, int32_t classTotal, int32_t methodSlotCount,
               int32_t moduleFlags)
    : flags(moduleFlags),
      annotations(std::move(moduleAnnotations)),
      name(std::move(moduleName)),
      functions(static_cast<size_t>(functionCount)),
      exportedFunctionCount(functionCount),
      imports(static_cast<size_t>(importCount)),
      classes(static_cast<size_t>(classTotal)),
      exportedClassCount(classTotal),
      methodSlotRefs(static_cast<size_t>(methodSlotCount)),
      commandSetName(std::move(setName)) {
    // A count of -1 stands apart from a real count of 0 until the counts are set, and
    // fitsFileFormat lets it pass.
    globalCounts.fill(-1);
    commandBindings.reserve(25);
}

void Module::setFunction(int32_t index, RecordStore::Owned<FunctionRecord> record) {
    // An index outside the table throws std::out_of_range, a negative one too, as the cast makes
    // it huge. A record already at the index is released.
    functions.at(static_cast<size_t>(index)) = std::move(record);
}

FunctionRecord* Module::function(int32_t index) const {
    // Null means either an index out of range or an entry without a record; callers cannot tell
    // which.
    return index >= 0 && index < functionCount() ? functions[static_cast<size_t>(index)].get() : nullptr;
}

ClassRecord* Module::classRecord(int32_t index) const {
    return index >= 0 && index < classCount() ? classes[static_cast<size_t>(index)].get() : nullptr;
}

// Overloads share a short name, so a search without "(" gives the one with the lowest index; only
// the full name picks a particular overload.
int32_t Module::findFunction(std::string_view searched) const {
    const bool byFullName = searched.find('(') != std::string_view::npos;
    for (int32_t i = 0; i < functionCount(); ++i) {
        const FunctionRecord* record = functions[static_cast<size_t>(i)].get();
        if (!record) continue;
        const std::string_view candidate = byFullName ? record->signature.fullName() : record->signature.shortName();
        if (sameName(candidate, searched)) return i;
    }
    return -1;
}

int32_t Module::findClass(std::string_view className, bool exportedOnly) const {
    // Searching just the front of the table works because the exported classes come first in it.
    const int32_t searched = exportedOnly ? exportedClassCount : classCount();
    for (int32_t i = 0; i < searched; ++i) {
        if (classes[static_cast<size_t>(i)] && sameName(classes[static_cast<size_t>(i)]->name, className)) return i;
    }
    return -1;
}

// Names and records are added in step, so one position serves both lists. A global's slot is kept
// in its record and need not equal that position.
void Module::setGlobalVarInfo(const std::vector<std::unique_ptr<VarSymbol>>& globals) {
    globalNames = NameList();
    globalRecords.clear();
    globalRecords.reserve(globals.size());
    for (const auto& global : globals) {
        globalNames.add(global->name);
        globalRecords.push_back(VarRecord::fromType(global->type, global->slot));
    }
    globalNames.shrink();
}

// Stops at the first count that is too large and leaves `error` untouched when all fit. A count of
// 65535 still passes, 65536 does not.
bool Module::fitsFileFormat(std::string& error) const {
    char message[320];
    auto tooMany = [&](const char* what, long long count, int32_t limit = kFileCountLimit) {
        // Names are cut at 100 characters so that the count and the limit behind them still fit in
        // the buffer.
        std::snprintf(message, sizeof message, "Module '%.100s' has too many %s (%lld, at most %d)", name.c_str(),
                      what, count, limit);
        error = message;
        return false;
    };
    if (functionCount() > kFileCountLimit) return tooMany("functions", functionCount());
    // Parents and method-slot references name classes in 16 signed bits.
    if (classCount() > kFileClassLimit) return tooMany("classes", classCount(), kFileClassLimit);
    for (const auto& cls : classes) {
        if (cls && static_cast<long long>(cls->fields.size()) > kFileCountLimit) {
            return tooMany("fields in one class", static_cast<long long>(cls->fields.size()));
        }
    }
    if (static_cast<long long>(commandBindings.size()) > kFileCountLimit) {
        return tooMany("commands", static_cast<long long>(commandBindings.size()));
    }
    for (int32_t count : globalCounts) {
        if (count > kFileCountLimit) return tooMany("global variables of one kind", count);
    }
    for (const ImportRecord& import : imports) {
        if (static_cast<long long>(import.functionNames.size()) > kFileCountLimit) {
            return tooMany("imported functions", static_cast<long long>(import.functionNames.size()));
        }
        if (static_cast<long long>(import.typeNames.size()) > kFileCountLimit) {
            return tooMany("imported types", static_cast<long long>(import.typeNames.size()));
        }
    }
    for (const auto& record : functions) {
        if (!record) continue;
        const SlotCounts locals = record->slotCounts.locals();
        const SlotCounts parameters = record->slotCounts.parameters();
        const SlotCounts frame = record->slotCounts.frame();
        for (int c = 0; c < VALUE_CLASS_COUNT; ++c) {
            // One comparison covers all three counts of the value class: with 10 locals, 2
            // parameters and a frame of 70000 cells, 70000 is tested and reported.
            int32_t largest = std::max({locals[c], parameters[c], frame[c]});
            if (largest > kFileCountLimit) {
                // The short name can go to %s through data() because a NUL follows it in the
                // names' block.
                std::snprintf(message, sizeof message,
                              "Function '%.100s' of module '%.100s' needs too many stack cells (%d, at most %d)",
                              record->signature.shortName().data(), name.c_str(), largest, kFileCountLimit);
                error = message;
                return false;
            }
        }
    }
    return true;
}

}  // namespace kestrel
