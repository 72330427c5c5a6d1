// Entry-point handles and script function pointers, one packing for both: the mapped-module index in bits 0-15 and
// the function index in bits 16-31; -1 is no entry point and 0 no function.
#pragma once

#include <cstdint>

namespace kestrel {

inline int32_t packEntryPoint(int32_t mappedIndex, int32_t functionIndex) {
    return static_cast<int32_t>(static_cast<uint32_t>(mappedIndex) | (static_cast<uint32_t>(functionIndex) << 16));
}
inline int32_t mappedIndexOf(int32_t entryPoint) {
    return static_cast<int32_t>(static_cast<uint32_t>(entryPoint) & 0xFFFF);
}
inline int32_t functionIndexOf(int32_t entryPoint) {
    return static_cast<int32_t>(static_cast<uint32_t>(entryPoint) >> 16);
}

}  // namespace kestrel
