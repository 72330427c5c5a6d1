// Scratch files for the graphics tests: unique paths in the test temp folder and raw byte writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace graphics_test {

// A path unique to the running test and process, so parallel test processes never share a file.
inline std::string scratchPath(const std::string& name) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    return testing::TempDir() + "gfx_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name() +
           "_" + name;
}

inline std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = scratchPath(name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace graphics_test
