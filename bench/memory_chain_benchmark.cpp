// Whether this processor runs a chain of values through memory (a value stored, loaded by the next step, changed
// and stored again) at the speed of the same chain in a register, or at its store-to-load forwarding latency. The
// script engine's run loop keeps its float, string and object stack tops in the stack frame, as the compiler places
// them, so a processor of the second kind pays that latency on every instruction on those stacks (bench/README.md,
// the float arithmetic). Each step of each chain is one load, one add and one store, or one add; the register chain
// is the floor.
//
//   memory_chain_benchmark
#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr int64_t kSteps = 1 << 20;

// The value kept in a slot of the stack frame, addressed from the stack pointer as a compiler's spill slot is (below
// the 128 bytes under the stack pointer that the compiler may use).
void ChainThroughAStackSlot(benchmark::State& state) {
    for (auto _ : state) {
        int64_t steps = kSteps;
        __asm__ volatile(
            "sub $256, %%rsp\n"
            "movq $0, (%%rsp)\n"
            "1:\n"
            "mov (%%rsp), %%rax\n"
            "add $4, %%rax\n"
            "mov %%rax, (%%rsp)\n"
            "dec %0\n"
            "jnz 1b\n"
            "add $256, %%rsp\n"
            : "+r"(steps)
            :
            : "rax", "memory", "cc");
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(ChainThroughAStackSlot);

// The value kept in a slot addressed from another register, as a field of a structure is.
void ChainThroughAFieldSlot(benchmark::State& state) {
    int64_t slot = 0;
    for (auto _ : state) {
        int64_t steps = kSteps;
        __asm__ volatile(
            "1:\n"
            "mov (%1), %%rax\n"
            "add $4, %%rax\n"
            "mov %%rax, (%1)\n"
            "dec %0\n"
            "jnz 1b\n"
            : "+r"(steps)
            : "r"(&slot)
            : "rax", "memory", "cc");
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(ChainThroughAFieldSlot);

// The value kept in a register: one add a step, one cycle.
void ChainInARegister(benchmark::State& state) {
    for (auto _ : state) {
        int64_t steps = kSteps;
        int64_t value = 0;
        __asm__ volatile(
            "1:\n"
            "add $4, %1\n"
            "dec %0\n"
            "jnz 1b\n"
            : "+r"(steps), "+r"(value)
            :
            : "cc");
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(ChainInARegister);

}  // namespace

BENCHMARK_MAIN();
