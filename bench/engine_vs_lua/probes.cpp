// The one-statement probes and the program around them: global arrays of every kind and rank, locals set to
// in-range indexes, an object with an array field, and functions for the calls: f, and h0 and h, which differ in an
// array read they do not reach.
#include "probes.h"

#include <cstdio>

#include "engine/runtime/disassembler.h"
#include "engine/runtime/engine.h"
#include "engine_side.h"

namespace bench {

// A probe's position in this list is the index that runProbe takes, so inserting or moving an
// entry renumbers those after it, and entry 0 has to stay the bare loop that the others are
// measured against. A statement may use only the names probeScript declares, with indexes inside
// its arrays. The doubled backslash is C++ escaping: the script sees a single one before the field
// name.
const std::vector<Probe>& probes() {
    static const std::vector<Probe> list = {
        {"x = j (the loop alone)", "x = j"},
        {"x = a(j)", "x = a(j)"},
        {"x = a(j - 1)", "x = a(j - 1)"},
        {"x = a(g), g a global", "x = a(g)"},
        {"x = a(g + 1)", "x = a(g + 1)"},
        {"If a(j) > x", "If a(j) > x Then y = 1"},
        {"a(j + 1) = a(j)", "a(j + 1) = a(j)"},
        {"a(j) = a(i)", "a(j) = a(i)"},
        {"a(j) = x", "a(j) = x"},
        {"a(j + 1) = x", "a(j + 1) = x"},
        {"a(j) = a(j) + 1", "a(j) = a(j) + 1"},
        {"v = b(j), floats", "v = b(j)"},
        {"x = d(i, j)", "x = d(i, j)"},
        {"x = d(i - 1, j + 1)", "x = d(i - 1, j + 1)"},
        {"x = d(1, j)", "x = d(1, j)"},
        {"x = d(g, j), g a global", "x = d(g, j)"},
        {"x = d(g - 1, j)", "x = d(g - 1, j)"},
        {"d(i, j) = x", "d(i, j) = x"},
        {"d(i, j) = d(i, j) + 1", "d(i, j) = d(i, j) + 1"},
        {"x = e(i, k, j)", "x = e(i, k, j)"},
        {"x = e(i - 1, k + 1, j - 1)", "x = e(i - 1, k + 1, j - 1)"},
        {"x = e(1, k, j)", "x = e(1, k, j)"},
        {"x = e(g, k, j), g a global", "x = e(g, k, j)"},
        {"x = e(g + 1, k, j)", "x = e(g + 1, k, j)"},
        {"e(i, k, j) = x", "e(i, k, j) = x"},
        {"If y < k (two locals)", "If y < k Then x = 1"},
        {"If y < 3 (a local, a constant)", "If y < 3 Then x = 1"},
        {"If v < w (two float locals)", "If v < w Then x = 1"},
        {"x = f(j), a call and return", "x = f(j)"},
        {"x = h0(j), a call, no arrays", "x = h0(j)"},
        {"x = h(j), a call, a(g) unread", "x = h(j)"},
        {"x = a(j + i)", "x = a(j + i)"},
        {"x = a(j - k)", "x = a(j - k)"},
        {"x = a(j + g), g a global", "x = a(j + g)"},
        {"x = a(j - g + 1)", "x = a(j - g + 1)"},
        {"x = a(j + k + 1)", "x = a(j + k + 1)"},
        {"x = a(j - k) + y", "x = a(j - k) + y"},
        {"a(j + i) = x", "a(j + i) = x"},
        {"a(j + i) = a(j + i) + 1", "a(j + i) = a(j + i) + 1"},
        {"a(j + i) = a(j)", "a(j + i) = a(j)"},
        {"x = d(i, j + i)", "x = d(i, j + i)"},
        {"x = d(k + 1, j - k)", "x = d(k + 1, j - k)"},
        {"d(i, j + i) = x", "d(i, j + i) = x"},
        {"x = e(i, k, j + k)", "x = e(i, k, j + k)"},
        {"e(i, k, j + k) = x", "e(i, k, j + k) = x"},
        {"x = a(j * k), not decoded", "x = a(j * k)"},
        {"x = a(j Mod y), not decoded", "x = a(j Mod y)"},
        {"x = a(f(j)), not decoded", "x = a(f(j))"},
        {"x = o\\c[j], an array field", "x = o\\c[j]"},
        {"x = o\\c[j + i]", "x = o\\c[j + i]"},
    };
    // The list is built on the first call and lives until the program ends, so references to it or
    // to its probes stay valid.
    return list;
}

namespace {

// Builds the script around one statement, with the round count written in as a literal: 5 rounds
// run the statement 5 * 1000 = 5000 times. The declared sizes leave room for the offsets the
// probes use. With i = 2, k = 1 and g = 2, a(j + i) reaches 1002 at j = 1000, the declared bound,
// and a(j - k) starts at 0 when j = 1; a probe with a larger offset needs larger arrays. As j is
// never below 1, the n < 0 branches of h0 and h are compiled but not taken.
std::string probeScript(const Probe& probe, int rounds) {
    return "Dim a%(1002), b#(1002), d%(3, 1002), e%(3, 3, 1002)\n"
           "Global g%\n"
           "Type Holder\n"
           "    Field c%[1002]\n"
           "End Type\n"
           "Function f%(n%)\n"
           "    Return n\n"
           "End Function\n"
           "Function h0%(n%)\n"
           "    If n < 0 Then Return g\n"
           "    Return n\n"
           "End Function\n"
           "Function h%(n%)\n"
           "    If n < 0 Then Return a(g)\n"
           "    Return n\n"
           "End Function\n"
           "Function bench%()\n"
           "    Local r%, i% = 2, j%, k% = 1, x%, y% = 5\n"
           "    Local v#, w# = -1.0\n"
           "    Local o.Holder = New Holder\n"
           "    g = 2\n"
           "    For r = 1 To " +
           std::to_string(rounds) +
           "\n"
           "        For j = 1 To 1000\n"
           "            " +
           probe.statement +
           "\n"
           "        Next\n"
           "    Next\n"
           "    Return x\n"
           "End Function\n";
}

}  // namespace

// Returns 0 after a run or a listing and 2 for an index outside the list, the same status main
// uses for a bad command line.
int runProbe(int index, int rounds, bool listing) {
    // The test is made on the signed value, so a negative index is caught before the cast below
    // could turn it into a huge one.
    if (index < 0 || index >= static_cast<int>(probes().size())) {
        std::fprintf(stderr, "no probe %d\n", index);
        return 2;
    }
    const std::string script = probeScript(probes()[static_cast<std::size_t>(index)], rounds);
    EngineSide engine;
    // The listing path compiles the script without calling bench. The module is released only
    // after its text has been written, since the disassembler reads the module itself.
    if (listing) {
        const KRL_Module module = engine.compile(script);
        std::fputs(kestrel::disassembleModule(*kestrel::engine().modules.moduleOfHandle(module)).c_str(), stdout);
        engine.release(module);
        return 0;
    }
    // prepare comes first because callBench needs a compiled program that defines bench.
    engine.prepare(script);
    // Seventeen significant digits are enough to tell any two doubles apart, so the printed result
    // loses nothing.
    std::printf("%.17g\n", engine.callBench());
    return 0;
}

}  // namespace bench
