// PNG, TGA and JPEG writers of the art generator.
#include "image_writers.h"

#include <cstdio>
#include <csetjmp>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace artgen {

namespace {

// Encodes an RGBA pixel buffer to disk as PNG, TGA or JPEG and reports the outcome as text. Each
// writer opens its target first, then feeds the rows top down: through libpng, by hand for TGA, or
// through libjpeg after the alpha has been multiplied in. Both libraries report errors by jumping
// back to a setjmp point, while early returns leave closing to the File handle. On success the
// handle is released and closed explicitly, so that a failed final flush reaches the caller.
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

std::string writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return "cannot create " + path;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return "libpng could not start for " + path;
    }
    // With no error callbacks given, libpng jumps back here on an error in any later call. The
    // file handle was made before this point, so the return still closes it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "libpng failed writing " + path;
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f.release()) == 0 ? "" : "cannot finish " + path;
}

std::string writeTga(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return "cannot create " + path;
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    // Sizes are stored low byte first in 16 bits: width 300 becomes 44, 1.
    header[12] = static_cast<uint8_t>(width & 255), header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height & 255), header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;
    header[17] = 8 | 0x20;  // 8 alpha bits, top-left origin
    std::vector<uint8_t> body(rgba.size());
    // TGA keeps pixels as blue, green, red, alpha, so red and blue swap places.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        body[i] = rgba[i + 2], body[i + 1] = rgba[i + 1], body[i + 2] = rgba[i], body[i + 3] = rgba[i + 3];
    }
    bool ok = std::fwrite(header, 1, sizeof header, f.get()) == sizeof header &&
              std::fwrite(body.data(), 1, body.size(), f.get()) == body.size();
    // fclose stands first so that it runs even after a failed write.
    ok = (std::fclose(f.release()) == 0) && ok;
    return ok ? "" : "cannot write " + path;
}

namespace {

struct JpegError {
    // Must stay the first member: onJpegError casts the pointer to it back to the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void onJpegError(j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

}  // namespace

std::string writeJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return "cannot create " + path;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    // Integer maths rounds down: colour 200 at alpha 128 gives 25600 / 255 = 100.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
        for (int c = 0; c < 3; ++c) rgb[j + c] = static_cast<uint8_t>(rgba[i + c] * rgba[i + 3] / 255);
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    // Replaces the default handler, which would end the process.
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return "libjpeg failed writing " + path;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Reads in_color_space, so it has to follow that assignment, and it resets the quality, so
    // jpeg_set_quality comes after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline itself.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.next_scanline) * width * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(f.release()) == 0 ? "" : "cannot finish " + path;
}

}  // namespace artgen
