// Speech bubbles: creating, pausing, drawing and ageing them, and the portraits of the people who speak.
#include "game/stations/speech_bubbles.h"

#include <algorithm>

#include "game/ships/hud_markers.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/galactic_time.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/player_ship.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// Turns queued texts into timed bubbles. speecher::Create and createPause put entries into
// speechQueue; the two draw functions at the end hand its first entry to Draw, which counts its
// life down and passes any text to drawRadio or drawOverFigure. Life is counted in draws, not
// milliseconds, so an entry does not age while nothing draws it. Draw itself takes a finished
// entry off the queue, which lets the next one start.
constexpr int32_t kDrawsPerCharacter = 6;
// Added to the opacity on each draw: from 0, a bubble is opaque after 25 draws.
constexpr float kFadeStep = 0.04f;
constexpr std::size_t kWideRadioText = 30;  // longer texts get the wide radio box

}  // namespace

std::string fillBubblePlaceholders(std::string text) {
    if (text.find('*') == std::string::npos) return text;
    text = platform::replace(text, "*time*", galacticTime->getTime(0));
    const auto at = yourShip ? yourShip->sys.lock() : nullptr;
    text = platform::replace(text, "*playersystem*", at ? at->name : "");
    if (text.find("*random_name*") != std::string::npos)
        text = platform::replace(text, "*random_name*", randomPersonName(1));
    return platform::replace(text, "*crim_total*", platform::intToText(you ? you->getTotalFines() : 0));
}

std::shared_ptr<speecher> speecher::Create(platform::ImagePtr image, std::string_view text,
                                           std::shared_ptr<station_person> person, int32_t frames,
                                           std::shared_ptr<smallShip> ship) {
    auto bubble = std::make_shared<speecher>();
    // Measured on the text as passed in, before the placeholders are filled: 40 characters give
    // 240 draws, however long the filled text is.
    bubble->life = kDrawsPerCharacter * static_cast<int32_t>(text.size());
    bubble->txt = fillBubblePlaceholders(std::string(text));
    bubble->imag = std::move(image);
    bubble->frames = frames;
    bubble->droneSpeaking = std::move(person);
    bubble->highlightShip = ship;
    speechQueue.add(bubble);
    // Flags the first HUD marker that targets the speaking ship; a ship without a marker still
    // gets its bubble.
    if (ship && secondaryHud) {
        for (const auto& marker : secondaryHud->items) {
            if (marker->target.get() != ship.get()) continue;
            marker->comms = 1;
            break;
        }
    }
    // Without a figure this is a radio message, which opens with an intercom sound; Draw uses the
    // same test to choose the layout.
    if (!bubble->droneSpeaking) playIntercomBurst();
    return bubble;
}

std::shared_ptr<speecher> speecher::createPause(int32_t length) {
    // txt stays empty, so Draw shows nothing and only counts life down, holding back the entries
    // behind it.
    auto pause = std::make_shared<speecher>();
    pause->life = length;
    speechQueue.add(pause);
    return pause;
}

void speecher::Draw(int32_t /*x*/, int32_t /*y*/, int32_t width, int32_t /*height*/) {
    // Tested before drawing, so an entry goes on the draw after its life ran out. drawOverFigure
    // sets the figure's talking flag again on each draw, so it is cleared here, where those draws
    // end.
    if (life <= 0) {
        if (droneSpeaking) droneSpeaking->talking = 0;
        speechQueue.remove(this);
        return;
    }
    if (mouseHit1 != 0) life = -1;  // skipped: gone on the next draw
    if (!txt.empty()) {
        // Clamped before the step, so fade settles at 1.04 instead of growing for the bubble's
        // whole life.
        fade = std::min(fade, 1.0f) + kFadeStep;
        platform::setAlpha(fade);
        if (droneSpeaking) drawOverFigure(width);
        else drawRadio();
    }
    --life;
    platform::setAlpha(1);
}

