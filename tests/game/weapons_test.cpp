// Weapon definitions: the weapon file's text lines and picture, damaged files, the folder loader with its
// compiled bullet pictures and maxima, the lookups by name, at random and by grade, and the file writer.
#include "game/ships/weapons.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/ships/ship_lists.h"
#include "game/ships/small_ship.h"
#include "game/ships/weapon_images.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "tests/game/trace_capture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Writes weapon files byte by byte into a temporary folder and checks the definitions, pictures
// and statistics the loader makes of them. WeaponText holds the 15 text lines with working
// defaults, so a test changes just the lines it is about, and weaponFile joins them to a picture.
// WeaponTest clears the shared weapon list and the compiled pictures after each test. The lookup
// tests skip files and fill that list directly, and the last test sends a file from the writer
// back through the loader.
struct WeaponText {
    std::string name = "test gun";
    std::string ticker = "20", speed = "7.5", colour = "10,20,30", damage = "10", count = "2", spread = "3.5";
    std::string homing = "0", trail = "1", sx = "0.25", life = "40", avail = "0.6", cost = "1500", turn = "2.5";
    std::string sound = "data/sounds/none.ogg";
};

// Puts the lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
void appendInt(std::string& bytes, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 255);
}

// A weapon file as the format lays it out, built here independently of the writer under test: the 15 lines
// (CR LF), then width, height and the pixels given column by column.
std::string weaponFile(const WeaponText& t, int32_t width, int32_t height, const std::vector<uint32_t>& columnMajor) {
    // The size is written as given and not compared with the number of pixels, which lets the
    // damaged-file test claim sizes that its data does not fill.
    std::string bytes;
    // The lines have no keys, so their order alone tells the loader which value is which.
    for (const std::string& line : {t.name, t.ticker, t.speed, t.colour, t.damage, t.count, t.spread, t.homing, t.trail,
                                    t.sx, t.life, t.avail, t.cost, t.turn, t.sound})
        bytes += line + "\r\n";
    appendInt(bytes, static_cast<uint32_t>(width));
    appendInt(bytes, static_cast<uint32_t>(height));
    for (uint32_t p : columnMajor) appendInt(bytes, p);
    return bytes;
}

// The smallest complete picture, one opaque white pixel, for tests that are about the text lines.
std::string oneByOne(const WeaponText& t) { return weaponFile(t, 1, 1, {0xFFFFFFFF}); }

class WeaponTest : public TempFolderTest {
protected:
    // Weapons load after the start-up loaders, which leave magenta as the mask colour; an earlier test in the same
    // process may have left another.
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::setMaskColor(255, 0, 255);
    }
    void TearDown() override {
        weaponList.clear();
        // The compiled pictures lie in the temporary folder, so they are deleted while that folder
        // still exists.
        deleteWeaponImages();
        TempFolderTest::TearDown();
    }

    // Collects the trace lines, through which the tests see the loader's messages and warnings.
    TraceCapture trace_;
};

