// A growing list of plain records in one block of the C heap that grows by realloc. The C library moves a large
// block by remapping its pages, so growing touches only the new room; a vector copies every record into fresh pages
// each time it doubles, which a first compile in a process faults in one by one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace kestrel {

template <class T>
class ReallocList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "records moved by realloc must be plain");

public:
    ReallocList() = default;
    ReallocList(const ReallocList&) = delete;
    ReallocList& operator=(const ReallocList&) = delete;
    ~ReallocList() { std::free(data_); }

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t index) { return data_[index]; }
    const T& operator[](std::size_t index) const { return data_[index]; }

    // A new record, its members' own initial values, at the end.
    T& emplace_back() {
        if (size_ == capacity_) reserve(std::max<std::size_t>(16, 2 * capacity_));
        return *new (data_ + size_++) T();
    }
    // Count copies of the value in place of the records.
    void assign(std::size_t count, const T& value) {
        if (count > capacity_) reserve(count);
        std::fill(data_, data_ + count, value);
        size_ = count;
    }

private:
    void reserve(std::size_t capacity) {
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (grown == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kestrel
