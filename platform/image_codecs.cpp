// Image file codecs: PNG through libpng, JPEG through libjpeg, BMP and TGA by readers of our own. Every reader
// checks its input against the buffer it was given, so a truncated or corrupt file gives an error, not a crash.
#include "platform/image_codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "platform/stream.h"

namespace platform::codecs {
namespace {

// Holds the last text given to setImageError. The decoders report through their `error` argument
// instead, and success does not clear this, so it means something only after a failed call.
std::string g_imageError;

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
// The top byte is widened to unsigned first: as a plain int, a value of 0x80 or more shifted by 24
// would run into the sign bit. The caller must have checked that four bytes are there.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// ---- PNG ----

std::optional<Pixmap> decodePNG(const uint8_t* data, std::size_t size, std::string& error) {
    // libpng's simplified API wants the struct zeroed and its version set before the first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = std::string("damaged PNG file (") + image.message + ")";
        return std::nullopt;
    }
    // Only the header has been read so far, so an oversized picture is turned down before its
    // pixels are allocated. libpng already holds state for the image here, which is why this way
    // out has to free it.
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        error = "PNG picture too large";
        return std::nullopt;
    }
    // BGRA bytes are exactly the in-memory layout of 0xAARRGGBB pixels.
    image.format = PNG_FORMAT_BGRA;
    Pixmap out(static_cast<int>(image.width), static_cast<int>(image.height), Pixmap::Unset{});
    // A row stride of 0 means tightly packed rows, as the pixmap has them. No background colour is
    // needed because the output format keeps alpha, and no colour map because it is not a palette
    // format.
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        error = std::string("damaged PNG file (") + image.message + ")";
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

// Links the libpng callbacks to writePNG: the write callback appends to `out`, which the caller
// owns, and the error callback fills `message` and jumps to `jump`, which writePNG must have set.
struct PngWriteState {
    std::vector<uint8_t>* out;
    char message[200];
    jmp_buf jump;
};

// Appends without clearing, so bytes already in `out` stay in front, and a failed encode can leave
// part of a PNG behind.
void pngWriteData(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}
void pngFlush(png_structp) {}
// libpng does not allow an error handler to return, hence the jump. The text is copied first, cut
// to 199 characters if longer, because writePNG destroys the libpng structs once the jump lands.
void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    longjmp(state->jump, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// The libpng calls, in a function of their own whose frame holds nothing but plain data across the error
// handler's long jump (a C++ object in the frame that sets the jump point could be left stale by it).
enum class PngWritten { kOk, kNoMemory, kFailed };
PngWritten writePNG(PngWriteState& state, int width, int height, int compression, png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Serves both failures: `png` may be null here, which libpng accepts, or valid with no
        // info struct.
        png_destroy_write_struct(&png, nullptr);
        return PngWritten::kNoMemory;
    }
    // Reached a second time, with a non-zero result, when pngError jumps. `png` and `info` are set
    // before this point and not changed between it and the jump, so they are still good for the
    // clean-up; a local changed in between would have no dependable value.
    if (setjmp(state.jump)) {
        png_destroy_write_struct(&png, &info);
        return PngWritten::kFailed;
    }
    png_set_write_fn(png, &state, pngWriteData, pngFlush);
    // Clamped to zlib's levels, 0 (stored) to 9 (smallest): -5 becomes 0 and 12 becomes 9.
    png_set_compression_level(png, compression < 0 ? 0 : compression > 9 ? 9 : compression);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return PngWritten::kOk;
}

// ---- JPEG ----

struct JpegErrorManager {
    // Must stay the first member: libjpeg knows only the address of `base`, and jpegErrorExit
    // casts it back to the whole struct.
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which ends the process. It must not return either, so it
// keeps the formatted message and jumps to whichever function set `jump` last.
void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    info->err->format_message(info, manager->message);
    longjmp(manager->jump, 1);
}
// The default prints to stderr.
void jpegSilence(j_common_ptr) {}

// The libjpeg calls run in functions of their own, as libpng's do (see writePNG).

// Reads the header and starts decompressing to RGB; on failure `info` is destroyed.
bool startJPEG(jpeg_decompress_struct& info, JpegErrorManager& manager, const uint8_t* data, std::size_t size) {
    // Set before the first libjpeg call, as any of those below may report an error. It serves this
    // function only: once startJPEG returns, the jump target is dead and readJPEGRows has to set
    // its own.
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Has to sit between the two calls around it: reading the header picks a default output colour
    // space, and starting the decompression fixes the output format.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    return true;
}

// Reads every row into `pixels` through the one-row buffer `row`; `info` is destroyed either way.
bool readJPEGRows(jpeg_decompress_struct& info, JpegErrorManager& manager, Pixel* pixels, JSAMPLE* row) {
    if (setjmp(manager.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        // Worked out before the read, because jpeg_read_scanlines itself advances
        // `output_scanline`; that is also what ends the loop. In a picture 100 wide, row 3 starts
        // at pixel 300.
        Pixel* dst = pixels + static_cast<std::size_t>(info.output_scanline) * info.output_width;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        for (JDIMENSION x = 0; x < info.output_width; ++x)
            dst[x] = makePixel(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<Pixmap> decodeJPEG(const uint8_t* data, std::size_t size, std::string& error) {
    jpeg_decompress_struct info;
    JpegErrorManager manager;
    // jpeg_std_error fills in all the default handlers, so the two replacements must follow it,
    // and all of this must be in place before startJPEG creates the decompressor.
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = jpegErrorExit;
    manager.base.output_message = jpegSilence;
    if (!startJPEG(info, manager, data, size)) {
        error = std::string("damaged JPEG file (") + manager.message + ")";
        return std::nullopt;
    }
    // startJPEG succeeded, so `info` is still live and is destroyed here. The test for three
    // components matters to the row buffer below and to readJPEGRows, which both count on three
    // samples per pixel.
    if (!sizeAcceptable(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        error = "JPEG picture too large or of an unsupported kind";
        return std::nullopt;
    }
    Pixmap out(static_cast<int>(info.output_width), static_cast<int>(info.output_height), Pixmap::Unset{});
    // `out` and `row` belong to this frame, not to readJPEGRows, so an error jump there skips no
    // destructor.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * 3);
    if (!readJPEGRows(info, manager, out.data(), row.data())) {
        error = std::string("damaged JPEG file (") + manager.message + ")";
        return std::nullopt;
    }
    return out;
}

// ---- BMP ----

// Position of the lowest set bit and the width of a channel mask, to read bit-field pixels.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit ChannelMask(uint32_t m) : mask(m) {
        // A zero mask has no lowest bit, and the first loop below would never find one. For 0x07E0
        // the loops give shift 5 and 6 bits.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    // Scales the channel to 0..255, rounding to nearest: 32 in a 6-bit channel gives (32 * 255 +
    // 31) / 63 = 130, and 63 gives 255. `absent` is the answer when the file has no such channel:
    // 0 for a colour, 255 (opaque) for alpha.
    int value(uint32_t pixel, int absent) const {
        if (!mask) return absent;
        const uint32_t v = (pixel & mask) >> shift;
        // Shifting a 32-bit 1 by 32 is undefined, so a full-width mask gets its maximum directly.
        // The product below is 64-bit for the same wide masks.
        const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        return static_cast<int>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
    }
};

std::optional<Pixmap> decodeBMP(const uint8_t* data, std::size_t size, std::string& error) {
    // Set in advance for the plain early returns; cleared once the picture has been decoded.
    error = "damaged or unsupported BMP file";
    if (size < 26) return std::nullopt;
    const uint32_t pixelOffset = le32(data + 10);
    const uint32_t headerSize = le32(data + 14);
    // Passing this means at least 54 bytes are present, which covers the fixed-offset reads below,
    // the last of which ends at byte 49.
    if (headerSize < 40 || 14 + static_cast<uint64_t>(headerSize) > size) return std::nullopt;
    const int32_t width = static_cast<int32_t>(le32(data + 18));
    const int32_t rawHeight = static_cast<int32_t>(le32(data + 22));
    const int bitCount = static_cast<int>(le16(data + 28));
    const uint32_t compression = le32(data + 30);
    uint32_t paletteCount = le32(data + 46);
    const bool topDown = rawHeight < 0;
    // Negated in 64 bits because the lowest 32-bit value has no positive 32-bit counterpart. A
    // negative height marks rows stored from the top down.
    const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (!sizeAcceptable(width, height)) return std::nullopt;

    // Masks for files without bit fields. The alpha mask of 0 makes such pictures opaque, whatever
    // the fourth byte of a 32-bit pixel holds.
    uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    if (bitCount == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (compression == 3 || compression == 6) {  // bit fields: after a 40-byte header, or inside a larger one
        if (14 + 40 + 12 > size) return std::nullopt;
        for (int i = 0; i < 3; ++i) masks[i] = le32(data + 54 + 4 * i);
        if (compression == 6 || headerSize >= 56) {
            if (14 + 40 + 16 > size) return std::nullopt;
            masks[3] = le32(data + 66);
        }
    } else if (compression != 0) {
        error = "compressed BMP files are not supported";
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    if (compression != 0 && bitCount != 16 && bitCount != 32) return std::nullopt;

    std::vector<Pixel> palette;
    if (bitCount <= 8) {
        // A count of 0 means the full table, and one too big is cut to it: at 4 bits per pixel, 0
        // and 100 both become 16. A smaller count is kept, so pixels may index past the palette;
        // those come out black below.
        if (paletteCount == 0 || paletteCount > (1u << bitCount)) paletteCount = 1u << bitCount;
        const uint64_t paletteStart = 14 + static_cast<uint64_t>(headerSize);
        if (paletteStart + paletteCount * 4ull > size) return std::nullopt;
        for (uint32_t i = 0; i < paletteCount; ++i) {
            const uint8_t* e = data + paletteStart + i * 4;
            palette.push_back(makePixel(e[2], e[1], e[0]));
        }
    }
    // Rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits are 240 bits, so (240 + 31) /
    // 32 * 4 = 32 bytes, two of them padding.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
    // The first test keeps the unsigned subtraction in the second from wrapping round. Together
    // they prove that every row lies inside the buffer, so the loop needs no checks of its own.
    if (pixelOffset > size || stride * height > size - pixelOffset) return std::nullopt;

    const ChannelMask red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    Pixmap out(width, static_cast<int>(height), Pixmap::Unset{});
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = data + pixelOffset + row * stride;
        const int y = static_cast<int>(topDown ? row : height - 1 - row);
        Pixel* dst = out.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (bitCount <= 8) {
                const int bitPos = x * bitCount;
                // The leftmost pixel sits in the highest bits of its byte. With 4 bits per pixel,
                // x = 3 is at bit 12: byte 1, shifted by 8 - 4 - 4 = 0, the low half.
                const int index = (src[bitPos / 8] >> (8 - bitCount - bitPos % 8)) & ((1 << bitCount) - 1);
                dst[x] = static_cast<uint32_t>(index) < palette.size() ? palette[index] : makePixel(0, 0, 0);
            } else if (bitCount == 24) {
                dst[x] = makePixel(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]);
            } else {
                const uint32_t p = bitCount == 16 ? le16(src + x * 2) : le32(src + x * 4);
                dst[x] = makePixel(red.value(p, 0), green.value(p, 0), blue.value(p, 0), alpha.value(p, 255));
            }
        }
    }
    error.clear();
    return out;
}

// ---- TGA ----

Pixel tgaColour(const uint8_t* p, int bits) {
    switch (bits) {
        case 8: return makePixel(p[0], p[0], p[0]);
        case 15:
        case 16: {
            const uint32_t v = le16(p);
            // Widens 5 bits to 8 by repeating the top bits at the bottom, so that 31 becomes 255
            // rather than 248, and 0 stays 0. Bit 15 of the value is ignored.
            auto scale = [](uint32_t c) { return static_cast<int>((c << 3) | (c >> 2)); };
            return makePixel(scale((v >> 10) & 31), scale((v >> 5) & 31), scale(v & 31));
        }
        case 24: return makePixel(p[2], p[1], p[0]);
        default: return makePixel(p[2], p[1], p[0], p[3]);
    }
}

std::optional<Pixmap> decodeTGA(const uint8_t* data, std::size_t size, std::string& error) {
    // decodeImage sends whatever it does not recognise here, so the message has to suit a file of
    // any kind.
    error = "not a picture file this game reads (PNG, JPEG, BMP or TGA), or a damaged one";
    if (size < 18) return std::nullopt;
    const int idLength = data[0];
    const int mapType = data[1];
    const int imageType = data[2];
    const int mapFirst = static_cast<int>(le16(data + 3));
    const int mapLength = static_cast<int>(le16(data + 5));
    const int mapBits = data[7];
    const int width = static_cast<int>(le16(data + 12));
    const int height = static_cast<int>(le16(data + 14));
    const int bits = data[16];
    const int descriptor = data[17];
    const int baseType = imageType & 7;
    const bool rle = imageType & 8;
    // Bit 3 of the type marks run-length packing and the low bits give the kind: 10 is packed true
    // colour (8 + 2). The last test refuses stray bits that the two masks above would hide, such
    // as 17, which would otherwise pass as type 1.
    if (mapType > 1 || (baseType != 1 && baseType != 2 && baseType != 3) || (imageType & ~0xB)) return std::nullopt;
    if (!sizeAcceptable(width, height)) return std::nullopt;
    if (baseType == 1 && (mapType != 1 || bits != 8)) return std::nullopt;
    if (baseType == 2 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (baseType == 3 && bits != 8) return std::nullopt;

    std::size_t pos = 18 + static_cast<std::size_t>(idLength);
    std::vector<Pixel> palette;
    if (mapType == 1) {
        if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return std::nullopt;
        const std::size_t entryBytes = (mapBits + 7) / 8;
        if (pos + entryBytes * mapLength > size) return std::nullopt;
        for (int i = 0; i < mapLength; ++i) palette.push_back(tgaColour(data + pos + i * entryBytes, mapBits));
        // A true-colour or grey picture may carry a colour map too. It is not used for the pixels,
        // but it has to be stepped over to reach them.
        pos += entryBytes * mapLength;
    }
    const std::size_t pixelBytes = (bits + 7) / 8;
    auto colourAt = [&](const uint8_t* p) -> Pixel {
        if (baseType != 1) return tgaColour(p, bits);
        // Stored indices count from `mapFirst`: with a first entry of 16, byte 18 picks palette
        // entry 2. Indices outside the map give black.
        const int index = p[0] - mapFirst;
        return index >= 0 && index < static_cast<int>(palette.size()) ? palette[index] : makePixel(0, 0, 0);
    };

    // Pixels in file order, then placed by the origin bits of the descriptor.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<Pixel> pixels;
    pixels.reserve(count);
    while (pixels.size() < count) {
        if (!rle) {
            if (pos + pixelBytes > size) return std::nullopt;
            pixels.push_back(colourAt(data + pos));
            pos += pixelBytes;
            continue;
        }
        if (pos >= size) return std::nullopt;
        const int header = data[pos++];
        // The low 7 bits hold the run length less one. Header 0x83 means one stored pixel repeated
        // 4 times, 0x03 means 4 separate pixels. A run may go on into the next row, as the pixels
        // are gathered in one sequence, but not past the end of the picture.
        const std::size_t run = static_cast<std::size_t>(header & 0x7F) + 1;
        if (pixels.size() + run > count) return std::nullopt;
        if (header & 0x80) {
            if (pos + pixelBytes > size) return std::nullopt;
            pixels.insert(pixels.end(), run, colourAt(data + pos));
            pos += pixelBytes;
        } else {
            if (pos + pixelBytes * run > size) return std::nullopt;
            for (std::size_t i = 0; i < run; ++i, pos += pixelBytes) pixels.push_back(colourAt(data + pos));
        }
    }
    const bool rightToLeft = descriptor & 0x10;
    const bool topToBottom = descriptor & 0x20;
    Pixmap out(width, height, Pixmap::Unset{});
    for (int row = 0; row < height; ++row) {
        // Without the top-to-bottom bit the first stored row is the bottom one: in a picture 10
        // high, row 0 goes to y = 9.
        const int y = topToBottom ? row : height - 1 - row;
        for (int col = 0; col < width; ++col) {
            const int x = rightToLeft ? width - 1 - col : col;
            out.data()[static_cast<std::size_t>(y) * width + x] = pixels[static_cast<std::size_t>(row) * width + col];
        }
    }
    error.clear();
    return out;
}

}  // namespace

// An empty file can succeed here with an empty buffer; decodeImage is what turns that down. After
// a short read `out` keeps its full size, so it must not be used when this returns false.
bool readFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::unique_ptr<Stream> in = Stream::open(path, OpenMode::Read);
    if (!in) {
        error = "cannot open file '" + path + "'";
        return false;
    }
    out.resize(static_cast<std::size_t>(in->size()));
    if (in->readBytes(out.data(), out.size()) != out.size()) {
        error = "cannot read file '" + path + "'";
        return false;
    }
    return true;
}

std::optional<Pixmap> decodeImage(const uint8_t* data, std::size_t size, std::string& error) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size == 0) {
        error = "empty picture file";
        return std::nullopt;
    }
    // Each signature test checks the length first, so a tiny file is not read past its end. From
    // here on the chosen decoder's verdict is final: a damaged PNG is not tried as another format.
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return decodePNG(data, size, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return decodeJPEG(data, size, error);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return decodeBMP(data, size, error);
    return decodeTGA(data, size, error);  // TGA has no signature: its header is checked field by field
}

bool encodePNG(const Pixmap& pixmap, int compression, std::vector<uint8_t>& out, std::string& error) {
    if (pixmap.width() <= 0 || pixmap.height() <= 0) {
        error = "cannot save an empty pixel buffer";
        return false;
    }
    std::vector<uint8_t> rgba(static_cast<std::size_t>(pixmap.width()) * pixmap.height() * 4);
    // Written channel by channel, because PNG wants the bytes in the order R, G, B, A, whereas a
    // pixel is one 0xAARRGGBB number.
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) {
        const Pixel p = pixmap.data()[i];
        rgba[i * 4] = static_cast<uint8_t>(pixelRed(p));
        rgba[i * 4 + 1] = static_cast<uint8_t>(pixelGreen(p));
        rgba[i * 4 + 2] = static_cast<uint8_t>(pixelBlue(p));
        rgba[i * 4 + 3] = static_cast<uint8_t>(pixelAlpha(p));
    }
    // The rows point into `rgba`, which must not be resized until writePNG is done.
    std::vector<png_bytep> rows(pixmap.height());
    for (int y = 0; y < pixmap.height(); ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * pixmap.width() * 4;

    // Kept here, with the vectors, outside the frame that the error jump unwinds, so the message
    // can still be read after a failure.
    PngWriteState state;
    state.out = &out;
    state.message[0] = 0;
    switch (writePNG(state, pixmap.width(), pixmap.height(), compression, rows.data())) {
        case PngWritten::kOk: return true;
        case PngWritten::kNoMemory: error = "out of memory while writing PNG"; return false;
        case PngWritten::kFailed: error = std::string("cannot encode PNG (") + state.message + ")"; return false;
    }
    return false;
}

void setImageError(std::string text) { g_imageError = std::move(text); }

// Takes 64-bit values so that sizes from file headers arrive unshortened. Both sides are bounded
// before they are multiplied, and a side or pixel count exactly at its limit passes.
bool sizeAcceptable(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

}  // namespace platform::codecs

namespace platform {
// Refers to the shared string itself, so the text changes with the next setImageError; copy it to
// keep it.
const std::string& imageError() { return codecs::g_imageError; }
}  // namespace platform
