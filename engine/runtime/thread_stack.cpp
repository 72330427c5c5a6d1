// The calling thread's stack bounds as the system reports them, and deep walks moved to a thread of their own when
// the caller's stack is short.
#include "engine/runtime/thread_stack.h"

#include <pthread.h>
#include <unistd.h>

#include <exception>

namespace kestrel {

namespace {

struct StackBounds {
    bool known = false;
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
};

StackBounds threadStackBounds() {
    StackBounds bounds;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0 && size > 0) {
        bounds.known = true;
        bounds.low = reinterpret_cast<std::uintptr_t>(low);
        bounds.high = bounds.low + size;
    }
    pthread_attr_destroy(&attributes);
    return bounds;
}

std::uintptr_t currentFrame() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

// The calling thread's stack bounds. Asking the system reads /proc for the main thread, so its answer is kept; another
// thread's comes from its descriptor. The library holds no thread_local storage: loaded with dlopen, such storage is
// allocated on first use, and the sanitized build's leak checker misreads a block at some heap addresses as the
// layout of an old C library and scans a wild range at exit, crashing.
StackBounds callingThreadBounds() {
    if (gettid() == getpid()) {
        static const StackBounds mainThread = threadStackBounds();
        return mainThread;
    }
    return threadStackBounds();
}

}  // namespace

std::uintptr_t callingThreadStackBottom() {
    const StackBounds bounds = callingThreadBounds();
    const std::uintptr_t frame = currentFrame();
    return bounds.known && frame > bounds.low && frame < bounds.high ? bounds.low : 0;
}

std::size_t stackRoomLeft() {
    const std::uintptr_t bottom = callingThreadStackBottom();
    return bottom != 0 ? currentFrame() - bottom : 0;
}

void runWithDeepStack(const std::function<void()>& work) {
    if (stackRoomLeft() >= kDeepWalkStackSize / 4) {
        work();
        return;
    }
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr failure;
    } job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_t thread;
    bool started = false;
    if (pthread_attr_init(&attributes) == 0) {
        started = pthread_attr_setstacksize(&attributes, kDeepWalkStackSize) == 0 &&
                  pthread_create(
                      &thread, &attributes,
                      [](void* argument) -> void* {
                          auto* running = static_cast<Job*>(argument);
                          try {
                              (*running->work)();
                          } catch (...) {
                              running->failure = std::current_exception();
                          }
                          return nullptr;
                      },
                      &job) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        work();
        return;
    }
    pthread_join(thread, nullptr);
    if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace kestrel