TEST_F(WeaponTest, TextLinesBecomeTheDefinitionsFields) {
    struct Case {
        std::string ticker, speed, damage;
        // The ticker is halved and cut toward zero, so 7 gives 3 and -7 gives -3. Damage is scaled
        // by 0.457: 10 becomes 4.57, and 1e2 is read as 100 and becomes 45.7.
        int32_t wantTicker;
        float wantDamage;
    } cases[] = {
        {"7", "12", "10", 3, 4.57f},
        {"-7", "0", "0", -3, 0},
        {"8", "99.5", "1e2", 4, 45.7f},
        {"nonsense", "x", "also not", 0, 0},  // a text that is no number gives 0
    };
    for (const auto& c : cases) {
        WeaponText t;
        // Three lines change from case to case, and the file is written again under the same name
        // each time.
        t.ticker = c.ticker, t.speed = c.speed, t.damage = c.damage;
        put("w.weapon", oneByOne(t));
        weapon w;
        ASSERT_TRUE(w.loadFromFile("w.weapon")) << c.ticker;
        EXPECT_EQ(w.ticker, c.wantTicker) << c.ticker;
        EXPECT_EQ(w.projectileSpeed, 12.0f) << "whatever the file's speed " << c.speed;
        EXPECT_FLOAT_EQ(w.damage, c.wantDamage) << c.damage;
    }

    // The second half loads the unchanged defaults, where nearly every line has a value of its
    // own, so two fields read in the wrong order would show.
    weapon w;
    put("full.weapon", oneByOne(WeaponText{}));
    ASSERT_TRUE(w.loadFromFile("full.weapon"));
    EXPECT_EQ(w.name, "test gun");
    EXPECT_EQ(std::tie(w.r, w.g, w.b), std::make_tuple(10, 20, 30));
    EXPECT_EQ(w.bulletCount, 2);
    EXPECT_FLOAT_EQ(w.bulletSpread, 3.5f);
    EXPECT_EQ(w.homing, 0);
    EXPECT_EQ(w.trail, 1);
    EXPECT_FLOAT_EQ(w.sx, 0.25f);
    EXPECT_EQ(w.life, 40);
    EXPECT_FLOAT_EQ(w.avail, 0.6f);
    EXPECT_EQ(w.cost, 1500);
    EXPECT_FLOAT_EQ(w.turnSpeed, 2.5f);
    EXPECT_EQ(w.soundFile, "data/sounds/none.ogg");
    EXPECT_EQ(w.upgradeImageFile, "");
    // int((0.18 x 4.57 + 0.03 x 2 + 1.5 x 40) / 3) = int(20.29)
    EXPECT_EQ(w.rating, 20);
    EXPECT_FALSE(w.sound1) << "a missing sound leaves the weapon silent";
    EXPECT_TRUE(trace_.has("weapon->loadfromFile(full.weapon)..."));
    EXPECT_TRUE(trace_.has("weapon test gun ( 20% ) loaded. uses data/sounds/none.ogg sound."));
}

TEST_F(WeaponTest, PixelsAreStoredColumnByColumnAndCompiledToAPngOfTheSamePixels) {
    // (0,0), (0,1), (0,2), (1,0), (1,1), (1,2): every pixel distinct, with partial alpha.
    const std::vector<uint32_t> columns = {0xFF102030, 0x80405060, 0x01708090, 0xFFA0B0C0, 0x7FD0E0F0, 0xFF000000};
    // Two wide and three high, so reading row by row instead of column by column would put pixels
    // in the wrong places.
    put("w.weapon", weaponFile(WeaponText{}, 2, 3, columns));
    weapon w;
    // Without the folder (the loader of the folder creates it) the bullet keeps its picture, held in memory.
    ASSERT_TRUE(w.loadFromFile("w.weapon"));
    // With no compiled folder the PNG cannot be written, so the file name stays blank while
    // loading still succeeds.
    EXPECT_EQ(w.imageFile, "");
    ASSERT_TRUE(w.image);
    // A column holds three pixels, so pixel x, y is number x * 3 + y in the list; 1, 2 is number
    // 5, the last.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(w.image->framePixels(0).readPixel(x, y), columns[x * 3 + y]);
    // From here the folder exists, and loading the same file again also writes the PNG, named
    // after the weapon and not after its file.
    emptyWeaponImageFolder();
    ASSERT_TRUE(w.loadFromFile("w.weapon"));

    EXPECT_EQ(w.imageFile, "data/compiled/weapon_test gun.png");
    const auto compiled = platform::loadPixmap(w.imageFile);
    ASSERT_TRUE(compiled) << platform::imageError();
    ASSERT_EQ(compiled->width(), 2);
    ASSERT_EQ(compiled->height(), 3);
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(compiled->readPixel(x, y), columns[x * 3 + y]) << x << "," << y;
    ASSERT_TRUE(w.image);
    // The handle is the exact middle of the picture, 2 / 2 and 3 / 2, with the half pixel kept.
    EXPECT_EQ(w.image->handleX(), 1.0f);
    EXPECT_EQ(w.image->handleY(), 1.5f);
    EXPECT_EQ(weaponImagesWritten(), std::vector<std::string>{w.imageFile}) << "the exit handler deletes it";
}

