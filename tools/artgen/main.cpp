// The art generator: paints every picture of the default data set named in the list of generated files and
// writes it under the game folder. Usage: artgen [--nebulae FILE] LIST GAME_DIR [PATH_PREFIX...]; with prefixes only the
// pictures whose path starts with one of them are painted (the data tests use that for a quick subset).
#include <filesystem>
#include <iostream>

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

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--nebulae") {
        setNebulaPositionsFile(argv[2]);
        argc -= 2, argv += 2;
    }
    if (argc < 3) {
        std::cerr << "usage: artgen [--nebulae FILE] LIST GAME_DIR [PATH_PREFIX...]\n";
        return 2;
    }
    std::vector<generated_data::Entry> entries;
    std::string error;
    if (!generated_data::readList(argv[1], entries, error)) {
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

    int failures = 0;
    size_t listedPictures = 0;
    for (const auto& e : entries) {
        if (e.sound) continue;
        ++listedPictures;
        if (!generated_data::selected(e.path, prefixes)) continue;
        auto it = painters.find(e.path);
        if (it == painters.end()) {
            std::cerr << "artgen: no painter for " << e.path << "\n";
            ++failures;
            continue;
        }
        Picture pic = it->second(e);
        if (pic.canvas.width() != e.width() || pic.canvas.height() != e.height()) {
            std::cerr << "artgen: " << e.path << " painted at " << pic.canvas.width() << "x" << pic.canvas.height()
                      << ", listed as " << e.width() << "x" << e.height() << "\n";
            ++failures;
            continue;
        }
        fs::path out = gameDir / e.path;
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        std::string err = writePicture(out.string(), pic);
        if (!err.empty()) {
            std::cerr << "artgen: " << err << "\n";
            ++failures;
        }
    }
    // Every painter must have its line in the list, so the list stays complete.
    if (prefixes.empty() && painters.size() != listedPictures) {
        for (const auto& [path, painter] : painters)
            if (!generated_data::listed(entries, path)) std::cerr << "artgen: " << path << " is painted but not listed\n", ++failures;
    }
    return failures == 0 ? 0 : 1;
}