void speecher::drawRadio() {
    const int32_t halfWidth = txt.size() > kWideRadioText ? 200 : 100;
    const int32_t boxX = platform::graphicsWidth() / 2 - halfWidth;
    {
        // Holds the fade that Draw set; the backdrop uses its own fixed 0.48, then the fade is put
        // back for the outline, portrait and text.
        const float alpha = platform::currentDrawState().alpha;
        platform::setColor(0, 0, 0);
        platform::setAlpha(0.48f);
        platform::drawRect(static_cast<float>(boxX), 60, static_cast<float>(2 * halfWidth), 50);
        platform::setColor(255, 255, 255);
        platform::setAlpha(alpha);
        drawRectOutline(static_cast<float>(boxX), 60, static_cast<float>(2 * halfWidth), 50, 1);
    }
    if (imag) {
        const int32_t frame = frames == 1 ? 0 : drawFrame;
        drawImageClipped(imag, static_cast<float>(boxX + 5), 65, 0, 0, 50, 40, frame);
        if (frames > 1 && platform::Rand(1, 20) == 1) drawFrame = platform::Rand(0, frames - 1);  // the mouth moves
        drawWrappedText(txt, boxX + 50, 75, 2 * halfWidth - 60, 0);
    } else {
        drawWrappedText(txt, boxX + 15, 75, 2 * halfWidth, 0);
    }
}

void speecher::drawOverFigure(int32_t width) {
    station_person& figure = *droneSpeaking;
    const bool player = droneSpeaking == playerPerson;
    const int32_t screenWidth = platform::graphicsWidth();
    const int32_t playerX = playerPerson ? playerPerson->x : 0;
    const int32_t figureX = figure.screenX();
    if (toYourself == 0 && !player) figure.direction = figureX < playerX ? 1 : -1;  // turns to the player

    const std::string shown = platform::upper(txt);
    const int32_t textWidth = platform::textWidth(shown);
    // With a width of 300, text wider than 270 pixels is wrapped; anything narrower stays on one
    // line.
    const bool wrapped = textWidth > 0.9 * width;
    const int32_t half = wrapped ? width / 2 : textWidth / 2;
    int32_t left = 0;
    if (player) left = playerX - half;
    else if (figureX > 0 && figureX < screenWidth) left = figureX - half;
    // Inside the screen: a wrapped text by the bubble's width, one line so that it ends 5 pixels before the edge.
    left = std::max(0, std::min(left, screenWidth - (wrapped ? width : textWidth) - 5));
    const int32_t textY = figure.y - figure.h - 55;

    platform::setColor(100, 100, 100);
    platform::setAlpha(0.9f * fade);
    platform::drawRect(static_cast<float>(left - 10), static_cast<float>(textY - 10), static_cast<float>(width + 20),
                       50);
    // The line counts as the player's own when their name and a colon occur anywhere in it,
    // ignoring case.
    const bool playersOwnLine = you && platform::lower(txt).find(platform::lower(you->name) + ":") != std::string::npos;
    if (playersOwnLine) platform::setColor(204, 153, 5);
    else platform::setColor(255, 255, 255);
    platform::setAlpha(fade);
    if (wrapped) drawWrappedText(shown, left, textY, width, 0);
    else drawShadowText(shown, static_cast<float>(left), static_cast<float>(textY));
    platform::setColor(255, 255, 255);
    if (toYourself == 0) figure.talking = 1;
}

void drawFirstSpeechBubble() {
    if (speechQueue.empty()) return;
    const auto bubble = speechQueue.first();  // held: the draw may take it off the queue
    const int32_t textWidth = platform::textWidth(platform::upper(bubble->txt));
    const int32_t width = textWidth < 260 ? textWidth + 15 : 300;
    bubble->Draw(platform::graphicsWidth() / 2 - 150, 70, width, 160);
}

void drawCurrentSpeechBubble() {
    if (speechQueue.empty()) return;
    const auto bubble = speechQueue.first();
    // Each call takes one off life, so a frame that ran both draw functions would age the bubble
    // twice.
    bubble->Draw(platform::graphicsWidth() / 2 - 150, 70, 300, 160);
}

void playIntercomBurst() {
    if (soundEffectsOn())
        platform::soundMixer().play(intercomSounds[static_cast<std::size_t>(platform::Rand(0, 2))]);
}

}  // namespace game
