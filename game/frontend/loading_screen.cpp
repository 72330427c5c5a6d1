// The loading screen and the rotating tips file.
#include "game/frontend/loading_screen.h"

#include "game/base/draw_helpers.h"
#include "game/base/pick_random_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

// Shows a loading picture captioned with the caller's text or, without one, the next tip from a
// rotating file. takeNextTip returns the first line and moves it to the end: A, B, C yields A and
// leaves B, C, A. An empty file counts as one blank line, and the tip is returned even if the
// write fails. showLoadingScreen does nothing while loadingScreenShown is 1, so repeated calls use
// up no tips.
std::string takeNextTip(const std::string& tipsFile) {
    auto read = platform::readAllLines(tipsFile);
    if (!read) return "";  // no tips file: nothing to rotate
    std::vector<std::string> lines = std::move(*read);
    if (lines.empty()) lines.emplace_back();
    const std::string tip = lines.front();
    platform::writeFileAtomically(tipsFile, [&lines](platform::Stream& out) {
        for (std::size_t i = 1; i < lines.size(); ++i) out.writeLine(lines[i]);
        out.writeLine(lines.front());
        return !out.failed();
    });
    return tip;
}

int32_t showLoadingScreen(const std::string& text) {
    const int32_t now = platform::millisecs();
    if (loadingScreenShown == 1) return now;
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    platform::setOrigin(0, 0);
    resetDrawing();
    const auto picture = platform::loadImage(pickRandomFile(kLoadingPictureFolder));
    // Stretches the picture from a 640 x 480 layout: at 1280 x 960 both factors are 2. The caption
    // is drawn unscaled.
    platform::setScale(static_cast<float>(w) / 640, static_cast<float>(h) / 480);
    platform::drawImage(picture, 0, 0, 0);
    platform::setScale(1, 1);
    if (text.empty()) {
        platform::drawText("TIP: " + platform::upper(takeNextTip(kTipsFile)), 10, static_cast<float>(h - 45));
    } else {
        const std::string shown = platform::upper(text);
        platform::drawText(shown, static_cast<float>(w / 2 - platform::textWidth(shown) / 2),
                           static_cast<float>(h - 45));
    }
    platform::flip(-1);
    loadingScreenShown = 1;
    return platform::millisecs();
}

}  // namespace game
