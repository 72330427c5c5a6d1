// Weapon definitions: reading the weapon files, compiling their bullet pictures, the lookups, ships' weapons by
// name and the writer the data build uses.
#include "game/ships/weapons.h"

#include <algorithm>
#include <vector>

#include "game/base/diagnostics.h"
#include "game/base/resources.h"
#include "game/base/text_helpers.h"
#include "game/ships/small_ship.h"
#include "game/ships/weapon_images.h"
#include "game/universe/random_pick.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace game {

platform::ObjectList<weapon> weaponList;
std::array<float, 5> weaponStatMaxima{0, 0, 100, 0, 0};

namespace {

constexpr float kProjectileSpeed = 12.0f;
constexpr float kDamageScale = 0.457f;
constexpr int kCompiledImageCompression = 5;

float toFloat(const std::string& text) { return static_cast<float>(platform::textToFloat(text)); }

// Lowest byte first: 44 33 22 11 (hex) gives 0x11223344. Each byte is widened before its shift, as
// a plain byte would be promoted to a signed int and a shift by 24 could reach the sign bit.
uint32_t littleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// Fits a ship's mounting (the weapon and its two counters) with the definition of that name ignoring case, or for
// "random" a random gun; 0, leaving the mounting as it was, when there is none (an unknown name is traced).
int32_t fitWeaponByName(const std::string& name, std::shared_ptr<weapon>& mounted, int32_t& speed, int32_t& ticker) {
    // "random" is matched exactly, so "Random" is looked up as a weapon's name. The random pick
    // takes guns only, while a look-up by name can also return a homing missile.
    auto w = name == "random" ? pickRandomWhere(weaponList, [](const weapon& gun) { return gun.homing == 0; })
                              : getWeaponByName(name);
    if (!w) {
        if (name != "random") debugLog("could not find weapon " + name);
        return 0;
    }
    mounted = w;
    // Both counters start from the new weapon's ticker, so no count of the former weapon carries
    // over.
    speed = ticker = w->ticker;
    return 1;
}

// The rating a gun must exceed for its grade. Grades outside 1 to 5 give 0, which still shuts out
// a gun rated 0.
int32_t gradeThreshold(int32_t grade) {
    switch (grade) {
        case 1: return 20;
        case 2: return 40;
        case 3: return 60;
        case 4: return 65;
        case 5: return 75;
        default: return 0;
    }
}

}  // namespace

std::shared_ptr<weapon> weapon::loadWeapon(const std::string& path) {
    auto w = std::make_shared<weapon>();
    // When loading fails partway the half-filled definition is dropped here, so callers get a
    // complete one or null.
    return w->loadFromFile(path) ? w : nullptr;
}

