// The reflection operations (reflection.h). Every operation pops all its arguments before it works; what it finds
// wrong ends the run with a run-time error.
#include "engine/runtime/reflection.h"

#include <string>
#include <vector>

#include "engine/runtime/class_record.h"
#include "engine/runtime/context.h"
#include "engine/runtime/error_state.h"
#include "engine/runtime/hierarchy_walk.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/module.h"

namespace kestrel {

namespace {

// Carries out one reflection operation on the context's value stacks. reflect checks the number
// and builds a Reflection for that single call; run pops the arguments and picks a route by
// number. Field operations work on the object's slots at once, property operations hand back an
// accessor with its arguments already pushed, and the remaining ones, apart from GetObjectClass,
// first resolve a class handle into root_ or cls_. Results go out through the value stacks, while
// a failure sets the error in the context and returns a step marked failed, with no result pushed.
#define KRL_REFLECTION_INFO(op, name, takes, gives) ReflectionInfo{#name, takes, gives},
// The macro drops the operation number, so an entry's place comes from its position in the list
// alone. The list must therefore stay in number order without gaps, or kOperations[op_] would pop
// the arguments of another operation.
constexpr ReflectionInfo kOperations[kReflectionOperationCount] = {KRL_REFLECTION_LIST(KRL_REFLECTION_INFO)};
#undef KRL_REFLECTION_INFO

#define KRL_REFLECTION_ENUM(op, name, ...) OP_##name = op,
// These values come from the numbers in the list, not from positions. Code below relies on their
// order: run sends everything from GetIntProperty up to property, which takes everything from
// SetIntProperty up as a setter.
enum Operation : int32_t { KRL_REFLECTION_LIST(KRL_REFLECTION_ENUM) };
#undef KRL_REFLECTION_ENUM

// The handles of the member types int, float and string.
constexpr int32_t kIntTypeHandle = 2147483647;
// The type handles sit at the top of the int32 range, away from class handles: read as a class,
// 2147483646 would mean mapped module 32767, so classOf turns it down in a context with fewer
// modules.
constexpr int32_t kFloatTypeHandle = 2147483646;
constexpr int32_t kStringTypeHandle = 2147483645;

constexpr int32_t kObjectHandle = 0;
constexpr int32_t kCollectableHandle = 1;

// Class 3 of mapped module 1 gives 2 + (65536 | 3) = 65541. The class index must fit in 16 bits,
// and ownIndex must be the module's place in mappedModules, since classOf looks it up there.
int32_t handleOf(const MappedClass& cls) { return 2 + ((cls.owner->ownIndex << 16) | cls.classIndex); }

// The arguments of an operation, popped.
struct Arguments {
    // Sized for the longest argument lists, three ints in "iii" and two objects in "oio". Class
    // operations find the class handle in ints[0], a member index in ints[1] and an annotation
    // index in ints[2]; operations on an object find the member index in ints[0] and an int to
    // store in ints[1].
    int32_t ints[3] = {};
    float floatValue = 0.0f;
    Text text = nullptr;  // owned until taken
    ObjectHeader* objects[2] = {};

    Arguments() = default;
    Arguments(const Arguments&) = delete;
    Arguments& operator=(const Arguments&) = delete;
    ~Arguments() {
        // Frees a text that no slot or stack took over, which also covers the paths that end in an
        // error.
        if (text) freeText(text);
    }

