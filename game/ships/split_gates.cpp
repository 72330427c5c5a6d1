// Split gates as the player's ship meets them: the HUD mark of a gate the split signature reader picks up.
#include "game/ships/split_gates.h"

#include "game/base/geometry.h"
#include "game/ships/hud_markers.h"
#include "game/ships/player_ship.h"

namespace game {

namespace {

constexpr int32_t kSplitSignatureRange = 24000;  // units within which the reader picks up a gate

}  // namespace

std::shared_ptr<hyperSpaceGate> openSplitGate(int32_t x, int32_t y, const std::string& shipName) {
    auto gate = openHyperSpaceGate(x, y, shipName);
    if (yourShip && yourShip->hasUpgrade("SPLIT SIGNIATURE READER") != 0 &&
        getDistance(x, y, yourShip->x, yourShip->y) < kSplitSignatureRange)
        hud_item::Create(secondaryHud, gate, 1, 380);
    return gate;
}

void updateSplitGates() {
    const PlayerView player = playerView();
    hyperSpaceGateList.sweep([&player](hyperSpaceGate& gate) {
        if (gate.update(player)) return true;
        if (secondaryHud) secondaryHud->deleteHudItem(&gate);
        return false;
    });
}

}  // namespace game
