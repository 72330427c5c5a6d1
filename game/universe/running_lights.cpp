// Running lights found in ship and station pictures.
#include "game/universe/running_lights.h"

#include "game/base/encoded_data.h"
#include "game/base/geometry.h"
#include "platform/pixmap.h"

namespace game {

namespace {
// The light colour a marker pixel stands for, or nullptr for any other pixel.
const char* markerColour(platform::Pixel p) {
    // A fully transparent pixel can still store pure white or another marker colour, so alpha has
    // to be tested before the colour.
    if (platform::pixelAlpha(p) == 0) return nullptr;
    const int r = platform::pixelRed(p), g = platform::pixelGreen(p), b = platform::pixelBlue(p);
    // The match is exact: 254 in place of 255 is no marker. The words returned here must stay
    // those that `proximity_light::create` compares with, since it treats any unknown word as the
    // coloured pattern in white.
    if (r == 255 && g == 255 && b == 255) return "white";
    if (r == 255 && g == 0 && b == 0) return "red";
    if (r == 0 && g == 255 && b == 0) return "green";
    return nullptr;
}
}  // namespace

platform::ObjectList<proximity_light> loadProximityLights(const std::string& path, float scale, int32_t wholeImage) {
    platform::ObjectList<proximity_light> lights;
    const platform::PixmapPtr picture = platform::loadPixmap(resolveDataFile(path));
    if (!picture) return lights;
    const int width = picture->width(), height = picture->height();
    const int centreX = width / 2, centreY = height / 2;
    // Half the width of the scanned strip, in whole pixels. A picture 100 wide gives 10 and scans
    // columns 40 to 59; one narrower than 10 gives 0, which leaves `last` below `first` and finds
    // no lights.
    const int strip = width / 5 / 2;
    const int first = wholeImage != 0 ? 0 : centreX - strip;
    const int last = wholeImage != 0 ? width - 1 : centreX + strip - 1;
    for (int x = first; x <= last; ++x) {
        for (int y = 0; y < height; ++y) {
            const char* colour = markerColour(picture->readPixel(x, y));
            if (!colour) continue;
            const float distance = getDistance(centreX, centreY, x, y) / 2 * scale * 2;
            lights.add(proximity_light::create(distance, getAngle(centreX, centreY, x, y), colour));
        }
    }
    return lights;
}

}  // namespace game
