// Cargo containers and suspect equipment: placing them, drawing them with their marker, and the analysis of
// suspect equipment.
#include "game/universe/debris.h"

#include "game/frontend/timed_texts.h"
#include "game/shell/draw_text.h"
#include "game/shell/frame_loop.h"
#include "game/shell/geometry.h"
#include "game/shell/input_sampling.h"
#include "game/shell/resources.h"
#include "game/ships/player_ship.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr int32_t kAnalysisMillis = 5000;
constexpr double kTowDistance = 78;  // units behind the towing ship

// The particle that is `object`, as the shared reference a target needs; null when it left the list.
template <class T>
std::shared_ptr<T> particleOf(const T& object) {
    for (const auto& p : particleList)
        if (p.get() == &object) return std::static_pointer_cast<T>(p);
    return nullptr;
}

}  // namespace

void cargoContainer::place(const std::shared_ptr<cargoContainer>& made, float atX, float atY) {
    made->x = atX;
    made->y = atY;
    made->lifeTime = made->maxLife = -1;  // never expires
    made->dead = 0;
    made->rotspeed = 0;
    made->size = 1;
    made->name = "CARGO CONTAINER";
    particleList.add(made);
}

std::shared_ptr<cargoContainer> cargoContainer::Create(float atX, float atY, int32_t) {
    auto made = std::make_shared<cargoContainer>();
    place(made, atX, atY);
    return made;
}

void cargoContainer::Draw() {
    if (beingTowed != 0 && yourShip) {
        x = yourShip->x + platform::cosDeg(yourShip->angle - 180) * kTowDistance;
        y = yourShip->y + platform::sinDeg(yourShip->angle - 180) * kTowDistance;
    }
    const auto at = toScreenPixel(x, y);
    platform::setBlend(platform::kAlphaBlend);
    if (yourShip && yourShip->slowing_down_due_to_nebula != 0) platform::setColor(109, 54, 37);
    else platform::setColor(255, 255, 255);
    platform::setScale(size, size);
    platform::setRotation(rotangel);
    platform::setAlpha(1);
    platform::drawImage(containersImage, at.x, at.y, index);
    platform::setScale(1, 1);
    platform::setRotation(0);
    if (mouseHit1 != 0 && mouseInRect(at.x - 5, at.y - 5, 10, 10) != 0 && yourShip)
        if (const auto self = particleOf(*this)) yourShip->targetObject(self, 0);

    const int32_t now = platform::millisecs();
    platform::setColor(255, 255, 255);
    platform::setRotation(static_cast<float>(now / 12));
    platform::setAlpha(static_cast<float>(0.2 + platform::sinDeg(now / 4) * 0.3));
    platform::setBlend(platform::kLightBlend);
    platform::drawImage(selectedHudImage, at.x, at.y);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setRotation(0);
}

std::shared_ptr<specialEquipment> specialEquipment::Create(float atX, float atY, int32_t) {
    auto made = std::make_shared<specialEquipment>();
    place(made, atX, atY);
    made->index = platform::Rand(0, 3);
    made->name = "SUSPECT EQUIPMENT";
    return made;
}

void specialEquipment::removeAll() {
    for (const auto& p : particleList.snapshot())
        if (p->kind == ParticleKind::specialEquipment) particleList.remove(p);
}

void specialEquipment::clickedOn() {
    if (analysisPending == 1) {
        postInformation("Please wait for analysis on previous suspect equipment. Try again after the results have "
                        "come in.",
                        1, 0);
        return;
    }
    waitTime = platform::millisecs();
    postInformation("Sending received information back to the walker base for analysis. Please wait.", 1, 0);
    analysisPending = 1;
}

void specialEquipment::update() {
    cargoContainer::update();
    if (waitTime == 0 || platform::millisecs() - waitTime <= kAnalysisMillis) return;
    waitTime = 0;
    if (theOne != 0) {
        postInformation("Yes. that's the right one. Bring it back here immediately.", 1, 0);
        name = "REQUIRED EQUIPMENT";
    } else {
        postInformation("We've analysed the equipment. That's not it. Keep looking.", 1, 0);
        name = "TESTED EQUIPMENT";
    }
    analysisPending = 0;
}

void specialEquipment::Draw() {
    cargoContainer::Draw();
    const auto at = toScreenPixel(x, y);
    const std::string shown = platform::upper(name);
    drawShadowText(shown, at.x - static_cast<float>(platform::textWidth(shown) / 2), at.y - 12);
}

}  // namespace game
