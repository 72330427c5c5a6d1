// Lists of game objects. Game objects are shared (reference-counted) and a list holds references to them;
// removal and `contains` concern the object itself, whatever the class's comparison says. The comparison serves
// only for sorting, which is stable.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class ObjectList {
public:
    using Ref = std::shared_ptr<T>;
    using Storage = std::vector<Ref>;

    void add(Ref object) { items_.push_back(std::move(object)); }
    void addFirst(Ref object) { items_.insert(items_.begin(), std::move(object)); }

    // Removes the first reference to this very object; true when it was there.
    bool remove(const T* object) {
        auto it = std::find_if(items_.begin(), items_.end(), [object](const Ref& r) { return r.get() == object; });
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    bool remove(const Ref& object) { return remove(object.get()); }

    // Removes every object for which `dead(object)` holds, in one pass that keeps the others in order.
    template <class Pred>
    void removeIf(Pred dead) {
        std::erase_if(items_, [&](const Ref& r) { return dead(*r); });
    }

    bool contains(const T* object) const {
        return std::any_of(items_.begin(), items_.end(), [object](const Ref& r) { return r.get() == object; });
    }
    bool contains(const Ref& object) const { return contains(object.get()); }

    // Stable sort by `less(a, b)`; descending keeps equal objects in their present order too.
    template <class Less>
    void sort(Less less, bool ascending = true) {
        if (ascending)
            std::stable_sort(items_.begin(), items_.end(), [&](const Ref& a, const Ref& b) { return less(*a, *b); });
        else
            std::stable_sort(items_.begin(), items_.end(), [&](const Ref& a, const Ref& b) { return less(*b, *a); });
    }

    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const Ref& operator[](std::size_t i) const { return items_[i]; }
    const Ref& first() const { return items_.front(); }
    const Ref& last() const { return items_.back(); }

    // Iteration works on a snapshot when the loop body may change the list.
    Storage snapshot() const { return items_; }
    typename Storage::const_iterator begin() const { return items_.begin(); }
    typename Storage::const_iterator end() const { return items_.end(); }

private:
    Storage items_;
};

}  // namespace platform
