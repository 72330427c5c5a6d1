// The block codec (layout, edge lengths, a reference transform, round trips, damaged files) and resolveDataFile
// (pass-through, random draws and temporary names, never reading a stale or planted file, fatal errors).
#include "game/base/encoded_data.h"

#include "platform/random.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <regex>

namespace {

namespace fs = std::filesystem;
using game::Bytes;

int32_t int32At(const Bytes& b, size_t at) {
    return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
                                uint32_t{b[at + 3]} << 24);
}

Bytes randomBytes(std::mt19937& gen, size_t length, int alphabet) {
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    Bytes b(length);
    for (auto& c : b) c = static_cast<uint8_t>(pick(gen) * (256 / alphabet));
    return b;
}

Bytes encode(const Bytes& plain) {
    Bytes coded;
    std::string error;
    EXPECT_TRUE(game::encodeData(plain, coded, error)) << error;
    return coded;
}

// The block transform written out naively from its definition: all rotations as rows, sorted, the first row
// equal to the block rotated left by one, then move-to-front over the last column.
Bytes referenceBlock(const Bytes& s) {
    std::vector<Bytes> rows;
    for (size_t i = 0; i < s.size(); ++i) {
        Bytes r(s.begin() + static_cast<ptrdiff_t>(i), s.end());
        r.insert(r.end(), s.begin(), s.begin() + static_cast<ptrdiff_t>(i));
        rows.push_back(r);
    }
    const Bytes rotated = rows[1];
    std::sort(rows.begin(), rows.end());
    const auto primary = static_cast<int32_t>(std::find(rows.begin(), rows.end(), rotated) - rows.begin());
    std::vector<uint8_t> order(256);
    for (int i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
    Bytes out;
    for (const auto& r : rows) {
        const auto pos = std::find(order.begin(), order.end(), r.back());
        out.push_back(static_cast<uint8_t>(pos - order.begin()));
        order.erase(pos);
        order.insert(order.begin(), r.back());
    }
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(primary) >> (8 * i)));
    return out;
}

TEST(BlockCodec, LayoutAtEdgeLengths) {
    std::mt19937 gen(7);
    struct Case { size_t length, blocks, tail; };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 1}, Case{511, 0, 511}, Case{512, 1, 0}, Case{513, 1, 1},
                         Case{1023, 1, 511}, Case{1024, 2, 0}, Case{5000, 9, 392}}) {
        SCOPED_TRACE(c.length);
        const Bytes plain = randomBytes(gen, c.length, 256);
        const Bytes coded = encode(plain);
        ASSERT_EQ(coded.size(), 4 + 516 * c.blocks + c.tail);
        EXPECT_EQ(int32At(coded, 0), static_cast<int32_t>(512 * c.blocks));
        EXPECT_TRUE(std::equal(plain.end() - static_cast<ptrdiff_t>(c.tail), plain.end(),
                               coded.end() - static_cast<ptrdiff_t>(c.tail)));
        for (size_t b = 0; b < c.blocks; ++b) {
            const int32_t primary = int32At(coded, 4 + 516 * b + 512);
            EXPECT_GE(primary, 0);
            EXPECT_LT(primary, 512);
        }
        Bytes back;
        std::string error;
        ASSERT_TRUE(game::decodeData(coded, back, error)) << error;
        EXPECT_EQ(back, plain);
    }
}

TEST(BlockCodec, BlocksMatchTheTransformByDefinition) {
    // Equal bytes: every rotation is the same row, so the primary index is 0.
    const Bytes same(512, 'x');
    const Bytes sameCoded = encode(same);
    EXPECT_EQ(int32At(sameCoded, 4 + 512), 0);
    EXPECT_EQ(sameCoded[4], 'x');
    EXPECT_TRUE(std::all_of(sameCoded.begin() + 5, sameCoded.begin() + 4 + 512, [](uint8_t c) { return c == 0; }));

    // "abab...": 256 rows "ab.." (ending in b) sort before 256 rows "ba.." (ending in a); the block rotated by one
    // starts with b, so the primary index is 256; move-to-front gives 98, zeros, 98 (a sits behind b), zeros.
    Bytes ab(512);
    for (size_t i = 0; i < ab.size(); ++i) ab[i] = i % 2 ? 'b' : 'a';
    const Bytes abCoded = encode(ab);
    EXPECT_EQ(int32At(abCoded, 4 + 512), 256);
    for (size_t i = 0; i < 512; ++i) EXPECT_EQ(abCoded[4 + i], i % 256 == 0 ? 98 : 0) << i;

    std::mt19937 gen(11);
    for (int alphabet : {2, 3, 16, 256}) {
        SCOPED_TRACE(alphabet);
        const Bytes block = randomBytes(gen, 512, alphabet);
        const Bytes coded = encode(block);
        EXPECT_EQ(Bytes(coded.begin() + 4, coded.end()), referenceBlock(block));
    }
}

