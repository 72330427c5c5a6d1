// The in-system map: its scale and where it draws each body, the player's cross or rim arrow, a destroyed system
// and the labels under the mouse; the HUD's small map over a system marker.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ships/system_map.h"
#include "tests/game/map_fixture.h"

namespace game {
namespace {

using platform::DrawKind;

class SystemMap : public testing::MapTest {
protected:
    // The map of Alpha at (400, 300), 100 pixels across, every switch on.
    void drawAlpha(float size = 100) {
        clearDrawing();
        drawMapOfYourself(*alpha, 400, 300, size, 1, 1, 1, 1, 1);
    }
    // Lines drawn in pure blue (the player's rim arrow).
    static std::vector<platform::DrawCall> blueLines() {
        std::vector<platform::DrawCall> found;
        for (const auto& call : callsOf(DrawKind::Line))
            if (call.state.red == 0 && call.state.green == 0 && call.state.blue == 255) found.push_back(call);
        return found;
    }
};

TEST_F(SystemMap, TheOutermostOrbitFillsTheMapAndEachObjectSitsAtItsTrueBearing) {
    drawAlpha();
    // k = 100 x 0.46 / 200000: planets on their orbits, the moon around its planet, stations by their offset.
    const struct {
        const char* what;
        int32_t x, y, expectedX, expectedY;
    } rows[] = {
        {"inner planet at 0 degrees", inner->drawnMapX, inner->drawnMapY, 423, 300},
        {"outer planet at 90 degrees", outer->drawnMapX, outer->drawnMapY, 400, 346},
        {"moon east of the outer planet", moon->drawnMapX, moon->drawnMapY, 404, 346},
        {"station 50000 east", alphaPort->drawnMapX, alphaPort->drawnMapY, 411, 300},
        {"station 50000 west", alphaYard->drawnMapX, alphaYard->drawnMapY, 388, 300},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.x, row.expectedX) << row.what;
        EXPECT_EQ(row.y, row.expectedY) << row.what;
    }

