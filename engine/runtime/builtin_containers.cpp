// The dictionary, list and bag units: their stores, their commands and their registration.
#include "engine/runtime/builtin_containers.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/runtime/context.h"
#include "engine/runtime/object_heap.h"

namespace kestrel {

namespace {

// Reads 8 or 4 bytes of a key as a number.
uint64_t read64(const char* bytes) {
    uint64_t value;
    // Copying the bytes works at any alignment, which a key's bytes need not have. The number
    // depends on the machine's byte order, so hashes only have meaning inside the running process.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
// The result is widened to 64 bits so that hashKey can shift it left by 32 without losing bits.
uint64_t read32(const char* bytes) {
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}
// Spreads every input bit over the result (a multiply and the high half folded in).
uint64_t mix(uint64_t value) {
    const unsigned __int128 product = static_cast<unsigned __int128>(value) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

}  // namespace

uint64_t Dictionary::hashKey(std::string_view key) {
    const char* bytes = key.data();
    std::size_t length = key.size();
    // The length starts the hash because short keys can read alike: "a" and "aa" both give the
    // bytes a, a, a below and differ only in this seed.
    uint64_t hash = mix(length ^ 0xA0761D6478BD642Full);
    if (length > 8) {
        // Stops with 1 to 8 bytes left, so the final read reaches back into bytes already hashed
        // but never before the key. For 20 bytes the loop reads 0-7 and 8-15, and the last read
        // takes 12-19.
        for (; length > 8; bytes += 8, length -= 8) hash = mix(hash ^ read64(bytes));
        hash = mix(hash ^ read64(bytes + length - 8));  // the last 8 bytes, which may overlap the ones before
    } else if (length >= 4) {
        // Two reads cover 4 to 8 bytes, overlapping when there are fewer than 8: a key of 6 gives
        // bytes 0-3 and 2-5.
        hash = mix(hash ^ (read32(bytes) << 32 | read32(bytes + length - 4)));
    } else if (length > 0) {
        const auto byte = [&](std::size_t at) { return static_cast<uint64_t>(static_cast<unsigned char>(bytes[at])); };
        // First, middle and last byte cover every byte of a key of 1 to 3: length 2 reads bytes 0,
        // 1 and 1.
        hash = mix(hash ^ (byte(0) << 16 | byte(length / 2) << 8 | byte(length - 1)));
    }
    hash = mix(hash);
    // Hash 0 marks a free slot, so a key that hashes to 0 takes 1 instead. Sharing 1 with another
    // key does no harm, as slotOf also compares the keys.
    return hash == 0 ? 1 : hash;
}

// Does not look for the key, so the caller must know it is absent. The loop ends only because set
// keeps at least half of the slots free.
void Dictionary::place(uint64_t hash, Entries::iterator entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].hash != 0) at = (at + 1) & mask;
    slots_[at] = Slot{hash, entry};
}

void Dictionary::set(std::string_view key, ObjectHeader* object) {
    const uint64_t hash = hashKey(key);
    const std::size_t at = slotOf(key, hash);
    if (at != kNone) {
        // A known key keeps its entry and slot. Only the reference changes, and nothing is
        // allocated.
        slots_[at].entry->second = object;
        return;
    }
    // Grows before the new entry would fill more than half of the index: the first entry makes 16
    // slots, and the ninth makes 32.
    if (2 * (entries_.size() + 1) > slots_.size()) {
        // The new index is allocated before the swap, so a failed allocation leaves the old one in
        // place. The entries are then placed again by their stored hashes. Their iterators stay
        // valid because map nodes do not move.
        Slots old(std::max<std::size_t>(16, 2 * slots_.size()));
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (slot.hash != 0) place(slot.hash, slot.entry);
        }
    }
    // The entry is made before place runs, so if making it throws, no slot points to a missing
    // entry.
    place(hash, entries_.emplace(HeapString(key.data(), key.size()), object).first);
}

