// A table from non-zero 32-bit ids to values that finds an id in constant time however many entries it holds: the
// engine's handle registries and the built-in containers' stores keep what they hand out ids for in one. Open
// addressing over a power-of-two array of slots: an id's first slot comes from Fibonacci hashing (a multiply and a
// shift), which spreads the consecutive ids the engine issues evenly over the array, so that probe sequences stay
// short whichever ids are alive; linear probing; a removal moves the entries after it back instead of leaving a
// marker. The array is at most half full, halves when it falls below an eighth, and goes when the last entry does.
//
// Values move when the table grows or shrinks and when an entry before them is removed: what find returns lasts
// until the next add or remove. Iteration (forEach) is in no particular order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace kestrel {

template <class V, class Allocator = std::allocator<V>>
class IdTable {
public:
    IdTable() = default;
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;

    // The value of the id, or nullptr when the id (0 included) has no entry.
    V* find(uint32_t id) {
        const std::size_t at = slotOf(id);
        return at == kNone ? nullptr : &slots_[at].value;
    }
    const V* find(uint32_t id) const {
        const std::size_t at = slotOf(id);
        return at == kNone ? nullptr : &slots_[at].value;
    }
    bool contains(uint32_t id) const { return slotOf(id) != kNone; }

    // Enters the value under an id that is not 0 and has no entry yet; std::bad_alloc (the table unchanged) when the
    // room for it cannot be had.
    V& add(uint32_t id, V value) {
        if (2 * (count_ + 1) > slots_.size()) resize(slots_.empty() ? kMinSlots : 2 * slots_.size());
        ++count_;
        return place(id, std::move(value));
    }

    // Takes the id's entry out and hands its value back; nothing for an id without an entry.
    std::optional<V> remove(uint32_t id) {
        const std::size_t at = slotOf(id);
        if (at == kNone) return std::nullopt;
        std::optional<V> taken(std::move(slots_[at].value));
        erase(at);
        return taken;
    }

    // Removes every entry. The values go after the table is empty, so that what their destructors do to the table
    // finds it consistent.
    void clear() {
        Slots old;
        old.swap(slots_);
        count_ = 0;
        shift_ = 64;
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Calls f(id, value) for every entry; f must not add or remove entries.
    template <class F>
    void forEach(F&& f) {
        for (Slot& slot : slots_) {
            if (slot.id != 0) f(slot.id, slot.value);
        }
    }

private:
    struct Slot {
        uint32_t id = 0;  // 0: the slot is free (its value a default one)
        V value{};
    };
    using Slots = std::vector<Slot, typename std::allocator_traits<Allocator>::template rebind_alloc<Slot>>;
    static constexpr std::size_t kMinSlots = 16;
    static constexpr std::size_t kNone = ~std::size_t{0};

    // The slot that holds the id, or kNone.
    std::size_t slotOf(uint32_t id) const {
        if (id == 0 || slots_.empty()) return kNone;
        for (std::size_t at = home(id);; at = next(at)) {
            const uint32_t held = slots_[at].id;
            if (held == id) return at;
            if (held == 0) return kNone;
        }
    }

    std::size_t home(uint32_t id) const {
        return static_cast<std::size_t>((uint64_t{id} * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

    V& place(uint32_t id, V&& value) {
        std::size_t at = home(id);
        while (slots_[at].id != 0) at = next(at);
        slots_[at].id = id;
        slots_[at].value = std::move(value);
        return slots_[at].value;
    }

    // Moves every entry into a new array of that many slots (a power of two).
    void resize(std::size_t slotCount) {
        Slots old(slotCount);
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t size = slotCount; size > 1; size >>= 1) --shift_;
        for (Slot& slot : old) {
            if (slot.id != 0) place(slot.id, std::move(slot.value));
        }
    }

    // Frees slot `at`: the entries after it in its cluster move back where their first slot allows it, so that
    // every probe sequence stays unbroken.
    void erase(std::size_t at) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t later = next(at); slots_[later].id != 0; later = next(later)) {
            // The entry may move to `at` when its first slot does not lie cyclically in (at, later].
            if (((later - home(slots_[later].id)) & mask) >= ((later - at) & mask)) {
                slots_[at].id = slots_[later].id;
                slots_[at].value = std::move(slots_[later].value);
                at = later;
            }
        }
        slots_[at].id = 0;
        slots_[at].value = V{};
        --count_;
        if (count_ == 0) {
            clear();
        } else if (slots_.size() > kMinSlots && 8 * count_ < slots_.size()) {
            try {
                resize(slots_.size() / 2);
            } catch (const std::bad_alloc&) {
                // The table stays as large as it is; it works all the same.
            }
        }
    }

    Slots slots_;
    std::size_t count_ = 0;
    int shift_ = 64;  // 64 less the number of bits of a slot's index
};

}  // namespace kestrel