TEST(BlockCodec, RandomRoundTrips) {
    std::mt19937 gen(2961);
    std::uniform_int_distribution<size_t> length(0, 4000);
    for (int i = 0; i < 300; ++i) {
        // Small alphabets and repeated runs make many equal rotations; full bytes make none.
        const int alphabet = std::array{1, 2, 4, 64, 256}[i % 5];
        Bytes plain = randomBytes(gen, length(gen), alphabet);
        if (i % 7 == 0 && plain.size() > 64) std::fill(plain.begin() + 10, plain.begin() + 60, uint8_t{0});
        Bytes back;
        std::string error;
        ASSERT_TRUE(game::decodeData(encode(plain), back, error)) << error;
        ASSERT_EQ(back, plain) << "length " << plain.size() << ", alphabet " << alphabet;
    }
}

TEST(BlockCodec, DamagedFilesAreRefused) {
    std::mt19937 gen(3);
    const Bytes good = encode(randomBytes(gen, 1100, 256));  // two blocks and a tail of 76
    auto withInt = [&](size_t at, int32_t v) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    struct Case { const char* what; Bytes coded; };
    const Case cases[] = {
        {"empty file", Bytes{}},
        {"short header", Bytes{0, 0}},
        {"last block cut short", Bytes(good.begin(), good.begin() + 4 + 516 + 300)},
        {"header announces more blocks", withInt(0, 512 * 5)},
        {"negative header", withInt(0, -512)},
        {"header not a whole number of blocks", withInt(0, 700)},
        {"primary index 512", withInt(4 + 512, 512)},
        {"negative primary index", withInt(4 + 516 + 512, -1)},
        {"more data than announced", withInt(0, 0)},
    };
    for (const auto& c : cases) {
        Bytes plain{1, 2, 3};
        std::string error;
        EXPECT_FALSE(game::decodeData(c.coded, plain, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(plain.empty()) << c.what;
    }
}

// Each test runs in a fresh folder with a "data/text" sub-folder, as the game runs in its own folder.
class ResolveDataFile : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        savedState_ = platform::randomState();
        fs::create_directories("data/text");
        game::tempFileList.clear();
    }
    void TearDown() override {
        game::tempFileList.clear();
        platform::setRandomState(savedState_);
        TempFolderTest::TearDown();
    }
    static void writeBytes(const std::string& path, const Bytes& bytes) {
        put(path, std::string(bytes.begin(), bytes.end()));
    }
    static Bytes readBytes(const std::string& path) {
        const std::string text = get(path);
        return Bytes(text.begin(), text.end());
    }
    // The name resolveDataFile will pick from the current generator state, found without disturbing it.
    static std::string nextTempName(const std::string& base) {
        const int32_t state = platform::randomState();
        std::string name = game::randomTempName(base) + ".tmp";
        platform::setRandomState(state);
        return name;
    }
    Bytes plain_ = Bytes{'l', 'i', 'n', 'e', '\r', '\n'};
    int32_t savedState_ = 0;
};

TEST_F(ResolveDataFile, PathsWithoutLowerCaseOvlPassThroughWithoutDraws) {
    platform::seedRandom(99);
    for (const std::string path : {"data/images/hud/title.png", "data/TEXT/CREDITS.OVL", "data/Ovl/x.oVl", ""})
        EXPECT_EQ(game::resolveDataFile(path), path);
    EXPECT_EQ(platform::randomState(), 99);
    EXPECT_TRUE(game::tempFileList.empty());
}