void Dictionary::erase(std::string_view key) {
    std::size_t at = slotOf(key, hashKey(key));
    if (at == kNone) return;
    // From here the freed slot holds a dead iterator, which is either overwritten by a later entry
    // or cleared at the end.
    entries_.erase(slots_[at].entry);
    // Linear probing without markers: the slots after the freed one move back when their home slot allows it, so
    // that every probe sequence stays unbroken.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (at + 1) & mask; slots_[next].hash != 0; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        // The slot may move to `at` when its home does not lie cyclically in (at, next].
        if (((next - home) & mask) >= ((next - at) & mask)) {
            slots_[at] = slots_[next];
            at = next;
        }
    }
    slots_[at] = Slot{};
}

void ObjectList::reshape(std::size_t cells, std::size_t gap) {
    // Keeps the cell and element counts within their 32-bit fields, and throws before anything has
    // changed.
    if (cells > (std::size_t{1} << 31)) throw std::bad_alloc();
    // A new inline ring is built aside because inline_ shares its storage with cells_, the pointer
    // through which the old elements are still being read.
    ObjectHeader* staged[kInlineCells] = {};
    ObjectHeader** target = cells > kInlineCells ? ScriptHeapAllocator<ObjectHeader*>().allocate(cells) : staged;
    // Inserting at 1 into a full ring a, b, c, d puts a in cell 0 and b, c, d in cells 2 to 4.
    // Cell 1 is left for the caller to fill.
    for (std::size_t i = 0; i < count_; ++i) target[i < gap ? i : i + 1] = (*this)[i];
    // The old ring must be freed before mask_ changes, since heapRing() and ringSize() are both
    // computed from it. The test after the change answers for the new ring.
    if (heapRing()) ScriptHeapAllocator<ObjectHeader*>().deallocate(cells_, ringSize());
    mask_ = static_cast<uint32_t>(cells - 1);
    head_ = 0;
    if (heapRing()) {
        cells_ = target;
    } else {
        std::copy(staged, staged + kInlineCells, inline_);
    }
}

void ObjectList::take(ObjectList& other) noexcept {
    if (other.heapRing()) {
        cells_ = other.cells_;
    } else {
        // Copies all the cells, used or not, so that the head taken over below still points at
        // element 0.
        std::copy(other.inline_, other.inline_ + kInlineCells, inline_);
    }
    // The inline mask makes the other list forget its heap ring, so its destructor does not free
    // the cells this list now owns.
    mask_ = std::exchange(other.mask_, kInlineCells - 1);
    head_ = std::exchange(other.head_, 0);
    count_ = std::exchange(other.count_, 0);
}

void ObjectList::insert(std::size_t i, ObjectHeader* object) {
    if (count_ == ringSize()) {
        // The new ring starts at cell 0 with cell i free, so no further move is needed.
        reshape(2 * ringSize(), i);
    } else if (i < count_ - i) {
        // Stepping the head back renumbers each element one higher, so the i elements before the
        // gap move down by one. At i == 0 nothing moves.
        head_ = (head_ - 1) & mask_;
        for (std::size_t j = 0; j < i; ++j) (*this)[j] = (*this)[j + 1];
    } else {
        // Runs from the back so that no element is overwritten before it has moved. Position
        // count_ is a free cell here, because the ring is not full.
        for (std::size_t j = count_; j > i; --j) (*this)[j] = (*this)[j - 1];
    }
    (*this)[i] = object;
    ++count_;
}

void ObjectList::erase(std::size_t i) {
    // Closes the gap from the side with fewer elements: with 6 elements and i == 1, one moves up
    // and the head advances, instead of four moving down.
    if (i < count_ - 1 - i) {
        for (std::size_t j = i; j > 0; --j) (*this)[j] = (*this)[j - 1];
        head_ = (head_ + 1) & mask_;
    } else {
        for (std::size_t j = i; j + 1 < count_; ++j) (*this)[j] = (*this)[j + 1];
    }
    --count_;
    // A ring of 16 shrinks to 8 once 3 elements are left. That leaves free cells, so alternating
    // insertions and removals do not reshape it every time.
    if (heapRing() && 4 * size() < ringSize()) {
        try {
            reshape(ringSize() / 2, count_);
        } catch (const std::bad_alloc&) {
            // The ring stays as large as it is; it works all the same.
        }
    }
}

