// Files and folders: game paths with either separator and any case, sorted listings, path helpers and
// atomic writes.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <stdexcept>

#include "platform/stream.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace platform;

using FilesTest = TempFolderTest;

TEST_F(FilesTest, GamePathsOpenWithBackslashesAndInAnyCase) {
    put("data/images/junk/x.png", "png");
    for (const char* path : {"data\\images\\junk\\x.png", "DATA/Images/JUNK/X.PNG", "Data\\IMAGES/junk\\X.png",
                             "./data//images/junk/x.png"}) {
        auto in = Stream::open(path, OpenMode::Read);
        ASSERT_TRUE(in) << path;
        EXPECT_EQ(in->readString(3), "png") << path;
        EXPECT_EQ(fileType(path), FileType::File) << path;
        EXPECT_EQ(fileSize(path), 3) << path;
    }
    EXPECT_EQ(fileType("DATA\\IMAGES"), FileType::Folder);
    // A new file in an existing folder named in the wrong case goes into that folder, not a second one.
    EXPECT_EQ(resolvePath("Data\\IMAGES\\new.txt"), "data/images/new.txt");
    // From the first part with no match on disk, the spelling is kept as given and only the
    // separators change.
    EXPECT_EQ(resolvePath("data\\nothing\\here.txt"), "data/nothing/here.txt");
    auto out = Stream::open("DATA\\Images\\New.txt", OpenMode::Write);
    ASSERT_TRUE(out);
    // Dropping the stream closes the file before the folder is listed.
    out.reset();
    // The existing folder is found in spite of its case, while the new file keeps the caller's
    // spelling New.txt.
    EXPECT_EQ(listFolder("data/images"), (std::vector<std::string>{"junk", "New.txt"}));
    // An absolute path resolves the same way.
    EXPECT_EQ(resolvePath((folder_ / "DATA/IMAGES/JUNK/X.PNG").string()), (folder_ / "data/images/junk/x.png").string());
}

TEST_F(FilesTest, ListingsAreSortedWithoutRegardToCaseWhateverTheCreationOrder) {
    const std::vector<std::string> names = {"b.png", "A.png", "c", "a2.png", "B.png", "_x", "Zeta", "10.png", "9.png"};
    // Names compare character by character with letters taken as capitals: 10 comes before 9
    // because 1 < 9, A.png before a2.png because the dot sorts below 2, and _x after Zeta because
    // the underscore lies above Z but below z. Names equal but for case, B.png and b.png, fall
    // back to the capital first.
    const std::vector<std::string> expected = {"10.png", "9.png", "A.png", "a2.png", "B.png", "b.png", "c", "Zeta", "_x"};
    for (const char* folder : {"forward", "backward"}) {
        std::vector<std::string> order = names;
        if (std::string(folder) == "backward") std::reverse(order.begin(), order.end());
        // B.png and b.png must both exist, so this needs a file system that tells case apart.
        for (const std::string& n : order) put(std::string(folder) + "/" + n, n);
        EXPECT_EQ(listFolder(folder), expected) << folder;
    }
    EXPECT_EQ(listFolder("FORWARD\\"), expected);
    EXPECT_TRUE(listFolder("missing").empty());
    EXPECT_TRUE(listFolder("forward/c").empty());  // a file is no folder
}

