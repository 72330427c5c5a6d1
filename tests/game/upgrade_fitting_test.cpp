// Fitting upgrades to the player's ship: the refusals with their messages, paying and being told, free and
// debug fitting, the cargo expander and the other fitting effects and their reversal, the shield recharger's
// per-frame effect, the random unfitted upgrade, the department lookups and the debug overlay.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/frontend/pages.h"
#include "game/frontend/photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/base/encoded_data.h"
#include "game/base/input_sampling.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "platform/random.h"
#include "tests/game/frontend_fixture.h"
#include "tests/game/ship_fixture.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// The tests call the fitting code on a real player ship with a 40 tonne hold and 10000 in money,
// then read back its list of fitted names, its cargo[32], its money and the last ticker message.
// Definitions come from define() or from a coded file, and the ship stores only names, so a fitted
// name needs a definition in upgradeList before its department or value can be found. The ship
// pointer, the definitions and the ticker are globals, which is why the set-up and tear-down steps
// reset them. A second fixture draws the debug overlay frame by frame and clicks on its rows.
class UpgradeFitting : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ship_ = smallShip::New<playerControlled>();
        // The ship must not stay in the shared ship list, because TearDown does not empty that
        // list.
        currentShips.remove(ship_);
        yourShip = ship_;
        ship_->initialCargoSize = 40;
        ship_->actualCargoSize = 40;
        ship_->money = 10000;
        clearInformation();
    }
    void TearDown() override {
        // yourShip is a global, so it would keep this test's ship alive into the next test; ship_
        // goes with the fixture object.
        yourShip.reset();
        upgradeList.clear();
        tempFileList.clear();
        clearInformation();
        TempFolderTest::TearDown();
    }

    // The defaults describe a released, once-only upgrade that costs nothing and takes no room.
    // The returned pointer is the listed definition itself, so a test can change a field
    // afterwards and the next fitting uses the new value.
    std::shared_ptr<upgrade> define(const std::string& name, const std::string& department, int32_t cost = 0,
                                    int32_t space = 0, float value = 0, int32_t once = 1) {
        auto u = std::make_shared<upgrade>();
        u->name = name, u->department = department, u->cost = cost, u->cargoSpaceTaken = space;
        u->value = value, u->once = once, u->avail = 1;
        upgradeList.add(u);
        return u;
    }
    std::shared_ptr<playerControlled> ship_;
};

TEST_F(UpgradeFitting, AnUpgradeFileWithTwoIncompatibleDepartmentsIsRefusedWhileEitherIsFitted) {
    // The second incompatible department has spaces around it, so its refusal also depends on the
    // reader trimming the line. The file says avail=0, yet the last step of the test fits the
    // upgrade: givePlayer does not ask whether it has been released.
    const std::string plain =
        "name=ecm burst array\r\ncost=21000\r\navailableAfter=840\r\navail=0\r\ndesc=A wider pulse.\r\nonce=1\r\n"
        "cargoSpaceTaken=3\r\ndepartment=ecm\r\nvalue=700\r\n[incompat]\r\necm\r\n comms \r\n[incompat]\r\n"
        "image=data/images/upgrades/ecm burst array.png\r\n";
    Bytes coded;
    std::string error;
    ASSERT_TRUE(encodeData(Bytes(plain.begin(), plain.end()), coded, error)) << error;
    put("data/upgrades/combat/ecm burst array.ovl", std::string(coded.begin(), coded.end()));
    loadUpgradeDefinitions("data/upgrades", nullptr);
    const auto burst = findUpgradeDefinition("ecm burst array");
    ASSERT_TRUE(burst);
    // The ship will hold only these names. Their departments are found through these definitions,
    // and without them there would be nothing to compare with the incompatibility list.
    define("ECM PULSE EMITTER", "ECM");
    define("COMMS RELAY", "COMMS");
    // The price of 21000 is above the fixture's 10000, so the final fitting needs more money than
    // SetUp gives.
    ship_->money = 50000;

    // Each turn replaces the whole fitted list, so exactly one department conflicts at a time and
    // the message has to name that one.
    for (const char* fitted : {"ECM PULSE EMITTER", "COMMS RELAY"}) {
        ship_->upgrades = {fitted};
        burst->givePlayer(0, 0);
        const std::string department = fitted[0] == 'E' ? "ECM" : "COMMS";
        EXPECT_EQ(testing::lastInformation(), "THE ECM BURST ARRAY UPGRADE IS INCOMPATIBLE WITH OTHER " + department + " UPGRADES.");
        EXPECT_EQ(informationList.last()->important, 1);
        EXPECT_EQ(ship_->upgrades, platform::TextList{fitted}) << "nothing fitted";
        EXPECT_EQ(ship_->money, 50000) << "nothing paid";
    }
    // With an empty list the same call goes through: 3 of 40 tonnes and 21000 of 50000 are within
    // reach.
    ship_->upgrades.clear();
    burst->givePlayer(0, 0);
    EXPECT_EQ(ship_->hasUpgrade("ecm burst array"), 1) << "fitted once neither is";
}

