// Pixel buffers: a width x height block of 32-bit pixels in CPU memory, read and written one pixel at a time,
// loaded from image files and saved as PNG. Images keep their frames in the same form.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A pixel is 0xAARRGGBB; in memory (little-endian) its bytes run B, G, R, A.
using Pixel = uint32_t;

inline constexpr Pixel makePixel(int r, int g, int b, int a = 255) {
    return (static_cast<Pixel>(a & 255) << 24) | (static_cast<Pixel>(r & 255) << 16) |
           (static_cast<Pixel>(g & 255) << 8) | static_cast<Pixel>(b & 255);
}
inline constexpr int pixelAlpha(Pixel p) { return static_cast<int>(p >> 24); }
inline constexpr int pixelRed(Pixel p) { return static_cast<int>((p >> 16) & 255); }
inline constexpr int pixelGreen(Pixel p) { return static_cast<int>((p >> 8) & 255); }
inline constexpr int pixelBlue(Pixel p) { return static_cast<int>(p & 255); }

// Allocates as std::allocator does, but an element made without a value is left unset instead of zeroed, so that
// a buffer about to be written whole is not written twice.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}  // NOLINT: converts as std::allocator does
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class V>
    void construct(U* at, V&& value) {
        ::new (static_cast<void*>(at)) U(std::forward<V>(value));
    }
};

class Pixmap {
public:
    // A buffer of the given size, every pixel 0 (transparent black); negative sizes count as 0.
    Pixmap(int width, int height);
    // The same with its pixels unset, for a writer that sets every one of them (a picture file's decoder).
    struct Unset {};
    Pixmap(int width, int height, Unset);

    int width() const { return width_; }
    int height() const { return height_; }

    // Pixels outside the buffer read as 0 and ignore writes.
    Pixel readPixel(int x, int y) const;
    void writePixel(int x, int y, Pixel value);
    void fill(Pixel value);

    // Rows from the top, each `width` pixels, no padding.
    Pixel* data() { return pixels_.data(); }
    const Pixel* data() const { return pixels_.data(); }

    // A copy of the part (x, y, w, h); pixels of that rectangle that lie outside this buffer are 0.
    Pixmap window(int x, int y, int w, int h) const;

    bool operator==(const Pixmap& other) const = default;

private:
    int width_;
    int height_;
    std::vector<Pixel, UnsetAllocator<Pixel>> pixels_;
};

using PixmapPtr = std::shared_ptr<Pixmap>;

// A blank buffer; nullptr (imageError() says why) for a side below 1 or a size beyond what a picture file may
// hold (16384 pixels a side, 64 million pixels), as a damaged file's header may ask for.
PixmapPtr createPixmap(int width, int height);

// Loads a PNG, JPEG, BMP or TGA file, recognised by its content whatever its name. A missing, unreadable or
// corrupt file gives nullptr, and imageError() says why.
PixmapPtr loadPixmap(const std::string& path);

// Writes the buffer as a 32-bit RGBA PNG at the given zlib compression level (0..9), replacing the file only
// once the whole picture is written; false when it fails, with imageError() saying why. Paths are game paths
// (files.h) here and in every load.
bool savePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression = 5);

// The reason of the last failed image or pixel-buffer load or save.
const std::string& imageError();

}  // namespace platform
