// The typed value stacks and the call-frame stack of an execution context. Every stack is allocated once at its
// full size and never grows. The interpreter keeps the tops in its own variables while it runs and publishes them
// to `top` before anything outside the loop (a built-in command, the host) can see the stacks; the checked push and
// pop used from outside refuse to step past either end.
#pragma once

#include <cstdint>
#include <memory>

namespace kestrel {

struct FunctionEntry;
struct ObjectHeader;
struct ScriptArray;

inline constexpr int kValueStackCells = 4096;
inline constexpr int kCallFrames = 512;

template <class T>
class ValueStack {
public:
    // One spare cell below the base keeps "one cell below the base" a valid address for the empty stack.
    ValueStack() : block_(new T[kValueStackCells + 1]()), top(block_.get()) {}
    ValueStack(const ValueStack&) = delete;
    ValueStack& operator=(const ValueStack&) = delete;

    T* base() const { return block_.get() + 1; }
    T* emptyTop() const { return block_.get(); }
    int used() const { return static_cast<int>(top - block_.get()); }
    bool empty() const { return top == block_.get(); }
    bool full() const { return used() >= kValueStackCells; }

    // Checked operations for callers outside the interpreter: false when the stack is full or empty.
    bool push(T value) {
        if (full()) {
            return false;
        }
        *++top = value;
        return true;
    }
    bool pop(T& value) {
        if (empty()) {
            return false;
        }
        value = *top--;
        return true;
    }

private:
    std::unique_ptr<T[]> block_;

public:
    T* top;  // the topmost used cell; emptyTop() when the stack is empty
};

// One level of calls: where the caller continues, 16 bytes. `entry` is the function's entry in its mapping, kept so
// that a return looks nothing up (the function's number is read from it); entries stay in place for as long as
// their mapping does, also when its module is replaced. No entry marks a host frame, below which lies the state that
// was current when the host selected an entry point (itself without an entry when no function was current); the
// host frame's code offset is 1 when that state stood right after a host request (Context::positionAfterRequest),
// else 0.
struct CallFrame {
    int32_t codeOffset;
    int32_t mappedIndex;
    const FunctionEntry* entry;
};

class FrameStack {
public:
    FrameStack() : block_(new CallFrame[kCallFrames]()) {}
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    int used() const { return count_; }
    CallFrame& top() { return block_[count_ - 1]; }
    const CallFrame& at(int index) const { return block_[index]; }
    CallFrame& at(int index) { return block_[index]; }
    // Callers check the room first.
    void push(const CallFrame& frame) { block_[count_++] = frame; }
    void pop() { --count_; }

private:
    std::unique_ptr<CallFrame[]> block_;
    int count_ = 0;
};

}  // namespace kestrel
