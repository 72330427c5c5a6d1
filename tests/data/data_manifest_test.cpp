// Walks the built data folder (GAME_DIR/data) against tools/data_manifest.txt: every listed file exists with the
// signature of its kind, every coded file decodes back to its authored source, and the text tables hold what
// their readers need.
#include "game/base/encoded_data.h"
#include "game/universe/nebula_positions.h"
#include "game/universe/star_system.h"
#include "tests/game/galaxy_fixture.h"
#include "tools/data_manifest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using game::Bytes;

using data_manifest::Entry;

fs::path envPath(const char* name) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path();
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The manifest's entries (tools/data_manifest.h); a malformed line, an unknown kind or a repeated path fails
// the calling test.
std::vector<Entry> readManifest() {
    std::vector<Entry> entries;
    std::string error;
    EXPECT_TRUE(data_manifest::read((envPath("SOURCE_DIR") / "tools" / "data_manifest.txt").string(), entries, error))
        << error;
    return entries;
}

// Text lines as the game reads them: split at LF, a CR before it dropped, no entry after a final line break.
std::vector<std::string> readLines(const fs::path& path) {
    const Bytes bytes = readBytes(path);
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t c : bytes) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool startsWith(const Bytes& bytes, std::string_view magic) {
    // Compared as unsigned bytes: a signature byte such as 0x89 is negative as a char.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin(), [](char m, uint8_t b) {
               return static_cast<uint8_t>(m) == b;
           });
}

// Whether the file starts as a file of its kind must; texts and coded files have no signature.
bool hasKindSignature(const std::string& kind, const std::string& ext, const Bytes& bytes) {
    if (kind == "font") return startsWith(bytes, std::string("\0\1\0\0", 4)) || startsWith(bytes, "OTTO");
    if (kind == "image" || kind == "fontsheet") {
        if (ext == ".png") return startsWith(bytes, "\x89PNG\r\n\x1a\n");
        if (ext == ".jpg") return startsWith(bytes, "\xFF\xD8\xFF");
        if (ext == ".bmp") return startsWith(bytes, "BM");
        return bytes.size() > 18;  // TGA has no signature; its header alone is 18 bytes
    }
    if (kind == "sound") return startsWith(bytes, ext == ".wav" ? "RIFF" : "OggS");
    return true;
}

std::string upperCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Names are compared and shown without regard to case and trimmed: every entry must be a printable, trimmed,
// non-empty line, and no two entries of a list may be the same name.
void expectDistinctNames(const std::string& list, const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const auto& n : names) {
        EXPECT_TRUE(!n.empty() && n.front() != ' ' && n.back() != ' ') << list << ": \"" << n << "\"";
        EXPECT_TRUE(std::all_of(n.begin(), n.end(), [](char c) { return c >= ' ' && c <= '~'; })) << list << ": " << n;
        EXPECT_TRUE(seen.insert(upperCase(n)).second) << list << " repeats " << n;
    }
}

class DataManifest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(envPath("GAME_DIR").empty()) << "GAME_DIR is not set";
        ASSERT_FALSE(envPath("SOURCE_DIR").empty()) << "SOURCE_DIR is not set";
        entries_ = readManifest();
    }
    static fs::path built(const std::string& path) { return envPath("GAME_DIR") / path; }
    std::vector<Entry> entries_;
};

TEST_F(DataManifest, EveryListedFileIsBuiltWithTheSignatureOfItsKind) {
    ASSERT_FALSE(entries_.empty());
    for (const auto& e : entries_) {
        SCOPED_TRACE("manifest line " + std::to_string(e.line) + ": " + e.path);
        const fs::path file = built(e.path);
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
        const Bytes bytes = readBytes(file);
        EXPECT_TRUE(hasKindSignature(e.kind, fs::path(e.path).extension().string(), readBytes(file)));
        if (e.kind == "fontsheet") {
            fs::path description = file;
            EXPECT_TRUE(fs::is_regular_file(description.replace_extension(".ini"))) << "the sheet's description";
        }
    }
}

TEST_F(DataManifest, CodedFilesDecodeBackToTheirAuthoredSource) {
    for (const auto& e : entries_) {
        if (e.kind != "coded") continue;
        SCOPED_TRACE(e.path);
        Bytes plain;
        std::string error;
        ASSERT_TRUE(game::decodeData(readBytes(built(e.path)), plain, error)) << error;
        const fs::path source = envPath("SOURCE_DIR") / e.path;
        if (fs::exists(source)) {
            EXPECT_TRUE(plain == readBytes(source)) << "decodes to other bytes than its source";
        }
    }
}

TEST_F(DataManifest, PlainOvlFilesAreCopiedAsAuthored) {
    for (const auto& e : entries_) {
        const fs::path source = envPath("SOURCE_DIR") / e.path;
        if (e.kind == "plain" && fs::exists(source)) {
            EXPECT_TRUE(readBytes(built(e.path)) == readBytes(source)) << e.path << " differs from its source";
        }
    }
}

// The person-name lists: the first 948 first names are the male ones, so male.ovl has exactly 948 lines; a name
// is upper-cased and trimmed as a whole, so entries are single trimmed printable lines, and no list repeats a
// name. A special name is drawn from lines 1..count-1, so that file needs a line after its first.
TEST_F(DataManifest, PersonNameLists) {
    std::map<std::string, std::vector<std::string>> lists;
    for (const char* name : {"male", "female", "surnames", "specialNames"})
        lists[name] = readLines(built(std::string("data/text/") + name + ".ovl"));
    EXPECT_EQ(lists["male"].size(), 948u);
    EXPECT_GE(lists["female"].size(), 100u);
    EXPECT_GE(lists["surnames"].size(), 100u);
    EXPECT_GE(lists["specialNames"].size(), 2u);

    std::set<std::string> firstNames;
    for (const auto& [list, names] : lists) {
        expectDistinctNames(list, names);
        if (list != "male" && list != "female") continue;
        for (const auto& n : names) EXPECT_TRUE(firstNames.insert(upperCase(n)).second) << n << " is male and female";
    }
}

// The galaxy tables through the game's own readers, from the built folder: the names give all 38 systems, the
// factions file puts every one of them in one of the five regions, and the nebula circles load. Systems,
// planets and stations take their names from names2 without putting them back, so it holds no name twice.
TEST_F(DataManifest, GalaxyTablesParseWithTheirReaders) {
    expectDistinctNames("names2", readLines(built("data/text/names2.ovl")));
    const std::string data = built("data").string();
    ASSERT_NO_THROW(game::testing::generateGalaxy(data));
    ASSERT_EQ(game::universe->systems.size(), 38u);
    for (const auto& s : game::universe->systems) {
        EXPECT_GE(s->factionID, 1) << s->name;
        EXPECT_LE(s->factionID, 5) << s->name;
    }
    game::nebulaPositionList.clear();
    ASSERT_NO_THROW(game::nebulaPosition::loadNebulaPositions(data + "/text/n0_pos.ovl"));
    EXPECT_FALSE(game::nebulaPositionList.empty());
    game::testing::resetWorld();
}

}  // namespace
