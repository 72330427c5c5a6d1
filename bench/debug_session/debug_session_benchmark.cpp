// The speed of a debugged module: the same loop-heavy function run in a context that never debugged, while the
// context debugs (every line passes its hook, no breakpoint set), and after the debug session has ended, when the
// module runs its plain code again and should be as fast as before.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "kestrel.h"

namespace {

constexpr const char* kCommandSet = ".set \"bench\"\n";
constexpr const char* kScript = R"(Function work%(n%)
    Local i%, total%
    For i = 1 To n
        If i Mod 3 = 0 Then
            total = total + i
        Else
            total = total - 1
        EndIf
    Next
    Return total
End Function
)";

// One context with the module mapped and its main program run; the debug session is as the phase asks.
class Session {
public:
    enum Phase { NEVER_DEBUGGED, DEBUGGING, AFTER_DEBUGGING };

    explicit Session(Phase phase) {
        set_ = KRL_CreateCommandSet(kCommandSet);
        context_ = KRL_CreateContext(set_, 0);
        KRL_SelectContext(context_);
        module_ = KRL_CompileString(kScript, set_, "work.bbm", KRL_CF_DEBUG_INFO | KRL_CF_VARIABLES_INFO);
        if (!module_ || KRL_MapModule_(context_, module_) != 1 ||
            KRL_SelectEntryPoint(KRL_FindEntryPoint(context_, module_, "_main")) != 1 || KRL_Run() != 0) {
            std::abort();
        }
        KRL_PopInt();
        if (phase != NEVER_DEBUGGED) KRL_StartDebug(context_);
        if (phase == AFTER_DEBUGGING) KRL_EndDebug(context_);
        work_ = KRL_FindEntryPoint(context_, module_, "work");
    }
    ~Session() {
        KRL_DeleteContext(context_);
        KRL_ReleaseModule(module_);
        KRL_DeleteCommandSet(set_);
    }

    int run(int n) {
        KRL_PushInt(n);
        KRL_SelectEntryPoint(work_);
        int result;
        while ((result = KRL_Run()) == 30) KRL_PushInt(1);
        return result == 0 ? KRL_PopInt() : 0;
    }

private:
    KRL_CommandSet set_;
    KRL_Context context_;
    KRL_Module module_;
    int work_;
};

void runPhase(benchmark::State& state, Session::Phase phase) {
    Session session(phase);
    for (auto _ : state) benchmark::DoNotOptimize(session.run(100000));
    state.SetItemsProcessed(state.iterations() * 100000);
}

void NeverDebugged(benchmark::State& state) { runPhase(state, Session::NEVER_DEBUGGED); }
void WhileDebugging(benchmark::State& state) { runPhase(state, Session::DEBUGGING); }
void AfterTheDebugSession(benchmark::State& state) { runPhase(state, Session::AFTER_DEBUGGING); }

BENCHMARK(NeverDebugged);
BENCHMARK(WhileDebugging);
BENCHMARK(AfterTheDebugSession);

}  // namespace

BENCHMARK_MAIN();
