// Pixel buffers: per-pixel access, loading from picture files and saving as PNG.
#include "platform/pixmap.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/image_codecs.h"
#include "platform/stream.h"

namespace platform {

// Keeps pixels in one contiguous array, row after row, so that pixel (x, y) sits at y * width + x,
// and moves such arrays between memory and picture files. The single-pixel accessors and the
// rectangle copy check coordinates against the stored size, which the constructors hold at 0 or
// more. Loading and saving go through a byte vector in memory, with the codecs translating between
// bytes and pixels. The functions that report failure record the reason as the image error before
// they return nullptr or false.
Pixmap::Pixmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

Pixmap::Pixmap(int width, int height, Unset)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<std::size_t>(width_) * height_) {}

Pixel Pixmap::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Pixmap::writePixel(int x, int y, Pixel value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = value;
}

void Pixmap::fill(Pixel value) { std::fill(pixels_.begin(), pixels_.end(), value); }

Pixmap Pixmap::window(int x, int y, int w, int h) const {
    Pixmap out(w, h, Unset{});
    // The columns of the window that lie inside this buffer, the same on every row.
    const int64_t inFrom = std::clamp<int64_t>(-int64_t{x}, 0, out.width_);
    // The lower bound inFrom keeps the copied span from going negative when the window lies wholly
    // to one side, so the three spans still cover the row, as the unset buffer requires. With x =
    // -2 and w = 5 on a buffer 4 wide, inFrom is 2 and inTo is 5: columns 0 and 1 become 0, and
    // columns 2 to 4 take source columns 0 to 2.
    const int64_t inTo = std::clamp<int64_t>(int64_t{width_} - x, inFrom, out.width_);
    for (int row = 0; row < out.height_; ++row) {
        Pixel* to = out.data() + static_cast<std::size_t>(row) * out.width_;
        const int64_t fromRow = int64_t{y} + row;
        if (fromRow < 0 || fromRow >= height_) {
            std::fill(to, to + out.width_, Pixel{0});
            continue;
        }
        const Pixel* fromStart = data() + fromRow * width_;
        std::fill(to, to + inFrom, Pixel{0});
        std::copy(fromStart + (x + inFrom), fromStart + (x + inTo), to + inFrom);
        std::fill(to + inTo, to + out.width_, Pixel{0});
    }
    return out;
}

PixmapPtr createPixmap(int width, int height) {
    if (!codecs::sizeAcceptable(width, height)) {
        codecs::setImageError("no pixel buffer of " + std::to_string(width) + " x " + std::to_string(height) +
                              " can be made");
        return nullptr;
    }
    return std::make_shared<Pixmap>(width, height);
}

PixmapPtr loadPixmap(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!codecs::readFileBytes(path, bytes, error)) {
        codecs::setImageError(error);
        return nullptr;
    }
    std::optional<Pixmap> pixmap = codecs::decodeImage(bytes.data(), bytes.size(), error);
    if (!pixmap) {
        codecs::setImageError(path + ": " + error);
        return nullptr;
    }
    return std::make_shared<Pixmap>(std::move(*pixmap));
}

bool savePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression) {
    std::vector<uint8_t> bytes;
    std::string error;
    // The picture is encoded in full before the file is touched, so an encoding failure leaves an
    // existing file as it was.
    if (!codecs::encodePNG(pixmap, compression, bytes, error)) {
        codecs::setImageError(path + ": " + error);
        return false;
    }
    const bool written = writeFileAtomically(path, [&bytes](Stream& out) {
        out.writeBytes(bytes.data(), bytes.size());
        return !out.failed();
    });
    if (!written) {
        codecs::setImageError("cannot write file '" + path + "'");
        return false;
    }
    return true;
}

}  // namespace platform
