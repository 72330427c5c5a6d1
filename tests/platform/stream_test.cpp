// File streams: little-endian values, sized strings, CR LF text lines, both-ways access and reads past the end.
#include "platform/stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>

#include "platform/files.h"
#include "tests/platform/temp_folder.h"

namespace {

using platform::OpenMode;
using platform::Stream;

using StreamTest = TempFolderTest;

// Tests file streams by writing with one side and checking with the other: Stream against Stream
// for round trips, and Stream against the fixture's put and get for the exact bytes on disk. The
// fixture makes a fresh folder current, so the bare file names never collide. Where a test writes
// and then looks at the file, the writing stream is closed first, by close, by reset or by leaving
// its block. Reads must follow the order and types of the writes, because the format stores no
// type marks.
TEST_F(StreamTest, EveryValueKindRoundTrips) {
    // The length is given because the text starts with a zero byte, which would otherwise end it
    // at once. CR and LF inside must survive too: sized strings get no line-ending treatment.
    const std::string binary("\x00\xFF\r\n\x80z", 6);
    {
        auto out = Stream::open("values.bin", OpenMode::Write);
        ASSERT_TRUE(out);
        for (int32_t v : {0, 1, -1, INT32_MIN, INT32_MAX}) out->writeInt(v);
        for (int64_t v : {int64_t{0}, int64_t{-2}, INT64_MIN, INT64_MAX}) out->writeLong(v);
        for (uint8_t v : {0, 127, 255}) out->writeByte(v);
        for (float v : {0.0f, -0.0f, 1.5f, -3.25e-20f, std::numeric_limits<float>::infinity()}) out->writeFloat(v);
        // Written apart from the loop, as NaN is unequal to itself and needs isnan when read back.
        out->writeFloat(std::numeric_limits<float>::quiet_NaN());
        out->writeSizedString("");
        out->writeSizedString("Hello, pilot");
        out->writeSizedString(binary);
        out->writeBytes("raw", 3);
        EXPECT_EQ(out->position(), out->size());
        EXPECT_TRUE(out->close());
    }
    auto in = Stream::open("values.bin", OpenMode::Read);
    ASSERT_TRUE(in);
    for (int32_t v : {0, 1, -1, INT32_MIN, INT32_MAX}) EXPECT_EQ(in->readInt(), v);
    for (int64_t v : {int64_t{0}, int64_t{-2}, INT64_MIN, INT64_MAX}) EXPECT_EQ(in->readLong(), v);
    for (uint8_t v : {0, 127, 255}) EXPECT_EQ(in->readByte(), v);
    EXPECT_EQ(in->readFloat(), 0.0f);
    // -0.0f compares equal to 0.0f, so only the sign bit shows that it was preserved.
    EXPECT_TRUE(std::signbit(in->readFloat()));
    EXPECT_EQ(in->readFloat(), 1.5f);
    EXPECT_EQ(in->readFloat(), -3.25e-20f);
    EXPECT_EQ(in->readFloat(), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(in->readFloat()));
    EXPECT_EQ(in->readSizedString(), "");
    EXPECT_EQ(in->readSizedString(), "Hello, pilot");
    EXPECT_EQ(in->readSizedString(), binary);
    char raw[3];
    EXPECT_EQ(in->readBytes(raw, 3), 3u);
    EXPECT_EQ(std::string(raw, 3), "raw");
    // The end is reported as soon as the last byte is consumed, without a further read. Reaching
    // it is no failure; failed is for reads that wanted more than there was.
    EXPECT_TRUE(in->eof());
    EXPECT_FALSE(in->failed());
}

TEST_F(StreamTest, ValuesAreLittleEndianOnDisk) {
    {
        auto out = Stream::open("le.bin", OpenMode::Write);
        out->writeInt(0x01020304);
        out->writeLong(0x0102030405060708);
        out->writeFloat(1.0f);  // 0x3F800000
        out->writeSizedString("ab");
    }
    // 22 bytes: 4 for the int, 8 for the long, 4 for the float, 4 for the string's length and 2
    // for its text. The count is needed because of the zero bytes.
    EXPECT_EQ(get("le.bin"), std::string("\x04\x03\x02\x01"
                                         "\x08\x07\x06\x05\x04\x03\x02\x01"
                                         "\x00\x00\x80\x3F"
                                         "\x02\x00\x00\x00"
                                         "ab",
                                         22));
}

TEST_F(StreamTest, TextLinesAreWrittenWithCrLfAndReadWithoutCr) {
    {
        auto out = Stream::open("lines.txt", OpenMode::Write);
        for (const char* line : {"first line", "", "third"}) out->writeLine(line);
    }
    EXPECT_EQ(get("lines.txt"), "first line\r\n\r\nthird\r\n");
    auto in = Stream::open("lines.txt", OpenMode::Read);
    // This loop relies on eof turning true right after the final CR LF; otherwise an extra empty
    // line would be collected.
    std::vector<std::string> lines;
    while (!in->eof()) lines.push_back(in->readLine());
    EXPECT_EQ(lines, (std::vector<std::string>{"first line", "", "third"}));

    // Files from elsewhere: LF endings, a stray CR, and a last line without a break.
    put("mixed.txt", "a\nb\rc\r\nlast");
    in = Stream::open("mixed.txt", OpenMode::Read);
    lines.clear();
    while (!in->eof()) lines.push_back(in->readLine());
    // The CR is dropped wherever it stands, so "b\rc" comes back as "bc" and is not split.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "bc", "last"}));
    EXPECT_EQ(in->readLine(), "");
}

TEST_F(StreamTest, ReadingPastTheEndReportsItAndNeverFaults) {
    put("short.bin", std::string("\x05\x00", 2));
    auto in = Stream::open("short.bin", OpenMode::Read);
    ASSERT_TRUE(in);
    // Bytes 05 00, filled up with 00 00, make the little-endian value 5.
    EXPECT_EQ(in->readInt(), 5);  // the two bytes that were there, zeros for the rest
    EXPECT_TRUE(in->eof());
    EXPECT_TRUE(in->failed());
    EXPECT_EQ(in->readLong(), 0);
    EXPECT_EQ(in->readByte(), 0);
    EXPECT_EQ(in->readFloat(), 0.0f);
    EXPECT_EQ(in->readLine(), "");
    EXPECT_EQ(in->readSizedString(), "");
    // Failed reads leave the position at the end of the two-byte file and do not move it further.
    EXPECT_EQ(in->position(), 2);

    // Damaged lengths: negative, and far longer than the file. Neither allocates what the length says.
    put("damaged.bin", std::string("\xFF\xFF\xFF\xFF", 4) + std::string("\xFF\xFF\xFF\x7F", 4) + "tail");
    in = Stream::open("damaged.bin", OpenMode::Read);
    // The first length is -1. Only its 4 bytes are consumed, so the next read starts at the second
    // length, 2147483647, and returns just the 4 bytes that remain.
    EXPECT_EQ(in->readSizedString(), "");
    EXPECT_TRUE(in->failed());
    EXPECT_EQ(in->readSizedString(), "tail");
    EXPECT_TRUE(in->eof());
}

// Only regular files open, and opening never waits: a FIFO without a writer (or reader), a device or a folder is
// refused at once in every mode, and nothing is truncated on the way.
TEST_F(StreamTest, OnlyRegularFilesOpenAndNeverBlock) {
    ASSERT_EQ(mkfifo("pipe.2961", 0600), 0);
    std::filesystem::create_directory("folder");
    for (const char* path : {"pipe.2961", "/dev/null", "/dev/zero", "folder"}) {
        // The pipe and the devices have type Other, the folder does not, yet none of them may
        // open.
        EXPECT_EQ(platform::fileType(path) == platform::FileType::Other, std::string(path) != "folder") << path;
        for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Write})
            EXPECT_FALSE(Stream::open(path, mode)) << path << " " << static_cast<int>(mode);
    }
    put("file.txt", "kept");
    std::filesystem::create_symlink("file.txt", "link.txt");  // a link to a regular file is that file
    auto in = Stream::open("link.txt", OpenMode::Read);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->readString(4), "kept");
}