TEST_F(UpgradeFitting, OtherRefusalsSayWhyAndChangeNothing) {
    const auto scanner = define("CARGO BAY SCANNER", "CARGO SCANNER", 5400, 30);
    // 15 of 40 tonnes used leaves 25, which is less than the 30 needed, while 10000 covers the
    // 5400 price. Room is therefore the only ground for refusal.
    ship_->cargo[3] = 15;  // 25 tonnes free
    scanner->givePlayer(0, 0);
    EXPECT_EQ(testing::lastInformation(), "THE CARGO BAY SCANNER UPGRADE REQUIRES 30 TONNES OF CARGO SPACE TO BE FITTED.");
    EXPECT_EQ(informationList.last()->important, 1);

    // Now 5 tonnes fit into the free 25 and the money is one short, so the refusal moves on to the
    // price.
    scanner->cargoSpaceTaken = 5;
    ship_->money = 5399;
    scanner->givePlayer(0, 0);
    EXPECT_EQ(testing::lastInformation(), "THE CARGO BAY SCANNER UPGRADE COSTS $5400 AND YOU ONLY HAVE $5399");
    EXPECT_TRUE(ship_->upgrades.empty());
    EXPECT_EQ(ship_->cargo[32], 0);
    EXPECT_EQ(ship_->money, 5399);

    // The name is put in directly, without a fitting, so cargo and money stay as they were.
    ship_->upgrades = {"CARGO BAY SCANNER"};
    // Even with both arguments at 1, a once-only upgrade is refused a second time.
    scanner->givePlayer(1, 1);
    EXPECT_EQ(testing::lastInformation(), "YOU ALREADY HAVE THAT UPGRADE.");
    EXPECT_EQ(ship_->upgrades.size(), 1u);
}

TEST_F(UpgradeFitting, ABoughtUpgradeIsPaidForTakesItsRoomAndIsAnnouncedAFreeOneQuietly) {
    const auto scanner = define("CARGO BAY SCANNER", "CARGO SCANNER", 5400, 3);
    ship_->money = 6000;
    scanner->givePlayer(0, 0);
    // 6000 - 5400 = 600. The price leaves the ship's money once, and the history line below
    // carries the same amount with a minus sign.
    EXPECT_EQ(ship_->money, 600);
    EXPECT_EQ(ship_->record.moneyHistory.front(), "UPGRADE BOUGHT: CARGO BAY SCANNER,-5400");
    // cargo[32] collects the room taken by fitted upgrades and counts as used hold, so 40 - 3
    // leaves 37 free.
    EXPECT_EQ(ship_->cargo[32], 3);
    EXPECT_EQ(ship_->getCargoFree(), 37);
    EXPECT_EQ(ship_->upgrades, platform::TextList{"CARGO BAY SCANNER"});
    EXPECT_EQ(testing::lastInformation(), "CARGO BAY SCANNER HAS BEEN FITTED TO YOUR SHIP TAKING UP 3 TONNES OF CARGO AND COSTING $5400");
    EXPECT_EQ(informationList.last()->important, 0);

    // A free upgrade that may be fitted several times: no payment, no message, counted per copy.
    define("STANDARD BUOY", "BUOY", 300, 1, 0, 0);
    // The purchase message is still on the ticker and would make the check for silence fail.
    clearInformation();
    givePlayerUpgrade("Standard Buoy", 1);
    givePlayerUpgrade("STANDARD BUOY", 1);
    EXPECT_TRUE(informationList.empty());
    EXPECT_EQ(ship_->money, 600);
    EXPECT_EQ(ship_->countUpgradesOwned("standard buoy"), 2);
    EXPECT_EQ(ship_->cargo[32], 5);
    // Removal ignores case and takes out one copy, giving back its 1 tonne: 3 + 1 + 1 = 5 becomes
    // 4.
    removeUpgradeFromPlayer("standard BUOY");
    EXPECT_EQ(ship_->countUpgradesOwned("standard buoy"), 1);
    EXPECT_EQ(ship_->cargo[32], 4);

    // The debug overlay's fitting: free, whatever room the hold has and with no money at all.
    const auto big = define("MAMMOTH RACK", "CARGO", 90000, 500);
    ship_->money = 0;
    big->givePlayer(1, 1);
    EXPECT_EQ(ship_->hasUpgrade("mammoth rack"), 1);
    // The 4 tonnes already taken plus 500 make 504, so the free space goes down to -464. Code that
    // reads getCargoFree must expect a negative result.
    EXPECT_EQ(ship_->getCargoFree(), 40 - 504);
}

