// The sound generator: makes every sound of the default data set named in the data manifest and writes it under
// the game folder, as Ogg Vorbis or, for a ".wav" path, as WAV. Usage: soundgen MANIFEST GAME_DIR [PATH_PREFIX...].
#include <filesystem>
#include <iostream>

#include "../data_manifest.h"
#include "ogg_writer.h"
#include "sound_recipes.h"
#include "wav_writer.h"

namespace fs = std::filesystem;
using namespace soundgen;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: soundgen MANIFEST GAME_DIR [PATH_PREFIX...]\n";
        return 2;
    }
    std::vector<data_manifest::Entry> entries;
    std::string error;
    if (!data_manifest::read(argv[1], entries, error)) {
        std::cerr << "soundgen: " << error << "\n";
        return 1;
    }
    std::vector<std::string> prefixes(argv + 3, argv + argc);
    auto recipes = soundRecipes();
    int failures = 0;
    size_t listed = 0;
    for (const auto& e : entries) {
        if (e.kind != "sound") continue;
        ++listed;
        if (!data_manifest::selected(e.path, prefixes)) continue;
        auto it = recipes.find(e.path);
        if (it == recipes.end()) {
            std::cerr << "soundgen: no recipe for " << e.path << "\n";
            ++failures;
            continue;
        }
        generator::Rng rng(generator::seedOf(e.path));
        Buffer samples = it->second(rng);
        fs::path out = fs::path(argv[2]) / e.path;
        std::error_code ec;
        fs::create_directories(out.parent_path(), ec);
        std::string err = out.extension() == ".wav" ? writeWav(out.string(), samples)
                                                    : writeOggVorbis(out.string(), samples, generator::seedOf(e.path));
        if (!err.empty()) std::cerr << "soundgen: " << err << "\n", ++failures;
    }
    if (prefixes.empty() && recipes.size() != listed) {
        for (const auto& [path, recipe] : recipes)
            if (!data_manifest::listed(entries, path)) std::cerr << "soundgen: " << path << " has a recipe but is not listed\n", ++failures;
    }
    return failures == 0 ? 0 : 1;
}