    void pop(Context& ctx, const char* takes) {
        int intCount = 0;
        int objectCount = 0;
        // Each value class has its own stack, so only the order within a class matters. Floats and
        // strings are popped right here, which is enough because no operation takes more than one
        // of either.
        for (const char* letter = takes; *letter; ++letter) {
            if (*letter == 'i') ++intCount;
            if (*letter == 'o') ++objectCount;
            if (*letter == 'f') floatValue = *ctx.floats.top--;
            if (*letter == 's') text = *ctx.strings.top--;
        }
        // The last value pushed is popped first, so the array is filled from its end and keeps the
        // order pushed. For "oio", objects[1] gets the value to store, then objects[0] the object
        // it goes into.
        for (int i = intCount; i > 0; --i) ints[i - 1] = *ctx.ints.top--;
        for (int i = objectCount; i > 0; --i) objects[i - 1] = *ctx.objects.top--;
    }
    // Passes ownership to the caller; clearing the member keeps the destructor from freeing the
    // same text.
    Text takeText() {
        Text taken = text;
        text = nullptr;
        return taken;
    }
};

// The operations on one field or property of a class, and what they do for the two roots, which have none.
enum class OnRoot { ZERO, NO_ATTRIBUTE, OUT_OF_BOUND };
// The property flag chooses the list the index refers to as well as the wording of errors. An
// operation that is not in the table below is handled by classOperation itself, as
// CountClassProperties is.
struct MemberOperation {
    int32_t op;
    bool property;
    OnRoot onRoot;
};
constexpr MemberOperation kMemberOperations[] = {
    {OP_GetFieldAnnotationName, false, OnRoot::NO_ATTRIBUTE},
    {OP_GetFieldAnnotationValue, false, OnRoot::NO_ATTRIBUTE},
    {OP_CountFieldAnnotations, false, OnRoot::ZERO},
    {OP_GetFieldAnnotationByName, false, OnRoot::OUT_OF_BOUND},
    {OP_GetFieldModifiers, false, OnRoot::ZERO},
    {OP_GetFieldName, false, OnRoot::OUT_OF_BOUND},
    {OP_GetFieldClass, false, OnRoot::OUT_OF_BOUND},
    {OP_GetPropertyAnnotationName, true, OnRoot::NO_ATTRIBUTE},
    {OP_GetPropertyAnnotationValue, true, OnRoot::NO_ATTRIBUTE},
    {OP_CountPropertyAnnotations, true, OnRoot::ZERO},
    {OP_GetPropertyAnnotationByName, true, OnRoot::OUT_OF_BOUND},
    {OP_GetPropertyModifiers, true, OnRoot::ZERO},
    {OP_GetPropertyName, true, OnRoot::OUT_OF_BOUND},
    {OP_GetPropertyClass, true, OnRoot::OUT_OF_BOUND},
};

class Reflection {
public:
    Reflection(Context& ctx, int32_t operation) : ctx_(ctx), op_(operation) {}

    ReflectionStep run();

private:
    // Callers return this result directly, so nothing after the error runs. They call it before
    // pushing anything for the operation.
    template <class... Values>
    ReflectionStep fail(int code, const char* format, Values... values) {
        ctx_.runtimeError(code, format, values...);
        ReflectionStep step;
        step.failed = true;
        return step;
    }
    // The C++ type of the argument picks the stack, so a cast or literal at the call decides where
    // the result lands: int32_t{0} goes to ints, 0.0f to floats.
    ReflectionStep give(int32_t value) {
        *++ctx_.ints.top = value;
        return {};
    }
    ReflectionStep give(float value) {
        *++ctx_.floats.top = value;
        return {};
    }
    // Pushes a new text made from the characters, so the names and values in class records stay
    // untouched by whatever the run does with the result.
    ReflectionStep give(const std::string& text) {
        *++ctx_.strings.top = newText(text.data(), text.size());
        return {};
    }
    ReflectionStep give(ObjectHeader* object) {
        *++ctx_.objects.top = object;
        return {};
    }
    ReflectionStep conversionFailed() { return fail(kErrGeneral, "Invalid conversion with %s", kOperations[op_].name); }