    // A lone orbit is scaled to 0.46 of the size too.
    const auto lone = addPlanet(*gamma, addSun(*gamma), "Lone", 7000, 0);
    drawMapOfYourself(*gamma, 0, 0, 200, 0, 0, 0, 0, 0);
    EXPECT_EQ(lone->drawnMapX, 92);
}

TEST_F(SystemMap, ASystemWithoutPlanetsDrawsEverythingAtItsCentre) {
    const auto lonely = addStation(*gamma, "Lonely", 6100000, 0);
    clearDrawing();
    drawMapOfYourself(*gamma, 50, 60, 100, 1, 1, 1, 1, 1);
    EXPECT_EQ(lonely->drawnMapX, 50);
    EXPECT_EQ(lonely->drawnMapY, 60);
    for (const auto& call : calls()) {
        EXPECT_TRUE(std::isfinite(call.x) && std::isfinite(call.y));
        EXPECT_TRUE(std::isfinite(call.state.scaleX) && std::isfinite(call.state.scaleY));
    }
}

TEST_F(SystemMap, ThePlayerInsideTheOrbitsIsACrossOutsideAFadingArrowAtTheRim) {
    drawAlpha();
    EXPECT_TRUE(blueLines().empty());
    bool blueCross = false;
    for (const auto& call : callsOf(DrawKind::Rect))
        blueCross |= call.state.blue == 255 && call.state.red == 0 && call.width == 3 &&
                     std::fabs(call.x - 401.3f) < 0.01f && call.y == 300;
    EXPECT_TRUE(blueCross);

    // 300000 units east: 69 pixels out, 23 beyond the outermost orbit (46); the arrow sits 20 beyond it.
    const struct {
        double x;
        float alpha;
    } rows[] = {{300000, 1 - 0.001f * 23}, {1000000, 1 - 0.001f * 184}};
    for (const auto& row : rows) {
        ship->x = row.x;
        drawAlpha();
        const auto arrow = blueLines();
        ASSERT_EQ(arrow.size(), 2u) << row.x;
        for (const auto& line : arrow) {
            EXPECT_NEAR(line.x, 466, 0.01) << row.x;
            EXPECT_NEAR(line.y, 300, 0.01) << row.x;
            EXPECT_NEAR(line.state.alpha, row.alpha, 0.001) << row.x;
            EXPECT_LT(line.x2, line.x) << "the head points outward";
        }
    }

    // Another system's map does not show the player.
    clearDrawing();
    drawMapOfYourself(*beta, 400, 300, 100, 1, 1, 1, 1, 1);
    EXPECT_TRUE(blueLines().empty());
}

TEST_F(SystemMap, ADestroyedSystemShowsDebrisWithoutOrbitsRingsOrGlows) {
    outer->ring = 1;
    ringImage = std::make_shared<platform::Image>(16, 16, 1, 0);
    const auto thinLines = [this] {
        int count = 0;
        for (const auto& call : callsOf(DrawKind::Line)) count += call.state.alpha < 0.1f ? 1 : 0;
        return count;
    };
    drawAlpha();
    EXPECT_GT(thinLines(), 0);
    EXPECT_EQ(drawsOf(universe->glow_image).size(), 2u);
    EXPECT_EQ(drawsOf(ringImage).size(), 1u);
    EXPECT_TRUE(drawsOf(roidsImage).empty());

    alpha->destroyed = 1;
    drawAlpha();
    EXPECT_EQ(thinLines(), 0);
    EXPECT_TRUE(drawsOf(universe->glow_image).empty());
    EXPECT_TRUE(drawsOf(ringImage).empty());
    int debris = 0;
    for (const auto& call : drawsOf(roidsImage)) debris += call.frame == 1 ? 1 : 0;
    EXPECT_EQ(debris, 5) << "two planets, a moon and two stations";
    ringImage = nullptr;
}

// A ring follows the map's scale like its planet: three times the planet's size, so it stays on a small map
// instead of being drawn many times wider than the map itself.
TEST_F(SystemMap, APlanetsRingIsScaledToTheMap) {
    outer->ring = 1;
    ringImage = std::make_shared<platform::Image>(16, 16, 1, 0);
    for (const float size : {70.0f, 100.0f, 300.0f}) {
        drawAlpha(size);
        const auto rings = drawsOf(ringImage);
        EXPECT_EQ(rings.size(), 1u) << size;
        if (rings.size() != 1) continue;
        const float k = size * 0.46f / 200000;
        EXPECT_NEAR(rings[0].state.scaleX, outer->sx * 3 * k, 1e-6) << size;
        EXPECT_NEAR(rings[0].state.scaleY, outer->sx * 3 * k, 1e-6) << size;
        EXPECT_LT(16 * rings[0].state.scaleX, size) << "the ring fits on the map";
        EXPECT_NEAR(rings[0].x, static_cast<float>(outer->drawnMapX), 1) << "around its planet";
        EXPECT_NEAR(rings[0].y, static_cast<float>(outer->drawnMapY), 1) << "around its planet";
    }
    ringImage = nullptr;
}

TEST_F(SystemMap, LabelsAppearUnderTheMouseOnlyForVisitedSystemsOnMapsAboveTenPixels) {
    const struct {
        const char* what;
        int32_t visible;
        float size;
        int mouseX;
        bool shown;
    } rows[] = {
        {"on the planet", 1, 100, 423, true},
        {"within 8 pixels", 1, 100, 431, true},
        {"9 pixels away", 1, 100, 432, false},
        {"unvisited", 0, 100, 423, false},
        {"a 10-pixel map", 1, 10, 402, false},
    };
    for (const auto& row : rows) {
        alpha->visible = row.visible;
        mouseAt(row.mouseX, 300);
        drawAlpha(row.size);
        EXPECT_EQ(drewText("INNER"), row.shown) << row.what;
    }
}

// The HUD shows a 70-pixel map over a hovered system marker while the "system planet viewer" is fitted.
TEST_F(SystemMap, TheHudDrawsTheMapOverAHoveredSystemMarkerWithTheViewer) {
    const auto near = makeSystem("Near", 30000, 0, 0, 0, 1);
    const auto world = addPlanet(*near, addSun(*near), "World", 50000, 0);
    hud_item::Create(mainHud, near, 1, 0)->special = 1;  // a marker that never fades
    mouseAt(688, 300);  // the marker, on the compass ring east of the ship
    drawHudLayer(*mainHud);
    EXPECT_EQ(world->drawnMapX, 0) << "no viewer, no map";

    fit("SYSTEM PLANET VIEWER");
    drawHudLayer(*mainHud);
    EXPECT_EQ(world->drawnMapX, 688 + 32);
    EXPECT_EQ(world->drawnMapY, 300);
}

}  // namespace
}  // namespace game