TEST_F(UpgradeFitting, CargoExpandersGrowTheHoldAndRemovingThemRestoresItExactly) {
    define("CARGO EXPANDER", "CARGO EXPANDER", 7000, 0, 0.25f, 0);
    define("CARGO EXPANDER MK II", "CARGO EXPANDER", 16000, 0, 0.5f, 0);
    // 45 does not divide evenly by 4, so the rounding down shows: 45 x 0.25 = 11.25 gives 11.
    ship_->initialCargoSize = 45;
    ship_->actualCargoSize = 45;
    ship_->cargo[0] = 20;
    ship_->cargo[32] = 10;
    givePlayerUpgrade("cargo expander", 1);
    EXPECT_EQ(ship_->actualCargoSize, 45 + 11) << "floor(45 x 0.25)";
    givePlayerUpgrade("cargo expander", 1);
    givePlayerUpgrade("cargo expander mk ii", 1);
    // Each expander is worked out from the initial 45 and not from the grown hold. The second one
    // adds 11 again, where floor(56 x 0.25) would add 14, and the larger one adds floor(45 x 0.5)
    // = 22.
    EXPECT_EQ(ship_->actualCargoSize, 45 + 11 + 11 + 22);
    EXPECT_EQ(ship_->getCargoFree(), 89 - 30);
    // The order differs from the order of fitting. Because every share depends only on the initial
    // size, 89 - 11 - 22 - 11 comes back to 45 in any order.
    for (const char* name : {"cargo expander", "CARGO EXPANDER MK II", "Cargo Expander"}) removeUpgradeFromPlayer(name);
    EXPECT_EQ(ship_->actualCargoSize, 45);
    EXPECT_EQ(ship_->getCargoFree(), 15);
    EXPECT_TRUE(ship_->upgrades.empty());
}

TEST_F(UpgradeFitting, CreditHistoryAndTheReconCameraClearWhatTheyKept) {
    define("CREDIT HISTORY", "SOFTWARE");
    define("RECON CAMERA", "CAMERA");
    ship_->changeMoney(5, "SOLD");
    givePlayerUpgrade("credit history", 1);
    EXPECT_TRUE(ship_->record.moneyHistory.empty()) << "fitting clears the history";
    // A new entry is needed here, since the fitting has just emptied the history and the removal
    // would otherwise have nothing to clear.
    ship_->changeMoney(5, "SOLD");
    removeUpgradeFromPlayer("credit history");
    EXPECT_TRUE(ship_->record.moneyHistory.empty()) << "and so does removing it";

    givePlayerUpgrade("recon camera", 1);
    photos.add(std::make_shared<photograph>());
    // The page that shows the photographs is open when the camera goes, so the removal also has to
    // close it.
    activeScreen = kPhotographsPage;
    removeUpgradeFromPlayer("recon camera");
    EXPECT_TRUE(photos.empty());
    EXPECT_EQ(activeScreen, kNoPage);
}

TEST_F(UpgradeFitting, AShieldRechargerTopsTheShieldUpEachFrameBelowAHundred) {
    define("SHIELD RECHARGER", "SHIELD RECHARGER", 11000, 3, 20);
    givePlayerUpgrade("shield recharger", 1);
    ship_->shield = 50;
    // A value of 20 adds 0.02 in one frame: 50 becomes 50.02.
    updateFittedUpgrades();
    EXPECT_FLOAT_EQ(ship_->shield, 50.02f);
    // The limit is tested before the addition and the result is not cut back: 99.99 is below 100,
    // so 0.02 is added, and at 100.01 the next frame adds nothing.
    ship_->shield = 99.99f;
    updateFittedUpgrades();
    EXPECT_FLOAT_EQ(ship_->shield, 100.01f) << "it may end a little above 100";
    updateFittedUpgrades();
    EXPECT_FLOAT_EQ(ship_->shield, 100.01f);
    ship_->upgrades.push_back("NO SUCH UPGRADE");
    updateFittedUpgrades();  // a fitted name without a definition is skipped
}