    // The class a handle names: a root (cls none, root 0 or 1) or a class of a mapping; false when none.
    bool classOf(int32_t handle);
    ReflectionStep classOperation();
    ReflectionStep memberOperation(const MemberOperation& operation);
    ReflectionStep fieldValue(ObjectHeader* object, int32_t index);
    ReflectionStep property(ObjectHeader* object, int32_t index);
    ReflectionStep annotation(const AnnotationList& list, int32_t index, bool value, bool halfOpen);
    ReflectionStep byName(const AnnotationList& list);
    // The handle of a member's type.
    int32_t typeHandle(const MappedClass& owner, const FieldEntry& member) const;
    // The classes directly below a root.
    std::vector<const MappedClass*> belowRoot(int32_t root) const {
        // A root has no MappedClass, so the position names it by a null class and the parent code
        // that its direct subclasses carry.
        return directSubclasses(ctx_, ClassPosition{nullptr, root == kObjectHandle ? kParentObject : kParentCollectable});
    }
    // The method of a property accessor (the import through which it is reached, or -1), of the shape an accessor
    // of this type has; none otherwise.
    MethodTarget accessor(const MappedModule& owner, int32_t import, int32_t function, const CallShape& shape) const;

    Context& ctx_;
    const int32_t op_;
    Arguments args_;
    // Stays -1 unless the handle names a root, so comparing it with kObjectHandle is also correct
    // for ordinary classes.
    int32_t root_ = -1;
    // Points into the mapped module's class list and is not owned. It stays null for a root, which
    // is how the operations tell the two cases apart.
    MappedClass* cls_ = nullptr;
};

bool Reflection::classOf(int32_t handle) {
    if (handle == kObjectHandle || handle == kCollectableHandle) {
        root_ = handle;
        return true;
    }
    // Widened to 64 bits so that subtracting 2 cannot overflow for the lowest handles. Handle
    // 65541 leaves 65539, which splits into module 1 and class 3; a negative handle such as the -1
    // that stands for no class is turned down.
    const int64_t rest = int64_t{handle} - 2;
    if (rest < 0) return false;
    const auto mapped = static_cast<std::size_t>(rest >> 16);
    const auto index = static_cast<std::size_t>(rest & 0xFFFF);
    if (mapped >= ctx_.mappedModules.size() || index >= ctx_.mappedModules[mapped]->classes.size()) return false;
    cls_ = &ctx_.mappedModules[mapped]->classes[index];
    return true;
}

int32_t Reflection::typeHandle(const MappedClass& owner, const FieldEntry& member) const {
    switch (member.typeCode) {
        case FIELD_TYPE_FLOAT: return kFloatTypeHandle;
        case FIELD_TYPE_STRING: return kStringTypeHandle;
        default: break;
    }
    // Float and string have already returned, so any other negative code counts as int, and so
    // does a host type whatever its code. What remains names a class, and -1 is given when it
    // cannot be found.
    if (member.typeCode < 0 || (member.flags & FIELD_HOST_TYPE)) return kIntTypeHandle;
    const MappedClass* cls = declaredClassOf(owner, member);
    return cls ? handleOf(*cls) : -1;
}

// Serves classes, fields and properties alike. The halfOpen flag changes only the wording of the
// error; the indexes accepted are 0 to size - 1 either way.
ReflectionStep Reflection::annotation(const AnnotationList& list, int32_t index, bool value, bool halfOpen) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return fail(kErrGeneral,
                    halfOpen ? "Attribute index out of bounds (found %d, should be in [0,%d["
                             : "Attribute index out of bounds (found %d, should be in [0,%d]",
                    index, static_cast<int>(list.size()));
    }
    const Annotation& found = list[static_cast<std::size_t>(index)];
    return give(value ? found.value : found.name);
}

// The first annotation with a matching name wins. No match is not an error but gives an empty
// text, so a script cannot tell it from an annotation whose value is empty.
ReflectionStep Reflection::byName(const AnnotationList& list) {
    for (const Annotation& annotation : list) {
        if (sameName(annotation.name, args_.text)) return give(annotation.value);
    }
    return give(std::string());
}

