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
#include <string_view>
#include <unordered_map>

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

// Texts to object references, kept in key order (keys compare byte by byte, then by length) and found by a hash of
// the key, which a look-up reads in place.
class Dictionary {
public:
    using Entries = std::map<std::string, ObjectHeader*>;

    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;  // the index points into this dictionary's own entries
    Dictionary& operator=(const Dictionary&) = delete;
    Dictionary(Dictionary&&) = default;  // the map's nodes, which the index points into, move along
    Dictionary& operator=(Dictionary&&) = default;

    // The value stored under the key, or null when there is none.
    ObjectHeader** find(std::string_view key) {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    void set(std::string_view key, ObjectHeader* object) {
        if (ObjectHeader** value = find(key)) {
            *value = object;
            return;
        }
        const auto entry = entries_.emplace(std::string(key), object).first;
        index_.emplace(entry->first, entry);
    }
    void erase(std::string_view key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return;
        const auto entry = it->second;
        index_.erase(it);
        entries_.erase(entry);
    }
    void clear() {
        index_.clear();
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    Entries::iterator begin() { return entries_.begin(); }
    Entries::iterator end() { return entries_.end(); }

private:
    Entries entries_;
    std::unordered_map<std::string_view, Entries::iterator> index_;  // keys are views of the entries' keys
};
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