TEST_F(WeaponTest, FilesShorterThanTheirFormatOrWithImpossibleSizesAreSkipped) {
    // A complete file with a 2 by 2 picture; the map below cuts off its last byte, so a single
    // missing byte is enough to refuse it.
    const std::string good = weaponFile(WeaponText{}, 2, 2, {1, 2, 3, 4});
    std::string textOnly;
    // Fifteen lines that read well as numbers and nothing after them, so what fails is the missing
    // size and not the text.
    for (int i = 0; i < 15; ++i) textOnly += "1\r\n";
    // Claims one size and adds an unrelated number of pixel bytes, so the size checks can be tried
    // apart from the length check.
    auto withSize = [](int32_t w, int32_t h, size_t pixelBytes) {
        std::string bytes = weaponFile(WeaponText{}, w, h, {});
        return bytes + std::string(pixelBytes, '\xFF');
    };
    const std::map<std::string, std::string> damaged = {
        {"fourteen lines", "a\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n"},
        {"no size", textOnly},
        {"half a size", textOnly + "\x02\0\0\0"},
        {"pixels missing", good.substr(0, good.size() - 1)},
        {"zero width", withSize(0, 5, 0)},
        {"negative height", withSize(4, -1, 0)},
        {"huge picture", withSize(100000, 100000, 16)},   // would need 40 GB: never allocated
        {"too large a side", withSize(20000, 1, 80000)},  // every pixel present, but no picture is that wide
    };
    for (const auto& [what, bytes] : damaged) {
        put("bad.weapon", bytes);
        // Cleared for each file, so the one warning counted below belongs to this file.
        trace_.lines.clear();
        EXPECT_FALSE(weapon::loadWeapon("bad.weapon")) << what;
        EXPECT_EQ(trace_.startingWith("warning: weapon file bad.weapon").size(), 1u) << what;
    }
    // A file that does not exist gives null as well, like a damaged one.
    EXPECT_FALSE(weapon::loadWeapon("missing.weapon"));
}

TEST_F(WeaponTest, LoadingTheFolderEmptiesTheCompiledFolderAndKeepsTheMaxima) {
    // Stands for a picture of an earlier run, which the folder loader must remove before it writes
    // new ones.
    put("data/compiled/weapon_stale.png", "left by an earlier run");
    WeaponText gun, missile, slow;
    // The three weapons spread the extremes: the gun has the shortest ticker, the missile the
    // highest damage and turn, the slow one the longest ticker.
    gun.name = "Gun", gun.ticker = "10", gun.damage = "20", gun.turn = "0";
    missile.name = "Missile", missile.homing = "1", missile.ticker = "60", missile.damage = "100", missile.turn = "4";
    slow.name = "Slow", slow.ticker = "200", slow.damage = "1", slow.turn = "1";
    // The files are written in the order b, a, c, so a list that starts with the missile follows
    // the sorted file names and not the order of writing.
    put("data/weapons/b gun.weapon", oneByOne(gun));
    put("data/weapons/a missile.weapon", oneByOne(missile));
    put("data/weapons/c slow.weapon", oneByOne(slow));
    // The remaining entries must all be passed over: one with damaged content, one with its ending
    // in capitals, one with a further ending, one whose name starts with a dot, and a folder named
    // like a weapon file.
    put("data/weapons/damaged.weapon", "too short");
    put("data/weapons/upper.WEAPON", oneByOne(gun));
    put("data/weapons/backup.weapon.bak", oneByOne(gun));
    put("data/weapons/.hidden.weapon", oneByOne(gun));
    std::filesystem::create_directories("data/weapons/folder.weapon");

    loadAllWeapons("data/weapons");

    ASSERT_EQ(weaponList.size(), 3u) << "only readable files named exactly *.weapon";
    EXPECT_EQ(weaponList[0]->name, "Missile") << "listing order";
    EXPECT_EQ(weaponList[1]->name, "Gun");
    EXPECT_EQ(weaponList[2]->name, "Slow");
    EXPECT_FALSE(std::filesystem::exists("data/compiled/weapon_stale.png"));
    EXPECT_TRUE(std::filesystem::exists("data/compiled/weapon_Gun.png"));
    // The speed that loading gives each weapon, so it is the same for all three.
    EXPECT_EQ(weaponStatMaxima[0], 12.0f);
    // The missile's damage of 100 after scaling by 0.457.
    EXPECT_FLOAT_EQ(weaponStatMaxima[1], 45.7f);
    // This slot keeps the smallest ticker, not the largest: the gun's 10 halved. The next slot
    // keeps the largest, the slow weapon's 200 halved.
    EXPECT_EQ(weaponStatMaxima[2], 5.0f);
    EXPECT_EQ(weaponStatMaxima[3], 100.0f);
    EXPECT_EQ(weaponStatMaxima[4], 4.0f);
    EXPECT_EQ(trace_.lines.front(), "Loading dir data/weapons");
    EXPECT_TRUE(trace_.has("\t loading data/weapons/b gun.weapon"));

    // Reloading starts the list and the maxima afresh: a lone slow weapon keeps the smallest ticker at 100.
    std::filesystem::remove_all("data/weapons");
    put("data/weapons/slow.weapon", oneByOne(slow));
    loadAllWeapons("data/weapons");
    ASSERT_EQ(weaponList.size(), 1u);
    EXPECT_EQ(weaponStatMaxima[2], 100.0f);
    EXPECT_EQ(weaponStatMaxima[3], 100.0f);
    // A second load empties the compiled folder again, so pictures of weapons that are gone do not
    // pile up.
    EXPECT_FALSE(std::filesystem::exists("data/compiled/weapon_Gun.png"));
}