MethodTarget Reflection::accessor(const MappedModule& owner, int32_t import, int32_t function,
                                  const CallShape& shape) const {
    const MappedModule* holder = &owner;
    if (import >= 0) {
        // An import is followed in two steps: the owner's importMap gives an index into the
        // context's mappedModules, and a negative entry there means no module to go to. The
        // function number then counts in that module, not in the owner.
        if (static_cast<std::size_t>(import) >= owner.importMap.size() || owner.importMap[static_cast<std::size_t>(import)] < 0) {
            return {};
        }
        holder = ctx_.mappedModules[static_cast<std::size_t>(owner.importMap[static_cast<std::size_t>(import)])].get();
    }
    if (function < 0 || static_cast<std::size_t>(function) >= holder->functions.size()) return {};
    const FunctionEntry& entry = holder->functions[static_cast<std::size_t>(function)];
    // The whole shape must match, result class included, because the caller pushes arguments for
    // exactly this shape. An empty target tells it to try another shape or fail.
    if (!(entry.shape == shape)) return {};
    return MethodTarget{&entry, const_cast<MappedModule*>(holder), function};
}

ReflectionStep Reflection::fieldValue(ObjectHeader* object, int32_t index) {
    if (!object) return fail(kErrObjectDoesNotExist, "Object does not exist");
    const MappedClass& cls = *object->cls;
    if (index < 0 || static_cast<std::size_t>(index) >= cls.fieldCount()) {
        return fail(kErrGeneral, "Field index out of bound");
    }
    // The value class of the slot decides which member of the slot may be read or written, so each
    // case tests it first; there is no conversion between int and float.
    const int slotClass = cls.fieldClasses[static_cast<std::size_t>(index)];
    FieldSlot& slot = object->fields()[index];
    switch (op_) {
        case OP_GetIntField: return slotClass == VALUE_INT ? give(slot.intValue) : conversionFailed();
        case OP_GetFloatField: return slotClass == VALUE_FLOAT ? give(slot.floatValue) : conversionFailed();
        case OP_GetStringField:
            if (slotClass != VALUE_STRING) return conversionFailed();
            *++ctx_.strings.top = newText(slot.text, textLength(slot.text));
            return {};
        case OP_GetObjectField: return slotClass == VALUE_OBJECT ? give(liveOrNull(slot.object)) : conversionFailed();
        case OP_SetIntField:
            if (slotClass != VALUE_INT) return conversionFailed();
            slot.intValue = args_.ints[1];
            return give(int32_t{0});
        case OP_SetFloatField:
            if (slotClass != VALUE_FLOAT) return conversionFailed();
            slot.floatValue = args_.floatValue;
            return give(int32_t{0});
        case OP_SetStringField:
            if (slotClass != VALUE_STRING) return conversionFailed();
            // The slot owns its text, so the old one is freed before the argument's takes its
            // place. When the class test above fails, the slot keeps its text and args_ frees the
            // new one.
            freeText(slot.text);
            slot.text = args_.takeText();
            return give(int32_t{0});
        default: {  // SetObjectField: only an object of the field's class or a class below it
            ObjectHeader* value = liveOrNull(args_.objects[1]);
            if (slotClass != VALUE_OBJECT) return conversionFailed();
            // Null skips the class and collector tests, so any object field can be cleared.
            if (value) {
                const MappedClass* declared = declaredClassOf(cls, cls.record->fields[static_cast<std::size_t>(index)]);
                if (!declared || !value->cls->isSameOrSubclassOf(*declared)) return conversionFailed();
                // Applies only while a collection runs: a garbage object may still be stored in
                // another garbage object, but not in one that stays alive.
                if (ctx_.collecting && isCollectorGarbage(value) && !isCollectorGarbage(object)) {
                    return fail(kErrGeneral,
                                "Attempt to store a garbage object in a live object (forbidden potential resurrection)");
                }
            }
            slot.object = value;
            return give(int32_t{0});
        }
    }
}

