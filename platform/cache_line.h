// The size of a cache line, by which the per-frame passes lay out and fetch the objects they walk.
#pragma once

#include <cstddef>

namespace platform {

constexpr std::size_t kCacheLineBytes = 64;

}  // namespace platform
