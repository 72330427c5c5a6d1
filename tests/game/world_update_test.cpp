// The per-frame world update and drawing, and emptying and refilling the world.
#include "game/ships/world_update.h"

#include <gtest/gtest.h>

#include "game/ships/cargo_carrier.h"
#include "game/ships/station.h"
#include "game/stations/walker_base.h"
#include "game/universe/star_system.h"
#include "platform/draw_backend.h"
#include "tests/game/ship_fixture.h"

namespace game {
namespace {

class WorldUpdate : public testing::ShipTest {
protected:
    void SetUp() override {
        ShipTest::SetUp();
        home_ = addSystem("Andinti", 0);
        away_ = addSystem("Chej", 10000000);
        makePlayer()->sys = home_;
    }

    static std::shared_ptr<system> addSystem(const std::string& name, float x) {
        auto s = system::New();
        s->name = name;
        s->x = x;
        return s;
    }
    // A ship of the home system with that name and captain.
    static std::shared_ptr<cargoCarrier> ship(const std::string& name, const std::string& captain, double x = 0) {
        auto s = smallShip::New<cargoCarrier>();
        s->name = name;
        s->crew_captain = captain;
        s->x = x;
        return s;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& s : currentShips) found.push_back(s->name);
        return found;
    }

    std::shared_ptr<system> home_, away_;
};

TEST_F(WorldUpdate, CopiesGoTheEarlierShipStaysAndStationsAreNeverCopies) {
    ship("GR-ONE", "ADA LUND");
    ship("gr-one", "BEN HOLT");      // the same name in other case
    ship("PV-TWO", "ada lund");      // the same captain
    ship("PV-THREE", "CORA DAY");
    // A station of a class derived from station (the walker base's) is a station too.
    const std::shared_ptr<station> twins[] = {station::Create("station.png", "Twin Station", 0, 0, home_),
                                              station::Create<tbase>("station.png", "Twin Station", 0, 0, home_)};
    for (const auto& st : twins) {
        specialShips2.remove(st);
        currentShips.add(st);
    }
    updateShipsInPlayerSystem();
    EXPECT_EQ(names(), (std::vector<std::string>{"HL-E3QW", "GR-ONE", "PV-THREE", "Twin Station", "Twin Station"}));
}

// Many ships, copies by name or captain in other cases (Latin-1 letters included) spread among them: each copy
// goes and every first ship stays, in its place.
TEST_F(WorldUpdate, AmongManyShipsEveryCopyGoesWhereverItStands) {
    std::vector<std::string> expected{"HL-E3QW"};
    for (int i = 0; i < 300; ++i) {
        const std::string n = std::to_string(i);
        ship("SH-\xC9" + n, "CAPTAIN \xC9" + n);
        expected.push_back("SH-\xC9" + n);
        if (i % 3 == 0) ship("sh-\xE9" + n, "OTHER " + n);  // the name in lower case
        if (i % 5 == 0) ship("XX-" + n, "captain \xE9" + n);  // the captain in lower case
    }
    updateShipsInPlayerSystem();
    EXPECT_EQ(names(), expected);
}

TEST_F(WorldUpdate, ThePlayersShipIsInTheListExactlyOnce) {
    currentShips.clear();
    updateShipsInPlayerSystem();
    EXPECT_EQ(names(), std::vector<std::string>{"HL-E3QW"}) << "missing: appended";
    currentShips.add(yourShip);
    currentShips.add(yourShip);
    updateShipsInPlayerSystem();
    EXPECT_EQ(names(), std::vector<std::string>{"HL-E3QW"}) << "twice: once";
}

// The player's ship removed as a copy of an earlier ship: when that ship bears exactly the player's name the
// count is 1 and the player's ship stays out; when the names differ only in case it comes back.
TEST_F(WorldUpdate, APlayersShipRemovedAsACopyComesBackOnlyForANameInOtherCase) {
    yourShip->crew_captain = "JOHN TAMBER";
    currentShips.clear();
    auto twin = ship("HL-E3QW", "SOMEONE ELSE");
    currentShips.add(yourShip);
    updateShipsInPlayerSystem();
    EXPECT_FALSE(currentShips.contains(yourShip));
    currentShips.clear();
    twin = ship("hl-e3qw", "SOMEONE ELSE");
    currentShips.add(yourShip);
    updateShipsInPlayerSystem();
    EXPECT_EQ(names(), (std::vector<std::string>{"hl-e3qw", "HL-E3QW"}));
}

TEST_F(WorldUpdate, ShipsOfThePlayersSystemUpdateAndEnterTheViewOthersAreCleared) {
    auto here = ship("GR-HERE", "ADA LUND");
    here->active = 1;
    auto strayNew = ship("GR-NEW", "BEN HOLT", away_->x);
    auto strayOld = ship("GR-OLD", "CORA DAY", away_->x);
    strayOld->beenGenerated = 1;
    auto kept = ship("GR-KEPT", "DAN ROSS", away_->x);
    kept->beenGenerated = 1;
    specialShips2.add(kept);
    updateShipsInPlayerSystem();
    EXPECT_EQ(here->beenGenerated, 1);
    EXPECT_EQ(here->updatesPerCycle, 1);
    EXPECT_EQ(here->sys.lock(), home_);
    EXPECT_FALSE(currentShips.contains(strayNew)) << "cleared in the first frame it is seen elsewhere";
    EXPECT_FALSE(currentShips.contains(strayOld));
    EXPECT_TRUE(currentShips.contains(kept)) << "a special ship is left alone";
    EXPECT_EQ(kept->sys.lock(), away_);
}

TEST_F(WorldUpdate, StationsOfThePlayersSystemDrawFirstOtherShipsWhateverTheirSystem) {
    const auto image = getShipKindByName("Shuttle")->image;
    auto mine = station::Create<tbase>("station.png", "Mine", 0, 0, home_);  // a class derived from station
    auto theirs = station::Create("station.png", "Theirs", 0, 0, away_);
    auto trader = ship("GR-ONE", "ADA LUND");
    auto stranger = ship("GR-TWO", "BEN HOLT");
    stranger->sys = away_;
    for (const std::shared_ptr<smallShip>& s : {std::shared_ptr<smallShip>(trader), std::shared_ptr<smallShip>(stranger),
                                                std::shared_ptr<smallShip>(mine), std::shared_ptr<smallShip>(theirs)}) {
        s->image = image;
        s->beenGenerated = 1;
        s->docked = 0;
        s->x = 0;
        if (!currentShips.contains(s)) currentShips.add(s);
    }
    currentShips.remove(yourShip);
    platform::recordingBackend()->clearCalls();
    drawShipsInPlayerSystem(0, 0);
    std::vector<float> scales;  // stations draw at 3.2, ships at 1
    for (const auto& call : platform::recordingBackend()->calls())
        if (call.kind == platform::DrawKind::Image) scales.push_back(call.state.scaleX);
    EXPECT_EQ(scales, (std::vector<float>{3.2f, 1, 1}));
    for (const auto& s : currentShips) EXPECT_EQ(s->drawnOnce, 0);
}

TEST_F(WorldUpdate, ClearingAndLoadingTheWorldQueuesTheSystemsOwnShips) {
    auto mine = station::Create("station.png", "Mine", 0, 0, home_);
    auto theirs = station::Create("station.png", "Theirs", 0, 0, away_);
    auto trader = ship("GR-ONE", "ADA LUND");
    junk::Create(0, 0, home_, nullptr, 1);
    mine->docking.add(trader);
    clearGameWorld();
    EXPECT_TRUE(currentShips.empty()) << "the player's ship leaves the list too";
    EXPECT_TRUE(junkList.empty());
    EXPECT_TRUE(mine->docking.empty());
    EXPECT_TRUE(specialShips2.contains(mine));
    loadGameWorld();
    EXPECT_EQ(names(), std::vector<std::string>{"HL-E3QW"});
    ASSERT_EQ(shipLoadQueue.size(), 1u);
    EXPECT_EQ(shipLoadQueue[0]->s, mine);
}

}  // namespace
}  // namespace game
