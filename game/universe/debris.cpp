// Debris pieces, cargo containers and suspect equipment: making and loading debris, its life and drawing;
// placing containers, drawing them with their marker, and the analysis of suspect equipment.
#include "game/universe/debris.h"

#include "game/ui_kit/timed_texts.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/geometry.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/base/goods_table.h"
#include "game/universe/junk.h"
#include "game/universe/nebulae.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr int32_t kAnalysisMillis = 5000;
constexpr float kLoadedSize = 0.6f;  // drawing scale of a loaded debris piece
constexpr double kTowDistance = 78;  // units behind the towing ship

// Marks the piece loaded, with a new life drawn between the two and the larger drawing scale of flotsam.
void loadPiece(TExplosionBit& piece, int32_t lowestLife, int32_t highestLife) {
    piece.containsCargo = 1;
    // Both fields take the same draw, so loading a piece restarts its countdown whatever was left
    // of the old one.
    piece.lifeTime = piece.maxLife = platform::Rand(lowestLife, highestLife);
    piece.dead = 0;
    piece.size = kLoadedSize;
}

}  // namespace

// ---- Debris pieces ----

std::shared_ptr<TExplosionBit> TExplosionBit::Create(float atX, float atY, int32_t) {
    auto made = makeParticle<TExplosionBit>();
    made->x = atX;
    made->y = atY;
    made->lifeTime = made->maxLife = platform::Rand(80, 200);
    made->dead = 0;
    made->rotspeed = static_cast<float>(platform::Rnd(-4, 4));
    // One piece in four draws its spin again from the wider range, so a few tumble much faster
    // than the rest.
    if (platform::Rand(1, 4) == 1) made->rotspeed = static_cast<float>(platform::Rnd(-17, 17));
    made->depth = platform::Rand(1, 5);
    made->size = static_cast<float>(platform::Rnd(0.09, 0.3));
    made->bitFrame = platform::Rand(0, 14);
    made->a = 1;
    made->a2 = static_cast<float>(platform::Rnd(0.6, 1));
    const double direction = platform::Rnd(0, 360);
    // Units per frame, as update adds the velocity once a call: even 200 frames at 0.02 carry a
    // piece only 4 units.
    const double speed = platform::Rnd(0.01, 0.02);
    made->xvel = platform::cosDeg(direction) * speed;
    made->yvel = platform::sinDeg(direction) * speed;
    particleList.add(made);
    return made;
}

void TExplosionBit::nowContains(int32_t index, int32_t amount, const std::string& upgrade) {
    // An upgrade leaves whichCargo and howMuchCargo as they were (0 in a new piece), so a
    // non-empty upgradeName is what tells the two kinds of load apart.
    if (upgrade.empty()) {
        whichCargo = index;
        howMuchCargo = amount;
        loadPiece(*this, 780, 1350);
    } else {
        upgradeName = upgrade;
        loadPiece(*this, 880, 1550);
    }
}

void TExplosionBit::containCargo(std::span<const int32_t> hold) {
    for (int32_t good = 0; good < kGoodCount && good < static_cast<int32_t>(hold.size()); ++good) {
        const int32_t tonnes = hold[static_cast<size_t>(good)];
        // Each later winner overwrites the earlier one, which favours goods further down the
        // table. With two goods aboard, the second is carried with a chance of 20%, the first with
        // 16% (1/5 times 4/5), and 64% of pieces stay empty.
        if (tonnes <= 0 || platform::Rand(1, 5) != 1) continue;
        whichCargo = good;
        howMuchCargo = platform::Rand(1, tonnes);
        loadPiece(*this, 780, 1350);
    }
}

void TExplosionBit::update() {
    if (lifeTime >= 0) --lifeTime;
    if (lifeTime == 0) dead = 1;
    if (containsCargo != 0) a = 1;
    else a = maxLife > 0 ? a2 / static_cast<float>(maxLife) * static_cast<float>(lifeTime) : 0;
    if (dead == 0) {
        x += xvel;
        y += yvel;
        rotangel += rotspeed;
        return;
    }
    // Reached only by a dead piece, which no longer moves. Nothing here takes it out of
    // particleList; update just marks it and leaves the smoke.
    TParticle_Smoke::Create(static_cast<float>(x), static_cast<float>(y), 1);
}

bool TExplosionBit::Draw(const PlayerView& player) {
    const auto at = toScreenPixel(x, y);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(a);
    platform::setColor(cr, cg, cb);
    platform::setScale(static_cast<float>(size * zoom), static_cast<float>(size * zoom));
    platform::setRotation(rotangel);
    if (containsCargo != 0 || !upgradeName.empty()) {
        // Replaces the faded alpha set above, so a loaded piece is drawn fully opaque.
        platform::setAlpha(1);
        drawImageIfVisible(flotsamImage, at.x, at.y);
    } else {
        drawImageIfVisible(junkAnimImage, at.x, at.y, bitFrame);
    }
    platform::setScale(1, 1);
    platform::setRotation(0);
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    // The clickable square is 10 pixels wide around the screen position at any zoom, however large
    // the picture is drawn. Empty pieces never report a click.
    return containsCargo != 0 && mouseHit1 != 0 && mouseInRect(at.x - 5, at.y - 5, 10, 10) != 0 && player.present;
}