ReflectionStep Reflection::property(ObjectHeader* object, int32_t index) {
    if (!object) return fail(kErrObjectDoesNotExist, "Object does not exist");
    const MappedClass& cls = *object->cls;
    const auto& properties = cls.record->properties;
    if (index < 0 || static_cast<std::size_t>(index) >= properties.size()) {
        return fail(kErrGeneral, "Property index out of bound");
    }
    const PropertyEntry& entry = properties[static_cast<std::size_t>(index)];
    const bool setter = op_ >= OP_SetIntProperty;
    // Getters and setters each run int, float, string, object, and the value classes must follow
    // the same order from VALUE_INT. SetStringProperty is 43, so 43 - 41 = 2 gives the second
    // class after VALUE_INT, the string one.
    const int wanted = (setter ? op_ - OP_SetIntProperty : op_ - OP_GetIntProperty) + VALUE_INT;
    if (entry.valueClass() != wanted) return conversionFailed();
    CallShape shape;
    shape.parameters[VALUE_OBJECT] = 1;  // Self
    ReflectionStep step;
    if (!setter) {
        // A property without a getter reads as the zero value of its type, with no method to call.
        if (entry.getterFunction < 0) {
            switch (wanted) {
                case VALUE_INT: return give(int32_t{0});
                case VALUE_FLOAT: return give(0.0f);
                case VALUE_STRING: return give(std::string());
                default: return give(static_cast<ObjectHeader*>(nullptr));
            }
        }
        shape.resultClass = wanted;
        step.method = accessor(*cls.owner, entry.getterModule, entry.getterFunction, shape);
        // Tested before Self is pushed, so a getter of the wrong shape leaves nothing on the
        // object stack.
        if (!step.method) return conversionFailed();
        *++ctx_.objects.top = object;
        return step;
    }
    // Writing a property without a setter succeeds with 0 and drops the value; a text among the
    // arguments is freed with args_.
    if (entry.setterFunction < 0) return give(int32_t{0});
    // A setter that gives nothing leaves the 0 pushed before the call; one that gives an int (a method without a
    // result type does) gives the operation's result itself.
    ++shape.parameters[static_cast<std::size_t>(wanted)];
    // The shape without a result is tried first, since resultClass still has its initial value
    // here. Only then is the one with an int result tried, and the choice decides whether a 0 has
    // to be pushed.
    step.method = accessor(*cls.owner, entry.setterModule, entry.setterFunction, shape);
    if (!step.method) {
        shape.resultClass = VALUE_INT;
        step.method = accessor(*cls.owner, entry.setterModule, entry.setterFunction, shape);
        if (!step.method) return conversionFailed();
    } else {
        *++ctx_.ints.top = 0;
    }
    // The value goes on the stack of its class, and Self is pushed after it. For an object
    // property both share the object stack, with Self on top.
    switch (wanted) {
        case VALUE_INT: *++ctx_.ints.top = args_.ints[1]; break;
        case VALUE_FLOAT: *++ctx_.floats.top = args_.floatValue; break;
        case VALUE_STRING: *++ctx_.strings.top = args_.takeText(); break;
        default: *++ctx_.objects.top = liveOrNull(args_.objects[1]); break;
    }
    *++ctx_.objects.top = object;
    return step;
}

