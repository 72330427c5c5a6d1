// The generated pictures and sounds of the game folder's data: every picture the manifest lists loads at its size
// (strips are cell width x frames by cell height), every sound decodes, the running-light and sentry markers
// sit where the game scans for them, and the generators give the same bytes on every run.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/base/encoded_data.h"
#include "game/universe/running_lights.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "tools/data_manifest.h"

namespace fs = std::filesystem;

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

fs::path gameDir() { return env("GAME_DIR"); }

// The manifest's pictures and sounds: the files the generators make.
std::vector<data_manifest::Entry> listedFiles() {
    std::vector<data_manifest::Entry> entries, generated;
    std::string error;
    EXPECT_TRUE(data_manifest::read(env("SOURCE_DIR") + "/tools/data_manifest.txt", entries, error)) << error;
    for (const auto& e : entries)
        if (e.kind == "image" || e.kind == "sound") generated.push_back(e);
    return generated;
}

std::vector<unsigned char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture loaded through the platform layer, as the game loads it; nullptr when it cannot be read.
platform::PixmapPtr load(const std::string& path) {
    platform::PixmapPtr p = platform::loadPixmap((gameDir() / path).string());
    EXPECT_TRUE(p) << path << ": " << platform::imageError();
    return p;
}

// The running lights the game finds, counted by colour ("white", "red", "green").
std::map<std::string, int> lightColours(const platform::ObjectList<game::proximity_light>& lights) {
    std::map<std::string, int> found;
    for (const auto& l : lights) {
        if (l->cr == 255 && l->cg == 255 && l->cb == 255) ++found["white"];
        if (l->cr == 255 && l->cg == 0 && l->cb == 0) ++found["red"];
        if (l->cr == 0 && l->cg == 255 && l->cb == 0) ++found["green"];
    }
    return found;
}

// Pure cyan pixels: the sentry-gun mounts of a station picture.
int cyanMarkers(const platform::Pixmap& img) {
    int found = 0;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            platform::Pixel p = img.readPixel(x, y);
            found += platform::pixelAlpha(p) != 0 && platform::pixelRed(p) == 0 && platform::pixelGreen(p) == 255 &&
                     platform::pixelBlue(p) == 255;
        }
    return found;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TEST(DataManifestReader, ReadsKindsSizesAndPathsAndRejectsMalformedLines) {
    fs::path file = fs::temp_directory_path() / ("data_manifest_reader_" + std::to_string(::getpid()) + ".txt");
    struct Case {
        std::string line;
        bool ok;
        std::string kind, path;
        int w, h, frames;
    };
    const Case cases[] = {
        {"image 64x32 data/a.png", true, "image", "data/a.png", 64, 32, 1},
        {"image 20x16x4 data/b c.png", true, "image", "data/b c.png", 20, 16, 4},
        {"sound data/sounds/system drones/d.ogg", true, "sound", "data/sounds/system drones/d.ogg", 0, 0, 0},
        {"coded data/text/x.ovl  ", true, "coded", "data/text/x.ovl", 0, 0, 0},
        {"image data/a.png", false, "", "", 0, 0, 0},
        {"image 64x data/a.png", false, "", "", 0, 0, 0},
        {"image 0x10 data/a.png", false, "", "", 0, 0, 0},
        {"image 10x10x0 data/a.png", false, "", "", 0, 0, 0},
        {"image 10y10 data/a.png", false, "", "", 0, 0, 0},
        {"picture data/a.png", false, "", "", 0, 0, 0},
        {"sound other/a.ogg", false, "", "", 0, 0, 0},
        {"sound", false, "", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        std::ofstream(file) << "# comment\r\n\n" << c.line << "\r\n";
        std::vector<data_manifest::Entry> entries;
        std::string error;
        bool ok = data_manifest::read(file.string(), entries, error);
        EXPECT_EQ(ok, c.ok) << c.line << " " << error;
        if (!ok || !c.ok) continue;
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].kind, c.kind);
        EXPECT_EQ(entries[0].path, c.path);
        EXPECT_EQ(entries[0].line, 3);
        EXPECT_EQ(entries[0].cellWidth, c.w);
        EXPECT_EQ(entries[0].cellHeight, c.h);
        EXPECT_EQ(entries[0].frames, c.frames);
    }
    std::ofstream(file) << "sound data/a.ogg\nsound data/a.ogg\n";
    std::vector<data_manifest::Entry> entries;
    std::string error;
    EXPECT_FALSE(data_manifest::read(file.string(), entries, error)) << "a repeated path is refused";
    fs::remove(file);
}

