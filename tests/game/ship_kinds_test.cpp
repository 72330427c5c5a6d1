// Ship kinds: the definition-file reader and its errors, the loader's special kinds, the lookups, the exhaust
// glow and the change of the player's ship kind.
#include "game/ships/ship_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/base/encoded_data.h"
#include "game/base/resources.h"
#include "game/base/camera.h"
#include "platform/maths.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A definition file's values in the reader's order; tests change what they look at.
struct Definition {
    // Values are kept as text so that a test can also write one the reader must reject, such as
    // cargo "lots". The points suit the 56 by 56 picture, whose centre is 28,28. The picture is
    // named .png here although the file on disk is an .ovl.
    std::string picture = "lochudetra_56x56_5.png", name = "Test Kind", turn = "1", cargo = "10", split = "250",
                engine = "0.02", price = "100", crew = "2", passengers = "1", tech = "0.3", available = "1",
                missiles = "0", turret = "0", muzzle = "28,6", mount = "28,28", header = "[thrusters]";
    std::vector<std::string> thrusters = {"25,50", "31,50"};
    bool closed = true;  // "[/thrusters]" present
    std::string desc = "A hull for tests.";

    std::string text() const {
        std::string out;
        auto line = [&out](const std::string& l) { out += l + "\r\n"; };
        for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
                 {"image", picture}, {"name", name}, {"turn", turn}, {"cargo", cargo}, {"split", split},
                 {"engine", engine}, {"price", price}, {"crew", crew}, {"passengers", passengers}, {"tech", tech},
                 {"available", available}, {"missiles", missiles}, {"turret", turret}, {"gun", muzzle},
                 {"turretpos", mount}})
            line(key + "=" + value);
        line(header);
        for (const auto& point : thrusters) line(point);
        // Stops straight after the last thruster point, so the reader meets the end of the file
        // while still inside the block.
        if (!closed) return out;
        line("[/thrusters]");
        // The description is a bare line, unlike the three after it, which have keys.
        line(desc);
        line("company=Tests Incorporated");
        line("produced=2960");
        line("trivia=None to speak of.");
        return out;
    }
};

class ShipKinds : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the copying below would run on a folder that may not be set up.
        if (HasFatalFailure()) return;
        fs::create_directories("data/test");
        // The reader looks for the picture in the definition's own folder, so a copy has to lie
        // beside the files the tests write.
        fs::copy("data/ships/lochudetra_56x56_5.ovl", "data/test/lochudetra_56x56_5.ovl");
    }

    // Writes the definition coded, as the data set stores it, and returns its path.
    static std::string write(const std::string& file, const Definition& d) {
        const std::string path = "data/test/" + file;
        const std::string text = d.text();
        Bytes coded;
        std::string error;
        // EXPECT and not ASSERT, because an ASSERT needs a function that returns void.
        EXPECT_TRUE(encodeData(Bytes(text.begin(), text.end()), coded, error)) << error;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller reads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(coded.data()),
                                                    static_cast<std::streamsize>(coded.size()));
        return path;
    }

    // Rewrites kind.ovl on each call, so a test that needs several files at once must use write()
    // with names of its own.
    static std::shared_ptr<loadedShip> read(const Definition& d, std::vector<std::string>* warnings = nullptr) {
        return loadShipKind(write("kind.ovl", d), warnings);
    }

    // Makes a kind without a file, with just the fields that the test of the random choice varies.
    static std::shared_ptr<loadedShip> kind(const std::string& name, float warpSpeed, int32_t everAvailable = 1) {
        auto k = std::make_shared<loadedShip>();
        k->ShipName = name;
        k->warpSpeed = warpSpeed;
        k->everAvailable = everAvailable;
        return k;
    }
};

TEST_F(ShipKinds, TurnSpeedIsScaledAndCappedAndCrewPlacesCapped) {
    // The file's turn value is multiplied by 1.65 and capped at 5: 4 would give 6.6 and becomes 5,
    // 2 gives 3.3 and 1.5 gives 2.475. Of the crew places, 7 is cut to 5, while 5 and 4 stay.
    const struct {
        const char *turn, *crew;
        float turnSpeed;
        int32_t maxCrew;
    } cases[] = {{"4", "7", 5.0f, 5}, {"2", "5", 3.3f, 5}, {"1.5", "4", 2.475f, 4}};
    for (const auto& c : cases) {
        Definition d;
        d.turn = c.turn;
        d.crew = c.crew;
        const auto k = read(d);
        EXPECT_FLOAT_EQ(k->turnSpeed, c.turnSpeed) << c.turn;
        EXPECT_EQ(k->maxCrew, c.maxCrew) << c.crew;
    }
}