TEST_F(WeaponTest, TheShopPictureIsLoadedOnRequestOrFallsBackToTheBrokenImage) {
    std::filesystem::create_directories("data/images/weapons");
    // The two pictures differ in size, so the width tells below which one was loaded.
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(6, 4), "data/images/brokenImage.png"));
    ASSERT_TRUE(platform::savePixmapPNG(platform::Pixmap(10, 8), "data/images/weapons/test gun.png"));
    put("w.weapon", oneByOne(WeaponText{}));

    weapon w;
    ASSERT_TRUE(w.loadFromFile("w.weapon"));
    EXPECT_FALSE(w.image2) << "loaded on request only";
    // The picture is looked up by the weapon's name, here data/images/weapons/test gun.png, and
    // its handle is set to the middle.
    w.loadWeaponImage2();
    ASSERT_TRUE(w.image2);
    EXPECT_EQ(w.image2->width(), 10);
    EXPECT_EQ(w.image2->handleX(), 5.0f);
    // With a name that has no picture, the second call must replace the one already held and not
    // keep it.
    w.name = "no picture";
    w.loadWeaponImage2();
    ASSERT_TRUE(w.image2);
    EXPECT_EQ(w.image2->width(), 6) << "the broken-image picture";
    EXPECT_EQ(w.image2->handleX(), 3.0f);
}

// Puts weapons into the list from memory with just the fields the lookups read, so names, ratings
// and homing can be chosen freely.
class WeaponLookups : public WeaponTest {
protected:
    void add(const std::string& name, int32_t rating, int32_t homing) {
        auto w = std::make_shared<weapon>();
        w->name = name, w->rating = rating, w->homing = homing;
        weaponList.add(w);
    }
    // The names a lookup gives over many draws of a seeded generator (null counted as "").
    template <class Lookup>
    std::set<std::string> drawn(Lookup lookup) {
        // A fixed seed makes the 400 draws repeatable, and that many are enough to meet each
        // candidate in these short lists. Comparing the whole set then shows both a missing name
        // and one that should not be there.
        platform::seedRandom(2961);
        std::set<std::string> names;
        for (int i = 0; i < 400; ++i) {
            const auto w = lookup();
            names.insert(w ? w->name : "");
        }
        return names;
    }
};

TEST_F(WeaponLookups, ByNameIgnoringCase) {
    // The names differ only in case, so both fit the search and the one added first must win. Part
    // of a name finds nothing.
    add("Plasma Cannon", 40, 0);
    add("plasma cannon", 50, 0);
    EXPECT_EQ(getWeaponByName("PLASMA cannon")->rating, 40) << "the first match";
    EXPECT_FALSE(getWeaponByName("plasma"));
}

