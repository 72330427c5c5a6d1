// Module-file stream primitives: the stored bytes of UInt, Int, String, Block and Float (goldens, scramble
// included), round trips over the edge values, and the reader's refusals of cut or lying input.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/runtime/module_stream.h"

namespace {

using namespace kestrel;
using Bytes = std::vector<uint8_t>;

template <class Write>
Bytes stored(Write write) {
    ModuleStreamWriter out;
    write(out);
    return out.bytes();
}

TEST(ModuleStreamTest, UIntLengthsAndGoldens) {
    struct Case {
        uint32_t value;
        Bytes bytes;
    };
    // Plain groups, bit 7 on the last, then each byte XOR 0xB6.
    const Case cases[] = {
        {0, {0x36}},
        {127, {0x49}},
        {128, {0xB7, 0x36}},
        {16383, {0xC9, 0x49}},
        {16384, {0xB7, 0xB6, 0x36}},
        {(1u << 28) - 1, {0xC9, 0xC9, 0xC9, 0x49}},
        {1u << 28, {0xB7, 0xB6, 0xB6, 0xB6, 0x36}},
        {0xFFFFFFFFu, {0xB9, 0xC9, 0xC9, 0xC9, 0x49}},
    };
    for (const Case& c : cases) {
        const Bytes bytes = stored([&](ModuleStreamWriter& out) { out.writeVarUInt(c.value); });
        EXPECT_EQ(bytes, c.bytes) << c.value;
        ModuleStreamReader in(bytes);
        EXPECT_EQ(in.readVarUInt(), c.value);
        EXPECT_TRUE(in.atEnd());
    }
}

TEST(ModuleStreamTest, FifthByteEndsANumberWhateverItsTopBit) {
    // Plain 0F 7F 7F 7F 7F: no end mark on the fifth byte, which ends the number all the same.
    const Bytes bytes = {0xB9, 0xC9, 0xC9, 0xC9, 0xC9, 0x36};
    ModuleStreamReader in(bytes);
    EXPECT_EQ(in.readVarUInt(), 0xFFFFFFFFu);
    EXPECT_EQ(in.readVarUInt(), 0u);
}

TEST(ModuleStreamTest, IntIsZigzag) {
    const std::pair<int32_t, uint32_t> cases[] = {
        {0, 0}, {-1, 1}, {1, 2}, {-2, 3}, {INT32_MAX, 0xFFFFFFFEu}, {INT32_MIN, 0xFFFFFFFFu}};
    for (auto [value, asUInt] : cases) {
        EXPECT_EQ(stored([&](ModuleStreamWriter& out) { out.writeVarInt(value); }),
                  stored([&](ModuleStreamWriter& out) { out.writeVarUInt(asUInt); }))
            << value;
        const Bytes bytes = stored([&](ModuleStreamWriter& out) { out.writeVarInt(value); });
        ModuleStreamReader in(bytes);
        EXPECT_EQ(in.readVarInt(), value);
    }
    EXPECT_EQ(stored([](ModuleStreamWriter& out) { out.writeVarInt(-1); }), Bytes{0x37});
    // 16-bit forms: Int16 sign-extends, UInt16 keeps the low 16 bits.
    const Bytes sixteen = stored([](ModuleStreamWriter& out) {
        out.writeVarInt16(-300);
        out.writeVarUInt16(0x12345);
    });
    ModuleStreamReader in(sixteen);
    EXPECT_EQ(in.readVarInt16(), -300);
    EXPECT_EQ(in.readVarUInt16(), 0x2345);
}

TEST(ModuleStreamTest, StringsAndBlocksAreChained) {
    EXPECT_EQ(stored([](ModuleStreamWriter& out) { out.writeScrambledString(""); }), (Bytes{0x37, 0xB6}));
    // "ab": length 3, then 'a' ^ B6, 'b' ^ previous, NUL ^ previous.
    EXPECT_EQ(stored([](ModuleStreamWriter& out) { out.writeScrambledString("ab"); }),
              (Bytes{0x35, 0xD7, 0xB5, 0xB5}));
    const uint8_t block[] = {1, 2, 3};
    EXPECT_EQ(stored([&](ModuleStreamWriter& out) { out.writeScrambledBlock(block); }),
              (Bytes{0x35, 0xB7, 0xB5, 0xB6}));
    EXPECT_EQ(stored([](ModuleStreamWriter& out) { out.writeScrambledBlock({}); }), Bytes{0x36});

    const Bytes bytes = stored([&](ModuleStreamWriter& out) {
        out.writeScrambledString("Hello, module");
        out.writeScrambledString(std::string_view("cut\0here", 8));
        out.writeScrambledBlock(block);
        out.writeScrambledBlock(block);
    });
    ModuleStreamReader in(bytes);
    EXPECT_EQ(in.readScrambledString(), "Hello, module");
    EXPECT_EQ(in.readScrambledString(), "cut");
    EXPECT_EQ(in.readScrambledBlock(), (Bytes{1, 2, 3}));
    uint8_t into[3] = {};
    EXPECT_EQ(in.readScrambledBlockInto(into, 3), 3u);
    EXPECT_EQ(std::memcmp(into, block, 3), 0);
    EXPECT_TRUE(in.atEnd());
}

TEST(ModuleStreamTest, FloatGoldens) {
    struct Case {
        float value;
        Bytes bytes;
    };
    const Case cases[] = {
        {0.0f, {0xB9, 0xC9, 0xC9, 0xC9, 0x48}},   // Int 0x7FFFFFFF, no exponent byte
        {-0.0f, {0xB9, 0xC9, 0xC9, 0xC9, 0x48}},  // the same
        {1.0f, {0x36, 0xB7}},                     // mantissa 0.5 is n 0, exponent 1
        {-1.0f, {0x37, 0xB7}},                    // -0.5 is written as n -1 so that the sign survives
        {0.75f, {0xB7, 0xC9, 0xC9, 0xC9, 0x48, 0xB6}},  // n = 0.25 * 1073741823 = 268435455, exponent 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stored([&](ModuleStreamWriter& out) { out.writeFloat(c.value); }), c.bytes) << c.value;
    }
    // NaN and the infinities are one Int each.
    for (auto [value, code] : {std::pair{NAN, kFileFloatNaN}, std::pair{INFINITY, kFileFloatPlusInfinity},
                               std::pair{-INFINITY, kFileFloatMinusInfinity}}) {
        EXPECT_EQ(stored([&](ModuleStreamWriter& out) { out.writeFloat(value); }),
                  stored([&](ModuleStreamWriter& out) { out.writeVarInt(code); }));
    }
}

TEST(ModuleStreamTest, FloatsReadBackExactly) {
    std::vector<float> values = {1.0f,    -1.0f,   0.5f,    -0.5f,        -2.0f,   1024.0f, -0.125f,
                                 3.14159274f, 0.1f, -0.1f,  1e30f,        -1e-30f, FLT_MAX, -FLT_MAX,
                                 std::ldexp(1.0f, 127), -std::ldexp(1.0f, 127), FLT_MIN, -FLT_MIN,
                                 std::ldexp(1.0f, -127), std::nextafter(1.0f, 2.0f)};
    std::mt19937 random(7);
    std::uniform_int_distribution<uint32_t> bits;
    while (values.size() < 5000) {
        uint32_t word = bits(random);
        float value;
        std::memcpy(&value, &word, sizeof value);
        // Normal floats and the denormals down to 2^-128, which the exponent byte still reaches.
        if (std::isfinite(value) && std::fabs(value) >= std::ldexp(1.0f, -128)) values.push_back(value);
    }
    for (float value : values) {
        const Bytes bytes = stored([&](ModuleStreamWriter& out) { out.writeFloat(value); });
        ModuleStreamReader in(bytes);
        EXPECT_EQ(in.readFloat(), value) << value;
        EXPECT_TRUE(in.atEnd());
    }
    // The special values, and the smallest denormals, which no exponent byte reaches and which become zero.
    for (float value : {NAN, INFINITY, -INFINITY, std::numeric_limits<float>::denorm_min()}) {
        const Bytes bytes = stored([&](ModuleStreamWriter& out) { out.writeFloat(value); });
        ModuleStreamReader in(bytes);
        const float back = in.readFloat();
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(back, std::isinf(value) ? value : 0.0f);
        }
    }
    // A stored mantissa beyond what a writer makes can only overflow to an infinity.
    const Bytes huge = stored([](ModuleStreamWriter& out) {
        out.writeVarInt(INT32_MIN + 1);
        out.writeByte(127);
    });
    ModuleStreamReader in(huge);
    EXPECT_EQ(in.readFloat(), -INFINITY);
}

