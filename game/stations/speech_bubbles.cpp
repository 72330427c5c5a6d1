// Drawing speech bubbles: the first bubble of the queue, over its figure's head or as a radio box with the
// speaker's portrait, aged by one draw each time it is drawn.
#include "game/stations/speech_bubbles.h"

#include <algorithm>

#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/ships/speech_queue.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr float kFadeStep = 0.04f;
constexpr std::size_t kWideRadioText = 30;  // longer texts get the wide radio box

void drawRadio(speecher& bubble) {
    const int32_t halfWidth = bubble.txt.size() > kWideRadioText ? 200 : 100;
    const int32_t boxX = platform::graphicsWidth() / 2 - halfWidth;
    {
        const float alpha = platform::currentDrawState().alpha;
        platform::setColor(0, 0, 0);
        platform::setAlpha(0.48f);
        platform::drawRect(static_cast<float>(boxX), 60, static_cast<float>(2 * halfWidth), 50);
        platform::setColor(255, 255, 255);
        platform::setAlpha(alpha);
        drawRectOutline(static_cast<float>(boxX), 60, static_cast<float>(2 * halfWidth), 50, 1);
    }
    if (bubble.imag) {
        const int32_t frame = bubble.frames == 1 ? 0 : bubble.drawFrame;
        drawImageClipped(bubble.imag, static_cast<float>(boxX + 5), 65, 0, 0, 50, 40, frame);
        if (bubble.frames > 1 && platform::Rand(1, 20) == 1) bubble.drawFrame = platform::Rand(0, bubble.frames - 1);  // the mouth moves
        drawWrappedText(bubble.txt, boxX + 50, 75, 2 * halfWidth - 60, 0);
    } else {
        drawWrappedText(bubble.txt, boxX + 15, 75, 2 * halfWidth, 0);
    }
}


void drawOverFigure(speecher& bubble, int32_t width) {
    station_person& figure = *bubble.droneSpeaking;
    const bool player = bubble.droneSpeaking == playerPerson;
    const int32_t screenWidth = platform::graphicsWidth();
    const int32_t playerX = playerPerson ? playerPerson->x : 0;
    const int32_t figureX = figure.screenX();
    if (bubble.toYourself == 0 && !player) figure.direction = figureX < playerX ? 1 : -1;  // turns to the player

    const std::string shown = platform::upper(bubble.txt);
    const int32_t textWidth = platform::textWidth(shown);
    const bool wrapped = textWidth > 0.9 * width;
    const int32_t half = wrapped ? width / 2 : textWidth / 2;
    int32_t left = 0;
    if (player) left = playerX - half;
    else if (figureX > 0 && figureX < screenWidth) left = figureX - half;
    // Inside the screen: a wrapped text by the bubble's width, one line so that it ends 5 pixels before the edge.
    left = std::max(0, std::min(left, screenWidth - (wrapped ? width : textWidth) - 5));
    const int32_t textY = figure.y - figure.h - 55;

    platform::setColor(100, 100, 100);
    platform::setAlpha(0.9f * bubble.fade);
    platform::drawRect(static_cast<float>(left - 10), static_cast<float>(textY - 10), static_cast<float>(width + 20),
                       50);
    const bool playersOwnLine = you && platform::lower(bubble.txt).find(platform::lower(you->name) + ":") != std::string::npos;
    if (playersOwnLine) platform::setColor(204, 153, 5);
    else platform::setColor(255, 255, 255);
    platform::setAlpha(bubble.fade);
    if (wrapped) drawWrappedText(shown, left, textY, width, 0);
    else drawShadowText(shown, static_cast<float>(left), static_cast<float>(textY));
    platform::setColor(255, 255, 255);
    if (bubble.toYourself == 0) figure.talking = 1;
}

// Draws the bubble once and ages it by one draw; a bubble whose life is over leaves speechQueue instead. The
// width is used by a figure's bubble only; a radio bubble places itself.
void drawBubble(speecher& bubble, int32_t width) {
    if (bubble.life <= 0) {
        if (bubble.droneSpeaking) bubble.droneSpeaking->talking = 0;
        speechQueue.remove(&bubble);
        return;
    }
    if (mouseHit1 != 0) bubble.life = -1;  // skipped: gone on the next draw
    if (!bubble.txt.empty()) {
        bubble.fade = std::min(bubble.fade, 1.0f) + kFadeStep;
        platform::setAlpha(bubble.fade);
        if (bubble.droneSpeaking) drawOverFigure(bubble, width);
        else drawRadio(bubble);
    }
    --bubble.life;
    platform::setAlpha(1);
}

}  // namespace

void drawFirstSpeechBubble() {
    if (speechQueue.empty()) return;
    const auto bubble = speechQueue.first();  // held: the draw may take it off the queue
    const int32_t textWidth = platform::textWidth(platform::upper(bubble->txt));
    const int32_t width = textWidth < 260 ? textWidth + 15 : 300;
    drawBubble(*bubble, width);
}

void drawCurrentSpeechBubble() {
    if (speechQueue.empty()) return;
    const auto bubble = speechQueue.first();
    drawBubble(*bubble, 300);
}

}  // namespace game