TEST_F(UpgradeFitting, LookupsOfTheFittedAndTheRandomUnfittedUpgrade) {
    define("SPLIT FIELD TUNER", "SPLIT SETTINGS", 8800, 1, 0.75f);
    define("SPLIT FIELD TUNER MK II", "SPLIT SETTINGS", 19800, 1, 0.5f);
    define("AUTOFLY", "FLIGHT SOFTWARE")->avail = 0;
    EXPECT_EQ(getFittedUpgradeNameOfDepartment("split settings"), "");
    EXPECT_FALSE(getFittedUpgradeOfDepartment("split settings"));
    // The ship's order is the reverse of the definition order, which shows that the department
    // lookups follow the ship's list.
    ship_->upgrades = {"SPLIT FIELD TUNER MK II", "SPLIT FIELD TUNER"};
    EXPECT_EQ(getFittedUpgradeNameOfDepartment("Split Settings"), "SPLIT FIELD TUNER MK II") << "the first fitted";
    EXPECT_EQ(getFittedUpgradeOfDepartment("split settings")->value, 0.5f);
    EXPECT_EQ(ship_->countUpgradesOwnedOfDept("SPLIT settings"), 2);

    EXPECT_FALSE(getRandomUnfittedUpgrade()) << "both released ones fitted, the other not released";
    ship_->upgrades = {"SPLIT FIELD TUNER"};
    platform::seedRandom(3);
    // Only one released upgrade is unfitted, so every draw must return it.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(getRandomUnfittedUpgrade()->name, "SPLIT FIELD TUNER MK II");
    ship_->upgrades.clear();
    std::set<std::string> seen;
    // The draws go on from the seed above; fifty are enough for both released names to turn up,
    // and AUTOFLY must stay out.
    for (int i = 0; i < 50; ++i) seen.insert(getRandomUnfittedUpgrade()->name);
    EXPECT_EQ(seen, (std::set<std::string>{"SPLIT FIELD TUNER", "SPLIT FIELD TUNER MK II"}));
}

class UpgradeDebugMenu : public testing::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        yourShip = smallShip::New<playerControlled>();
        currentShips.remove(yourShip);
        for (const char* name : {"AUTOFLY", "BIG HOLD"}) {
            auto u = std::make_shared<upgrade>();
            u->name = name;
            u->cargoSpaceTaken = 900;
            u->cost = 100000;
            upgradeList.add(u);
        }
    }
    void TearDown() override {
        // The flag has to go off before the drawing: how far the overlay has slid is kept between
        // calls, and with the flag on these frames would keep it in.
        upgradeDebugMenuOn = 0;
        for (int i = 0; i < 100; ++i) drawUpgradeDebugMenu();  // slid out again for the next test
        upgradeList.clear();
        yourShip.reset();
        FrontEndTest::TearDown();
    }
    // One frame of the overlay with the mouse at (x, y), clicking or not.
    void frame(int x, int y, bool click) {
        mouseAt(x, y);
        mouseHit1 = click ? 1 : 0;
        // Earlier calls are dropped just before the draw, so calls() and texts() describe this one
        // frame.
        platform::recordingBackend()->clearCalls();
        drawUpgradeDebugMenu();
    }
};

TEST_F(UpgradeDebugMenu, SwitchedOffItDrawsNothingSwitchedOnAClickFitsOrRemoves) {
    // The point lies where the first row would be, so a click there must be ignored while the
    // overlay is off.
    frame(10, 128, true);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(yourShip->upgrades.empty());

    upgradeDebugMenuOn = 1;
    for (int i = 0; i < 120; ++i) frame(790, 590, false);  // slid in
    EXPECT_EQ(texts(), (std::vector<std::string>{"AUTOFLY", "BIG HOLD"}));
    // Rows start at y 120 and are 17 high, so y 145 is 8 pixels into the second row, BIG HOLD.
    frame(10, 120 + 17 + 8, true);
    EXPECT_EQ(yourShip->upgrades, platform::TextList{"BIG HOLD"}) << "fitted free, whatever room the hold has";
    EXPECT_EQ(mouseHit1, 0) << "the click is used up";
    frame(10, 120 + 17 + 8, true);
    EXPECT_TRUE(yourShip->upgrades.empty()) << "a fitted one is removed";
}

}  // namespace
}  // namespace game
