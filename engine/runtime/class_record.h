// The record of a script class in a compiled module, shared by every context that maps the module: its parent, its
// fields (inherited ones first) and properties, the range of its own methods, its virtual table and the method-slot
// references of its special methods. The module builder makes it from the compiler's class symbol; module files
// carry it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/annotation.h"
#include "engine/runtime/symbol_table.h"

namespace kestrel {

class ClassSymbol;
class FunctionRecord;
class Module;
class ModuleStreamReader;
class ModuleStreamWriter;

// Field type codes of class records (a numbering of their own; 0 and up is a class index).
enum FieldTypeCode : int32_t {
    FIELD_TYPE_INT = -3,
    FIELD_TYPE_FLOAT = -4,
    FIELD_TYPE_STRING = -5,
};

// Field flags: the access bit, then what the type needs.
enum FieldFlag : int32_t {
    FIELD_PUBLIC = 1,
    FIELD_FRIENDLY = 2,
    FIELD_PROTECTED = 4,
    FIELD_PRIVATE = 8,
    FIELD_TRANSIENT = 0x10,
    FIELD_IMPORTED_CLASS = 0x20,  // the class type belongs to an imported module (classModuleIndex is the import)
    FIELD_HOST_TYPE = 0x4000,     // a class of the command set: the value is an integer handle
    FIELD_ARRAY = 0x8000,
};

// Class flags.
enum ClassFlag : int32_t {
    CLASS_COLLECTABLE = 1,  // derives from the root "Collectable"
};

// Parent class indexes of the two roots.
inline constexpr int32_t kParentObject = -1;
inline constexpr int32_t kParentCollectable = -2;

// The special methods in the order of a class record's slots, with their names.
enum SpecialMethod : int {
    SPECIAL_NEW = 0,
    SPECIAL_DELETE,
    SPECIAL_ON_WRITE_OBJECT,
    SPECIAL_ON_READ_OBJECT,
    SPECIAL_CLONE,
    SPECIAL_TO_STRING,
    SPECIAL_COMPARE,
    SPECIAL_METHOD_COUNT
};
inline constexpr std::array<const char*, SPECIAL_METHOD_COUNT> kSpecialMethodNames = {
    "New", "Delete", "OnWriteObject", "OnReadObject", "Clone", "ToString", "Compare"};

// A method's name in a function's short name ("Class.method"): the part after its last ".".
std::string_view methodNameOf(std::string_view shortName);

// What calling a special method takes and leaves: the object as Self (Compare also the other object), and no
// result for New and Delete, an object for OnWriteObject, OnReadObject and Clone, a text for ToString, an int for
// Compare.
CallShape specialMethodShape(int special);

struct FieldEntry {
    std::string name;
    int32_t typeCode = FIELD_TYPE_INT;  // or the class index
    int32_t classModuleIndex = -1;      // the import of the class's module, -1 for the own module
    int32_t flags = FIELD_PUBLIC;
    std::vector<int32_t> dimensions;    // declared sizes, arrays only
    AnnotationList annotations;

    // The value class of the field's slot.
    int valueClass() const;

    // The entry's module-file form.
    void write(ModuleStreamWriter& out) const;
    void read(ModuleStreamReader& in);
};

struct PropertyEntry : FieldEntry {
    int32_t getterModule = -1;
    int32_t getterFunction = -1;
    int32_t setterModule = -1;
    int32_t setterFunction = -1;

    void write(ModuleStreamWriter& out) const;
    void read(ModuleStreamReader& in);
};

class ClassRecord {
public:
    // One slot of the virtual table: the function and the module that holds it.
    struct VtableSlot {
        int32_t functionIndex;
        const Module* module;
    };

    ClassRecord(Module& owner, int32_t index) : module(&owner), classIndex(index) {}

    // The record of a compiled class of the module; `specialSlots` are the method-slot references of its special
    // methods (-1 for none), in the order of SpecialMethod.
    static std::unique_ptr<ClassRecord> fromSymbol(const ClassSymbol& cls, Module& owner,
                                                   const std::array<int32_t, SPECIAL_METHOD_COUNT>& specialSlots);

    // The record's module-file form, which keeps the slots of New, Delete, OnWriteObject and OnReadObject; the
    // module reader finds the others among the module's method-slot references.
    void write(ModuleStreamWriter& out) const;
    static std::unique_ptr<ClassRecord> read(ModuleStreamReader& in, Module& owner, int32_t index);

    Module* module;
    int32_t classIndex;
    int32_t flags = 0;
    int32_t parentClassIndex = kParentObject;
    int32_t parentModuleIndex = -1;  // the import holding the parent, -1 for the own module
    std::string name;
    int32_t inheritedFieldCount = 0;
    std::vector<FieldEntry> fields;  // inherited ones first
    int32_t inheritedPropertyCount = 0;
    std::vector<PropertyEntry> properties;
    int32_t firstMethod = -1;  // the own methods occupy the function indexes first .. last
    int32_t lastMethod = -2;
    std::vector<VtableSlot> vtable;
    bool vtableBuilt = false;
    AnnotationList annotations;
    std::array<int32_t, SPECIAL_METHOD_COUNT> specialSlots = {-1, -1, -1, -1, -1, -1, -1};  // method-slot references

    // Bytes of field slots as compiled code counts them (field instructions address a field at 4 x its index).
    int32_t objectSize() const { return 4 * static_cast<int32_t>(fields.size()); }
    bool collectable() const { return (flags & CLASS_COLLECTABLE) != 0; }

    // The parent's record, in the own module or, once the module's imports are linked, in an imported module; none
    // for a root parent and for a parent in another module that is not linked.
    const ClassRecord* parent() const;
    // The MD5 digest of the field layout: per field (inherited ones first) its name's length and bytes, its type
    // code (every class type counts as 0), its flags without the imported-class bit and its dimension count, the
    // numbers as 32-bit little-endian integers. An importing module keeps it to find out when the class changed.
    std::array<uint8_t, 16> layoutFingerprint() const;
    bool isSameOrSubclassOf(const ClassRecord& other) const;
    // The index of the field of that name (any case), or -1.
    int32_t findField(std::string_view fieldName) const;
    // The own method of that name (any case, the part of the short name after its last "."), then the nearest
    // ancestor's; none when no class of the chain has one.
    FunctionRecord* findMethod(std::string_view methodName) const;
};

}  // namespace kestrel