TEST(GeneratedData, EveryListedPictureLoadsAtItsListedSize) {
    auto entries = listedFiles();
    ASSERT_FALSE(entries.empty());
    for (const auto& e : entries) {
        ASSERT_TRUE(fs::is_regular_file(gameDir() / e.path)) << e.path << " is missing";
        if (e.kind != "image") continue;
        platform::PixmapPtr img = load(e.path);
        if (!img) continue;
        EXPECT_EQ(img->width(), e.cellWidth * e.frames) << e.path;
        EXPECT_EQ(img->height(), e.cellHeight) << e.path;
    }
}

TEST(GeneratedData, SizesInStripNamesAgreeWithTheList) {
    // Names like "launchA_200x160_17.png" carry the cell size and frame count the game cuts them by.
    for (const auto& e : listedFiles()) {
        std::string stem = fs::path(e.path).stem().string();
        int w = 0, h = 0, n = 0;
        size_t u = stem.find('_');
        if (u == std::string::npos || std::sscanf(stem.c_str() + u + 1, "%dx%d_%d", &w, &h, &n) != 3) continue;
        EXPECT_EQ(w, e.cellWidth) << e.path;
        EXPECT_EQ(h, e.cellHeight) << e.path;
        EXPECT_EQ(n, e.frames) << e.path;
    }
}

// A decoded sound: its channels, sample rate and the first channel's samples.
struct DecodedSound {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples;
};

// An Ogg Vorbis file through vorbisfile.
bool decodeVorbis(const fs::path& p, DecodedSound& sound) {
    OggVorbis_File vf;
    if (ov_fopen(p.c_str(), &vf) != 0) return false;
    const vorbis_info* info = ov_info(&vf, -1);
    sound.channels = info->channels;
    sound.rate = info->rate;
    float** pcm;
    int section;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) sound.samples.insert(sound.samples.end(), pcm[0], pcm[0] + n);
    ov_clear(&vf);
    return true;
}

// A WAV file of 16-bit PCM with its "fmt " chunk first and "data" second, as the generator writes it.
bool decodeWav(const fs::path& p, DecodedSound& sound) {
    std::ifstream in(p, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto u16 = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        u16(20) != 1 || u16(34) != 16 || bytes.compare(36, 4, "data") != 0 || 44 + u32(40) > bytes.size())
        return false;
    sound.channels = static_cast<int>(u16(22));
    sound.rate = static_cast<long>(u32(24));
    for (std::size_t at = 44; at + 1 < 44 + u32(40); at += 2u * static_cast<std::size_t>(sound.channels))
        sound.samples.push_back(static_cast<float>(static_cast<int16_t>(u16(at))) / 32768.0f);
    return true;
}