ReflectionStep Reflection::memberOperation(const MemberOperation& operation) {
    const char* outOfBound = operation.property ? "Property index out of bound" : "Field index out of bound";
    // Roots are settled before the index is looked at, so even a wild index gives 0 for a count or
    // for modifiers.
    if (!cls_) {
        switch (operation.onRoot) {
            case OnRoot::ZERO: return give(int32_t{0});
            case OnRoot::NO_ATTRIBUTE:
                return fail(kErrGeneral, "No attribute in %s class", root_ == kObjectHandle ? "Object" : "Collectable");
            default: return fail(kErrGeneral, "%s", outOfBound);
        }
    }
    const ClassRecord& record = *cls_->record;
    const int32_t index = args_.ints[1];
    const std::size_t count = operation.property ? record.properties.size() : record.fields.size();
    if (index < 0 || static_cast<std::size_t>(index) >= count) return fail(kErrGeneral, "%s", outOfBound);
    // A property entry is read here as a FieldEntry, so one switch serves the matching field and
    // property operations.
    const FieldEntry& member = operation.property ? record.properties[static_cast<std::size_t>(index)]
                                                  : record.fields[static_cast<std::size_t>(index)];
    switch (op_) {
        case OP_GetFieldAnnotationName:
        case OP_GetFieldAnnotationValue:
        case OP_GetPropertyAnnotationName:
        case OP_GetPropertyAnnotationValue:
            return annotation(member.annotations, args_.ints[2],
                              op_ == OP_GetFieldAnnotationValue || op_ == OP_GetPropertyAnnotationValue,
                              operation.property);
        case OP_CountFieldAnnotations:
        case OP_CountPropertyAnnotations: return give(static_cast<int32_t>(member.annotations.size()));
        case OP_GetFieldAnnotationByName:
        case OP_GetPropertyAnnotationByName: return byName(member.annotations);
        case OP_GetFieldModifiers:
        case OP_GetPropertyModifiers: return give(member.flags);
        case OP_GetFieldName:
        case OP_GetPropertyName: return give(member.name);
        default: return give(typeHandle(*cls_, member));  // GetFieldClass, GetPropertyClass
    }
}

ReflectionStep Reflection::classOperation() {
    if (!classOf(args_.ints[0])) return fail(kErrGeneral, "Invalid class handle");
    // Operations on one member leave through this table, so the switch below sees only those on
    // the class as a whole, and there ints[1] is an annotation or subclass index.
    for (const MemberOperation& operation : kMemberOperations) {
        if (operation.op == op_) return memberOperation(operation);
    }
    const bool isRoot = cls_ == nullptr;
    const char* rootName = root_ == kObjectHandle ? "Object" : "Collectable";
    const ClassRecord* record = isRoot ? nullptr : cls_->record;
    const int32_t index = args_.ints[1];
    switch (op_) {
        case OP_GetClassAnnotationName:
        case OP_GetClassAnnotationValue:
            if (isRoot) {
                const bool older = op_ == OP_GetClassAnnotationValue && root_ == kCollectableHandle;
                return fail(kErrGeneral, "No attribute in %s class", older ? "AutoObject" : rootName);
            }
            return annotation(record->annotations, index, op_ == OP_GetClassAnnotationValue, false);
        case OP_CountClassAnnotations: return give(isRoot ? 0 : static_cast<int32_t>(record->annotations.size()));
        case OP_GetClassAnnotationByName: return isRoot ? give(std::string()) : byName(record->annotations);
        case OP_GetClassName: return give(isRoot ? std::string(rootName) : record->name);
        case OP_CountSubClasses:
            if (isRoot) {
                // The one added for Object is Collectable, which belowRoot does not count. With
                // three classes directly below Object the answer is 4, matching the indexes 0 to 3
                // that GetSubClass accepts.
                return give(static_cast<int32_t>(belowRoot(root_).size()) + (root_ == kObjectHandle ? 1 : 0));
            }
            return give(static_cast<int32_t>(cls_->subclasses.size()));
        case OP_GetSubClass: {
            std::vector<const MappedClass*> below = isRoot ? belowRoot(root_) : cls_->subclasses;
            int32_t at = index;
            // Below Object, index 0 is Collectable and the others shift down by one: index 2 gives
            // below[1].
            if (root_ == kObjectHandle) {
                if (at == 0) return give(kCollectableHandle);
                --at;
            }
            if (at < 0 || static_cast<std::size_t>(at) >= below.size()) {
                return fail(kErrGeneral, "Sub-class index out of bounds");
            }
            return give(handleOf(*below[static_cast<std::size_t>(at)]));
        }
        case OP_GetParentClass:
            if (isRoot) return give(root_ == kObjectHandle ? -1 : kObjectHandle);
            // The entry at depth - 1 in lineage is the direct parent. At depth 0 the class hangs
            // from a root, and parentClassIndex tells which of the two.
            if (cls_->depth > 0) return give(handleOf(*cls_->lineage[static_cast<std::size_t>(cls_->depth - 1)]));
            return give(record->parentClassIndex == kParentCollectable ? kCollectableHandle : kObjectHandle);
        case OP_CreateObject: {
            if (isRoot) return give(static_cast<ObjectHeader*>(nullptr));
            // Room for two cells is checked before the object is allocated: one for the result,
            // one for the Self of a New method. Self goes on top, so the cell below it keeps the
            // object as the operation's result once the method has used its argument.
            if (ctx_.objects.used() + 2 > kValueStackCells) return fail(kErrStackOverflow, "Stack overflow");
            ObjectHeader* object = allocateObject(*cls_);
            *++ctx_.objects.top = object;
            ReflectionStep step;
            if (const MethodTarget& constructor = cls_->specialMethods[SPECIAL_NEW]) {
                *++ctx_.objects.top = object;  // Self of the New method
                step.method = constructor;
            }
            return step;
        }
        case OP_GetFirstInstance: return give(isRoot ? nullptr : cls_->first);
        case OP_GetLastInstance: return give(isRoot ? nullptr : cls_->last);
        case OP_GetClassModifiers: return give(isRoot ? 0 : record->flags);
        case OP_CountClassFields: return give(isRoot ? 0 : static_cast<int32_t>(record->fields.size()));
        default: return give(isRoot ? 0 : static_cast<int32_t>(record->properties.size()));  // CountClassProperties
    }
}

