// Class records: made from compiled classes, their fields' value classes, the class chain and method lookup.
#include "engine/runtime/class_record.h"

#include "engine/runtime/module.h"
#include "engine/runtime/module_signatures.h"

namespace kestrel {

namespace {

// Yields a single access bit, so callers can OR further flags onto it. A level other than the
// three named here counts as public.
int32_t fieldAccessFlag(int32_t accessLevel) {
    switch (accessLevel) {
        case ACCESS_PROTECTED: return FIELD_PROTECTED;
        case ACCESS_FRIENDLY: return FIELD_FRIENDLY;
        case ACCESS_PRIVATE: return FIELD_PRIVATE;
        default: return FIELD_PUBLIC;
    }
}

// The entry of a member of that name, type and access level (a field, or a property with its value type).
FieldEntry memberEntry(const std::string& name, const TypeDesc& type, int32_t accessLevel) {
    FieldEntry entry;
    entry.name = name;
    entry.flags = fieldAccessFlag(accessLevel);
    switch (type.kind) {
        case kTypeFloat: entry.typeCode = FIELD_TYPE_FLOAT; break;
        case kTypeString: entry.typeCode = FIELD_TYPE_STRING; break;
        case kTypeScriptClass:
        case kTypeHostType: {
            // Both class kinds need `classSymbol` to be set, as it is dereferenced without a
            // check.
            const auto* cls = static_cast<const ClassSymbol*>(type.classSymbol);
            entry.typeCode = cls->index;
            if (type.kind == kTypeHostType) entry.flags |= FIELD_HOST_TYPE;
            if (cls->importedModule) {
                // With this flag, `typeCode` is an index among the classes of the import in
                // `classModuleIndex`. Without it, the index counts in the own module.
                entry.flags |= FIELD_IMPORTED_CLASS;
                entry.classModuleIndex = cls->importedModule->moduleIndex;
            }
            break;
        }
        default: entry.typeCode = FIELD_TYPE_INT; break;
    }
    if (type.dimensionCount > 0) {
        entry.flags |= FIELD_ARRAY;
        entry.dimensions.assign(type.dimensionSizes.begin(), type.dimensionSizes.end());
        // The length of `dimensions` must equal the dimension count, because the verifier takes
        // the count from it. Undeclared sizes become -1: two dimensions with only the size 10
        // given are stored as 10, -1.
        entry.dimensions.resize(static_cast<std::size_t>(type.dimensionCount), -1);
    }
    return entry;
}

FieldEntry fieldEntryOf(const VarDecl& field) {
    FieldEntry entry = memberEntry(field.name, field.type, field.accessLevel);
    if (field.isTransient) entry.flags |= FIELD_TRANSIENT;
    entry.annotations = field.annotations;
    return entry;
}

// The properties of a class: its own accessors and its ancestors', the class first, so that an overriding accessor
// supplies the property. The first getter met gives the getter and the value type (its result), the first setter
// the setter and the value type (its value parameter); the entry takes its name from the first accessor met.
void fillProperties(const ClassSymbol& cls, ClassRecord& record) {
    // New entries start with an empty name and function indexes of -1, which the loop below reads
    // as "not filled yet".
    record.properties.resize(static_cast<std::size_t>(cls.totalPropertyCount()));
    record.inheritedPropertyCount = static_cast<int32_t>(record.properties.size()) - cls.ownPropertyCount;
    for (const ClassSymbol* c = &cls; c; c = c->parent()) {
        for (const auto& method : c->methods) {
            const auto index = static_cast<std::size_t>(method->propertyIndex);
            // The signed index is tested as well as the cast one, so a method with a negative
            // property index is skipped.
            if (method->propertyIndex < 0 || index >= record.properties.size()) continue;
            PropertyEntry& property = record.properties[index];
            // Function indexes count within the module that holds the accessor, so the module is
            // worked out for each class of the chain and not once for `cls`.
            const int32_t module = c->importedModule ? c->importedModule->moduleIndex : -1;
            const TypeDesc* valueType = nullptr;
            if (method->isPropertyGetter() && property.getterFunction == -1) {
                property.getterModule = module;
                property.getterFunction = method->functionIndex;
                valueType = &method->resultType();
            } else if (method->isPropertySetter() && property.setterFunction == -1) {
                property.setterModule = module;
                property.setterFunction = method->functionIndex;
                valueType = &method->parameterType(0);
            }
            if (valueType && property.name.empty()) {
                // Assigns only the `FieldEntry` part, so the accessor indexes set above survive.
                // The name loses its first three characters: "GetWidth" gives "Width". Once it is
                // set, an accessor met later changes neither type nor access.
                static_cast<FieldEntry&>(property) = memberEntry(std::string(method->name.view().substr(3)), *valueType, method->accessLevel);
            }
        }
    }
}

}  // namespace

// A name without a dot is returned whole. The result is a view into the argument's characters, so
// it must not outlive them.
std::string_view methodNameOf(std::string_view shortName) {
    const std::size_t dot = shortName.rfind('.');
    return dot == std::string_view::npos ? shortName : shortName.substr(dot + 1);
}

CallShape specialMethodShape(int special) {
    CallShape shape;
    shape.parameters[VALUE_OBJECT] = special == SPECIAL_COMPARE ? 2 : 1;
    switch (special) {
        case SPECIAL_NEW:
        // -1 stands for no result; the verifier pushes a value only for a class of 0 or more.
        case SPECIAL_DELETE: shape.resultClass = -1; break;
        case SPECIAL_TO_STRING: shape.resultClass = VALUE_STRING; break;
        case SPECIAL_COMPARE: shape.resultClass = VALUE_INT; break;
        default: shape.resultClass = VALUE_OBJECT; break;
    }
    return shape;
}

int FieldEntry::valueClass() const {
    int scalar = VALUE_OBJECT;
    // The host flag is tested first because a host type's `typeCode` is a class index, which would
    // otherwise leave the slot an object instead of an integer handle.
    if ((flags & FIELD_HOST_TYPE) || typeCode == FIELD_TYPE_INT) {
        scalar = VALUE_INT;
    } else if (typeCode == FIELD_TYPE_FLOAT) {
        scalar = VALUE_FLOAT;
    } else if (typeCode == FIELD_TYPE_STRING) {
        scalar = VALUE_STRING;
    }
    // The array classes follow the scalar ones in the same order, so adding the first array class
    // maps each scalar to its array: string, 2, becomes string array, 6.
    return (flags & FIELD_ARRAY) ? scalar + VALUE_INT_ARRAY : scalar;
}

std::unique_ptr<ClassRecord> ClassRecord::fromSymbol(const ClassSymbol& cls, Module& owner,
                                                     const std::array<int32_t, SPECIAL_METHOD_COUNT>& specialSlots) {
    auto record = std::make_unique<ClassRecord>(owner, cls.index);
    record->name = cls.name;
    record->annotations = cls.annotations;
    record->specialSlots = specialSlots;
    // The roots have no fields; the chain's fields go root first.
    std::vector<const ClassSymbol*> chain;
    for (const ClassSymbol* c = &cls; c && c->index >= 0; c = c->parent()) chain.push_back(c);
    if (cls.isCollectable()) record->flags |= CLASS_COLLECTABLE;
    if (const ClassSymbol* parent = cls.parent()) {
        // A root is recognised by name and index together. Any other parent is stored with its
        // index and import, while a class without a parent keeps the default, `kParentObject`.
        if (sameName(parent->name, "Object") && parent->index == kParentObject) {
            record->parentClassIndex = kParentObject;
        } else if (sameName(parent->name, "Collectable") && parent->index == kParentCollectable) {
            record->parentClassIndex = kParentCollectable;
        } else {
            record->parentClassIndex = parent->index;
            record->parentModuleIndex = parent->importedModule ? parent->importedModule->moduleIndex : -1;
        }
    }
    // Root first keeps a field at the same index in every subclass, which compiled code relies on
    // when it addresses slots at 4 x index. With a and b in the parent and c in the class, the
    // indexes are 0, 1 and 2, c sits at 8, and the inherited count is 3 - 1 = 2.
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        for (const auto& field : (*c)->fields) record->fields.push_back(fieldEntryOf(*field));
    }
    record->inheritedFieldCount = static_cast<int32_t>(record->fields.size() - cls.fields.size());
    fillProperties(cls, *record);
    // Only the ends of the range are kept, so a class's methods must have consecutive function
    // indexes in list order. Without methods the defaults -1 and -2 remain, an empty range for
    // `findMethod`.
    if (!cls.methods.empty()) {
        record->firstMethod = cls.methods.front()->functionIndex;
        record->lastMethod = cls.methods.back()->functionIndex;
    }
    return record;
}