TEST_F(ShipKinds, AFileGivesEveryValueAndThePictureWithItsLights) {
    Definition d;
    // These values differ from the defaults and from one another, so a field left unread or read
    // into the wrong member fails a check below.
    d.cargo = "220", d.split = "240", d.engine = "0.016", d.price = "48000", d.passengers = "3", d.tech = "0.55";
    d.available = "0", d.missiles = "2", d.turret = "1";
    std::vector<std::string> warnings;
    const auto k = read(d, &warnings);
    EXPECT_EQ(warnings, std::vector<std::string>{});
    EXPECT_EQ(k->ShipName, "Test Kind");
    // The definition says .png, but the path kept is that of the .ovl in the definition's folder.
    EXPECT_EQ(k->imageFile, "data/test/lochudetra_56x56_5.ovl");
    ASSERT_TRUE(k->image);
    EXPECT_EQ(k->image->frameCount(), 5);
    EXPECT_EQ(k->image->width(), 56);
    EXPECT_FLOAT_EQ(k->image->handleX(), 28);
    EXPECT_EQ(k->cargoSize, 220);
    EXPECT_FLOAT_EQ(k->warpSpeed, 240);
    EXPECT_FLOAT_EQ(k->enginePower, 0.016f);
    EXPECT_EQ(k->cost, 48000);
    EXPECT_EQ(k->passenger_quarters, 3);
    EXPECT_FLOAT_EQ(k->minTechLevel, 0.55f);
    EXPECT_EQ(k->available, 0);
    EXPECT_EQ(k->maxMissiles, 2);
    EXPECT_EQ(k->turretPoint, 1);
    EXPECT_EQ(k->thrusterPositions.size(), 2u);
    EXPECT_EQ(k->desc, "A hull for tests.");
    EXPECT_EQ(k->company, "Tests Incorporated");
    EXPECT_EQ(k->produced, "2960");
    EXPECT_EQ(k->trivia, "None to speak of.");
    EXPECT_EQ(k->proximityLights.size(), 3u) << "the red, green and white marker of the level frame";
}

// A point becomes an angle and a distance from the picture's centre; the centre itself is at distance 0, and a
// point on the right of the picture glows on the ship's right.
TEST_F(ShipKinds, PicturePointsBecomeAnglesAndDistancesFromTheCentre) {
    Definition d;
    // The gun sits on the centre. The turret is 22 pixels above it, the first thruster 22 below
    // and the second 22 to the right.
    d.muzzle = "28,28";
    d.mount = "28,6";
    d.thrusters = {"28,50", "50,28"};
    const auto k = read(d);
    EXPECT_FLOAT_EQ(k->shootFromD, 0);
    // Distances are pixels times 0.56, here 28 - 6 = 22 pixels, which gives 12.32.
    EXPECT_FLOAT_EQ(k->turretFromD, 22 * 0.56f);
    // Adding 720 before the remainder lets an angle of 0, 360 or -360 count as straight ahead.
    EXPECT_NEAR(platform::modFloat(k->turretFromAngle + 720, 360), 0, 1e-3) << "the nose lies ahead";
    const auto& tail = *k->thrusterPositions[0];
    EXPECT_FLOAT_EQ(tail.d, 22 * 0.56f);
    zoom = 1;
    // A ship heading up the screen (270 degrees): the tail point glows below it, the right point to its right.
    auto glowAt = [](thrusterPositionT point) {
        // The point is passed by value, so what Draw changes stays in this copy and the loaded
        // kind is untouched.
        point.Draw(400, 300, 270);
        return std::make_pair(point.dx, point.dy);
    };
    const auto [tailX, tailY] = glowAt(tail);
    EXPECT_NEAR(tailX, 400, 1e-3);
    EXPECT_GT(tailY, 300);
    const auto [rightX, rightY] = glowAt(*k->thrusterPositions[1]);
    EXPECT_GT(rightX, 400);
    EXPECT_NEAR(rightY, 300, 1e-3);
}

TEST_F(ShipKinds, TheThrusterHeaderMustBeExactAndTheBlockClosed) {
    // In this style the child process runs the test again from its start, SetUp and file writing
    // included, so those steps must bear repeating.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Definition d;
    d.header = "[Thrusters]";
    const std::string bad = write("bad.ovl", d);
    // The message names a .tmp file beside the definition and not bad.ovl itself; its suffix
    // varies, so the pattern accepts a run of capital letters.
    EXPECT_EXIT(loadShipKind(bad), ::testing::ExitedWithCode(1),
                "^Syntax error in file data/test/bad_[A-X]+\\.tmp\n\nExpecting '\\[thrusters\\]', found: "
                "'\\[Thrusters\\]'\\.\n");
    Definition open;
    open.closed = false;  // used to be read for ever
    const std::string unclosed = write("open.ovl", open);
    EXPECT_EXIT(loadShipKind(unclosed), ::testing::ExitedWithCode(1),
                "Expecting '\\[/thrusters\\]', found: 'the end of the file'");
}