TEST(GeneratedData, EverySoundDecodesAndIsAudible) {
    for (const auto& e : listedFiles()) {
        if (e.kind != "sound") continue;
        const fs::path p = gameDir() / e.path;
        DecodedSound sound;
        ASSERT_TRUE(p.extension() == ".wav" ? decodeWav(p, sound) : decodeVorbis(p, sound)) << e.path;
        EXPECT_EQ(sound.channels, 1) << e.path;
        ASSERT_GT(sound.rate, 0) << e.path;
        const double seconds = static_cast<double>(sound.samples.size()) / static_cast<double>(sound.rate);
        EXPECT_GT(seconds, 0.03) << e.path;
        // Effects are short; music tracks run longer but stay small.
        const bool music = e.path.rfind("data/sounds/music/", 0) == 0;
        EXPECT_LT(seconds, music ? 60.0 : 12.0) << e.path;
        float peak = 0;
        bool finite = true;
        for (const float sample : sound.samples) {
            finite = finite && std::isfinite(sample);
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_TRUE(finite) << e.path;
        EXPECT_GT(peak, 0.1f) << e.path << " is nearly silent";
        EXPECT_LT(peak, 1.05f) << e.path << " clips";
    }
}

TEST(GeneratedData, SystemDroneFolderIsNotEmpty) {
    // Entering a system draws an index into this folder's listing, so it must hold a file.
    ASSERT_TRUE(fs::is_directory(gameDir() / "data/sounds/system drones"));
    EXPECT_FALSE(fs::is_empty(gameDir() / "data/sounds/system drones"));
    EXPECT_FALSE(fs::is_empty(gameDir() / "data/images/junk"));
}

TEST(GeneratedData, ShipStripsCarryOneRedGreenAndWhiteLightInTheLevelFrame) {
    // The game's own reader finds the lights; only the level frame (the central columns it scans) carries any.
    int ships = 0;
    for (const auto& e : listedFiles()) {
        if (!startsWith(e.path, "data/ships/") || e.kind != "image") continue;
        ++ships;
        const std::string path = (gameDir() / e.path).string();
        auto found = lightColours(game::loadProximityLights(path, 1, 0));
        EXPECT_EQ(found["red"], 1) << e.path;
        EXPECT_EQ(found["green"], 1) << e.path;
        EXPECT_EQ(found["white"], 1) << e.path;
        EXPECT_EQ(game::loadProximityLights(path, 1, 1).size(), 3u) << e.path;
        platform::PixmapPtr img = load(e.path);
        ASSERT_TRUE(img);
        EXPECT_EQ(cyanMarkers(*img), 0) << e.path;
    }
    EXPECT_GT(ships, 0);
}

TEST(GeneratedData, ShipStripsAreAlsoBuiltInTheCodedFormTheGameOpens) {
    // The game opens a ship kind's picture as "data/ships/" + name with "png" replaced by "ovl", through the
    // data-file codec; the coded file must decode to the painted strip.
    int ships = 0;
    for (const auto& e : listedFiles()) {
        if (!startsWith(e.path, "data/ships/") || e.kind != "image") continue;
        ++ships;
        std::string coded = e.path.substr(0, e.path.size() - 3) + "ovl";
        game::Bytes plain;
        std::string error;
        ASSERT_TRUE(game::decodeData(bytesOf(gameDir() / coded), plain, error)) << coded << ": " << error;
        EXPECT_TRUE(plain == bytesOf(gameDir() / e.path)) << coded << " does not decode to " << e.path;
    }
    EXPECT_GT(ships, 0);
}

TEST(GeneratedData, StationPicturesCarryRunningLightsAndSentryMounts) {
    int stations = 0;
    for (const auto& e : listedFiles()) {
        if (!startsWith(e.path, "data/images/stations/") && e.path != "data/images/rebelBase1.png") continue;
        ++stations;
        auto found = lightColours(game::loadProximityLights((gameDir() / e.path).string(), 1, 1));
        EXPECT_GE(found["red"], 2) << e.path;
        EXPECT_GE(found["green"], 2) << e.path;
        EXPECT_GE(found["white"], 1) << e.path;
        platform::PixmapPtr img = load(e.path);
        ASSERT_TRUE(img);
        EXPECT_GE(cyanMarkers(*img), 2) << e.path;
        EXPECT_LE(cyanMarkers(*img), 4) << e.path;
    }
    EXPECT_EQ(stations, 7);
}

TEST(GeneratedData, MaskedStripsHaveMagentaWhereTheyAreClear) {
    // The game loads the asteroid strips and the launch animation masked with magenta: every clear pixel
    // carries the mask colour, so the picture looks the same with or without its alpha.
    for (const char* path : {"data/images/particles/asteroid1.png", "data/images/particles/asteroid2.png",
                             "data/images/animations/launchA_200x160_17.png"}) {
        platform::PixmapPtr img = load(path);
        ASSERT_TRUE(img);
        int clear = 0, unmasked = 0;
        for (int y = 0; y < img->height(); ++y)
            for (int x = 0; x < img->width(); ++x) {
                platform::Pixel p = img->readPixel(x, y);
                if (platform::pixelAlpha(p) != 0) continue;
                ++clear;
                unmasked += !(platform::pixelRed(p) == 255 && platform::pixelGreen(p) == 0 && platform::pixelBlue(p) == 255);
            }
        EXPECT_EQ(unmasked, 0) << path;
        if (std::string(path).find("asteroid") != std::string::npos) {
            EXPECT_GT(clear, img->width() * img->height() / 3) << path;
        }
    }
}

namespace {

// Runs a generator of the build into a fresh folder for the given paths; returns the folder.
fs::path generate(const std::string& tool, const fs::path& out, const std::vector<std::string>& paths) {
    fs::path binary = gameDir().parent_path() / "tools" / tool / tool;
    std::string cmd = "'" + binary.string() + "'";
    if (tool == "artgen")
        cmd += " --nebulae '" + env("SOURCE_DIR") + "/data/text/n0_pos.ovl' --sources '" + env("SOURCE_DIR") + "/data'";
    cmd += " '" + env("SOURCE_DIR") + "/tools/data_manifest.txt' '" + out.string() + "'";
    for (const auto& p : paths) cmd += " '" + p + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
}

}  // namespace

// The small font is loaded at 10 pixels and laid out in rows 8 pixels apart, with lines under a text 7 pixels below
// its top (a job card's title): it is measured 8 pixels high, and the strokes of its capitals and digits (pixels at
// least half covered; J and Q hang below) end on the 7th row from the text's top.
TEST(GeneratedData, TheSmallFontsCapitalsAndDigitsFitRowsEightPixelsApart) {
    const platform::FontPtr font = platform::loadFont((gameDir() / "data/fonts/font8.ttf").string(), 10, true);
    ASSERT_TRUE(font) << platform::fontError();
    EXPECT_EQ(font->height(), 8);
    for (const char c : std::string_view("ABCDEFGHIKLMNOPRSTUVWXYZ0123456789")) {
        const platform::Glyph& glyph = font->glyph(static_cast<unsigned char>(c));
        ASSERT_TRUE(glyph.image) << c;
        const platform::Pixmap& pixels = glyph.image->framePixels(0);
        int lowest = -1;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (platform::pixelAlpha(pixels.readPixel(x, y)) >= 128) lowest = glyph.top + y;
        EXPECT_LT(lowest, 7) << c;
    }
}

TEST(GeneratedData, TwoRunsGiveIdenticalBytes) {
    const std::vector<std::string> pictures = {"data/images/planets/3.png", "data/images/particles/asteroid1.png",
                                               "data/images/stations/station_a.png", "data/images/clouds/cloud1.tga",
                                               "data/images/particles/particle.jpg", "data/images/hud/nebula_map.png",
                                               "data/ships/cleanercapital_128x128_5.png",
                                               "data/images/bullets/hornet missile.png",
                                               "data/images/weapons/plasma cannon.png",
                                               "data/images/upgrades/tractor beam mk iii.png"};
    const std::vector<std::string> sounds = {"data/sounds/warp/buildup.ogg", "data/sounds/chatter/longchatter.ogg",
                                             "data/sounds/damage/impact1.ogg", "data/sounds/weapons/plasma.ogg"};
    fs::path base = fs::temp_directory_path() / ("generated_data_test_" + std::to_string(::getpid()));
    for (const char* run : {"a", "b"}) {
        generate("artgen", base / run, pictures);
        generate("soundgen", base / run, sounds);
    }
    std::vector<std::string> all = pictures;
    all.insert(all.end(), sounds.begin(), sounds.end());
    for (const auto& p : all) {
        auto a = bytesOf(base / "a" / p), b = bytesOf(base / "b" / p);
        EXPECT_FALSE(a.empty()) << p;
        EXPECT_TRUE(a == b) << p << " differs between two runs";
        // The build's own copy was made the same way.
        EXPECT_TRUE(a == bytesOf(gameDir() / p)) << p << " differs from the game folder's copy";
    }
    fs::remove_all(base);
}
