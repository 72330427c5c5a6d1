// Reflection: the 45 operations of REFLECT_API_PREFIX, with which a script inspects the classes of the modules mapped
// into its context (names, modifiers, fields, properties, annotations, the class tree), reads and writes fields and
// properties by index and creates objects of a class chosen at run time. Classes are named by class handles: 0 is
// "Object", 1 "Collectable", any other class 2 + (mapped-module index << 16 | class index).
#pragma once

#include <cstdint>

#include "engine/runtime/object_heap.h"

namespace kestrel {

class Context;

// op, built-in, what it takes (in the order pushed: i int, f float, s string, o object), what it gives (i, f, s, o).
#define KRL_REFLECTION_LIST(X)                              \
    X(0, GetFieldAnnotationName, "iii", 's')                \
    X(1, GetClassAnnotationName, "ii", 's')                 \
    X(2, GetFieldAnnotationValue, "iii", 's')               \
    X(3, GetClassAnnotationValue, "ii", 's')                \
    X(4, CountFieldAnnotations, "ii", 'i')                  \
    X(5, CountClassAnnotations, "i", 'i')                   \
    X(6, GetClassAnnotationByName, "is", 's')               \
    X(7, GetFieldAnnotationByName, "iis", 's')              \
    X(8, GetObjectClass, "o", 'i')                          \
    X(9, GetClassName, "i", 's')                            \
    X(10, CountSubClasses, "i", 'i')                        \
    X(11, GetSubClass, "ii", 'i')                           \
    X(12, GetParentClass, "i", 'i')                         \
    X(13, CreateObject, "i", 'o')                           \
    X(14, GetFirstInstance, "i", 'o')                       \
    X(15, GetLastInstance, "i", 'o')                        \
    X(16, GetClassModifiers, "i", 'i')                      \
    X(17, CountClassFields, "i", 'i')                       \
    X(18, GetFieldModifiers, "ii", 'i')                     \
    X(19, GetFieldName, "ii", 's')                          \
    X(20, GetFieldClass, "ii", 'i')                         \
    X(21, GetIntField, "oi", 'i')                           \
    X(22, GetFloatField, "oi", 'f')                         \
    X(23, GetStringField, "oi", 's')                        \
    X(24, GetObjectField, "oi", 'o')                        \
    X(25, SetIntField, "oii", 'i')                          \
    X(26, SetFloatField, "oif", 'i')                        \
    X(27, SetStringField, "ois", 'i')                       \
    X(28, SetObjectField, "oio", 'i')                       \
    X(29, GetPropertyAnnotationName, "iii", 's')            \
    X(30, GetPropertyAnnotationValue, "iii", 's')           \
    X(31, CountPropertyAnnotations, "ii", 'i')              \
    X(32, GetPropertyAnnotationByName, "iis", 's')          \
    X(33, CountClassProperties, "i", 'i')                   \
    X(34, GetPropertyModifiers, "ii", 'i')                  \
    X(35, GetPropertyName, "ii", 's')                       \
    X(36, GetPropertyClass, "ii", 'i')                      \
    X(37, GetIntProperty, "oi", 'i')                        \
    X(38, GetFloatProperty, "oi", 'f')                      \
    X(39, GetStringProperty, "oi", 's')                     \
    X(40, GetObjectProperty, "oi", 'o')                     \
    X(41, SetIntProperty, "oii", 'i')                       \
    X(42, SetFloatProperty, "oif", 'i')                     \
    X(43, SetStringProperty, "ois", 'i')                    \
    X(44, SetObjectProperty, "oio", 'i')

inline constexpr int kReflectionOperationCount = 45;

struct ReflectionInfo {
    const char* name;
    const char* takes;  // i, f, s, o per argument, in the order pushed
    char gives;
};

// The operation's entry, or none for a number that is no operation.
const ReflectionInfo* reflectionInfo(int32_t operation);

// The value class of a shape letter (i, f, s, o).
int reflectionValueClass(char letter);

// What an operation leaves the run to do.
struct ReflectionStep {
    bool failed = false;  // the error is set; the run ends
    // A getter or setter to call (its arguments pushed), or a New method to run on the object created.
    MethodTarget method;
};

// Runs the operation at the context's code position (the stacks published, the position on the instruction): its
// arguments popped and its result pushed, or a method to call, which leaves the result.
ReflectionStep reflect(Context& ctx, int32_t operation);

}  // namespace kestrel