TEST_F(WeaponLookups, GradesTakeGunsRatedAboveTheirThreshold) {
    // The ratings sit close to the limits. A rating of 20 is in grade 0 but not in grade 1, so it
    // must be above the threshold and not equal to it. The mk ii at 45 rates higher than the pulse
    // at 41, so its absence from grade 2 is due to its name. The missile's 200 beats them all, yet
    // it is in no grade because it homes.
    add("basic responder", 22, 0);
    add("basic responder mk ii", 45, 0);
    add("at twenty", 20, 0);
    add("pulse", 41, 0);
    add("ion", 66, 0);
    add("lance", 80, 0);
    add("missile", 200, 1);
    using Names = std::set<std::string>;
    const std::map<int32_t, Names> want = {
        {0, {"basic responder", "basic responder mk ii", "at twenty", "pulse", "ion", "lance"}},
        {1, {"basic responder", "basic responder mk ii", "pulse", "ion", "lance"}},
        {2, {"pulse", "ion", "lance"}},  // "basic responder" names never from grade 2 on
        {3, {"ion", "lance"}},
        {4, {"ion", "lance"}},
        {5, {"lance"}},
        {6, {"at twenty", "pulse", "ion", "lance"}},  // any other grade: threshold 0, still from 2 on
    };
    // The grade is copied into the lambda under a new name, because C++17 does not let a lambda
    // capture a structured binding directly.
    for (const auto& [grade, names] : want) EXPECT_EQ(drawn([g = grade] { return getRandomWeaponOfGrade(g); }), names) << grade;

    weaponList.clear();
    add("weak", 10, 0);
    add("missile", 200, 1);
    // Comparing the generator's state shows that a lookup with no candidates uses up no random
    // number, so later draws from a seed stay the same.
    const int32_t before = platform::randomState();
    EXPECT_FALSE(getRandomWeaponOfGrade(1)) << "none qualifies";
    EXPECT_EQ(platform::randomState(), before) << "and nothing is drawn";
}

TEST_F(WeaponLookups, RandomHomingWeaponsAreMissilesOnly) {
    // Null both for an empty list and, after the next line, for a list that holds guns but no
    // missile.
    EXPECT_FALSE(getRandomHomingWeapon());
    add("gun", 30, 0);
    EXPECT_FALSE(getRandomHomingWeapon());
    add("hornet", 100, 1);
    add("wasp", 90, 1);
    EXPECT_EQ(drawn([] { return getRandomHomingWeapon(); }), (std::set<std::string>{"hornet", "wasp"}));
}

TEST_F(WeaponLookups, ShipsGetTheirFrontAndTurretWeaponsByNameOrAtRandom) {
    add("Gun A", 40, 0);
    add("Missile", 200, 1);
    // The ticker is set by hand because add leaves it alone. Fitting the weapon must copy it to
    // both the ship's firing interval and its counter.
    weaponList[0]->ticker = 7;
    auto ship = smallShip::New<smallShip>();

    EXPECT_EQ(ship->setMainWeaponByName("gun a"), 1);
    EXPECT_EQ(ship->currentWeapon, weaponList[0]);
    EXPECT_EQ(std::tie(ship->weaponSpeed, ship->weaponticker), std::make_tuple(7, 7));
    // Asked for by name, a missile is accepted for the turret; the random pick further down leaves
    // missiles out.
    EXPECT_EQ(ship->setTurretWeaponByName("MISSILE"), 1);
    EXPECT_EQ(ship->turretWeapon, weaponList[1]);
    EXPECT_EQ(ship->currentWeapon, weaponList[0]) << "the turret leaves the front weapon alone";

    // An unknown name, and "Random" (only "random" picks at random), leave the weapon and say so.
    for (const char* unknown : {"laser", "Random"}) {
        EXPECT_EQ(ship->setMainWeaponByName(unknown), 0);
        EXPECT_TRUE(trace_.has(std::string("could not find weapon ") + unknown));
    }
    EXPECT_EQ(ship->currentWeapon, weaponList[0]);

    // With a second gun the random pick has a choice, and the different tickers show whether the
    // turret's values follow each new weapon.
    add("Gun B", 50, 0);
    weaponList[2]->ticker = 9;
    std::set<std::string> turrets;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(ship->setTurretWeaponByName("random"), 1);
        turrets.insert(ship->turretWeapon->name);
        EXPECT_EQ(ship->turret_weaponSpeed, ship->turretWeapon->ticker);
        EXPECT_EQ(ship->turret_weaponticker, ship->turretWeapon->ticker);
    }
    EXPECT_EQ(turrets, (std::set<std::string>{"Gun A", "Gun B"})) << "guns only";

    // The ship still holds Gun A after the list is emptied, so a failed random pick leaves it with
    // a usable weapon.
    weaponList.clear();
    add("Missile", 200, 1);
    EXPECT_EQ(ship->setMainWeaponByName("random"), 0) << "no gun to pick";
    EXPECT_EQ(ship->currentWeapon->name, "Gun A");
    // The ship list is shared between tests, so it is emptied before the next one.
    currentShips.clear();
}