const ClassRecord* ClassRecord::parent() const {
    // Both roots have negative indexes and no record, so walks up the chain end here.
    if (parentClassIndex < 0) return nullptr;
    if (parentModuleIndex == -1) return module->classRecord(parentClassIndex);
    return module->importedClass(parentModuleIndex, parentClassIndex);
}

std::array<uint8_t, 16> ClassRecord::layoutFingerprint() const {
    std::vector<uint8_t> bytes;
    const auto append = [&](int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        // Low byte first, whatever the machine: 258 is appended as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(bits >> shift));
    };
    for (const FieldEntry& field : fields) {
        append(static_cast<int32_t>(field.name.size()));
        bytes.insert(bytes.end(), field.name.begin(), field.name.end());
        // Class indexes depend on the module's numbering, so they are left out, as is the imported
        // bit below. Only the number of dimensions counts, so a change of a declared size alone
        // keeps the digest.
        append(field.typeCode < 0 ? field.typeCode : 0);
        append(field.flags & ~FIELD_IMPORTED_CLASS);
        append(static_cast<int32_t>(field.dimensions.size()));
    }
    return md5Digest(bytes);
}

bool ClassRecord::isSameOrSubclassOf(const ClassRecord& other) const {
    for (const ClassRecord* c = this; c; c = c->parent()) {
        // Records are compared by address, not by name, so classes of the same name in different
        // modules stay distinct.
        if (c == &other) return true;
    }
    return false;
}

// Searches from the root's fields on, so if a name occurs twice in the chain the ancestor's field
// is found, unlike `findMethod`, where the nearest class wins.
int32_t ClassRecord::findField(std::string_view fieldName) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (sameName(fields[i].name, fieldName)) return static_cast<int32_t>(i);
    }
    return -1;
}

FunctionRecord* ClassRecord::findMethod(std::string_view methodName) const {
    for (const ClassRecord* c = this; c; c = c->parent()) {
        for (int32_t i = c->firstMethod; i >= 0 && i <= c->lastMethod; ++i) {
            // The index is looked up in the module of the class being searched, since an ancestor
            // may live in an import with its own function numbering.
            FunctionRecord* method = c->module->function(i);
            if (method && sameName(methodNameOf(method->signature.shortName()), methodName)) return method;
        }
    }
    return nullptr;
}

}  // namespace kestrel
