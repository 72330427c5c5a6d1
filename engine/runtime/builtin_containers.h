// The built-in container units every script can use without a command set: dictionaries (texts to object
// references), lists and bags of object references. Each context has one store per unit; containers are named by
// ids that count up from 1 per store and are never reused (past the largest int32 a create gives 0). Bad ids and
// positions give quiet results (nothing, 0 or Null), never an error. What the stores hold (the containers, their entries and the dictionaries' keys) is charged
// to the script heap, so that a script filling containers stops at the heap limit like one filling arrays.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/builtin_commands.h"
#include "engine/runtime/id_table.h"
#include "engine/runtime/script_heap.h"

namespace kestrel {

// Containers of one kind in one context, found by id in constant time however many there are.
template <class Container>
class ContainerStore : public ContextExtension {
public:
    // `lastId`: the id given out last, which tests set near the end of the ids.
    explicit ContainerStore(int32_t lastId = 0) : lastId_(lastId) {}

    // A new empty container's id; 0 (no container, the quiet result of a bad id) once the last int32 id has been
    // given out, as ids are never reused.
    int32_t create() {
        if (lastId_ == std::numeric_limits<int32_t>::max()) return 0;
        containers_.add(static_cast<uint32_t>(lastId_) + 1, Container{});
        return ++lastId_;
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
    int32_t lastId_;  // the last id given out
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

// A sequence of object references in a ring of cells: element i is found in one step, an insertion or removal at
// either end moves nothing, and one inside moves the elements on its shorter side. The ring doubles when full and
// halves when less than a quarter of it is in use. A ring of up to four cells lies in the list itself, so that a
// short list is read where its store keeps it, without a second place to fetch.
class ObjectList {
public:
    ObjectList() : inline_{} {}
    ObjectList(ObjectList&& other) noexcept : inline_{} { take(other); }
    ObjectList& operator=(ObjectList&& other) noexcept {
        if (this != &other) {
            clear();
            take(other);
        }
        return *this;
    }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    ~ObjectList() { clear(); }

    std::size_t size() const { return count_; }
    // Element i, for i < size().
    ObjectHeader*& operator[](std::size_t i) { return ring()[(head_ + i) & mask_]; }
    // Puts the object before element i (after the last for i == size()); std::bad_alloc (the list unchanged) when
    // the ring must grow and cannot.
    void insert(std::size_t i, ObjectHeader* object);
    // Takes element i (i < size()) out.
    void erase(std::size_t i);
    void clear();
    // Calls f(element) for every element, front to back.
    template <class F>
    void forEach(F&& f) {
        for (std::size_t i = 0; i < count_; ++i) f((*this)[i]);
    }

private:
    static constexpr std::size_t kInlineCells = 4;

    bool heapRing() const { return mask_ >= kInlineCells; }
    ObjectHeader** ring() { return heapRing() ? cells_ : inline_; }
    std::size_t ringSize() const { return std::size_t{mask_} + 1; }
    // Moves the elements into a ring of that many cells (a power of two, above count_), from its first cell on,
    // leaving the cell of element `gap` free for an insertion there (gap == count_: no element moves up).
    void reshape(std::size_t cells, std::size_t gap);
    // Takes the other list's elements, leaving it empty; this list holds none.
    void take(ObjectList& other) noexcept;

    uint32_t mask_ = kInlineCells - 1;  // the number of cells less one; a reshape refuses more than 2^31 cells
    uint32_t head_ = 0;                 // the cell of element 0
    uint32_t count_ = 0;
    union {
        ObjectHeader** cells_;  // a ring of more than kInlineCells cells, on the script heap
        ObjectHeader* inline_[kInlineCells];
    };
};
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