bool weapon::loadFromFile(const std::string& path) {
    debugLog("weapon->loadfromFile(" + path + ")...");
    auto in = platform::Stream::open(path, platform::OpenMode::Read);
    if (!in) {
        debugLog("warning: weapon file " + path + " cannot be opened; skipped");
        return false;
    }
    std::array<std::string, kWeaponTextLines> line;
    // All the text lines are read before any is used, which leaves the stream at the picture's
    // width. A file with too few lines is not noticed here but by the byte check on the picture
    // below.
    for (auto& text : line) text = in->readLine();

    name = line[0];
    // Integer division: 15 in the file gives 7, and 1 gives 0.
    ticker = platform::textToInt(line[1]) / 2;
    projectileSpeed = kProjectileSpeed;  // the file's speed (line 3) is not used
    // The colour is one line of three comma-separated numbers: "255,128,0" gives r 255, g 128 and
    // b 0.
    r = platform::textToInt(getStringField(line[3], ",", 0));
    g = platform::textToInt(getStringField(line[3], ",", 1));
    b = platform::textToInt(getStringField(line[3], ",", 2));
    // The scaled value is what the rating below and the shop's maxima are computed from: 100 in
    // the file becomes 45.7.
    damage = toFloat(line[4]) * kDamageScale;
    bulletCount = platform::textToInt(line[5]);
    bulletSpread = toFloat(line[6]);
    homing = platform::textToInt(line[7]);
    trail = platform::textToInt(line[8]);
    sx = toFloat(line[9]);
    life = platform::textToInt(line[10]);
    avail = toFloat(line[11]);
    cost = platform::textToInt(line[12]);
    turnSpeed = toFloat(line[13]);
    soundFile = line[14];

    // The picture: its size, then its pixels, all of which must be in the file before anything is allocated.
    const int64_t left = in->size() - in->position();
    // Width comes before height in the file, and neither is read unless both are there. `left` was
    // taken before these reads, so the check below subtracts their 8 bytes.
    const int32_t width = left >= 8 ? in->readInt() : 0;
    const int32_t height = left >= 8 ? in->readInt() : 0;
    // Four bytes a pixel: a 32 x 16 picture needs 2048 bytes, so `left` must be at least 2056.
    // Bytes after the picture are accepted. A negative side counts as 0 here and is passed on to
    // createPixmap as it was read.
    const int64_t pixelBytes = int64_t{std::max(width, 0)} * std::max(height, 0) * 4;
    if (left < 8 || pixelBytes > left - 8) {
        debugLog("warning: weapon file " + path + " ends before its text lines and picture do; skipped");
        return false;
    }
    platform::PixmapPtr pixels = platform::createPixmap(width, height);
    if (!pixels) {
        debugLog("warning: weapon file " + path + ": " + platform::imageError() + "; skipped");
        return false;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(pixelBytes));
    in->readBytes(bytes.data(), bytes.size());
    const uint8_t* p = bytes.data();
    // The pixels are stored by columns, so x must be the outer loop, as in writeWeaponFile. In a
    // picture 2 wide and 3 high the fourth value is pixel (1, 0); swapping the loops would
    // scramble any picture with more than one row and column.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y, p += 4) pixels->writePixel(x, y, littleEndian32(p));

    const std::string compiled = weaponImagePath(name);
    if (platform::savePixmapPNG(*pixels, compiled, kCompiledImageCompression)) {
        // Noted as soon as it is saved, before the attempt to load it, so that deleteWeaponImages
        // removes it even if it cannot be read back.
        noteWeaponImageWritten(compiled);
        imageFile = compiled;
        image = platform::loadImage(compiled);
    }
    if (!image) {
        // The folder is not writable (or the file not readable back): the bullet keeps its picture all the same.
        debugLog("warning: the bullet picture of " + name + " could not be compiled to " + compiled + "; kept in memory");
        imageFile.clear();
        image = platform::imageFromPixmap(*pixels);
    }
    image->midHandle();
    in->close();

    // Lifetime usually weighs far more than bullet count, and the fraction is cut off. With damage
    // 45.7, 10 bullets and life 60: (8.226 + 0.3 + 90) / 3 = 32.8, so the rating is 32, enough for
    // grade 1 (above 20) but not for grade 2 (above 40).
    rating = static_cast<int32_t>((0.18f * damage + 0.03f * static_cast<float>(bulletCount) +
                                   1.5f * static_cast<float>(life)) / 3.0f);
    debugLog("weapon " + name + " ( " + platform::intToText(rating) + "% ) loaded. uses " + soundFile + " sound.");
    if (platform::fileExists(soundFile)) sound1 = platform::loadSound(soundFile, false);
    return true;
}

void weapon::loadWeaponImage2() { image2 = loadImageOrBroken("data/images/weapons/" + name + ".png"); }