TEST_F(FilesTest, TypeSizeTimeCreateAndDelete) {
    EXPECT_EQ(fileType("nothing"), FileType::None);
    EXPECT_FALSE(fileExists("nothing"));
    // A missing file gives -1, which keeps it apart from an empty one and from a folder, whose
    // size is 0.
    EXPECT_EQ(fileSize("nothing"), -1);
    EXPECT_EQ(fileTime("nothing"), 0);

    EXPECT_TRUE(createFolder("save\\deep/er"));
    EXPECT_EQ(fileType("save/deep/er"), FileType::Folder);
    EXPECT_TRUE(createFolder("SAVE/Deep"));  // exists already, in another case
    // One entry shows that the call in another case reused the folder instead of making a second
    // one beside it.
    EXPECT_EQ(listFolder("."), std::vector<std::string>{"save"});
    EXPECT_EQ(fileSize("save"), 0);

    put("save/game.2961", "12345");
    EXPECT_TRUE(fileExists("SAVE\\GAME.2961"));
    EXPECT_EQ(fileSize("save/game.2961"), 5);
    // The system's own stat gives an independent value to compare with; the lower bound after it
    // rules out a 0 that stands for failure.
    struct stat info {};
    ASSERT_EQ(stat("save/game.2961", &info), 0);
    EXPECT_EQ(fileTime("save/game.2961"), info.st_mtime);
    EXPECT_GT(fileTime("save/game.2961"), 1600000000);

    EXPECT_FALSE(deleteFile("save/deep"));  // never a folder
    EXPECT_EQ(fileType("save/deep"), FileType::Folder);
    EXPECT_TRUE(deleteFile("Save\\Game.2961"));
    EXPECT_FALSE(fileExists("save/game.2961"));
    EXPECT_FALSE(deleteFile("save/game.2961"));
    // A plain file where a parent folder is needed makes createFolder fail.
    put("blocker", "");
    EXPECT_FALSE(createFolder("blocker/sub"));
}

