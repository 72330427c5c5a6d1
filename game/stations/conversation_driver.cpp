// The conversation driver: each frame it runs the first queued conversation behind a darkening of the screen.
// A scripted conversation speaks its start entry, shows its bubbles one at a time and then its reply menu;
// small talk lets the player character and a station person chat on their own.
#include "game/stations/conversation_driver.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "game/base/hud_sounds.h"
#include "game/ui_kit/widgets.h"
#include "game/base/diagnostics.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/resources.h"
#include "game/stations/conversations.h"
#include "game/stations/interior_figures.h"
#include "game/ships/person.h"
#include "game/ships/small_talk.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace game {

namespace {

constexpr float kFadeTarget = 0.15f;
constexpr int32_t kReplyRowHeight = 20;

// The stop button of a conversation with a station person, centred 200 pixels above the bottom edge; true when
// it is clicked or Escape is hit.
bool stopButtonPressed(const std::string& caption) {
    const int32_t width = platform::graphicsWidth();
    const int32_t height = platform::graphicsHeight();
    const int32_t buttonWidth = buttonBackImage ? buttonBackImage->width() : 0;
    const int32_t buttonHeight = buttonBackImage ? buttonBackImage->height() : 0;
    const int32_t x = width / 2 - buttonWidth / 2;
    const int32_t y = height - 200;
    const int32_t over = drawImageButton(negativeImage, x, y, 1, "");
    const int32_t boxWidth = platform::textWidth(caption) + 20;
    platform::setColor(0, 0, 0);
    drawTextBox(width / 2 - boxWidth / 2, y + buttonHeight + 4, boxWidth, 18, caption, 0, 0, 0, 1);
    platform::setColor(255, 255, 255);
    return (over != 0 && mouseHit1 != 0) || takeKeyHit(platform::key::kEscape) != 0;
}

void drawCornerHint(const std::string& text, int32_t fromBottom) {
    drawShadowText(text, static_cast<float>(platform::graphicsWidth() - 175),
                   static_cast<float>(platform::graphicsHeight() - fromBottom));
}

// Runs the lines in order with the given passes until one of them ends the conversation.
void runLines(topic& t, const platform::TextList& lines, bool speech, bool commands) {
    for (const std::string& line : lines) {
        if (speech) t.runScript(line, 1);
        if (commands && t.runScript(line, 0) == -1) return;
        if (!topicQueue.contains(&t)) return;  // ended by its own command
    }
}

}  // namespace

void resetConversationFade() {
    conversationFadeAlpha = 0;
    conversationFadeTarget = kFadeTarget;
}

void clearConversationFade() {
    conversationFadeAlpha = 0;
    conversationFadeTarget = 0;
}

void updateConversations(int x, int y, int width, int height) {
    if (topicQueue.empty()) {
        conversationActive = 0;
        resetDrawing();
        drawFirstSpeechBubble();
        return;
    }
    const auto running = topicQueue.first();  // held: the frame may end it
    conversationActive = 1;
    running->alive = 1;
    if (platform::wrapSub(platform::millisecs(), running->started) <= running->time_to_start) return;
    conversationFadeAlpha += (conversationFadeTarget - conversationFadeAlpha) / 4;
    drawBlackOverScreen(conversationFadeAlpha);
    resetDrawing();
    running->update(x, y, width, height);
}

void topic::update(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/) {
    const auto self = shared_from_this();  // commands may take the topic off the queue
    if (freeForm != 0) {
        updateSmallTalk();
        return;
    }
    if (beenRun == 0) {
        runLines(*this, platform::TextList(mainScript), true, true);
        beenRun = 1;
        return;
    }
    if (!speechQueue.empty()) {
        lastSaid = speechQueue.first()->txt;
        drawFirstSpeechBubble();
        return;
    }
    if (chosen && runBackScript == 0) {
        runBackScript = 1;
        runLines(*this, platform::TextList(*chosen), false, true);
        if (!topicQueue.contains(this)) return;
    }
    drawReplyMenu();
}

void topic::pickReply(const choice& reply) {
    if (!drone) {
        playIntercomBurst();
        takeClick();
    }
    const auto script = reply.script;
    runLines(*this, platform::TextList(*script), true, false);
    chosen = script;
    runBackScript = 0;
}

