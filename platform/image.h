// Images: pictures of one or more equal-sized frames, each kept as CPU pixels (for pixel reads and collisions)
// and turned into textures by the drawing backend when first drawn. Each image has a handle: the point of the
// frame that lands on the position it is drawn at.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace platform {

// Image flags, combined with |.
inline constexpr int kMaskedImage = 1;     // pixels of the mask colour become transparent
inline constexpr int kFilteredImage = 2;   // smooth (bilinear) sampling when scaled or rotated
inline constexpr int kMipmappedImage = 4;  // mipmaps for drawing smaller than the picture
inline constexpr int kDefaultImageFlags = -1;  // stands for the layer's default flags (setDefaultImageFlags)

// One frame as collisions and pixel reads see it: pixels are rows from the top, 0xAARRGGBB each.
struct FrameView {
    int width = 0;
    int height = 0;
    const Pixel* pixels = nullptr;
    float handleX = 0;
    float handleY = 0;

    int alphaAt(int x, int y) const {
        if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixelAlpha(pixels[static_cast<std::size_t>(y) * width + x]);
    }
};

// What a drawing backend keeps beside an image (the OpenGL backend's textures); it goes with the image.
class ImageBackendData {
public:
    virtual ~ImageBackendData() = default;
};

class Image {
public:
    // Frames of width x height, every pixel transparent; flags as given (kDefaultImageFlags is resolved by the
    // creating functions below, not here). The handle starts at (0, 0).
    Image(int width, int height, int frames, int flags);
    // The given frames, each of width x height, as they are.
    Image(int width, int height, std::vector<Pixmap> frames, int flags);

    int width() const { return width_; }
    int height() const { return height_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    int flags() const { return flags_; }

    float handleX() const { return handleX_; }
    float handleY() const { return handleY_; }
    void setHandle(float x, float y) { handleX_ = x, handleY_ = y; }
    void midHandle() { setHandle(width_ * 0.5f, height_ * 0.5f); }

    bool hasFrame(int index) const { return index >= 0 && index < frameCount(); }
    // A view of a frame; an index outside the image gives an empty view (no pixels).
    FrameView frame(int index) const;

    // The CPU pixels of a frame (index must be valid). After changing them call frameChanged, so the backend
    // uploads them again.
    const Pixmap& framePixels(int index) const { return frames_[index]; }
    Pixmap& framePixels(int index) { return frames_[index]; }
    void frameChanged(int index) { ++revisions_[index]; }
    uint64_t frameRevision(int index) const { return revisions_[index]; }

    // Replaces a frame's pixels with the top-left width x height part of `source`, masked when the image has
    // the mask flag.
    void setFramePixels(int index, const Pixmap& source);

    ImageBackendData* backendData() const { return backendData_.get(); }
    void setBackendData(std::unique_ptr<ImageBackendData> data) const { backendData_ = std::move(data); }

private:
    int width_;
    int height_;
    int flags_;
    float handleX_ = 0;
    float handleY_ = 0;
    std::vector<Pixmap> frames_;
    std::vector<uint64_t> revisions_;
    mutable std::unique_ptr<ImageBackendData> backendData_;
};

using ImagePtr = std::shared_ptr<Image>;

// Settings applied to images created from now on.
void setMaskColor(int red, int green, int blue);  // starts as magenta (255, 0, 255)
void setDefaultImageFlags(int flags);              // starts as (and kDefaultImageFlags restores)
                                                   // kMaskedImage | kFilteredImage
void setAutoMidHandle(bool on);                    // new images get their handle at the frame centre

// Makes every pixel of the mask colour fully transparent (transparent black).
void applyMask(Pixmap& pixmap);

// Loading: pictures are recognised by content (PNG, JPEG, BMP, TGA). A missing or damaged file, or a strip
// with fewer cells than asked for, gives nullptr and imageError() says why.
ImagePtr loadImage(const std::string& path, int flags = kDefaultImageFlags);
// Cuts a strip into cells of cellWidth x cellHeight, read left to right then top to bottom, and keeps `count`
// cells starting at cell `first`.
ImagePtr loadAnimImage(const std::string& path, int cellWidth, int cellHeight, int first, int count,
                       int flags = kDefaultImageFlags);
ImagePtr imageFromPixmap(const Pixmap& pixmap, int flags = kDefaultImageFlags);
ImagePtr animImageFromPixmap(const Pixmap& pixmap, int cellWidth, int cellHeight, int first, int count,
                             int flags = kDefaultImageFlags);
// A blank image (all frames transparent); nullptr for a size or frame count below 1 or one too large to hold.
ImagePtr createImage(int width, int height, int frames = 1, int flags = kDefaultImageFlags);

}  // namespace platform
