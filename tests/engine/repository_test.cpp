// Repositories: roots set and read through the exports, and names resolved inside a root without ever reaching
// outside it (by "..", absolute paths or symbolic links), matched without regard to case, for reading and writing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/runtime/error_state.h"
#include "engine/paths/repository.h"
#include "kestrel.h"

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

// A scratch tree: root/ holding t.bbm, sub/inner.bbm, a link to outside and a link inside; outside.bbm beside it.
class RepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kestrel-repo-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top_ = fs::canonical(pattern);
        root_ = top_ / "root";
        fs::create_directories(root_ / "sub");
        touch(root_ / "t.bbm");
        touch(root_ / "sub" / "inner.bbm");
        touch(top_ / "outside.bbm");
        fs::create_symlink(top_ / "outside.bbm", root_ / "escape.bbm");
        fs::create_symlink(top_, root_ / "up");
        fs::create_symlink(root_ / "sub" / "inner.bbm", root_ / "alias.bbm");
    }
    void TearDown() override {
        KRL_SetRepository("", 7);
        fs::remove_all(top_);
    }
    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    std::string rootText() const { return root_.string() + "/"; }

    fs::path top_;
    fs::path root_;
};

TEST_F(RepositoryTest, RootsAreSetAndReadThroughTheExports) {
    EXPECT_EQ(KRL_SetRepository(root_.c_str(), 7), 1);
    for (int kind : {KRL_REPOSITORY_SCRIPT, KRL_REPOSITORY_MODULE, KRL_REPOSITORY_COMMAND_SET}) {
        EXPECT_EQ(KRL_GetRepository(kind), rootText()) << kind;
    }
    EXPECT_STREQ(KRL_GetRepository(3), "");
    EXPECT_STREQ(KRL_GetRepository(0), "");
    EXPECT_EQ(KRL_GetRepository(8 | KRL_REPOSITORY_MODULE), rootText());

    // A folder that does not exist fails on the first kind taken (module) and leaves every root as it was.
    EXPECT_EQ(KRL_SetRepository("/nonexistent", 3), 0);
    EXPECT_EQ(getErrorCode(), 1);
    EXPECT_STREQ(getErrorMessage(), "Couldn't set module repository, invalid path");
    EXPECT_EQ(KRL_GetRepository(KRL_REPOSITORY_MODULE), rootText());
    EXPECT_EQ(KRL_GetRepository(KRL_REPOSITORY_SCRIPT), rootText());
    EXPECT_EQ(KRL_SetRepository((root_ / "t.bbm").c_str(), 1), 0);
    EXPECT_STREQ(getErrorMessage(), "Couldn't set script repository, invalid path");
    EXPECT_EQ(KRL_SetRepository("/nonexistent", 4), 0);
    EXPECT_STREQ(getErrorMessage(), "Couldn't set command set repository, invalid path");

    // Kinds 0 change nothing; an empty folder removes the selected roots; a relative folder is made absolute.
    EXPECT_EQ(KRL_SetRepository("/nonexistent", 0), 1);
    EXPECT_EQ(KRL_SetRepository("", 2), 1);
    EXPECT_STREQ(KRL_GetRepository(KRL_REPOSITORY_MODULE), "");
    EXPECT_EQ(KRL_GetRepository(KRL_REPOSITORY_SCRIPT), rootText());
    const fs::path here = fs::current_path();
    fs::current_path(top_);
    EXPECT_EQ(KRL_SetRepository("root\\sub", 2), 1);
    fs::current_path(here);
    EXPECT_EQ(KRL_GetRepository(KRL_REPOSITORY_MODULE), rootText() + "sub/");
}