TEST(ModuleStreamTest, ReaderRefusesCutAndLyingInput) {
    auto fails = [](Bytes bytes, auto read) {
        ModuleStreamReader in(bytes);
        EXPECT_THROW(read(in), ModuleFormatError);
    };
    fails({}, [](ModuleStreamReader& in) { in.readByte(); });
    fails({0xB7}, [](ModuleStreamReader& in) { in.readVarUInt(); });                   // no end mark, then no byte
    fails({0x36}, [](ModuleStreamReader& in) { in.readScrambledString(); });           // length 0: no room for NUL
    fails({0x35, 0xD7}, [](ModuleStreamReader& in) { in.readScrambledString(); });     // length 3, 1 byte left
    fails({0xB9, 0xC9, 0xC9, 0xC9, 0x49}, [](ModuleStreamReader& in) { in.readScrambledBlock(); });  // 4 GB block
    fails({0x35, 0xB7, 0xB5, 0xB6}, [](ModuleStreamReader& in) {
        uint8_t two[2];
        in.readScrambledBlockInto(two, 2);
    });
    fails({0x35, 0x36}, [](ModuleStreamReader& in) { in.readCount(1); });       // 3 items, 1 byte left
    fails({0x37}, [](ModuleStreamReader& in) { in.readIntCount(1); });          // Int -1
    fails({0x36}, [](ModuleStreamReader& in) { in.readFloat(); });             // exponent byte missing
}

}  // namespace