void ObjectList::clear() {
    // The ring is freed while mask_ still gives its size. Resetting the mask afterwards keeps a
    // second clear, such as the destructor's, from freeing it again.
    if (heapRing()) ScriptHeapAllocator<ObjectHeader*>().deallocate(cells_, ringSize());
    mask_ = kInlineCells - 1;
    head_ = count_ = 0;
}

namespace {

constexpr BuiltinValue kInt = BuiltinValue::INT;
constexpr BuiltinValue kString = BuiltinValue::STRING;
constexpr BuiltinValue kObject = BuiltinValue::OBJECT;
// Inside Dictionary's methods the name kNone means the class's own "no slot" constant, not this
// one.
constexpr BuiltinValue kNone = BuiltinValue::NONE;

// The cast is unchecked. It relies on registerContainerUnits registering each command under the
// extension index whose factory makes this type of store.
template <class Store>
Store& storeOf(ContextExtension* store) {
    return *static_cast<Store*>(store);
}

// A popped text, read in place as a dictionary key and freed when the key goes.
class PoppedKey {
public:
    explicit PoppedKey(Context& context) : text_(popTextArgument(context)) {}
    ~PoppedKey() { freeText(text_); }
    // A copy would free the same text twice.
    PoppedKey(const PoppedKey&) = delete;
    PoppedKey& operator=(const PoppedKey&) = delete;
    std::string_view view() const { return {text_, textLength(text_)}; }

private:
    Text text_;
};

// The commands every unit has: create, delete, erase and size.
template <class Store>
void createContainer(Context* context, ContextExtension* store) {
    pushIntResult(*context, storeOf<Store>(store).create());
}
template <class Store>
void deleteContainer(Context* context, ContextExtension* store) {
    storeOf<Store>(store).remove(popIntArgument(*context));
}
template <class Store>
void eraseContainer(Context* context, ContextExtension* store) {
    // The container goes empty but its id stays valid, unlike after a delete. The id is popped
    // even when it names nothing, which keeps the stack in step with the command's declaration.
    if (auto* container = storeOf<Store>(store).find(popIntArgument(*context))) container->clear();
}
template <class Store>
void containerSize(Context* context, ContextExtension* store) {
    const auto* container = storeOf<Store>(store).find(popIntArgument(*context));
    pushIntResult(*context, container ? static_cast<int32_t>(container->size()) : 0);
}

// Dictionaries

void getDicElement(Context* context, ContextExtension* store) {
    ObjectHeader* value = nullptr;
    {
        const PoppedKey key(*context);
        if (Dictionary* dictionary = storeOf<DictionaryStore>(store).find(popIntArgument(*context))) {
            // The reference is copied out because it is pushed after the key's scope has ended. A
            // missing key and a stored Null look the same to the script.
            if (ObjectHeader** found = dictionary->find(key.view())) value = *found;
        }
    }
    pushObjectResult(*context, value);
}

void removeDicElement(Context* context, ContextExtension* store) {
    const PoppedKey key(*context);
    if (Dictionary* dictionary = storeOf<DictionaryStore>(store).find(popIntArgument(*context))) {
        dictionary->erase(key.view());
    }
}

void addDicElement(Context* context, ContextExtension* store) {
    ObjectHeader* object = popObjectArgument(*context);
    const PoppedKey key(*context);
    if (Dictionary* dictionary = storeOf<DictionaryStore>(store).find(popIntArgument(*context))) {
        dictionary->set(key.view(), object);
    }
}

// Lists

// The element an index names: element i from the front for 0 <= i < n; for a negative index, counted back from the
// end, -1 being the last element when reading or removing, and the end (where an insertion appends) when inserting,
// so that -2 inserts before the last element. Beyond either end: the end (nothing to read or remove; an insertion
// appends); -n reads nothing. The end is n.
std::size_t positionOf(const ObjectList& list, int32_t index, bool forInsertion) {
    const auto count = static_cast<int64_t>(list.size());
    if (index >= 0) {
        return static_cast<std::size_t>(index < count ? index : count);
    }
    // Widened to 64 bits before negating, since the smallest int32 has no positive counterpart.
    const int64_t back = -static_cast<int64_t>(index) - (forInsertion ? 1 : 0);
    // With 5 elements, reading -1 gives 4 and -4 gives 1, while -5 gives 5, the end. Inserting at
    // -1 gives 5, at -2 gives 4, and at -6 gives the end again.
    return static_cast<std::size_t>(back < count ? count - back : count);
}

void getListElement(Context* context, ContextExtension* store) {
    // Both ints come from the same stack, so the index, declared last, must be popped before the
    // list's id.
    const int32_t index = popIntArgument(*context);
    ObjectHeader* value = nullptr;
    if (ObjectList* list = storeOf<ListStore>(store).find(popIntArgument(*context))) {
        const std::size_t at = positionOf(*list, index, false);
        if (at < list->size()) value = (*list)[at];
    }
    pushObjectResult(*context, value);
}

void removeListElement(Context* context, ContextExtension* store) {
    const int32_t index = popIntArgument(*context);
    if (ObjectList* list = storeOf<ListStore>(store).find(popIntArgument(*context))) {
        const std::size_t at = positionOf(*list, index, false);
        // Position n means there is nothing to remove, and ObjectList::erase must not be given it.
        if (at < list->size()) list->erase(at);
    }
}

void insertListElement(Context* context, ContextExtension* store) {
    ObjectHeader* object = popObjectArgument(*context);
    const int32_t index = popIntArgument(*context);
    if (ObjectList* list = storeOf<ListStore>(store).find(popIntArgument(*context))) {
        // The position lies between 0 and the size, the range ObjectList::insert accepts, so no
        // check is needed.
        list->insert(positionOf(*list, index, true), object);
    }
}

// Bags

void bagContains(Context* context, ContextExtension* store) {
    ObjectHeader* object = popObjectArgument(*context);
    const Bag* bag = storeOf<BagStore>(store).find(popIntArgument(*context));
    pushIntResult(*context, bag && bag->count(object) ? 1 : 0);
}

void removeBagElement(Context* context, ContextExtension* store) {
    ObjectHeader* object = popObjectArgument(*context);
    if (Bag* bag = storeOf<BagStore>(store).find(popIntArgument(*context))) bag->erase(object);
}

void addBagElement(Context* context, ContextExtension* store) {
    ObjectHeader* object = popObjectArgument(*context);
    // Adding a member again changes nothing. Null is accepted as a member too and counts in the
    // bag's size.
    if (Bag* bag = storeOf<BagStore>(store).find(popIntArgument(*context))) bag->insert(object);
}

// Hands one reference to the collector; a deleted object's reference becomes Null first.
bool visitReference(Context* context, MarkFunction mark, ObjectHeader*& object) {
    // The parameter refers to the container's own cell, so the Null is written there. It counts as
    // a successful visit, and the walk goes on.
    if (object && object->collected()) object = nullptr;
    return !object || mark(context, object);
}

}  // namespace

