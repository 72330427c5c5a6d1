// The walk over a class and its subclasses that For ... EachSub follows: the class's own live list first, then each
// direct subclass in the order its mapping registered it, recursively (pre-order). The roots "Object" and
// "Collectable" have no instances of their own; their direct subclasses are those of every mapping of the context,
// and a walk from "Object" never reaches the classes below "Collectable".
#pragma once

#include <cstdint>
#include <vector>

namespace kestrel {

class Context;
struct MappedClass;
struct ObjectHeader;

// A place in the class tree: a class of a mapping, or a root (cls none, root kParentObject or kParentCollectable).
struct ClassPosition {
    const MappedClass* cls = nullptr;
    int32_t root = 0;
};

// The direct subclasses of a position, in the order the walk takes them; "Collectable" is not counted among those
// of "Object".
std::vector<const MappedClass*> directSubclasses(const Context& context, ClassPosition position);

// The first live instance of the class at the position or of a class below it, in walk order; null when none.
ObjectHeader* firstInHierarchy(const Context& context, ClassPosition position);
// The instance after a live object in the walk bounded by the root position: the next one on its class's list, else
// the first instance of the next class of the walk that has one; null at the end of the walk.
ObjectHeader* afterInHierarchy(const Context& context, const ObjectHeader& object, ClassPosition root);

}  // namespace kestrel
