// The pre-order walk over the class tree of a context, for the instructions that iterate a class and its subclasses.
#include "engine/runtime/hierarchy_walk.h"

#include <optional>
#include <vector>

#include "engine/runtime/class_record.h"
#include "engine/runtime/context.h"
#include "engine/runtime/mapped_module.h"
#include "engine/runtime/object_heap.h"

namespace kestrel {

namespace {

bool samePosition(ClassPosition a, ClassPosition b) { return a.cls == b.cls && (a.cls || a.root == b.root); }

bool isRoot(ClassPosition position, int32_t root) { return !position.cls && position.root == root; }

// "Object" has no parent; the parent of "Collectable" is "Object".
std::optional<ClassPosition> parentPosition(ClassPosition position) {
    if (!position.cls) {
        if (position.root == kParentCollectable) return ClassPosition{nullptr, kParentObject};
        return std::nullopt;
    }
    if (position.cls->depth > 0) {
        return ClassPosition{position.cls->lineage[static_cast<std::size_t>(position.cls->depth - 1)], 0};
    }
    return ClassPosition{nullptr, position.cls->record->parentClassIndex};
}

// The position after this one among its parent's subclasses; after "Collectable" comes the first direct subclass
// of "Object".
std::optional<ClassPosition> nextSibling(const Context& context, ClassPosition position) {
    const std::optional<ClassPosition> parent = parentPosition(position);
    if (!parent) return std::nullopt;
    const std::vector<const MappedClass*> siblings = directSubclasses(context, *parent);
    if (isRoot(position, kParentCollectable)) {
        if (siblings.empty()) return std::nullopt;
        return ClassPosition{siblings.front(), 0};
    }
    for (std::size_t i = 0; i + 1 < siblings.size(); ++i) {
        if (siblings[i] == position.cls) return ClassPosition{siblings[i + 1], 0};
    }
    return std::nullopt;
}

// The position after this one in the walk below the root: its first subclass, else the next sibling of it or of
// the nearest ancestor below the root that has one; none when the walk is over.
std::optional<ClassPosition> nextPosition(const Context& context, ClassPosition position, ClassPosition root) {
    const std::vector<const MappedClass*> below = directSubclasses(context, position);
    if (!below.empty()) return ClassPosition{below.front(), 0};
    while (!samePosition(position, root)) {
        if (std::optional<ClassPosition> sibling = nextSibling(context, position)) return sibling;
        const std::optional<ClassPosition> parent = parentPosition(position);
        if (!parent) return std::nullopt;  // above every root: the position was not below the walk's root
        position = *parent;
    }
    return std::nullopt;
}

// The first instance of the first class from the position on (the position itself included) that has one.
ObjectHeader* firstFrom(const Context& context, ClassPosition position, ClassPosition root) {
    for (std::optional<ClassPosition> at = position; at; at = nextPosition(context, *at, root)) {
        if (at->cls && at->cls->first) return at->cls->first;
    }
    return nullptr;
}

}  // namespace

std::vector<const MappedClass*> directSubclasses(const Context& context, ClassPosition position) {
    if (position.cls) return position.cls->subclasses;
    std::vector<const MappedClass*> found;
    for (const auto& mapping : context.mappedModules) {
        for (const MappedClass& cls : mapping->classes) {
            if (cls.record->parentClassIndex == position.root) found.push_back(&cls);
        }
    }
    return found;
}

ObjectHeader* firstInHierarchy(const Context& context, ClassPosition position) {
    return firstFrom(context, position, position);
}

ObjectHeader* afterInHierarchy(const Context& context, const ObjectHeader& object, ClassPosition root) {
    if (object.next) return object.next;
    const ClassPosition own{object.cls, 0};
    const std::optional<ClassPosition> next = nextPosition(context, own, root);
    return next ? firstFrom(context, *next, root) : nullptr;
}

}  // namespace kestrel
