// Test support for the HUD: the front-end screen (800 x 600, monospaced fonts, scripted input, fake clock) with
// stand-ins for the HUD pictures, the two marker layers, the goods table and a player's ship at the galaxy
// origin with the camera on it at zoom 1; every HUD global goes back to its start value afterwards.
#pragma once

#include <memory>

#include "game/frontend/cockpit.h"
#include "game/frontend/hud.h"
#include "game/ui_kit/notifications.h"
#include "game/frontend/pages.h"
#include "game/frontend/photographs.h"
#include "game/ui_kit/timed_texts.h"
#include "game/ui_kit/widgets.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/ships/ship_lists.h"
#include "game/ships/player_ship.h"
#include "game/ships/upgrades.h"
#include "game/stations/conversations.h"
#include "game/stations/goods.h"
#include "game/frontend/galaxy_map.h"
#include "game/universe/universe.h"
#include "platform/random.h"
#include "tests/game/frontend_fixture.h"

namespace game::testing {

class HudTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        initGoods();
        platform::seedRandom(7);
        const auto picture = [](int w, int h, int frames = 1) {
            return std::make_shared<platform::Image>(w, h, frames, 0);
        };
        buttonBackImage = picture(20, 20);  // the size of every icon button
        hudItemsImage = picture(10, 10, 11);
        trailImage = picture(64, 16);
        selectedHudImage = picture(64, 64);
        blobImages = {picture(64, 64), picture(64, 64)};
        bigPanelImage = picture(660, 460);
        mediumPanelImage = picture(420, 460);
        helpBackImage = picture(400, 300);
        for (auto* image : {&makeItSoImage, &radioImage, &hudImage, &hudSystemImage, &expertImage, &youInfoImage,
                            &shipInfoImage, &missionInfoImage, &mapButtonImage, &cameraImage, &buoyImage,
                            &tractorButtonImage, &hudAutopilotImage, &positiveImage, &negativeImage, &splitImage})
            *image = picture(48, 48);
        mainHud = std::make_shared<hud>();
        secondaryHud = std::make_shared<hud>();
        ship = smallShip::New<playerControlled>();
        ship->name = "HL-E3QW";
        ship->docked = 0;
        yourShip = ship;
        globalX = globalY = 0;
        zoom = 1;
    }

    void TearDown() override {
        for (const auto& definition : fitted_) upgradeList.remove(definition);
        yourShip = nullptr;
        ship = nullptr;
        currentShips.clear();
        mainHud = secondaryHud = nullptr;
        hoveredHudItems.clear();
        hoverStackX = hoverStackY = 0;
        systemViewerOn = 1;
        activeScreen = kNoPage;
        helpLabelsOn = 0;
        hudButtonsShown = 1;
        targetPanelSlide = targetPanelSlideTarget = 0;
        statusBoxSlide = statusBoxSlideTarget = splitIndicatorRotation = 0;
        buoyMenuWidth = buoyMenuTime = missileMenuOpen = photoMenuOpen = 0;
        mapSelectionTime = 0;
        selectedPhoto = nullptr;
        conversationActive = 0;
        mouseHit1 = 0;
        texties.clear();
        hintTexties.clear();
        clearInformation();
        notification::clearAllNotifications();
        for (auto* image : {&hudItemsImage, &trailImage, &selectedHudImage, &bigPanelImage, &mediumPanelImage,
                            &helpBackImage, &makeItSoImage, &radioImage, &hudImage, &hudSystemImage, &expertImage,
                            &youInfoImage, &shipInfoImage, &missionInfoImage, &mapButtonImage, &cameraImage,
                            &buoyImage, &tractorButtonImage, &hudAutopilotImage, &positiveImage, &negativeImage,
                            &splitImage})
            *image = nullptr;
        blobImages = {};
        FrontEndTest::TearDown();
    }

    // A frame in which these keys are hit, sampled as the frame loop samples them.
    void hitKeys(std::vector<int> keys) {
        sample(keyHitsFrame(std::move(keys)));
        updateFrameInput();
    }
    // Starts a fresh recording.
    static void clearDrawing() { platform::recordingBackend()->clearCalls(); }
    static bool drewText(const std::string& text) { return drewRecordedText(text); }
    // The texts drawn at this y.
    static std::vector<std::string> textsAtY(float y) {
        std::vector<std::string> found;
        for (const auto& call : callsOf(platform::DrawKind::Text))
            if (call.y == y) found.push_back(call.text);
        return found;
    }

    // A ship of class T at (x, y), out in space.
    template <class T>
    std::shared_ptr<T> shipAt(const std::string& name, double x, double y) {
        auto made = smallShip::New<T>();
        made->name = name;
        made->x = x, made->y = y;
        made->docked = 0;
        return made;
    }

    // Fits an upgrade of that name (upper case) to the player's ship, defining it with a department and value
    // when one is given.
    void fit(const std::string& name, const std::string& department = "", float value = 0) {
        if (!department.empty()) {
            auto definition = std::make_shared<upgrade>();
            definition->name = name;
            definition->department = department;
            definition->value = value;
            upgradeList.add(definition);
            fitted_.push_back(definition);
        }
        ship->upgrades.push_back(name);
    }
    void unfitAll() { ship->upgrades.clear(); }

    std::shared_ptr<playerControlled> ship;

private:
    std::vector<std::shared_ptr<upgrade>> fitted_;
};

}  // namespace game::testing