void DictionaryStore::visit(Context* context, MarkFunction mark) {
    bool going = true;
    forEach([&](Dictionary& dictionary) {
        for (auto& [key, object] : dictionary) {
            // The store's forEach cannot be stopped early, so after a refusal the flag makes the
            // rest of the walk do nothing. An entry whose object was deleted keeps its key and
            // still counts in the size.
            if (going) going = visitReference(context, mark, object);
        }
    });
}

void ListStore::visit(Context* context, MarkFunction mark) {
    bool going = true;
    forEach([&](ObjectList& list) {
        list.forEach([&](ObjectHeader*& object) {
            // A deleted object's element becomes Null in place, so the positions of the others do
            // not shift.
            if (going) going = visitReference(context, mark, object);
        });
    });
}

void BagStore::visit(Context* context, MarkFunction mark) {
    bool going = true;
    forEach([&](Bag& bag) {
        for (auto it = bag.begin(); going && it != bag.end();) {
            ObjectHeader* object = *it;
            if (object && object->collected()) {
                // A set is ordered by its members' values, so a member cannot be changed to Null
                // in place and is removed. The erase returns the next member, hence no step
                // forward here.
                it = bag.erase(it);
                continue;
            }
            if (object) going = mark(context, object);
            ++it;
        }
    });
}