TEST_F(ResolveDataFile, DecodesIntoANewRegisteredTempFileWithExactDraws) {
    Bytes plain(1500);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>("voidrend data\n"[i % 14]);
    writeBytes("data/text/Credits.ovl", encode(plain));

    platform::seedRandom(1352781101);
    const std::string first = game::resolveDataFile("data/text/Credits.ovl");
    const int32_t after = platform::randomState();

    // Replay the draws: one for the letter count k (6..12), then one per letter "A".."X", nothing more.
    platform::seedRandom(1352781101);
    const int32_t k = platform::Rand(6, 12);
    std::string letters;
    for (int32_t i = 0; i < k; ++i) letters += static_cast<char>('A' + platform::Rand(0, 23));
    EXPECT_EQ(first, "data/text/credits_" + letters + ".tmp");
    EXPECT_EQ(platform::randomState(), after);

    EXPECT_EQ(readBytes(first), plain);
    const std::string second = game::resolveDataFile("data\\text\\Credits.ovl");
    EXPECT_TRUE(std::regex_match(second, std::regex(R"(data\\text\\credits_[A-X]{6,12}\.tmp)"))) << second;
    EXPECT_NE(second, first);
    EXPECT_EQ(readBytes("data/text/" + second.substr(10)), plain);
    EXPECT_EQ(game::tempFileList, (std::vector<std::string>{first, second}));
}

TEST_F(ResolveDataFile, TheLowerCasedNameFindsTheCopyInAFolderWithCapitals) {
    fs::create_directories("data/Scripts/Plot");
    writeBytes("data/Scripts/Plot/Intro.ovl", encode(plain_));
    const std::string temp = game::resolveDataFile("data/Scripts/Plot/Intro.ovl");
    EXPECT_EQ(temp.rfind("data/scripts/plot/intro_", 0), 0u) << temp;
    const auto beside = fs::path("data/Scripts/Plot") / temp.substr(std::string("data/scripts/plot/").size());
    EXPECT_EQ(readBytes(beside.string()), plain_);
}

TEST_F(ResolveDataFile, NeverReadsAStaleOrPlantedTempFile) {
    writeBytes("data/text/disc.ovl", encode(plain_));
    writeBytes("outside.txt", Bytes{'k', 'e', 'e', 'p'});

    platform::seedRandom(5);
    const std::string stale = nextTempName("data/text/disc");
    writeBytes(stale, Bytes{'o', 'l', 'd'});
    EXPECT_EQ(game::resolveDataFile("data/text/disc.ovl"), stale);
    EXPECT_EQ(readBytes(stale), plain_);

    const std::string planted = nextTempName("data/text/disc");
    fs::create_symlink(folder_ / "outside.txt", planted);
    EXPECT_EQ(game::resolveDataFile("data/text/disc.ovl"), planted);
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_EQ(readBytes(planted), plain_);
    EXPECT_EQ(readBytes("outside.txt"), (Bytes{'k', 'e', 'e', 'p'}));
}

TEST_F(ResolveDataFile, MissingOrDamagedFilesEndTheProgram) {
    // In a fresh process: a forked copy of a test program that has opened the audio device would wait forever on
    // the audio thread's lock as the program's end closes the device.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Bytes damaged = encode(Bytes(600, 'q'));
    damaged[4 + 512 + 3] = 0x7F;  // primary index far out of range
    writeBytes("data/text/damaged.ovl", damaged);
    // The game's CR line breaks reach stderr as LF. A damaged file is not called missing: the text says what is
    // wrong with it.
    EXPECT_EXIT(game::resolveDataFile("data/text/missing.ovl"), testing::ExitedWithCode(1),
                "There was a problem trying to find the file:\n\ndata/text/missing.ovl\n\n.* or "
                "reinstall/update the game\\.");
    EXPECT_EXIT(game::resolveDataFile("data/text/damaged.ovl"), testing::ExitedWithCode(1),
                "There was a problem reading the file:\n\ndata/text/damaged.ovl\n\ncoded data file damaged: "
                "primary index .* in block 0\n\n.* or reinstall/update the game\\.");
    for (const auto& entry : fs::directory_iterator("data/text"))  // no half-written copy left behind
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(ResolveDataFile, FileFormsOfTheCodecRoundTrip) {
    std::string error;
    writeBytes("plain.txt", plain_);
    ASSERT_TRUE(game::encodeDataFile("plain.txt", "data/x.ovl", error)) << error;
    EXPECT_EQ(readBytes("data/x.ovl"), encode(plain_));
    ASSERT_TRUE(game::decodeDataFile("data/x.ovl", "back.txt", error)) << error;
    EXPECT_EQ(readBytes("back.txt"), plain_);
    EXPECT_FALSE(game::encodeDataFile("nothing.txt", "data/y.ovl", error));
    EXPECT_FALSE(game::decodeDataFile("data/x.ovl", "no/such/folder/z.txt", error));
    EXPECT_FALSE(fs::exists("data/y.ovl"));
}

}  // namespace