TEST_F(WeaponTest, TheWriterTakesTheValuesOfFifteenLinesAndThePicture) {
    // The source text has one key and value to a line. The sound line has a second equals sign and
    // a sixteenth line follows, to show where reading stops.
    put("gun.txt",
        "name=Writer Gun\nticker=9\nprojectileSpeed=12\ncolour=1,2,3\ndamage=10\nbulletCount=1\nbulletSpread=0\n"
        "homing=0\ntrail=0\nsx=1\nlife=30\navail=0.5\ncost=99\nturnSpeed=0\nsound=data/sounds/x.ogg=ignored\n"
        "line sixteen is not read\n");
    platform::Pixmap picture(3, 2);
    // No two pixels are alike and the picture is not square, so swapped axes or a lost colour
    // channel would show when the pictures are compared.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) picture.writePixel(x, y, platform::makePixel(x * 40, y * 90, 7, 100 + x + y));
    ASSERT_TRUE(platform::savePixmapPNG(picture, "bullet.png"));
    std::filesystem::create_directories("data/weapons");
    std::string error;
    ASSERT_TRUE(writeWeaponFile("data/weapons/writer gun.weapon", "bullet.png", "gun.txt", error)) << error;

    // The folder must exist before loading, otherwise no PNG is written and the comparison below
    // has nothing to read.
    emptyWeaponImageFolder();
    weapon w;
    ASSERT_TRUE(w.loadFromFile("data/weapons/writer gun.weapon"));
    EXPECT_EQ(w.name, "Writer Gun");
    // The writer stores the 9 as it stands, and the loader halves it and drops the rest.
    EXPECT_EQ(w.ticker, 4);
    EXPECT_EQ(std::tie(w.r, w.g, w.b), std::make_tuple(1, 2, 3));
    EXPECT_EQ(w.cost, 99);
    EXPECT_EQ(w.soundFile, "data/sounds/x.ogg") << "the value ends at a second \"=\"";
    const auto compiled = platform::loadPixmap(w.imageFile);
    ASSERT_TRUE(compiled);
    // The picture has gone from PNG to weapon file and back to PNG, and each pixel must come out
    // unchanged.
    EXPECT_TRUE(*compiled == picture);

    // Two lines instead of fifteen: the writer refuses and names the number it found in the error
    // text.
    put("short.txt", "name=x\nticker=1\n");
    EXPECT_FALSE(writeWeaponFile("short.weapon", "bullet.png", "short.txt", error));
    EXPECT_NE(error.find("2 lines"), std::string::npos) << error;
    EXPECT_FALSE(writeWeaponFile("none.weapon", "missing.png", "gun.txt", error));
    // A refused write, whether for a short text or a missing picture, must leave no output file
    // behind for the folder loader to find.
    EXPECT_FALSE(std::filesystem::exists("short.weapon"));
    EXPECT_FALSE(std::filesystem::exists("none.weapon"));
}

}  // namespace
}  // namespace game
