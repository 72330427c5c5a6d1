// An array whose length is set when it is made: a pointer and a 32-bit length, 16 bytes where a vector takes 24, and
// a block of exactly its elements (no room to grow, no count in front as new[] keeps one), for the lists a compiled
// module keeps per function for as long as it lives. The block comes from the allocator (the symbols' arrays take
// theirs from the symbol pool), or from a record store (record_store.h), which gives it back with all its others
// when it goes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/runtime/record_store.h"

namespace kestrel {

template <typename T, typename Allocator = std::allocator<T>>
class FixedArray {
public:
    FixedArray() = default;
    // `count` value-initialised elements; their block in the store when one is given.
    explicit FixedArray(std::size_t count, RecordStore* store = nullptr)
        : items_(allocate(count, store)), size_(static_cast<uint32_t>(count)), stored_(store != nullptr) {
        fill([&] { std::uninitialized_value_construct_n(items_, count); });
    }
    // Copies of the vector's elements; their block in the store when one is given.
    explicit FixedArray(const std::vector<T>& items, RecordStore* store = nullptr)
        : items_(allocate(items.size(), store)), size_(static_cast<uint32_t>(items.size())), stored_(store != nullptr) {
        fill([&] { std::uninitialized_copy(items.begin(), items.end(), items_); });
    }
    FixedArray(std::initializer_list<T> items)
        : items_(allocate(items.size(), nullptr)), size_(static_cast<uint32_t>(items.size())) {
        fill([&] { std::uninitialized_copy(items.begin(), items.end(), items_); });
    }
    FixedArray(FixedArray&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          stored_(std::exchange(other.stored_, false)) {}
    FixedArray& operator=(FixedArray&& other) noexcept {
        if (this != &other) {
            release();
            items_ = std::exchange(other.items_, nullptr);
            size_ = std::exchange(other.size_, 0);
            stored_ = std::exchange(other.stored_, false);
        }
        return *this;
    }
    FixedArray(const FixedArray&) = delete;
    FixedArray& operator=(const FixedArray&) = delete;
    ~FixedArray() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return items_; }
    const T* data() const { return items_; }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

    friend bool operator==(const FixedArray& a, const FixedArray& b) { return std::ranges::equal(a, b); }

private:
    static T* allocate(std::size_t count, RecordStore* store) {
        if (count == 0) return nullptr;
        return store ? store->allocate<T>(count) : Allocator().allocate(count);
    }
    // Constructs the elements; when that throws (the elements made so far are gone again), gives back an
    // allocator's block.
    template <typename Construct>
    void fill(Construct construct) {
        try {
            construct();
        } catch (...) {
            if (items_ && !stored_) Allocator().deallocate(items_, size_);
            throw;
        }
    }
    void release() {
        if (!items_) return;
        std::destroy_n(items_, size_);
        if (!stored_) Allocator().deallocate(items_, size_);
    }

    T* items_ = nullptr;
    uint32_t size_ = 0;
    bool stored_ = false;  // the block is the store's (in room the 32-bit length leaves)
};

}  // namespace kestrel
