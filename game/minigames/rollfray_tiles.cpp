// The arena's floor: layout texts, loading, saving (with a one-line backup) and drawing the 31 x 31 tile grid;
// the arena editor; and the screenshots the arena and the editor take.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/minigames/rollfray_arena.h"
#include "game/base/diagnostics.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/stream.h"

namespace game::rollfray {

namespace {

using Grid = std::array<std::array<int32_t, kTileGrid>, kTileGrid>;

constexpr int32_t kWallTile = 9;

// A frame of wall tiles round a floor of `columns` x `rows` cells from the top left; `floor` picks each inner
// cell's tile; the cells outside are `outside` (column, row) or 0.
template <class Floor, class Outside>
std::string framedLayout(int32_t columns, int32_t rows, Floor floor, Outside outside) {
    Grid grid{};
    for (int32_t c = 0; c < kTileGrid; ++c)
        for (int32_t r = 0; r < kTileGrid; ++r) {
            int32_t& cell = grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            if (c >= columns || r >= rows)
                cell = outside(c, r);
            else if (c == 0 || r == 0 || c == columns - 1 || r == rows - 1)
                cell = kWallTile;
            else
                cell = floor(c, r);
        }
    return layoutText(grid);
}

bool writeOneLine(const char* path, const std::string& line) {
    return platform::writeFileAtomically(path, [&line](platform::Stream& out) {
        out.writeLine(line);
        return !out.failed();
    });
}

}  // namespace

std::string builtInIntroLayout() {
    // An 800 x 600 screen: 25 x 19 cells; marked plates to the right of it, zeros below.
    return framedLayout(
        25, 19, [](int32_t c, int32_t r) { return 1 + (c + r) % 8; },
        [](int32_t c, int32_t r) { return r < 19 ? 10 + (c + r) % 26 : 0; });
}

std::string builtInPlayLayout() {
    return framedLayout(
        25, 19, [](int32_t c, int32_t r) { return (c + r) % 2 == 0 ? 1 : 2; }, [](int32_t, int32_t) { return 0; });
}

std::string layoutText(const Grid& grid) {
    std::string text;
    for (int32_t r = 0; r < kTileGrid; ++r)
        for (int32_t c = 0; c < kTileGrid; ++c)
            text += " " + std::to_string(grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
    return text;
}

void rollfray_arena::loadTiles(const std::string& layout) {
    // One pass over the fields: field n (from 1) is cell (n - 1) mod 31, (n - 1) div 31.
    std::size_t pos = layout.find(' ');
    for (int32_t n = 1; n <= kTileGrid * kTileGrid; ++n) {
        int32_t value = 0;
        if (pos != std::string::npos) {
            const std::size_t next = layout.find(' ', pos + 1);
            value = std::atoi(
                layout.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1).c_str());
            pos = next;
        }
        tiles[static_cast<std::size_t>((n - 1) % kTileGrid)][static_cast<std::size_t>((n - 1) / kTileGrid)] = value;
    }
}

bool rollfray_arena::saveTiles() {
    defaultLevel = layoutText(tiles);
    const auto old = platform::readAllLines(kLayoutFile);
    bool saved = writeOneLine(kLayoutBackupFile, old && !old->empty() ? old->front() : std::string());
    saved = writeOneLine(kLayoutFile, defaultLevel) && saved;
    loadTiles(defaultLevel);
    debugLog(defaultLevel);
    return saved;
}

platform::ImagePtr rollfray_arena::loadTileSheet() const {
    return platform::loadAnimImage("data/images/rollfray/tiles.png", kTileSize, kTileSize, 0, numberOfTiles + 1);
}

void rollfray_arena::drawTiles() {
    if (!images[IMAGE_TILES]) images[IMAGE_TILES] = loadTileSheet();
    if (!images[IMAGE_TILES]) return;
    for (int32_t c = 0; c < kTileGrid; ++c)
        for (int32_t r = 0; r < kTileGrid; ++r)
            platform::drawImage(images[IMAGE_TILES], static_cast<float>(kTileSize * c),
                                static_cast<float>(kTileSize * r),
                                tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]);
}

int32_t ScreenshotPNG(const std::string& prefix) {
    std::string name;
    for (int32_t n = 0;; ++n) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", n);
        name = prefix + digits + ".png";
        if (!platform::fileExists(name)) break;
    }
    if (const auto shot = platform::grabPixmap(0, 0, platform::graphicsWidth(), platform::graphicsHeight()))
        platform::savePixmapPNG(*shot, name, 5);
    return 0;
}

bool rollfray_arena::createModeStep(int32_t& selectedTile) {
    platform::endProgramIfAsked();
    platform::sampleInput();
    if (platform::keyDown(platform::key::kEscape)) return false;
    const int32_t h = platform::graphicsHeight();
    platform::cls();
    drawTiles();
    for (const ObjectPtr& object : std::vector<ObjectPtr>(objects)) {
        if (object->inArena) object->update();
        object->Draw();
    }
    const int32_t mx = platform::mouseX(), my = platform::mouseY();
    const int32_t column = mx / kTileSize, row = my / kTileSize;
    // Cells beyond the grid (a screen wider or taller than it) are not painted.
    if (platform::mouseDown(1) && column >= 0 && column < kTileGrid && row >= 0 && row < kTileGrid)
        tiles[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = selectedTile;
    if (platform::keyHit(platform::key::kUp)) ++selectedTile;
    if (platform::keyHit(platform::key::kDown)) --selectedTile;
    selectedTile = std::clamp(selectedTile, 0, numberOfTiles);
    if (platform::keyHit('S')) saveTiles();
    if (platform::keyHit('Q')) platform::endProgram(0);
    if (platform::keyHit(platform::key::kF12)) ScreenshotPNG("rollfray.png");
    platform::setAlpha(0.5f);
    platform::drawRect(static_cast<float>(column * kTileSize), static_cast<float>(row * kTileSize), kTileSize,
                       kTileSize);
    platform::setAlpha(1);
    platform::drawImage(images[IMAGE_TILES], 0, static_cast<float>(h - kTileSize), selectedTile);
    platform::drawText(std::to_string(selectedTile) + " / 35", 38, static_cast<float>(h - kTileSize));
    platform::drawText(
        std::to_string(column) + ", " + std::to_string(row) + " | " + std::to_string(mx) + ", " + std::to_string(my),
        10, 10);
    platform::flip();
    platform::sleepMillisecs(1);
    return true;
}

int32_t rollfray_arena::createMode() {
    int32_t selectedTile = 1;
    platform::showMouse();
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    addShootersAndCapture();
    loadTiles(defaultLevel);
    addText(w / 2, h / 2 - 70, "Press S to save", 1, "bouncy", 3500);
    addText(w / 2, h / 2 + 10, "Use Up/Down", 1, "bouncy", 3500);
    addText(w / 2, h / 2 + 40, "to select a tile", 1, "bouncy", 3500);
    while (createModeStep(selectedTile)) {
    }
    deInitArena();
    platform::hideMouse();
    return 0;
}

}  // namespace game::rollfray
