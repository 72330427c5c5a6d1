// The built-in container units every script can use without a command set: dictionaries (texts to object
// references), lists and bags of object references. Each context has one store per unit; containers are named by
// ids that count up from 1 per store and are never reused. Bad ids and positions give quiet results (nothing, 0 or
// Null), never an error. What the stores hold (the containers, their entries and the dictionaries' keys) is charged
// to the script heap, so that a script filling containers stops at the heap limit like one filling arrays.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/id_table.h"
#include "engine/runtime/script_heap.h"

namespace kestrel {

// Containers of one kind in one context, found by id in constant time however many there are.
template <class Container>
class ContainerStore : public ContextExtension {
public:
    int32_t create() {
        containers_.add(static_cast<uint32_t>(lastId) + 1, Container{});
        return ++lastId;
    }
    // The container of the id, or none (also for 0 and negative ids, which are never given out).
    Container* find(int32_t id) { return containers_.find(static_cast<uint32_t>(id)); }
    // Destroys the id's container; nothing for an id without one.
    void remove(int32_t id) { containers_.remove(static_cast<uint32_t>(id)); }
    // Calls f(container) for every container, in no particular order.
    template <class F>
    void forEach(F&& f) {
        containers_.forEach([&](uint32_t, Container& container) { f(container); });
    }

private:
    int32_t lastId = 0;  // the last id given out
    IdTable<Container, ScriptHeapAllocator<Container>> containers_;
};

// Texts to object references, kept in key order (keys compare byte by byte, then by length) and found through an
// open-addressing index of their hashes, which a look-up computes from the key in place: finding a key neither copies
// it nor allocates.
class Dictionary {
public:
    using Entries = std::map<HeapString, ObjectHeader*, std::less<>,
                             ScriptHeapAllocator<std::pair<const HeapString, ObjectHeader*>>>;

    Dictionary() = default;
    Dictionary(const Dictionary&) = delete;  // the index points into this dictionary's own entries
    Dictionary& operator=(const Dictionary&) = delete;
    Dictionary(Dictionary&&) = default;  // the map's nodes, which the index points into, move along
    Dictionary& operator=(Dictionary&&) = default;

    // The value stored under the key, or null when there is none.
    ObjectHeader** find(std::string_view key) {
        const std::size_t at = slotOf(key, hashKey(key));
        return at == kNone ? nullptr : &slots_[at].entry->second;
    }
    void set(std::string_view key, ObjectHeader* object);
    void erase(std::string_view key);
    void clear() {
        slots_.clear();
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }
    Entries::iterator begin() { return entries_.begin(); }
    Entries::iterator end() { return entries_.end(); }

private:
    // A slot of the index: the key's hash (0: the slot is free) and its entry.
    struct Slot {
        uint64_t hash = 0;
        Entries::iterator entry;
    };
    static constexpr std::size_t kNone = ~std::size_t{0};

    // A hash of the key's bytes that is never 0.
    static uint64_t hashKey(std::string_view key);
    // The index slot that holds the key, or kNone.
    std::size_t slotOf(std::string_view key, uint64_t hash) const {
        if (slots_.empty()) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.hash == 0) return kNone;
            if (slot.hash == hash && slot.entry->first == key) return at;
        }
    }
    // Puts an entry into the first free slot of its probe sequence.
    void place(uint64_t hash, Entries::iterator entry);

    using Slots = std::vector<Slot, ScriptHeapAllocator<Slot>>;

    Entries entries_;
    Slots slots_;  // a power of two in size, at most half of it in use; linear probing
};
using ObjectList = std::list<ObjectHeader*, ScriptHeapAllocator<ObjectHeader*>>;
using Bag = std::set<ObjectHeader*, std::less<ObjectHeader*>, ScriptHeapAllocator<ObjectHeader*>>;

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
