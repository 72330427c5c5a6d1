// Looking up simulated ships by name, and the ships kept while the player is elsewhere.
#include <gtest/gtest.h>

#include "game/ships/ship_lists.h"
#include "game/ships/small_ship.h"
#include "game/ships/station.h"

namespace game {
namespace {

TEST(ShipLists, GetCurrentShipByNameIgnoresCaseAndTakesTheFirst) {
    currentShips.clear();
    auto first = smallShip::New<smallShip>();
    first->name = "GR-ABC";
    auto second = smallShip::New<smallShip>();
    second->name = "gr-abc";
    auto other = smallShip::New<smallShip>();
    other->name = "PV-XYZ";
    currentShips.remove(other);
    specialShips2.add(other);  // only currentShips is searched
    EXPECT_EQ(getShipByName("Gr-Abc"), first);
    EXPECT_EQ(getShipByName("PV-XYZ"), nullptr);
    EXPECT_EQ(getShipByName(""), nullptr);
    currentShips.clear();
    specialShips2.clear();
}

TEST(ShipLists, MembershipOfCurrentShipsFollowsEveryChangeOfTheList) {
    currentShips.clear();
    const auto a = smallShip::New<smallShip>(), b = smallShip::New<smallShip>();  // each adds itself
    EXPECT_TRUE(isInCurrentShips(a.get()));
    EXPECT_TRUE(isInCurrentShips(b.get()));
    const auto c = smallShip::New<smallShip>();  // added after a question
    EXPECT_TRUE(isInCurrentShips(c.get()));

    currentShips.remove(b);
    EXPECT_FALSE(isInCurrentShips(b.get()));
    EXPECT_TRUE(isInCurrentShips(a.get()));
    EXPECT_TRUE(isInCurrentShips(c.get()));
    currentShips.addFirst(b);  // back, in another place
    currentShips.sort([](const smallShip& x, const smallShip& y) { return &x < &y; });
    EXPECT_TRUE(isInCurrentShips(a.get()));
    EXPECT_TRUE(isInCurrentShips(b.get()));
    EXPECT_TRUE(isInCurrentShips(c.get()));

    currentShips.add(a);  // listed twice, as the world update finds the player's ship at times
    currentShips.remove(a);
    EXPECT_TRUE(isInCurrentShips(a.get())) << "one place left";
    currentShips.remove(a);
    EXPECT_FALSE(isInCurrentShips(a.get()));
    currentShips.add(a);

    bool cRemoved = false;
    currentShips.sweep([&](smallShip& ship) {
        if (&ship == a.get()) {
            currentShips.remove(c);  // gone at once, though its place closes only later
            cRemoved = true;
        }
        EXPECT_FALSE(cRemoved && isInCurrentShips(c.get()));
        return &ship != b.get();
    });
    EXPECT_TRUE(isInCurrentShips(a.get()));
    EXPECT_FALSE(isInCurrentShips(b.get())) << "dropped by the sweep";
    EXPECT_FALSE(isInCurrentShips(c.get()));

    a->clearYourself();  // the way a ship leaves the game
    EXPECT_FALSE(isInCurrentShips(a.get()));
    EXPECT_FALSE(isInCurrentShips(nullptr));
    currentShips.add(b);
    currentShips.clear();
    EXPECT_FALSE(isInCurrentShips(b.get()));
    currentShips.add(b);
    EXPECT_TRUE(isInCurrentShips(b.get()));
    currentShips.clear();
}

TEST(ShipLists, AKeptShipLeavesTheKeptListButAStationStays) {
    auto kept = smallShip::New<smallShip>();
    auto st = smallShip::New<station>();
    auto elsewhere = smallShip::New<smallShip>();
    currentShips.clear();
    addToSpecialShips2(kept);
    addToSpecialShips2(st);
    EXPECT_TRUE(isInSpecialShips2(kept.get()));
    EXPECT_FALSE(isInSpecialShips2(elsewhere.get()));
    EXPECT_FALSE(isInSpecialShips2(nullptr));

    removeFromSpecialShips2(kept);
    removeFromSpecialShips2(st);
    removeFromSpecialShips2(elsewhere);  // not there: nothing happens
    removeFromSpecialShips2(nullptr);
    EXPECT_FALSE(isInSpecialShips2(kept.get()));
    EXPECT_TRUE(isInSpecialShips2(st.get())) << "stations are kept";
    EXPECT_EQ(specialShips2.size(), 1u);
    specialShips2.clear();
}

}  // namespace
}  // namespace game