void loadAllWeapons(const std::string& folder) {
    debugLog("Loading dir " + folder);
    // Must come before the loop, since each loaded weapon writes its picture into this folder.
    emptyWeaponImageFolder();
    // Back to the starting values, so a repeated load does not keep extremes of definitions that
    // are gone. The 100 starts a minimum: if every ticker is above 100, it stays 100.
    weaponStatMaxima = {0, 0, 100, 0, 0};
    weaponList.clear();
    for (const std::string& entry : platform::listFolder(folder)) {
        const std::string path = folder + "/" + entry;
        // The file type is asked last, so only entries with a fitting name cost a query to the
        // file system.
        if (entry.front() == '.' || platform::extension(entry) != "weapon" ||
            platform::fileType(path) != platform::FileType::File)
            continue;
        debugLog("\t loading " + path);
        auto w = weapon::loadWeapon(path);
        // One unusable file does not stop the rest, and it leaves no trace in the list or the
        // maxima.
        if (!w) continue;
        weaponList.add(w);
        const float ticker = static_cast<float>(w->ticker);
        weaponStatMaxima[0] = std::max(weaponStatMaxima[0], w->projectileSpeed);
        weaponStatMaxima[1] = std::max(weaponStatMaxima[1], w->damage);
        weaponStatMaxima[2] = std::min(weaponStatMaxima[2], ticker);
        weaponStatMaxima[3] = std::max(weaponStatMaxima[3], ticker);
        weaponStatMaxima[4] = std::max(weaponStatMaxima[4], w->turnSpeed);
    }
}

std::shared_ptr<weapon> getWeaponByName(const std::string& name) {
    for (const auto& w : weaponList)
        if (equalsIgnoreCase(w->name, name)) return w;
    return nullptr;
}

std::shared_ptr<weapon> getRandomHomingWeapon() {
    // Tests for exactly 1, while the gun picks test for exactly 0; a weapon with another homing
    // value is found by name only.
    return pickRandomWhere(weaponList, [](const weapon& w) { return w.homing == 1; });
}

std::shared_ptr<weapon> getRandomWeaponOfGrade(int32_t grade) {
    const int32_t threshold = gradeThreshold(grade);
    return pickRandomWhere(weaponList, [&](const weapon& w) {
        // The comparison is strict: a gun rated 40 fails grade 2 but passes grade 1.
        if (w.rating <= threshold || w.homing != 0) return false;
        // This search respects case, unlike the look-up by name.
        return grade < 2 || w.name.find("basic responder") == std::string::npos;
    });
}

int32_t smallShip::setMainWeaponByName(const std::string& weaponName) {
    return fitWeaponByName(weaponName, currentWeapon, weaponSpeed, weaponticker);
}

int32_t smallShip::setTurretWeaponByName(const std::string& weaponName) {
    return fitWeaponByName(weaponName, turretWeapon, turret_weaponSpeed, turret_weaponticker);
}

bool writeWeaponFile(const std::string& outPath, const std::string& imagePath, const std::string& textPath,
                     std::string& error) {
    auto text = platform::Stream::open(textPath, platform::OpenMode::Read);
    if (!text) {
        error = "cannot open " + textPath;
        return false;
    }
    std::vector<std::string> values;
    // Reading stops after the last needed line, so further lines are ignored. A blank line counts
    // as a line and shifts the values after it.
    while (static_cast<int>(values.size()) < kWeaponTextLines && !text->eof())
        values.push_back(getStringField(text->readLine(), "=", 1));
    if (static_cast<int>(values.size()) < kWeaponTextLines) {
        error = textPath + " has " + std::to_string(values.size()) + " lines, a weapon needs " +
                std::to_string(kWeaponTextLines);
        return false;
    }
    // Text and picture are both checked before the output is begun, so bad input never touches an
    // existing weapon file.
    platform::PixmapPtr picture = platform::loadPixmap(imagePath);
    if (!picture) {
        error = imagePath + ": " + platform::imageError();
        return false;
    }
    // Writes in the order loadFromFile reads: text lines, width, height, then pixels by columns. A
    // change to the format has to be made in both places.
    const bool written = platform::writeFileAtomically(outPath, [&](platform::Stream& out) {
        for (const auto& value : values) out.writeLine(value);
        out.writeInt(picture->width());
        out.writeInt(picture->height());
        for (int x = 0; x < picture->width(); ++x)
            for (int y = 0; y < picture->height(); ++y) out.writeInt(static_cast<int32_t>(picture->readPixel(x, y)));
        return true;
    });
    if (!written) error = "cannot write " + outPath;
    return written;
}

}  // namespace game
