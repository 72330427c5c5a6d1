// Test helper: the program's global operator new and delete count the blocks and bytes they hold, so that a test can
// tell whether the engine keeps memory it should have given back.
#pragma once

#include <cstdint>

namespace kestrel_test {

struct LiveAllocations {
    int64_t blocks = 0;
    int64_t bytes = 0;

    bool operator==(const LiveAllocations&) const = default;
};

// The blocks and bytes allocated through operator new and not yet deleted, over the whole program.
LiveAllocations liveAllocations();

}  // namespace kestrel_test
