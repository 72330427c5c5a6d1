// Weapon and upgrade grants: duplicates, the check against the player's current system, and the stream form
// that save games carry.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/ships/player_ship.h"
#include "game/stations/availability_grants.h"
#include "game/universe/star_system.h"
#include "platform/stream.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// Adds grants to two global lists, queries them through the system of the player's ship and passes
// them through files in a temporary folder. The lists and the ship outlive a test, so the fixture
// empties the lists before and after it and drops the ship at the end. A query needs playerIn
// first, since a check without a ship answers 0. Expected and damaged files are built byte by byte
// with sized, which keeps the layout check independent of the code that writes it.
class AvailabilityGrantsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        weaponAvailabilityList.clear();
        upgradeAvailabilityList.clear();
    }
    void TearDown() override {
        weaponAvailabilityList.clear();
        upgradeAvailabilityList.clear();
        yourShip.reset();
        currentShips.clear();
        TempFolderTest::TearDown();
    }

    // Puts the player's ship in a system of that name (kept alive by the test).
    void playerIn(const std::string& name) {
        // A second call moves the player by replacing both system and ship. The grant lists stay
        // as they are, so earlier grants can be queried from the new place.
        here_ = std::make_shared<system>();
        here_->name = name;
        yourShip = smallShip::New<playerControlled>();
        yourShip->sys = here_;
    }

    // Gives a four-byte length, lowest byte first, then the characters without a terminator:
    // "chej" becomes 04 00 00 00 and its four letters.
    static std::string sized(const std::string& text) {
        const auto n = static_cast<uint32_t>(text.size());
        return std::string{char(n & 0xFF), char(n >> 8 & 0xFF), char(n >> 16 & 0xFF), char(n >> 24)} + text;
    }

    std::shared_ptr<system> here_;
};

TEST_F(AvailabilityGrantsTest, WeaponDuplicatesStayAndUpgradeDuplicatesGo) {
    weaponAvailability::addWeaponAvailability("Pulse Laser", "Chej");
    weaponAvailability::addWeaponAvailability("PULSE LASER", "chej");
    upgradeAvailability::addUpgradeAvailability("Cargo Pod", "Chej");
    upgradeAvailability::addUpgradeAvailability("CARGO POD", "CHEJ");
    upgradeAvailability::addUpgradeAvailability("Cargo Pod", "Rub Ba");

    ASSERT_EQ(weaponAvailabilityList.size(), 2u);
    // This entry was added in capitals, so reading it in lower case shows that names are folded
    // when stored.
    EXPECT_EQ(weaponAvailabilityList[1].weaponName, "pulse laser");
    EXPECT_EQ(weaponAvailabilityList[1].system, "chej");
    ASSERT_EQ(upgradeAvailabilityList.size(), 2u);
    EXPECT_EQ(upgradeAvailabilityList[0].upgradeName, "cargo pod");
    // The system is part of what makes a duplicate: the same pod in a second system is a grant of
    // its own.
    EXPECT_EQ(upgradeAvailabilityList[1].system, "rub ba");
}

TEST_F(AvailabilityGrantsTest, GrantsCountOnlyInTheirSystem) {
    weaponAvailability::addWeaponAvailability("Pulse Laser", "Chej");
    upgradeAvailability::addUpgradeAvailability("Cargo Pod", "Chej");
    EXPECT_EQ(weaponAvailability::checkWeaponAvailability("pulse laser"), 0);  // no player's ship yet

    // The grant was made for "Chej", so the match must ignore case in the system's name as well as
    // in the item's.
    playerIn("CHEJ");
    EXPECT_EQ(weaponAvailability::checkWeaponAvailability("PULSE laser"), 1);
    EXPECT_EQ(upgradeAvailability::checkUpgradeAvailability("cargo POD"), 1);
    EXPECT_EQ(weaponAvailability::checkWeaponAvailability("cargo pod"), 0);
    EXPECT_EQ(upgradeAvailability::checkUpgradeAvailability("pulse laser"), 0);

    playerIn("Andinti");
    EXPECT_EQ(weaponAvailability::checkWeaponAvailability("pulse laser"), 0);
    EXPECT_EQ(upgradeAvailability::checkUpgradeAvailability("cargo pod"), 0);
}