TEST_F(StreamTest, OpenModes) {
    put("file.txt", "hello");
    {
        auto both = Stream::open("file.txt", OpenMode::ReadWrite);  // keeps the contents
        ASSERT_TRUE(both);
        EXPECT_EQ(both->size(), 5);
        // Asking for the size has not moved the position, so "J" replaces the "h" at offset 0, and
        // the read goes on from offset 1.
        both->writeString("J");
        EXPECT_EQ(both->readString(2), "el");  // reading continues after what was written
        // Writing after a read continues at offset 3 and turns "hello" into "JelLo". The line
        // added at offset 5 is "!" plus CR LF, 3 bytes, which gives the size of 8.
        both->writeString("L");
        both->seek(5);
        both->writeLine("!");
        EXPECT_EQ(both->size(), 8);
        EXPECT_TRUE(both->close());
    }
    EXPECT_EQ(get("file.txt"), "JelLo!\r\n");

    auto out = Stream::open("file.txt", OpenMode::Write);  // truncates
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 0);
    // Closes the stream before the file is read by other means.
    out.reset();
    EXPECT_EQ(get("file.txt"), "");

    EXPECT_FALSE(Stream::open("missing.txt", OpenMode::Read));
    // ReadWrite needs an existing file; unlike Write, it does not create one.
    EXPECT_FALSE(Stream::open("missing.txt", OpenMode::ReadWrite));
    std::filesystem::create_directory("folder");
    EXPECT_FALSE(Stream::open("folder", OpenMode::Read));
    // Write creates the file but not the folders above it.
    EXPECT_FALSE(Stream::open("no/such/folder/x.txt", OpenMode::Write));
}

}  // namespace
