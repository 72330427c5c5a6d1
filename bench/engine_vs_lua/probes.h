// One-statement probes: a loop that runs one statement a million times a round, for counting what the statement
// costs beyond the same loop with "x = j" in its place (probe_counts.sh runs them under callgrind).
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Probe {
    std::string name;       // what the table shows
    std::string statement;  // the loop's body; j runs 1 to 1000, the other locals are set before the loop
};

const std::vector<Probe>& probes();

// Runs the probe at that index (0: the "x = j" loop) for `rounds` rounds of 1000 passes; prints its listing
// instead when `listing` is set. Returns the exit status.
int runProbe(int index, int rounds, bool listing);

}  // namespace bench
