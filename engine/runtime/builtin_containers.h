// The built-in container units every script can use without a command set: dictionaries (texts to object
// references), lists and bags of object references. Each context has one store per unit; containers are named by
// ids that count up from 1 per store and are never reused. Bad ids and positions give quiet results (nothing, 0 or
// Null), never an error.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>

#include "engine/runtime/builtin_commands.h"

namespace kestrel {

// Containers of one kind in one context, by id.
template <class Container>
class ContainerStore : public ContextExtension {
public:
    int32_t create() {
        containers.emplace(++lastId, Container{});
        return lastId;
    }
    // The container of the id, or none.
    Container* find(int32_t id) {
        auto it = containers.find(id);
        return it == containers.end() ? nullptr : &it->second;
    }

    int32_t lastId = 0;  // the last id given out
    std::map<int32_t, Container> containers;
};

// Keys compare byte by byte, then by length.
using Dictionary = std::map<std::string, ObjectHeader*>;
using ObjectList = std::list<ObjectHeader*>;
using Bag = std::set<ObjectHeader*>;

// The stores hand what they hold to the collector. A reference to a deleted object is dropped there: a bag loses
// the member, a dictionary value or list element becomes Null (as an object field does).
class DictionaryStore : public ContainerStore<Dictionary> {
public:
    void visit(Context* context, MarkFunction mark) override;
};
class ListStore : public ContainerStore<ObjectList> {
public:
    void visit(Context* context, MarkFunction mark) override;
};
class BagStore : public ContainerStore<Bag> {
public:
    void visit(Context* context, MarkFunction mark) override;
};

// Registers the dictionary, list and bag units: their factories and commands (built-in ids 0 to 20).
void registerContainerUnits(Engine& engine);

}  // namespace kestrel