// ---- Containers ----

void cargoContainer::place(const std::shared_ptr<cargoContainer>& made, float atX, float atY) {
    // Common to both Create functions, which differ in the type they make. The piece is already in
    // particleList on return, and specialEquipment then overwrites the name given here.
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
    auto made = makeParticle<cargoContainer>();
    place(made, atX, atY);
    return made;
}

bool cargoContainer::Draw(const PlayerView& player) {
    if (beingTowed != 0 && player.present) {
        // Straight behind the ship: at angle 0 the container sits at player.x - 78 and the same y.
        // This must come before toScreenPixel, or the picture, marker and click square would lag
        // behind the tow.
        x = player.x + platform::cosDeg(player.angle - 180) * kTowDistance;
        y = player.y + platform::sinDeg(player.angle - 180) * kTowDistance;
    }
    const auto at = toScreenPixel(x, y);
    platform::setBlend(platform::kAlphaBlend);
    if (playerInNebula != 0) platform::setColor(109, 54, 37);
    else platform::setColor(255, 255, 255);
    platform::setScale(static_cast<float>(size * zoom), static_cast<float>(size * zoom));
    platform::setRotation(rotangel);
    platform::setAlpha(1);
    platform::drawImage(containersImage, at.x, at.y, index);
    platform::setScale(1, 1);
    platform::setRotation(0);
    const bool clicked = mouseHit1 != 0 && mouseInRect(at.x - 5, at.y - 5, 10, 10) != 0 && player.present;

    const int32_t now = platform::millisecs();
    platform::setColor(255, 255, 255);
    // One degree every 12 ms, a full turn in 4320 ms, while the alpha below pulses every 1440 ms.
    // The scale is back at 1 by now, so the marker does not shrink or grow with zoom.
    platform::setRotation(static_cast<float>(now / 12));
    platform::setAlpha(static_cast<float>(0.2 + platform::sinDeg(now / 4) * 0.3));
    platform::setBlend(platform::kLightBlend);
    platform::drawImage(selectedHudImage, at.x, at.y);
    platform::setBlend(platform::kAlphaBlend);
    platform::setAlpha(1);
    platform::setRotation(0);
    return clicked;
}

std::shared_ptr<specialEquipment> specialEquipment::Create(float atX, float atY, int32_t) {
    auto made = makeParticle<specialEquipment>();
    place(made, atX, atY);
    // Picks one of four frames of the container strip. The frame has no bearing on theOne, which
    // stays 0 here, so a piece is answered as wrong unless theOne is set afterwards.
    made->index = platform::Rand(0, 3);
    made->name = "SUSPECT EQUIPMENT";
    return made;
}

void specialEquipment::removeAll() {
    for (const auto& p : particleList.snapshot())
        if (p->kind == ParticleKind::specialEquipment) particleList.remove(p);
}

void specialEquipment::clickedOn() {
    // The flag is shared by all pieces while waitTime belongs to one, so only a single analysis
    // runs at a time. Clicking the piece under analysis again gets the same refusal and does not
    // restart its wait.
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
    // The counter is a 32-bit number that can wrap round, hence wrapSub instead of a plain minus.
    // An analysis started at 10000 still waits at 15000 and is answered from 15001 on.
    if (waitTime == 0 || platform::wrapSub(platform::millisecs(), waitTime) <= kAnalysisMillis) return;
    // Back to 0 so that the answer is given once and not again on each following frame.
    waitTime = 0;
    if (theOne != 0) {
        postInformation("Yes. that's the right one. Bring it back here immediately.", 1, 0);
        name = "REQUIRED EQUIPMENT";
    } else {
        postInformation("We've analysed the equipment. That's not it. Keep looking.", 1, 0);
        name = "TESTED EQUIPMENT";
    }
    // Lets clickedOn accept the next piece.
    analysisPending = 0;
}

bool specialEquipment::Draw(const PlayerView& player) {
    // Runs first because it moves a towed piece; the position is worked out again afterwards so
    // that the name follows it.
    const bool clicked = cargoContainer::Draw(player);
    const auto at = toScreenPixel(x, y);
    // Upper-cased before measuring, so the width used for centring is that of the text really
    // drawn.
    const std::string shown = platform::upper(name);
    drawShadowText(shown, at.x - static_cast<float>(platform::textWidth(shown) / 2), at.y - 12);
    return clicked;
}

}  // namespace game