TEST_F(ShipKinds, WhatTheReaderCannotUseIsReported) {
    Definition d;
    d.cargo = "lots";
    d.muzzle = "99,6";
    d.picture = "nostrip.png";  // a picture, but its name gives no strip size
    // A real picture under a name without size and frame count, so that the name alone is at
    // fault.
    fs::copy("data/test/lochudetra_56x56_5.ovl", "data/test/nostrip.ovl");
    std::vector<std::string> warnings;
    const auto k = read(d, &warnings);
    EXPECT_EQ(k->cargoSize, 0) << "a non-number reads as 0";
    EXPECT_FALSE(k->image);
    // Looks for a part of a warning, so neither the order of the warnings nor the words around
    // that part matter.
    auto reported = [&](const std::string& part) {
        return std::any_of(warnings.begin(), warnings.end(),
                           [&](const std::string& w) { return w.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(reported("\"nostrip.png\" is not named as a strip"));
    EXPECT_TRUE(reported("cannot be loaded"));
    EXPECT_TRUE(reported("line 4: cargo \"lots\" is not a number"));
    EXPECT_TRUE(reported("\"99,6\" lies outside the picture"));
}

TEST_F(ShipKinds, TheLoaderSkipsPicturesAndMarksTheCleanersAndThePirateKinds) {
    const fs::path folder = "data/test";
    auto named = [](const std::string& name, const std::string& turret = "0") {
        Definition d;
        d.name = name;
        d.turret = turret;
        return d;
    };
    // The first letters fix the folder order and with it the indexes used below. The cleaners are
    // given a turret so that its removal from the scout can be told from a default of 0.
    write("a.ovl", named("cleaner scout", "1"));
    write("b.ovl", named("cleaner capital", "1"));
    write("c.ovl", named("Cleaner Scout", "1"));
    write("d.ovl", named("Police Viper"));
    // Left out because its name has the size and frame count of a picture strip, though its
    // content is a valid definition; f.txt is left out for its extension.
    write("e_1x1_1.ovl", named("a picture, by its name"));
    write("f.txt", named("not a definition"));
    loadAllShipKinds("data/test");
    std::vector<std::string> names;
    for (const auto& k : shipKinds) names.push_back(k->ShipName);
    EXPECT_EQ(names, (std::vector<std::string>{"cleaner scout", "cleaner capital", "Cleaner Scout", "Police Viper"}));
    EXPECT_EQ(shipKinds[0]->everAvailable, 0);
    EXPECT_EQ(shipKinds[0]->turretPoint, 0);
    EXPECT_EQ(shipKinds[1]->everAvailable, 0);
    // Both cleaner kinds become unavailable, but the capital keeps its turret while the scout
    // loses it.
    EXPECT_EQ(shipKinds[1]->turretPoint, 1);
    EXPECT_EQ(shipKinds[2]->everAvailable, 1) << "the loader compares exactly";
    EXPECT_EQ(shipKinds[3]->pirateMaterial, 1);
    // This holds while Police Viper is the sole pirate kind in the list; with a second one the
    // random pick could return either.
    EXPECT_EQ(getRandomPirateShipKind(), shipKinds[3]);
    EXPECT_EQ(getCleanerCapitalKind(), shipKinds[1]);
    EXPECT_EQ(getCleanerScoutKind(), shipKinds[0]);
}

TEST_F(ShipKinds, LookupsByNameIgnoreCaseAndAMissingKindIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EQ(getShipKindByName("POLICE VIPER")->ShipName, "Police Viper");
    EXPECT_EQ(getShipKindByName("lochu detra")->ShipName, "Lochu Detra");
    EXPECT_EXIT(getShipKindByName("Nowhere Skiff"), ::testing::ExitedWithCode(1),
                "Could not find ship Nowhere Skiff\n.*support");
    for (const char* name : {"caroliiam attack ship", "F-BILL", "bac mk iv", "police viper"})
        EXPECT_EQ(isCombatFriendlyKind(name), 1) << name;
    for (const char* name : {"cleaner scout", "cleaner mother", "lochu detra"})
        EXPECT_EQ(isCombatFriendlyKind(name), 0) << name;
    auto scout = getCleanerScoutKind();
    // The lookup hands out the listed object itself and not a copy, so this puts a turret on the
    // shared kind; the next lookup takes it off again.
    scout->turretPoint = 1;
    EXPECT_EQ(getCleanerScoutKind()->turretPoint, 0) << "every lookup takes the turret off";
}

TEST_F(ShipKinds, RandomKindsLeaveOutShuttlesCleanersAndTheNeverAvailable) {
    shipKinds.clear();
    // Shuttle, and Alien with everAvailable 0, are left out whatever the argument. An argument of
    // 1 also leaves out Trader, whose warpSpeed is 0, and both cleaners, so Courier alone remains;
    // with 0 those three can be drawn.
    for (const auto& k : {kind("Shuttle", 250), kind("Cleaner Scout", 250), kind("cleaner capital", 250),
                          kind("Trader", 0), kind("Alien", 250, 0), kind("Courier", 250)})
        shipKinds.add(k);
    std::set<std::string> withDrive, any;
    // Enough draws to see each of the four kinds: if they are equally likely, the chance of
    // missing one in 300 draws is far below one in a billion.
    for (int i = 0; i < 300; ++i) {
        withDrive.insert(getRandomShipKind(1)->ShipName);
        any.insert(getRandomShipKind(0)->ShipName);
    }
    EXPECT_EQ(withDrive, std::set<std::string>{"Courier"});
    EXPECT_EQ(any, (std::set<std::string>{"Cleaner Scout", "cleaner capital", "Trader", "Courier"}));
    shipKinds.clear();
    // An empty list gives null, so a caller has to check before using the result.
    EXPECT_EQ(getRandomShipKind(1), nullptr);
}

TEST_F(ShipKinds, ExhaustGlowGrowsWithThrustAndFades) {
    thrusterSparkImage = platform::createImage(20, 16, 4);
    thrusterPositionT point;
    // Three thrusts would go past the limit of 4. The angle does not add up: the last one given,
    // 120, replaces the earlier 90.
    point.fireThrust(0, 0, 90);
    point.fireThrust(0, 0, 90);
    point.fireThrust(0, 0, 120);
    EXPECT_FLOAT_EQ(point.amount, 4) << "at most mx";
    EXPECT_FLOAT_EQ(point.a, 120);
    // Empties the record so that the count of 1 below covers this single Draw.
    platform::recordingBackend()->clearCalls();
    point.Draw(100, 100, 0);
    ASSERT_EQ(platform::recordingBackend()->calls().size(), 1u);
    const auto& glow = platform::recordingBackend()->calls()[0];
    // The image has 4 frames, so full thrust picks the last one, index 3.
    EXPECT_EQ(glow.frame, 3);
    EXPECT_EQ(std::make_tuple(glow.state.red, glow.state.green, glow.state.blue), std::make_tuple(61, 179, 217));
    // The angle of 120 is drawn a quarter turn back, at 30.
    EXPECT_FLOAT_EQ(glow.state.rotation, 30);
    EXPECT_FLOAT_EQ(glow.state.scaleX, 0.3f);
    EXPECT_FLOAT_EQ(point.amount, 3.92f);
    // Each Draw takes off 0.08, so 3.92 is used up after 49 draws and the rest check that it stays
    // at 0. A fade of 2% a draw would still leave more than 1 here.
    for (int i = 0; i < 60; ++i) point.Draw(100, 100, 0);
    EXPECT_EQ(point.amount, 0) << "never below 0";
    // Draw tints the glow with red 61 and must put the colour back, or whatever is drawn next
    // would be tinted too.
    EXPECT_EQ(platform::currentDrawState().red, 255);
    // The image is a global, so it is dropped here to keep it out of later tests.
    thrusterSparkImage = nullptr;
}

TEST_F(ShipKinds, ChangingThePlayersKindWithWipeEmptiesTheCrewPostsButTheCaptain) {
    auto player = makePlayer();
    player->makeThisOfShipKind(getShipKindByName("Shuttle"));
    player->crew_captain = "JOHN TAMBER";
    player->crew_pilot = "ADA";
    player->crew_engineer = "BEN";
    // With 0 as the second argument the crew stays aboard through the change.
    changePlayerShipKind(getShipKindByName("F-Bill"), 0);
    EXPECT_EQ(player->shipLoaderName, "F-Bill");
    EXPECT_EQ(player->crew_pilot, "ADA");
    changePlayerShipKind(getShipKindByName("Ivrel Skiff"), 1);
    EXPECT_EQ(player->shipLoaderName, "Ivrel Skiff");
    EXPECT_EQ(player->crew_pilot, "");
    EXPECT_EQ(player->crew_engineer, "");
    EXPECT_EQ(player->crew_captain, "JOHN TAMBER");
    // The ship also takes on lights with its new kind, not just the name.
    EXPECT_EQ(player->proximity_Lights.size(), 3u);
}

}  // namespace
}  // namespace game
