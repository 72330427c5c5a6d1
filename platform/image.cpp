// Images: creation from files, pixel buffers and strips; the mask colour, default flags and auto mid handle.
#include "platform/image.h"

#include "platform/image_codecs.h"

namespace platform {
namespace {

constexpr int kInitialDefaultFlags = kMaskedImage | kFilteredImage;
Pixel g_maskColor = makePixel(255, 0, 255);
int g_defaultFlags = kInitialDefaultFlags;
// Read once, by finishImage as an image is created; switching it later leaves the handles of
// existing images alone.
bool g_autoMidHandle = false;

// Must run before any flag bit is tested: kDefaultImageFlags is -1, which has every bit set, so
// unresolved it would pass every test.
int resolveFlags(int flags) { return flags == kDefaultImageFlags ? g_defaultFlags : flags; }

ImagePtr finishImage(ImagePtr image) {
    if (g_autoMidHandle) image->midHandle();
    return image;
}

}  // namespace

Image::Image(int width, int height, int frames, int flags)
    : width_(width), height_(height), flags_(flags), frames_(frames, Pixmap(width, height)), revisions_(frames, 0) {}

// `revisions_` takes its size from the member `frames_`, which is declared, and so filled, before
// it; the parameter has been moved from by then.
Image::Image(int width, int height, std::vector<Pixmap> frames, int flags)
    : width_(width), height_(height), flags_(flags), frames_(std::move(frames)), revisions_(frames_.size(), 0) {}

// The view borrows the frame's pixel memory and copies the handle as it is now: it must not
// outlive the image, and a later setHandle does not reach it.
FrameView Image::frame(int index) const {
    if (!hasFrame(index)) return FrameView{};
    return FrameView{width_, height_, frames_[index].data(), handleX_, handleY_};
}

// `index` must be valid. The revision goes up only after masking, so it stands for the finished
// pixels.
void Image::setFramePixels(int index, const Pixmap& source) {
    Pixmap& target = frames_[index];
    target = source.window(0, 0, width_, height_);
    if (flags_ & kMaskedImage) applyMask(target);
    frameChanged(index);
}

void setMaskColor(int red, int green, int blue) { g_maskColor = makePixel(red, green, blue); }
// Storing -1 itself would make resolveFlags hand back -1, hence the switch to the initial flags.
void setDefaultImageFlags(int flags) { g_defaultFlags = flags == kDefaultImageFlags ? kInitialDefaultFlags : flags; }
void setAutoMidHandle(bool on) { g_autoMidHandle = on; }

void applyMask(Pixmap& pixmap) {
    // Alpha is left out of the comparison: with the starting mask colour, 0x80FF00FF is cleared
    // just as 0xFFFF00FF is.
    const Pixel rgb = g_maskColor & 0x00FFFFFFu;
    Pixel* p = pixmap.data();
    for (std::size_t i = 0, n = static_cast<std::size_t>(pixmap.width()) * pixmap.height(); i < n; ++i)
        if ((p[i] & 0x00FFFFFFu) == rgb) p[i] = 0;
}

ImagePtr createImage(int width, int height, int frames, int flags) {
    // The size test comes first, so the divisor is at least 1. Dividing the limit, rather than
    // multiplying by `frames`, keeps the check from overflowing; the limit covers the pixels of
    // all frames together.
    if (!codecs::sizeAcceptable(width, height) || frames < 1 ||
        frames > codecs::kMaxImagePixels / (int64_t{width} * height)) {
        codecs::setImageError("no image of " + std::to_string(frames) + " frames of " + std::to_string(width) + " x " +
                              std::to_string(height) + " can be made");
        return nullptr;
    }
    return finishImage(std::make_shared<Image>(width, height, frames, resolveFlags(flags)));
}

ImagePtr imageFromPixmap(const Pixmap& pixmap, int flags) {
    return animImageFromPixmap(pixmap, pixmap.width(), pixmap.height(), 0, 1, flags);
}

ImagePtr animImageFromPixmap(const Pixmap& pixmap, int cellWidth, int cellHeight, int first, int count, int flags) {
    if (cellWidth < 1 || cellHeight < 1 || first < 0 || count < 1) {
        codecs::setImageError("invalid cell size or frame range");
        return nullptr;
    }
    // Partial cells at the right and bottom edges are dropped: a 100 x 64 picture in 32 x 32 cells
    // gives 3 across and 6 in all. A picture narrower than a cell gives 0 cells, so the test below
    // returns before `cell % across` could divide by zero.
    const int across = pixmap.width() / cellWidth;
    const int cells = across * (pixmap.height() / cellHeight);
    if (first + count > cells) {
        codecs::setImageError("the picture holds " + std::to_string(cells) + " cells of " + std::to_string(cellWidth) +
                              " x " + std::to_string(cellHeight) + ", fewer than the " +
                              std::to_string(first + count) + " asked for");
        return nullptr;
    }
    flags = resolveFlags(flags);
    std::vector<Pixmap> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int cell = first; cell < first + count; ++cell) {
        // With 3 cells of 32 x 32 across, cell 4 is column 1, row 1, cut at (32, 32).
        frames.push_back(pixmap.window(cell % across * cellWidth, cell / across * cellHeight, cellWidth, cellHeight));
        if (flags & kMaskedImage) applyMask(frames.back());
    }
    return finishImage(std::make_shared<Image>(cellWidth, cellHeight, std::move(frames), flags));
}

ImagePtr loadImage(const std::string& path, int flags) {
    PixmapPtr pixmap = loadPixmap(path);
    if (!pixmap) return nullptr;
    // The picture read is the image's one frame as it stands: no copy.
    flags = resolveFlags(flags);
    if (flags & kMaskedImage) applyMask(*pixmap);
    // Taken before the move below, after which the pixmap's size can't be relied on.
    const int width = pixmap->width(), height = pixmap->height();
    std::vector<Pixmap> frames;
    frames.push_back(std::move(*pixmap));
    return finishImage(std::make_shared<Image>(width, height, std::move(frames), flags));
}

ImagePtr loadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count, int flags) {
    PixmapPtr pixmap = loadPixmap(path);
    if (!pixmap) return nullptr;
    ImagePtr image = animImageFromPixmap(*pixmap, cellWidth, cellHeight, first, count, flags);
    // The new text is built in full from the old message before setImageError replaces it.
    if (!image) codecs::setImageError(path + ": " + imageError());
    return image;
}

}  // namespace platform
