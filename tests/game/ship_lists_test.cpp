// Looking up simulated ships by name.
#include <gtest/gtest.h>

#include "game/ships/ship_lists.h"
#include "game/ships/small_ship.h"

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

}  // namespace
}  // namespace game