void topic::drawReplyMenu() {
    const bool radio = !drone;
    int32_t rowY = 0;
    platform::setFont(bigFont);
    platform::setColor(255, 255, 255);
    if (radio) {
        drawShadowText(platform::upper("LINK ESTABLISHED WITH " + otherName()), 20, 125);
        rowY = 155;
    } else {
        drawShadowText(platform::upper("TALKING TO " + otherName()), 20, 20);
        platform::setFont(smallFont);
        platform::setAlpha(0.6f);
        drawWrappedTextBox(lastSaid, 20, 50, 700, 50, 0, 0);
        platform::setAlpha(1);
        rowY = 75;
    }
    platform::setFont(smallFont);

    int32_t listed = 0;
    std::vector<std::shared_ptr<choice>> picked;
    for (const auto& reply : choices.snapshot()) {
        if (reply->visible == 0) continue;
        ++listed;
        platform::setColor(120, 120, 120);
        const int32_t over = qButton(20, rowY, 15, 15, platform::intToText(listed), 0, 0, 0, 1);
        platform::setColor(255, 255, 255);
        drawShadowText(platform::upper(reply->txt), 45, static_cast<float>(rowY + 4));
        const bool keyed = listed <= 9 && keyHitThisFrame(platform::key::digit(listed)) != 0;
        if (keyed || (over != 0 && mouseHit1 != 0)) picked.push_back(reply);
        rowY += kReplyRowHeight;
    }
    for (const auto& reply : picked) pickReply(*reply);

    if (radio) {
        // Nothing left to say or pick: a radio conversation has no stop button, so it ends here.
        if (listed == 0 && speechQueue.empty()) clear();
        return;
    }
    if (stoppable != 0) {
        if (stopButtonPressed(platform::upper("STOP CONVERSATION WITH " + otherName()))) {
            stopTalking();
            clear();
            return;
        }
        drawCornerHint("ESC TO STOP CONVERSATION", 35);
    }
    drawCornerHint("CLICK TO SKIP DIALOG", 19);
}

namespace {

constexpr int32_t kTalkFreeAfter = 220;  // frames after a subject before a person may start another
constexpr int32_t kSmallTalkReach = 150;  // pixels between the figures before small talk ends

std::string fillSmallTalkLine(const std::string& line, const std::string& yourName, const std::string& yourJob,
                              const std::string& myJob) {
    std::string text = platform::replace(line, "*your_name*", yourName);
    text = platform::replace(text, "*your_job*", yourJob);
    return platform::replace(text, "*my_job*", myJob);
}

void ageSmallTalk(man& someone) {
    someone.convFACTS[kTalkSinceSubject] += 1;
    if (someone.goingToSAy != "silence") someone.convFACTS[kTalkDelay] -= 1;
    if (someone.convFACTS[kTalkSinceSubject] > kTalkFreeAfter) someone.convFACTS[kTalkSpoke] = 0;
}

// `speaker` may start a subject toward `listener` one frame in `oneIn`.
void maybeStartSubject(man& speaker, man& listener, int32_t oneIn) {
    if (platform::Rand(0, oneIn - 1) != 0) return;
    if (speaker.goingToSAy != "silence" || speaker.convFACTS[kTalkSpoke] != 0) return;
    chooseSmallTalk(speaker, listener);
    speaker.convFACTS[kTalkSinceSubject] = 0;
    listener.convFACTS[kTalkSpoke] = 2;
}

}  // namespace

void topic::updateSmallTalk() {
    conversationHold = 0;
    if (!speechQueue.empty()) {
        drawCurrentSpeechBubble();
        sayFade = 1.0f;
    }
    if (you && person) {
        ageSmallTalk(*you);
        ageSmallTalk(*person);
        maybeStartSubject(*you, *person, 171);
        if (you->goingToSAy != "silence" && you->convFACTS[kTalkDelay] < 1) {
            speecher::Create(nullptr, you->name + ": " + fillSmallTalkLine(you->goingToSAy, you->name, you->job, you->job),
                             playerPerson, 1, nullptr);
            you->goingToSAy = "silence";
        }
        maybeStartSubject(*person, *you, 201);
        if (person->goingToSAy != "silence" && person->convFACTS[kTalkDelay] < 1) {
            speecher::Create(nullptr,
                             person->name + ": " +
                                 fillSmallTalkLine(person->goingToSAy, person->name, "captain", person->job),
                             drone, 1, nullptr);
            person->goingToSAy = "silence";
        }
    }
    if (!drone) return;
    if (stoppable != 0) {
        if (stopButtonPressed("STOP RANDOM SPACE BANTER")) {
            playNegativeBeep();
            debugLog("stopping conversation");
            stopTalking();
            clear();
            return;
        }
        if (playerPerson && std::abs(drone->screenX() - playerPerson->x) > kSmallTalkReach) {
            playNegativeBeep();  // the player walked away
            stopTalking();
            clear();
            return;
        }
        drawCornerHint("ESC TO STOP BANTER", 35);
    }
    drawCornerHint("CLICK TO SKIP DIALOG", 19);
}

}  // namespace game
