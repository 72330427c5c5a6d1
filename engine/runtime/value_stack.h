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
    ValueStack()
        : block_(new T[kValueStackCells + 1]()), last_(block_.get() + kValueStackCells - 1), top(block_.get()) {}
    ValueStack(const ValueStack&) = delete;
    ValueStack& operator=(const ValueStack&) = delete;

    T* base() const { return block_.get() + 1; }
    T* emptyTop() const { return block_.get(); }
    // Whether a frame of `cells` cells above `from` fits; frames stop one cell short of the full stack. One compare,
    // made on every call.
    bool roomAbove(const T* from, int32_t cells) const { return from + cells <= last_; }
    // Whether it fits and leaves the last frame cell (the highest a frame may reach) free.
    bool roomBelowLast(const T* from, int32_t cells) const { return from + cells < last_; }
    const T* lastFrameCell() const { return last_; }
    int used() const { return static_cast<int>(top - block_.get()); }
    bool empty() const { return top == block_.get(); }
    bool full() const { return top > last_; }  // the top is on the stack's last cell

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
    const T* last_;  // the highest cell a frame may reach

public:
    T* top;  // the topmost used cell; emptyTop() when the stack is empty
};

// One level of calls: where the caller continues, 16 bytes. `entry` is the function's entry in its mapping, kept so
// that a return looks nothing up (the function's number and its mapping's are read from it); entries stay in place
// for as long as their mapping does, also when its module is replaced. No entry marks a host frame, below which lies
// the state that was current when the host selected an entry point (itself without an entry when no function was
// current); the host frame's code offset is 1 when that state stood right after a host request
// (Context::positionAfterRequest), else 0.
struct CallFrame {
    int32_t codeOffset;
    const FunctionEntry* entry;
};

class FrameStack {
public:
    FrameStack() : block_(new CallFrame[kCallFrames]()), next_(block_.get()), last_(block_.get() + kCallFrames - 1) {}
    FrameStack(const FrameStack&) = delete;
    FrameStack& operator=(const FrameStack&) = delete;

    int used() const { return static_cast<int>(next_ - block_.get()); }
    // Whether a call may push its frame: the last of the kCallFrames frames is never used.
    bool roomForCall() const { return next_ < last_; }
    CallFrame& top() { return next_[-1]; }
    const CallFrame& at(int index) const { return block_[index]; }
    CallFrame& at(int index) { return block_[index]; }
    // Callers check the room first. The fields are stored one by one: a copy of the whole record would be put
    // together in a vector register first.
    void push(const CallFrame& frame) {
        next_->codeOffset = frame.codeOffset;
        next_->entry = frame.entry;
        ++next_;
    }
    void pop() { --next_; }
    void clear() { next_ = block_.get(); }

private:
    std::unique_ptr<CallFrame[]> block_;
    CallFrame* next_;  // the cell the next frame goes to
    const CallFrame* last_;
};

}  // namespace kestrel
