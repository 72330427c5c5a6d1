// What one compile or one command-set parse may read through Include lines. An included file is read again each
// time it is included, so a few small files that each include the next twice would be read an exponential number
// of times: the files read and their bytes are counted, and an Include past either limit is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class IncludeBudget {
public:
    static constexpr int kMaxFiles = 4096;
    static constexpr std::size_t kMaxMegabytes = 64;

    enum class Outcome { Read, NotFound, TooManyFiles, TooManyBytes };

    // Reads the file an Include line names (its resolved path; none: it does not resolve) into bytes, counting it.
    Outcome read(const std::optional<std::string>& path, std::vector<uint8_t>& bytes);

private:
    int files_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace kestrel
