// Reading the checkout's own files from engine tests: the source folder comes from SOURCE_DIR (set by CTest),
// or the current folder when a test binary runs by hand from the checkout.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kestrel_test {

// A file's whole content; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A path below the checkout's top folder.
inline std::filesystem::path sourcePath(const std::filesystem::path& relative) {
    const char* source = std::getenv("SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / relative;
}

// A file of the engine tests' data folder.
inline std::filesystem::path testData(const std::filesystem::path& name) {
    return sourcePath("tests/engine/data") / name;
}

}  // namespace kestrel_test
