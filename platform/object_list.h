// Lists of game objects. Game objects are shared (reference-counted) and a list holds references to them;
// removal and `contains` concern the object itself, whatever the class's comparison says. The comparison serves
// only for sorting, which is stable. The per-frame passes over particles, explosions and the like walk their list
// with `sweep`, which lets objects join and leave while it runs. Every change of members or order gives the list a
// new stamp, so that a search kept beside a list knows when to redo itself; a second stamp changes with every
// change but an addition at the end, so that such a search can instead look at the objects added since. A list
// may also tell each object as it takes or leaves a place, so that the object carries its own membership mark.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cache_line.h"

namespace platform {

template <class T>
class ObjectList {
public:
    using Ref = std::shared_ptr<T>;
    using Storage = std::vector<Ref>;
    // Told of every object that takes (+1) or leaves (-1) a place of this very list.
    using PlaceCounter = void (*)(T& object, int change);

    ObjectList() = default;
    explicit ObjectList(PlaceCounter counter) : counter_{counter} {}
    // A copy is another list: it tells no one. Assigned to, a list tells of the objects it drops and takes.
    ObjectList(const ObjectList&) = default;
    ObjectList& operator=(const ObjectList& other) {
        if (this == &other) return *this;
        countAll(-1);
        items_ = other.items_;
        countAll(+1);
        reordered();
        return *this;
    }

    void add(Ref object) {
        count(object.get(), +1);
        items_.push_back(std::move(object));
        changed();
    }
    void addFirst(Ref object) {
        count(object.get(), +1);
        items_.insert(items_.begin(), std::move(object));
        reordered();
    }

    // Removes the first reference to this very object; true when it was there.
    bool remove(const T* object) {
        auto it = std::find_if(items_.begin(), items_.end(), [object](const Ref& r) { return r.get() == object; });
        if (it == items_.end()) return false;
        count(it->get(), -1);
        if (sweep_.depth > 0) sweep_.removed.push_back(std::move(*it));  // the sweep closes the gap when it ends
        else items_.erase(it);
        reordered();
        return true;
    }
    bool remove(const Ref& object) { return remove(object.get()); }

    bool contains(const T* object) const {
        return std::any_of(items_.begin(), items_.end(), [object](const Ref& r) { return r.get() == object; });
    }
    bool contains(const Ref& object) const { return contains(object.get()); }

    // Stable sort by `less(a, b)`; descending keeps equal objects in their present order too.
    template <class Less>
    void sort(Less less, bool ascending = true) {
        reordered();
        if (ascending)
            std::stable_sort(items_.begin(), items_.end(), [&](const Ref& a, const Ref& b) { return less(*a, *b); });
        else
            std::stable_sort(items_.begin(), items_.end(), [&](const Ref& a, const Ref& b) { return less(*b, *a); });
    }

    void clear() {
        reordered();
        countAll(-1);
        if (sweep_.depth == 0) {
            items_.clear();
            return;
        }
        for (Ref& r : items_)
            if (r) sweep_.removed.push_back(std::move(r));
    }
    std::size_t size() const { return items_.size(); }
    // Differs from every stamp this list or another list of T had before its last change.
    uint64_t stamp() const { return stamp_.value; }
    // The same while the list has changed only by additions at its end (add): its first objects are then the ones
    // it had, in the same places. Differs from every such stamp this list or another list of T had before.
    uint64_t orderStamp() const { return order_.value; }
    bool empty() const { return items_.empty(); }
    const Ref& operator[](std::size_t i) const { return items_[i]; }
    const Ref& first() const { return items_.front(); }
    const Ref& last() const { return items_.back(); }

    // Visits every object once, in list order, including the objects added while the sweep runs; an object for
    // which `visit` returns false leaves the list. While a sweep runs, remove and clear leave empty places
    // instead of closing them up (so the sweep neither skips nor repeats an object; size and indexing count the
    // places), and what they remove stays alive until the sweep ends, since it may be the object being visited.
    // The places (and any null reference) are closed when the outermost sweep ends.
    template <class Visit>
    void sweep(Visit visit) {
        struct Depth {
            ObjectList& list;
            explicit Depth(ObjectList& l) : list(l) { ++list.sweep_.depth; }
            ~Depth() {
                if (--list.sweep_.depth > 0) return;
                if (std::erase(list.items_, nullptr) > 0) list.reordered();
                const Storage removed = std::move(list.sweep_.removed);  // released last
                list.sweep_.removed.clear();
            }
        } depth(*this);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            // The objects lie far apart in memory next to the list's own storage: fetching one a few places ahead
            // lets the visits overlap their waits for memory.
            if (i + kFetchAhead < items_.size())
                if (const T* ahead = items_[i + kFetchAhead].get()) {
                    __builtin_prefetch(ahead);
                    if constexpr (sizeof(T) > kCacheLineBytes)
                        __builtin_prefetch(reinterpret_cast<const char*>(ahead) + kCacheLineBytes);
                }
            T* object = items_[i].get();
            if (object && !visit(*object)) {
                count(items_[i].get(), -1);
                items_[i].reset();
                reordered();
            }
        }
    }

    // Iteration works on a snapshot when the loop body may change the list.
    Storage snapshot() const { return items_; }
    typename Storage::const_iterator begin() const { return items_.begin(); }
    typename Storage::const_iterator end() const { return items_.end(); }

private:
    // Places between an object fetched and the one visited. A visit reads an object's first two cache lines at
    // most, and only the first when its class fills no more than a line.
    static constexpr std::size_t kFetchAhead = 16;

    // The sweeps running over this very list, and what was removed from it meanwhile (kept alive until the
    // outermost sweep ends, since it may be the object being visited). A copy of the list starts with neither.
    struct SweepState {
        int depth = 0;
        Storage removed;
        SweepState() = default;
        SweepState(const SweepState&) {}
        SweepState& operator=(const SweepState&) { return *this; }
    };

    // The list's own counter; a copy of the list starts with none.
    struct Counter {
        PlaceCounter tell = nullptr;
        Counter() = default;
        Counter(PlaceCounter t) : tell(t) {}  // NOLINT: set by the list's constructor
        Counter(const Counter&) {}
        Counter& operator=(const Counter&) { return *this; }
    };
    void count(T* object, int change) {
        if (counter_.tell && object) counter_.tell(*object, change);
    }
    void countAll(int change) {
        if (counter_.tell)
            for (const Ref& r : items_) count(r.get(), change);
    }

    // A fresh stamp on construction, copy and every change.
    struct Stamp {
        uint64_t value = ++last;
        Stamp() = default;
        Stamp(const Stamp&) {}
        Stamp& operator=(const Stamp&) {
            value = ++last;
            return *this;
        }
        static inline uint64_t last = 0;
    };
    void changed() { stamp_.value = ++Stamp::last; }
    void reordered() {
        changed();
        order_.value = ++Stamp::last;
    }

    Storage items_;
    Counter counter_;
    SweepState sweep_;
    Stamp stamp_, order_;
};

}  // namespace platform