TEST_F(AvailabilityGrantsTest, StreamFormAndLoading) {
    upgradeAvailability::addUpgradeAvailability("Cargo Pod", "Chej");
    upgradeAvailability::addUpgradeAvailability("Scanner", "Rub Ba");
    {
        // The block ends the stream's life before the file is read back, so the comparison sees
        // everything written.
        auto out = platform::Stream::open("grants.bin", platform::OpenMode::Write);
        upgradeAvailability::saveUpgradeAvailabilitiesToStream(*out);
    }
    // The count comes first, then name and system of each grant: 4 + 13 + 8 + 11 + 10 = 46 bytes.
    // The count needs its explicit length 4, because a plain literal would end at its first zero
    // byte.
    EXPECT_EQ(get("grants.bin"),
              std::string("\x02\x00\x00\x00", 4) + sized("cargo pod") + sized("chej") + sized("scanner") +
                  sized("rub ba"));

    // Loading replaces the upgrade grants; duplicates in the stream come back once.
    put("saved.bin", std::string("\x03\x00\x00\x00", 4) + sized("Shield Booster") + sized("Chej") +
                         sized("SHIELD BOOSTER") + sized("CHEJ") + sized("Cargo Pod") + sized("Fed"));
    auto in = platform::Stream::open("saved.bin", platform::OpenMode::Read);
    upgradeAvailability::loadUpgradeAvailabilitiesToStream(*in);
    ASSERT_EQ(upgradeAvailabilityList.size(), 2u);
    EXPECT_EQ(upgradeAvailabilityList[0].upgradeName, "shield booster");
    EXPECT_EQ(upgradeAvailabilityList[1].system, "fed");

    // Weapon grants load on top of those made earlier in the run.
    weaponAvailability::addWeaponAvailability("Mass Driver", "Chej");
    in = platform::Stream::open("saved.bin", platform::OpenMode::Read);
    // The same file serves as weapon grants. One grant is already there and all three records are
    // added, the duplicate included, which makes four.
    weaponAvailability::loadWeaponAvailabilitiesToStream(*in);
    EXPECT_EQ(weaponAvailabilityList.size(), 4u);
    EXPECT_EQ(weaponAvailabilityList[0].weaponName, "mass driver");
}

TEST_F(AvailabilityGrantsTest, DamagedStreamsAddOnlyWholeRecords) {
    // This grant must be gone after the load, which shows that even a damaged stream replaces the
    // list.
    upgradeAvailability::addUpgradeAvailability("Old", "Grant");
    // A count far beyond the records, and a last record cut off in its system name.
    put("cut.bin", std::string("\xff\xff\xff\x7f", 4) + sized("cargo pod") + sized("chej") + sized("scanner") +
                       std::string("\x09\x00\x00\x00rub", 7));
    // The count reads as 2147483647, so loading has to stop at the end of the data. The second
    // record has a whole name, but its system promises 9 bytes and has 3, so the record is
    // dropped.
    auto in = platform::Stream::open("cut.bin", platform::OpenMode::Read);
    upgradeAvailability::loadUpgradeAvailabilitiesToStream(*in);
    ASSERT_EQ(upgradeAvailabilityList.size(), 1u);
    EXPECT_EQ(upgradeAvailabilityList[0].upgradeName, "cargo pod");

    put("negative.bin", std::string("\xfe\xff\xff\xff", 4) + sized("cargo pod") + sized("chej"));
    in = platform::Stream::open("negative.bin", platform::OpenMode::Read);
    // The count is -2 when read as signed. No record is taken, although a whole one follows, and
    // the grant from the previous load is cleared.
    upgradeAvailability::loadUpgradeAvailabilitiesToStream(*in);
    EXPECT_TRUE(upgradeAvailabilityList.empty());
}

}  // namespace
}  // namespace game
