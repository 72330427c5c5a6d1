// The queue of speech bubbles: creating bubbles and pauses, filling their placeholders, the intercom burst.
#include "game/ships/speech_queue.h"

#include "game/base/galactic_time.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/settings.h"
#include "game/ships/person.h"
#include "game/ships/player_ship.h"
#include "game/universe/star_system.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// A line of 20 characters lives 120 draws.
constexpr int32_t kDrawsPerCharacter = 6;

}  // namespace

// Each replacement works on the result of the one before. Text without an asterisk returns at
// once.
std::string fillBubblePlaceholders(std::string text) {
    if (text.find('*') == std::string::npos) return text;
    text = platform::replace(text, "*time*", galacticTime->getTime(0));
    // Without a player's ship, or once its system is gone, the system name becomes empty text.
    const auto at = yourShip ? yourShip->sys.lock() : nullptr;
    text = platform::replace(text, "*playersystem*", at ? at->name : "");
    if (text.find("*random_name*") != std::string::npos)
        text = platform::replace(text, "*random_name*", randomPersonName(1));
    return platform::replace(text, "*crim_total*", platform::intToText(you ? you->getTotalFines() : 0));
}

std::shared_ptr<speecher> speecher::Create(platform::ImagePtr image, std::string_view text,
                                           std::shared_ptr<station_person> person, int32_t frames) {
    // Life is counted from the raw text, so "*time*" always adds 36 draws, whatever it turns into.
    auto bubble = std::make_shared<speecher>();
    bubble->life = kDrawsPerCharacter * static_cast<int32_t>(text.size());
    bubble->txt = fillBubblePlaceholders(std::string(text));
    bubble->imag = std::move(image);
    bubble->frames = frames;
    bubble->droneSpeaking = std::move(person);
    speechQueue.add(bubble);
    // The test reads the bubble's member because `person` has been moved from by now.
    if (!bubble->droneSpeaking) playIntercomBurst();
    return bubble;
}

// It bypasses Create, so no burst sounds and the text stays empty; the length is in draws, not
// characters.
std::shared_ptr<speecher> speecher::createPause(int32_t length) {
    auto pause = std::make_shared<speecher>();
    pause->life = length;
    speechQueue.add(pause);
    return pause;
}

// Rand includes both ends, so 0 to 2 covers the three sounds.
void playIntercomBurst() {
    if (soundEffectsOn())
        platform::soundMixer().play(intercomSounds[static_cast<std::size_t>(platform::Rand(0, 2))]);
}

}  // namespace game
