// Test fixture: every test runs inside a fresh temporary folder that is removed afterwards, so relative game
// paths ("data\...") land there and parallel test processes never meet.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

// A fresh temporary folder, the current folder for the object's lifetime; then the previous folder is current
// again and the temporary one is removed.
class ScopedTempFolder {
public:
    ScopedTempFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "voidrend-test-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder could be made");
        folder_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~ScopedTempFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// Writes or reads a whole file with the standard library, independently of the code under test; writing makes
// the file's folders.
inline void put(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}
inline std::string get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        scoped_.emplace();
        folder_ = scoped_->folder();
    }
    void TearDown() override { scoped_.reset(); }

    static void put(const std::string& path, const std::string& bytes) { ::put(path, bytes); }
    static std::string get(const std::string& path) { return ::get(path); }

    std::filesystem::path folder_;

private:
    std::optional<ScopedTempFolder> scoped_;
};