TEST_F(RepositoryTest, NamesResolveOnlyInsideTheRoot) {
    Repository repository;
    ASSERT_TRUE(repository.setRoot(root_.string()));
    const std::string root = rootText();
    struct Case {
        std::string name;
        bool forWriting;
        std::optional<std::string> relative;  // none: refused
    };
    const Case cases[] = {
        {"t.bbm", false, "t.bbm"},
        {"T.BBM", false, "t.bbm"},                   // matched without regard to case
        {"SUB\\Inner.bbm", false, "sub/inner.bbm"},  // either separator
        {"./sub/../t.bbm", false, "t.bbm"},
        {root + "sub/inner.bbm", false, "sub/inner.bbm"},  // absolute inside the root
        {"alias.bbm", false, "sub/inner.bbm"},             // a link inside the root
        {"../outside.bbm", false, std::nullopt},           // climbs out, though the file exists
        {top_.string() + "/outside.bbm", false, std::nullopt},
        {"escape.bbm", false, std::nullopt},  // a link that leads out
        {"up/outside.bbm", false, std::nullopt},
        {"up/root/t.bbm", false, "t.bbm"},  // out by a link and back in: the result counts
        {"missing.bbm", false, std::nullopt},
        {"sub", false, "sub"},  // reading asks only that the name exists; opening a folder then fails
        {"", false, std::nullopt},
        {"sub/new.bbm", true, "sub/new.bbm"},  // a new file in an existing folder
        {"t.bbm", true, "t.bbm"},
        {"nosub/new.bbm", true, std::nullopt},
        {"t.bbm/new.bbm", true, std::nullopt},  // a file is no folder
        {"sub", true, std::nullopt},
        {"..", true, std::nullopt},
        {"../new.bbm", true, std::nullopt},
        {"escape.bbm", true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repository.relativePath(c.name, c.forWriting), c.relative) << c.name << " " << c.forWriting;
        const std::optional<std::string> full = repository.resolve(c.name, c.forWriting);
        EXPECT_EQ(full, c.relative ? std::optional<std::string>(root + *c.relative) : std::nullopt) << c.name;
    }
}

TEST_F(RepositoryTest, WithoutARootNamesResolveAgainstTheCurrentFolder) {
    Repository repository;
    const fs::path here = fs::current_path();
    fs::current_path(root_);
    // Names resolve as given, with no containment: out through ".." and from the top too. The relative path is the
    // name exactly as passed.
    EXPECT_EQ(repository.relativePath("T.bbm", false), "T.bbm");
    EXPECT_EQ(repository.resolve("sub/inner.bbm", false), rootText() + "sub/inner.bbm");
    EXPECT_EQ(repository.resolve("../outside.bbm", false), top_.string() + "/outside.bbm");
    EXPECT_EQ(repository.resolve("sub/../../outside.bbm", false), top_.string() + "/outside.bbm");
    EXPECT_EQ(repository.resolve(top_.string() + "/outside.bbm", false), top_.string() + "/outside.bbm");
    EXPECT_EQ(repository.relativePath("../outside.bbm", false), "../outside.bbm");
    fs::current_path(here);
}

TEST_F(RepositoryTest, FolderListingsGiveTheMatchingFilesInNameOrder) {
    touch(root_ / "invgen_b.bbm");
    touch(root_ / "INVGEN_a.BBM");
    touch(root_ / "invgen_c.bbs");
    touch(root_ / "xinvgen_d.bbm");
    // Entries of every kind are listed: folders and links too.
    fs::create_directories(root_ / "invgen_dir.bbm");
    fs::create_directory_symlink(root_ / "invgen_dir.bbm", root_ / "invgen_dirlink.bbm");
    fs::create_symlink(root_ / "invgen_b.bbm", root_ / "invgen_link.bbm");
    const std::vector<std::string> expected = {"INVGEN_a.BBM", "invgen_b.bbm", "invgen_dir.bbm", "invgen_dirlink.bbm",
                                               "invgen_link.bbm"};
    EXPECT_EQ(listFolderFiles(root_.string(), "invgen_", ".bbm"), expected);
    EXPECT_TRUE(listFolderFiles((root_ / "none").string(), "invgen_", ".bbm").empty());
    // "." and ".." are never listed, and the empty folder is the current one.
    for (const std::vector<std::string>& all : {listFolderFiles(root_.string(), "", ""),
                                                listFolderFiles(root_.string(), "", ".")}) {
        EXPECT_EQ(std::count(all.begin(), all.end(), "."), 0);
        EXPECT_EQ(std::count(all.begin(), all.end(), ".."), 0);
    }
    const fs::path before = fs::current_path();
    fs::current_path(root_);
    EXPECT_EQ(listFolderFiles("", "invgen_", ".bbm"), expected);
    EXPECT_EQ(getCurrentFolder(), root_.string());
    fs::current_path(before);
}

}  // namespace
