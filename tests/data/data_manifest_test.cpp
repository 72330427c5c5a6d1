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

// ---- Fixed paths in the game's code ----

// A string literal of a C++ source and the first character after it that is not blank ('\0' at the end): a
// literal followed by "+" or by another literal is only the start of a path.
struct Literal {
    std::string text;
    char next = '\0';
};

// The string literals of a source outside its comments and character literals, with their escapes kept.
std::vector<Literal> stringLiterals(const std::string& src) {
    std::vector<Literal> found;
    const auto nextNonBlank = [&](std::size_t at) {
        while (at < src.size() && std::isspace(static_cast<unsigned char>(src[at])) != 0) ++at;
        return at < src.size() ? src[at] : '\0';
    };
    const auto identifierChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::size_t i = 0;
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src.compare(i, 2, "R\"") == 0 && (i == 0 || !identifierChar(src[i - 1]))) {
            const std::size_t open = src.find('(', i + 2);
            if (open == std::string::npos) break;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = src.find(close, open + 1);
            if (end == std::string::npos) break;
            found.push_back({src.substr(open + 1, end - open - 1), nextNonBlank(end + close.size())});
            i = end + close.size();
        } else if (src[i] == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            ++i;  // a character literal (after a letter or digit it is a digit separator)
            while (i < src.size() && src[i] != '\'') i += src[i] == '\\' ? 2 : 1;
            ++i;
        } else if (src[i] == '"') {
            std::size_t end = i + 1;
            while (end < src.size() && src[end] != '"') end += src[end] == '\\' ? 2 : 1;
            found.push_back({src.substr(i + 1, end - i - 1), nextNonBlank(end + 1)});
            i = end + 1;
        } else {
            ++i;
        }
    }
    return found;
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every whole data path the game's code names must be there in the built game: a file is listed in the manifest,
// a folder (the game picks a file of it, or lists it) has a listed file below it. A literal joined to more text is
// a path's start and is not checked; what the game writes itself is not the data set's.
TEST_F(DataManifest, EveryFixedDataPathTheGameCodeNamesIsListed) {
    const std::set<std::string> notShipped = {
        "data/settings.ovl",                          // written with defaults when missing
        "data/ok",                                    // written at exit
        "data/text/rollfray/defaultlevel_backup.txt",  // written by the arena editor
        "data/scripts/temp/",                         // generated conversations
        "data/scripts/temp/tsf_p",                    // the start of a police fines script's name
        "data/scripts/temp/tsf_s",                    // the start of a space battle script's name
        "data/scripts/tsf_j",                         // the starts of a generated talk's script names
        "data/scripts/tsf_",
        "data/compiled",                              // the generated weapon pictures
        "data/scripts/plot/gerihge/gerighe1.ovl",     // a misspelt name mended in old saves' contacts, never opened
    };
    std::set<std::string> listed;
    for (const auto& e : entries_) listed.insert(lowerCase(e.path));
    const auto listedBelow = [&](const std::string& folder) {
        const std::string prefix = lowerCase(folder.back() == '/' ? folder : folder + "/");
        const auto at = listed.lower_bound(prefix);
        return at != listed.end() && at->rfind(prefix, 0) == 0;
    };
    int checked = 0;
    for (const auto& source : fs::recursive_directory_iterator(envPath("SOURCE_DIR") / "game")) {
        const std::string ext = source.path().extension().string();
        if (!source.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(source.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        for (const Literal& literal : stringLiterals(text)) {
            std::string path = literal.text;  // the game's file layer reads "\\" as "/"
            for (std::size_t at = path.find("\\\\"); at != std::string::npos; at = path.find("\\\\", at))
                path.replace(at, 2, "/");
            if (path.rfind("data/", 0) != 0 || literal.next == '+' || literal.next == '"') continue;
            if (notShipped.count(path) != 0) continue;
            SCOPED_TRACE(source.path().string() + ": \"" + path + "\"");
            const std::string last = fs::path(path.back() == '/' ? path.substr(0, path.size() - 1) : path).filename();
            const bool file = path.back() != '/' && last.find('.') != std::string::npos;
            EXPECT_TRUE(file ? listed.count(lowerCase(path)) != 0 : listedBelow(path))
                << (file ? "the file is not in the manifest" : "no file of the folder is in the manifest");
            ++checked;
        }
    }
    EXPECT_GT(checked, 0) << "no data paths found in the game's code";
}

}  // namespace