void registerContainerUnits(Engine& engine) {
    // The lambdas capture nothing, which lets them convert to the plain function pointers the
    // factory table holds.
    registerExtensionFactory(engine, EXTENSION_DICTIONARY, [] { return std::unique_ptr<ContextExtension>(new DictionaryStore); });
    registerExtensionFactory(engine, EXTENSION_LIST, [] { return std::unique_ptr<ContextExtension>(new ListStore); });
    registerExtensionFactory(engine, EXTENSION_BAG, [] { return std::unique_ptr<ContextExtension>(new BagStore); });

    // Parameters are declared in the scripts' order, the reverse of the order in which the
    // callbacks pop those of one kind. The kinds must match the pops, as the command's call shape
    // is counted from them.
    const auto command = [&](int32_t unit, int32_t id, BuiltinCallback callback, BuiltinDeclaration declaration) {
        registerBuiltinCommand(engine, id, callback, unit, std::move(declaration));
    };
    constexpr int32_t kDic = EXTENSION_DICTIONARY;
    command(kDic, 0, createContainer<DictionaryStore>, {"CreateDictionary", {}, kInt});
    command(kDic, 1, deleteContainer<DictionaryStore>, {"DeleteDictionary", {{"dicId", kInt}}, kNone});
    command(kDic, 2, eraseContainer<DictionaryStore>, {"EraseDictionary", {{"dicId", kInt}}, kNone});
    command(kDic, 3, getDicElement, {"GetDicElement", {{"dicId", kInt}, {"key", kString}}, kObject});
    command(kDic, 4, removeDicElement, {"RemoveDicElement", {{"dicId", kInt}, {"key", kString}}, kNone});
    command(kDic, 5, addDicElement, {"AddDicElement", {{"dicId", kInt}, {"key", kString}, {"obj", kObject}}, kNone});
    // Ids are positions in the engine's command table and must be unique, since a repeated id
    // would replace the earlier command. The dictionary and bag sizes take 19 and 20, after the
    // bag commands.
    command(kDic, 19, containerSize<DictionaryStore>, {"GetDictionarySize", {{"id", kInt}}, kInt});

    constexpr int32_t kList = EXTENSION_LIST;
    command(kList, 6, createContainer<ListStore>, {"CreateList", {}, kInt});
    command(kList, 7, deleteContainer<ListStore>, {"DeleteList", {{"listId", kInt}}, kNone});
    command(kList, 8, eraseContainer<ListStore>, {"EraseList", {{"listId", kInt}}, kNone});
    command(kList, 9, getListElement, {"GetListElement", {{"listId", kInt}, {"index", kInt}}, kObject});
    command(kList, 10, removeListElement, {"RemoveListElement", {{"listId", kInt}, {"index", kInt}}, kNone});
    command(kList, 11, insertListElement,
            {"InsertListElement", {{"listId", kInt}, {"index", kInt}, {"obj", kObject}}, kNone});
    command(kList, 12, containerSize<ListStore>, {"GetListSize", {{"listId", kInt}}, kInt});

    constexpr int32_t kBag = EXTENSION_BAG;
    command(kBag, 13, createContainer<BagStore>, {"CreateBag", {}, kInt});
    command(kBag, 14, deleteContainer<BagStore>, {"DeleteBag", {{"id", kInt}}, kNone});
    command(kBag, 15, eraseContainer<BagStore>, {"EraseBag", {{"id", kInt}}, kNone});
    command(kBag, 16, bagContains, {"BagContains", {{"id", kInt}, {"obj", kObject}}, kInt});
    command(kBag, 17, removeBagElement, {"RemoveBagElement", {{"id", kInt}, {"obj", kObject}}, kNone});
    command(kBag, 18, addBagElement, {"AddBagElement", {{"id", kInt}, {"obj", kObject}}, kNone});
    command(kBag, 20, containerSize<BagStore>, {"GetBagSize", {{"id", kInt}}, kInt});
}

}  // namespace kestrel