TEST_F(FilesTest, PathHelpers) {
    struct Case { const char* path; const char* ext; const char* stripped; const char* name; };
    // Only the last dot of the last path part counts: a.b is a folder, so noext has no extension,
    // and archive.tar.gz loses just gz. Both separators end a folder, and stripping leaves them as
    // written. A path ending in a separator has an empty name.
    const Case cases[] = {
        {"data/images/x.png", "png", "data/images/x", "x.png"},
        {"data\\images\\junk\\x.png", "png", "data\\images\\junk\\x", "x.png"},
        {"data/a.b/noext", "", "data/a.b/noext", "noext"},
        {"archive.tar.gz", "gz", "archive.tar", "archive.tar.gz"},
        {"screenshots/", "", "screenshots/", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extension(c.path), c.ext) << c.path;
        EXPECT_EQ(stripExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(stripFolder(c.path), c.name) << c.path;
    }
}

TEST_F(FilesTest, AtomicWritesReplaceWholeOrNotAtAll) {
    put("data/settings.ovl", "old");
    // An unusual mode is set so that a replacement created with default permissions would show up
    // in the check further down.
    ASSERT_EQ(chmod("data/settings.ovl", 0600), 0);
    // The return value is the writer's verdict: true lets the new content take the old file's
    // place, false discards it.
    auto writeLines = [](Stream& s) {
        s.writeLine("1");
        s.writeLine("-----------------------------");
        return true;
    };
    EXPECT_TRUE(writeFileAtomically("Data\\Settings.ovl", writeLines));
    EXPECT_EQ(get("data/settings.ovl"), "1\r\n-----------------------------\r\n");
    EXPECT_EQ(listFolder("data"), std::vector<std::string>{"settings.ovl"});  // replaced, no second file
    struct stat info {};
    ASSERT_EQ(stat("data/settings.ovl", &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A writer that gives up, or throws, leaves the old file and no temporary file behind.
    EXPECT_FALSE(writeFileAtomically("data/settings.ovl", [](Stream& s) {
        // Something is written before giving up, so the old text can only survive if the new
        // content goes elsewhere until it is accepted.
        s.writeLine("half");
        return false;
    }));
    // The exception reaches the caller unchanged, but the cleanup has to happen on the way.
    EXPECT_THROW(writeFileAtomically("data/settings.ovl", [](Stream&) -> bool { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(get("data/settings.ovl"), "1\r\n-----------------------------\r\n");
    EXPECT_EQ(listFolder("data"), std::vector<std::string>{"settings.ovl"});

    // A new file is created; a missing folder is a failure, not a success.
    EXPECT_TRUE(writeFileAtomically("data/new.bin", [](Stream& s) {
        s.writeInt(7);
        return true;
    }));
    EXPECT_EQ(fileSize("data/new.bin"), 4);
    EXPECT_FALSE(writeFileAtomically("nowhere/new.bin", writeLines));
    EXPECT_FALSE(fileExists("nowhere"));

    // A failure says which step failed and why.
    const struct {
        const char* path;
        // False makes the writer refuse after its lines are written, which reaches the third
        // reason without any system error.
        bool fills;
        // Compared word for word, with the system's error text in brackets, so rewording a message
        // means changing it here too.
        const char* reason;
    } refusals[] = {
        {"nowhere/new.bin", true, "cannot create a file in its folder (No such file or directory)"},
        {"data", true, "cannot put the new file in place (Is a directory)"},
        {"data/settings.ovl", false, "the content was refused"},
    };
    for (const auto& r : refusals) {
        std::string reason;
        // The target data is a folder: its temporary file can be created and filled, and only the
        // final step of putting it in place fails.
        EXPECT_FALSE(writeFileAtomically(r.path, [&](Stream& s) { return writeLines(s) && r.fills; }, &reason));
        EXPECT_EQ(reason, r.reason) << r.path;
    }
    EXPECT_EQ(get("data/settings.ovl"), "1\r\n-----------------------------\r\n");
}

// What an interrupted atomic write leaves is recognised by its name alone and removed only from the folder itself:
// never a file reached through a link, nothing in a subfolder, nothing when the folder is a link.
TEST_F(FilesTest, LeftoversOfAtomicWritesAreRemovedOnlyInsideTheFolder) {
    // A leftover is a dot, a name that is not empty, a dot, digits, a hyphen, digits and .tmp. In
    // .a.b.1-22.tmp the name is a.b, as names may hold dots; ..1-2.tmp has no name, and x is not a
    // number.
    const struct {
        const char* name;
        bool leftover;
    } names[] = {{".good.2961.4242-0.tmp", true}, {".a.b.1-22.tmp", true},    {"good.2961.4242-0.tmp", false},
                 {".good.2961.4242-.tmp", false}, {".good.2961.x-0.tmp", false}, {"..1-2.tmp", false},
                 {".tmp", false},                 {".good.2961.4242-0.bak", false}};
    for (const auto& n : names) EXPECT_EQ(isAtomicWriteLeftover(n.name), n.leftover) << n.name;

    put("outside.txt", "mine");
    put("save/.a.2961.1-1.tmp", "left over");
    put("save/.b.2961.1-2.tmp", "left over");
    put("save/kept.2961", "a save");
    put("save/sub/.c.2961.1-3.tmp", "in a subfolder");
    // The link's name fits the pattern, so only its being a link can spare it. The target is
    // absolute because a relative one would be looked up from inside save.
    std::filesystem::create_symlink(std::filesystem::absolute("outside.txt"), "save/.d.2961.1-4.tmp");
    std::filesystem::create_directory_symlink(std::filesystem::absolute("save"), "linked");
    // This runs before the real removal, while there are still leftovers to find; afterwards a 0
    // would prove nothing.
    EXPECT_EQ(removeAtomicWriteLeftovers("linked"), 0);
    EXPECT_TRUE(fileExists("save/.a.2961.1-1.tmp"));
    // The two regular files .a and .b go; the link, the ordinary save and the subfolder stay.
    EXPECT_EQ(removeAtomicWriteLeftovers("save"), 2);
    EXPECT_EQ(listFolder("save"), (std::vector<std::string>{".d.2961.1-4.tmp", "kept.2961", "sub"}));
    EXPECT_EQ(get("outside.txt"), "mine");
    EXPECT_TRUE(fileExists("save/sub/.c.2961.1-3.tmp"));
    EXPECT_EQ(removeAtomicWriteLeftovers("missing"), 0);
}

}  // namespace
