// The art generator: paints every picture of the default data set named in the data manifest and writes it
// under the game folder. Usage: artgen [--nebulae FILE] [--sources DATA_DIR] MANIFEST GAME_DIR [PATH_PREFIX...];
// with prefixes only the pictures whose path starts with one of them are painted (the data tests use that for a
// quick subset). The weapon and upgrade pictures follow the authored definitions of the sources folder.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <thread>

#include "image_writers.h"
#include "painters.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

bool hasExtension(const std::string& path, const std::string& ext) {
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}

std::string writePicture(const std::string& path, const Picture& pic) {
    const Canvas& c = pic.canvas;
    std::vector<uint8_t> px = pic.masked ? maskedRgba8(c) : c.toRgba8();
    if (hasExtension(path, ".tga")) return writeTga(path, c.width(), c.height(), px);
    if (hasExtension(path, ".jpg")) return writeJpeg(path, c.width(), c.height(), px, 92);
    // ".png" and the game's own extensions for figure strips (".player", ".person") hold PNG data.
    return writePng(path, c.width(), c.height(), px);
}

// Paints one listed picture and writes it; returns what went wrong, or an empty text.
std::string paint(const data_manifest::Entry& e, const PainterMap& painters, const fs::path& gameDir) {
    auto it = painters.find(e.path);
    if (it == painters.end()) return "no painter for " + e.path;
    Picture pic = it->second(e);
    if (pic.canvas.width() != e.width() || pic.canvas.height() != e.height())
        return e.path + " painted at " + std::to_string(pic.canvas.width()) + "x" + std::to_string(pic.canvas.height()) +
               ", listed as " + std::to_string(e.width()) + "x" + std::to_string(e.height());
    fs::path out = gameDir / e.path;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    return writePicture(out.string(), pic);
}

}  // namespace

int main(int argc, char** argv) {
    for (;;) {
        const std::string option = argc >= 3 ? argv[1] : "";
        if (option == "--nebulae") setNebulaPositionsFile(argv[2]);
        else if (option == "--sources") setDefinitionSourceFolder(argv[2]);
        else break;
        argc -= 2, argv += 2;
    }
    if (argc < 3) {
        std::cerr << "usage: artgen [--nebulae FILE] [--sources DATA_DIR] MANIFEST GAME_DIR [PATH_PREFIX...]\n";
        return 2;
    }
    std::vector<data_manifest::Entry> entries;
    std::string error;
    if (!data_manifest::read(argv[1], entries, error)) {
        std::cerr << "artgen: " << error << "\n";
        return 1;
    }
    fs::path gameDir = argv[2];
    std::vector<std::string> prefixes(argv + 3, argv + argc);

    PainterMap painters;
    addSpaceArt(painters);
    addRockArt(painters);
    addEffectArt(painters);
    addShipArt(painters);
    addHudArt(painters);
    addInteriorArt(painters);
    addStationArt(painters);
    addWeaponArt(painters);
    addUpgradeArt(painters);
    addStationGameArt(painters);
    addRollfrayArt(painters);
    addIntroArt(painters);

    // Pictures are independent, so a few threads paint them; messages are reported in list order.
    std::vector<const data_manifest::Entry*> work;
    size_t listedPictures = 0;
    for (const auto& e : entries) {
        if (e.kind != "image") continue;
        ++listedPictures;
        if (data_manifest::selected(e.path, prefixes)) work.push_back(&e);
    }
    std::vector<std::string> messages(work.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next++) < work.size();) messages[i] = paint(*work[i], painters, gameDir);
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    int failures = 0;
    for (const auto& m : messages)
        if (!m.empty()) std::cerr << "artgen: " << m << "\n", ++failures;
    // Every painter must have its line in the list, so the list stays complete.
    if (prefixes.empty() && painters.size() != listedPictures) {
        for (const auto& [path, painter] : painters)
            if (!data_manifest::listed(entries, path)) std::cerr << "artgen: " << path << " is painted but not listed\n", ++failures;
    }
    return failures == 0 ? 0 : 1;
}