ReflectionStep Reflection::run() {
    // The letters in the table decide how much is popped, so every route below starts with the
    // arguments already off the stacks, even one that ends in an error.
    args_.pop(ctx_, kOperations[op_].takes);
    switch (op_) {
        case OP_GetObjectClass:
            if (!args_.objects[0]) return fail(kErrObjectDoesNotExist, "Object does not exist");
            return give(handleOf(*args_.objects[0]->cls));
        case OP_GetIntField:
        case OP_GetFloatField:
        case OP_GetStringField:
        case OP_GetObjectField:
        case OP_SetIntField:
        case OP_SetFloatField:
        case OP_SetStringField:
        case OP_SetObjectField: return fieldValue(liveOrNull(args_.objects[0]), args_.ints[0]);
        default: break;
    }
    // By now the field operations have returned, so what lies below GetIntProperty is about a
    // class handle.
    if (op_ >= OP_GetIntProperty) return property(liveOrNull(args_.objects[0]), args_.ints[0]);
    return classOperation();
}

}  // namespace

const ReflectionInfo* reflectionInfo(int32_t operation) {
    return operation >= 0 && operation < kReflectionOperationCount ? &kOperations[operation] : nullptr;
}

// Every letter other than i, f and s counts as an object, so a wrong letter raises no error here.
int reflectionValueClass(char letter) {
    switch (letter) {
        case 'i': return VALUE_INT;
        case 'f': return VALUE_FLOAT;
        case 's': return VALUE_STRING;
        default: return VALUE_OBJECT;
    }
}

ReflectionStep reflect(Context& ctx, int32_t operation) {
    // This test must come first, because Reflection indexes kOperations with the number unchecked.
    if (!reflectionInfo(operation)) {
        ctx.runtimeError(kErrGeneral, "Reflection operation %d does not exist", operation);
        ReflectionStep step;
        step.failed = true;
        return step;
    }
    // The Reflection lives only for this call; when it goes, args_ frees a text that was not
    // handed on, while one given to a setter already belongs to the string stack.
    return Reflection(ctx, operation).run();
}

}  // namespace kestrel
