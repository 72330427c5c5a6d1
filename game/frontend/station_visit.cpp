// The station interior visit: arrival, the frame of its loop, the player's interactions and leaving.
#include "game/frontend/station_visit.h"

#include <cmath>
#include <cstdlib>

#include "game/frontend/cockpit.h"
#include "game/base/hud_sounds.h"
#include "game/frontend/menus.h"
#include "game/ui_kit/notifications.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/timed_texts.h"
#include "game/frontend/tutorial.h"
#include "game/ui_kit/widgets.h"
#include "game/stations/countdown_timers.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/galactic_time.h"
#include "game/base/graphics_mode.h"
#include "game/base/input_sampling.h"
#include "game/base/session.h"
#include "game/base/music.h"
#include "game/base/name_helpers.h"
#include "game/base/resources.h"
#include "game/base/saved_game_values.h"
#include "game/stations/save_game_writing.h"
#include "game/base/screenshot.h"
#include "game/base/settings.h"
#include "game/ships/duty_tasks.h"
#include "game/ships/player_ship.h"
#include "game/ships/space_battles.h"
#include "game/ships/wanted_list.h"
#include "game/stations/bio_reader.h"
#include "game/stations/conversation_driver.h"
#include "game/stations/conversations.h"
#include "game/stations/generated_conversations.h"
#include "game/stations/interior_figures.h"
#include "game/frontend/loading_screen.h"
#include "game/stations/missions.h"
#include "game/ships/person.h"
#include "game/base/pick_random_file.h"
#include "game/stations/police_fines_dialogue.h"
#include "game/ships/station.h"
#include "game/frontend/station_computer.h"
#include "game/stations/story_director.h"
#include "game/universe/body.h"
#include "game/universe/factions.h"
#include "game/universe/star_system.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/maths.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// Carries a docked player's stay in a station interior. The constructor starts the sounds, builds
// the scene and sets autosaved to 1. step then runs one frame: it samples input, updates the
// figures, picks the one the player faces, lets interact act on it, and draws the scene and HUD.
// Its result stays true while autosaved is 1; Enter in the exit zone sets it to 0, after which
// leave releases the scene and undocks the ship. The view scrolls with the player, so a figure
// stands on screen at its x minus the player's x.
constexpr int32_t kLeftEnd = 37;
// Reach of an interaction in pixels, tested with a strict less-than: 49 is near, 50 is not.
constexpr int32_t kNear = 50;
const char* const kTicketFrame = "data/stations/backgrounds/ticker.png";

bool stationHumOn() { return settingsInts[kSettingStationHum] != 0; }
bool stationChatterOn() { return settingsInts[kSettingStationChatter] != 0; }

// Plays a sound file at the volume; 0 when it cannot be loaded.
platform::ChannelId playFile(const std::string& file, bool loop, float volume) {
    // The volume goes on between cue and resume, so the sound is already at its level when it is
    // set running.
    const auto sound = platform::loadSound(file, loop);
    if (!sound) return 0;
    const platform::ChannelId channel = platform::soundMixer().cue(sound);
    platform::soundMixer().setVolume(channel, volume);
    platform::soundMixer().resume(channel);
    return channel;
}

// Pauses or resumes a looping channel by its setting.
void followSetting(platform::ChannelId channel, bool on) {
    // Channel 0 means no sound was started, so there is nothing to pause or resume.
    if (channel == 0) return;
    if (on) platform::soundMixer().resume(channel);
    else platform::soundMixer().pause(channel);
}

// Decides who can become hoverPerson. A figure whose position is not in this list is passed over
// by chooseHoverPerson, so it gets no label and cannot be talked to.
bool facesAnyone(const station_person& figure) {
    for (const char* role : {"bar droid", "well special", "special", "police", "normal", "console", "taoist", "boss"})
        if (figure.position == role) return true;
    return false;
}

// The first planet of the station's system whose stations include it.
std::shared_ptr<planet> planetOf(const station& at) {
    // The station holds its system weakly, so the lock can fail; the caller then gets null, and
    // drawStationLabel leaves the planet out.
    const auto here = at.sys.lock();
    if (!here) return nullptr;
    for (const auto& candidate : here->planets) {
        // The system's list may hold bodies that are not planets, for which the cast gives null.
        // The station is looked up by its address, not by its name.
        auto orbited = std::dynamic_pointer_cast<planet>(candidate);
        if (orbited && orbited->stats && orbited->stats->contains(&at)) return orbited;
    }
    return nullptr;
}

void startConversation(const std::string& file, const std::shared_ptr<station_person>& figure) {
    topic::Create(file, nullptr, figure, "none", 0, -1, 0);
}

}  // namespace

// Order matters here: the arrival sound is picked before the generator is seeded from the
// station's name, the scene and ticker are made from that seed, and the clock seeds it again at
// the end.
StationVisit::StationVisit(std::shared_ptr<station> at) : at_(std::move(at)) {
    platform::setAlpha(1);
    platform::setColor(255, 255, 255);
    showLoadingScreen("");
    platform::sleepMillisecs(1500);

    // Slot 0 is the arrival sound, 1 the hum and 2 the crowd's chatter. step steers slots 1 and 2
    // by their settings, and leave stops them.
    stationChannels = {};
    stationChannels[0] = playFile("data/sounds/station/loaded" + platform::intToText(platform::Rand(1, 4)) + ".ogg",
                                  false, soundEffectsOn() ? 0.6f : 0.0f);
    // A failed autosave (a full disk, a folder that cannot be written) leaves the previous one; the player is told
    // why.
    std::string whyNotSaved;
    // The conditions run left to right, so a player with active missions or a ship without a
    // nearest station gets neither an autosave nor the message; that appears after a failed write.
    if (yourShip && yourShip->nearestStation.lock() && !playerHasActiveMissions() &&
        !writeSaveGame("save\\autosave.2961", &whyNotSaved))
        postInformation("The game could not be autosaved (" + whyNotSaved + "): the previous autosave is kept", 1, 0);
    // Set whether or not a save was written, because step returns true while this is 1: it is what
    // keeps the visit going.
    autosaved = 1;

    // Seeding from the name makes the draws that follow repeat for the same station, so its
    // interior does not change at random between visits.
    platform::seedRandom(seedFromString(at_->name));
    platform::flushKeys();
    clearKeyHits();
    takeAllClicks();
    if (stationHumOn()) stationChannels[1] = playFile("data/sounds/station/turbine/rumble1.ogg", true, 1.0f);
    const std::size_t crowd = at_->population.size();
    // The population picks the folder: 3 people give quiet, 4 to 7 medium, 8 or more loud.
    const char* chatter = crowd < 4   ? "data/sounds/station/quiet"
                          : crowd < 8 ? "data/sounds/station/medium"
                                      : "data/sounds/station/loud";
    // The file is picked even with the chatter switched off, so the setting does not alter how
    // many numbers are drawn from the seeded sequence before the scene is built.
    const auto chatterSound = platform::loadSound(pickRandomFile(chatter), true);
    if (chatterSound && stationChatterOn()) {
        stationChannels[2] = platform::soundMixer().cue(chatterSound);
        platform::soundMixer().setVolume(stationChannels[2], 0.5f);
        platform::soundMixer().resume(stationChannels[2]);
    }

    cast_ = buildStationScene(*at_);
    lastStep_ = platform::millisecs();

    // Seeded a second time so that the ticker's one-in-three roll does not depend on how many
    // numbers building the scene used up.
    platform::seedRandom(seedFromString(at_->name));
    rearmLoadingScreen();
    if (platform::Rand(1, 3) == 1) {
        ticker_.picture = makeStationTicker(*at_);
        ticker_.frame = platform::loadImage(kTicketFrame);
    }
    planet_ = planetOf(*at_);
    // The count goes up with each showing, so starting from 0 the hint appears on four arrivals
    // and then no more.
    if (interactHintCount < 4) {
        texty::Create("Press enter to interact", 20, 60, 10000, 255, 255, 255, 0, 0, 0);
        ++interactHintCount;
    }
    announcements_.lastTime = platform::millisecs();
    announcements_.delay = platform::Rand(40, 120);
    // The wanted board drifts once a visit, drawing on from the station's seed.
    wantedList.jiggle(0, 0);
    // From here on the draws vary from visit to visit. This has to stay below the seeded work
    // above, or the station would lose its fixed look.
    platform::seedRandom(platform::millisecs());
    platform::setClsColor(0, 0, 0);
}

// Picks the nearest figure on the side the player faces. It sets hoverPerson but does not clear it
// when nobody qualifies, so step empties it beforehand.
void StationVisit::chooseHoverPerson() {
    const int32_t px = playerPerson->x;
    int32_t best = -1;
    for (const auto& figure : stationPeople.snapshot()) {
        if (figure == playerPerson || !facesAnyone(*figure)) continue;
        int32_t distance;
        // The player stands on screen at px and a figure at its x minus px. The 20 pixels let
        // someone just behind the player count too: facing left at px 200, a figure at x 410 is 10
        // pixels to the right, yet 410 - 20 - 200 = 190 lies below 200 and passes with distance
        // 10.
        if (playerPerson->direction == -1) {
            if (figure->x - 20 - px >= px) continue;
            distance = static_cast<int32_t>(std::abs(px - (figure->x - 20 - px)));
        } else {
            if (figure->x + 20 - px <= px) continue;
            distance = static_cast<int32_t>(std::abs(px - (figure->x + 20 - px)));
        }
        // -1 marks that nobody has been found yet. With equal distances the earlier figure in the
        // snapshot stays chosen.
        if (best < 0 || distance < best) {
            best = distance;
            hoverPerson = figure;
        }
    }
}

// Animates the officer while the player is past the threshold; it must be called frame after
// frame. Here idle holds the time the hand went up, not a flag: frame 1 shows for 3000 ms, then
// one call lowers the hand and clears idle, and the next call starts again.
void StationVisit::raiseHand(station_person& officer, int32_t threshold) {
    if (playerPerson->x > threshold) {
        const int32_t now = platform::millisecs();
        if (officer.idle == 0) officer.idle = now;
        if (platform::wrapSub(now, officer.idle) < 3000) {
            officer.frame = 1;
        } else {
            officer.frame = 0;
            officer.idle = 0;
        }
    } else {
        officer.frame = 0;
        officer.idle = 0;
        officer.talking = 0;
    }
}

// Runs in each frame the player is near the officer, without waiting for Enter, because it also
// moves the walking limit and the raised hand. The ordinary talks and the fines test enterHit_
// themselves.
void StationVisit::talkToOfficer(station_person& officer, int32_t /*distance*/) {
    speechQueue.clear();
    const int32_t px = playerPerson->x;
    if (cast_.walkerBase && officer.position == "taoist") {
        // The taoist's scene is open while this value is 0 or 1. Setting it to 2 below makes later
        // calls return here, so the conversation does not start over.
        if (storyVars[20] != 0 && storyVars[20] != 1) return;
        walkLimit_ = 180;
        // A player past 175 is put back at 174 before the conversation begins, and the walking
        // limit widens from 180 to 785 once it has been started.
        if (px > 175) {
            playerPerson->x = 174;
            if (officer.talking == 0)
                if (auto t = topic::Create(officer.convoFile, nullptr, cast_.officer, "none", 0, -1, 0))
                    t->unableToStop();
            storyVars[20] = 2;
            officer.talking = 1;
            officer.important = 0;
            walkLimit_ = 785;
        } else {
            officer.idle = 0;
            officer.talking = 0;
        }
        return;
    }
    // This story scene starts by itself when the player comes near. It stops the missions and
    // makes the officer's own file freeform, which also removes the underline from his label.
    if (storyVars[kStoryStage] == 2) {
        raiseHand(officer, 175);
        stopAllMissions();
        if (auto t = topic::Create("data/scripts/police/stolenship.ovl", nullptr, cast_.officer, "none", 0, -1, 0))
            t->unableToStop();
        officer.convoFile = "freeform";
        storyVars[1] = 0;
        dockedYet = -1;
        policeOfficerPresent = 1;
        walkLimit_ = 785;
        return;
    }
    if (policeOfficerPresent == 0) return;
    // With a criminal record the player can walk no further right than about 195, and the hand
    // goes up past 185. The limit is a member and outlives the frame: it widens to 785 when this
    // method runs again with the record empty.
    if (you && !you->crim_record.empty()) {
        walkLimit_ = 195;
        raiseHand(officer, 185);
        if (enterHit_ != 0) startPoliceFinesConversation(cast_.officer);
    } else {
        walkLimit_ = 785;
        if (enterHit_ != 0) startConversation(pickRandomFile("data/scripts/police/general"), cast_.officer);
    }
}

// Handles figures that interact has not dealt with itself. The first half keeps the bio scan in
// step with distance and runs without Enter; the second half starts a talk and needs both Enter
// and nearness.
void StationVisit::talkToFigure(const std::shared_ptr<station_person>& figure, int32_t distance) {
    const bool near = distance < kNear;
    if (near && figure->position == "normal") {
        // Space starts a scan of this figure, and clearing bioread makes it begin from zero. step
        // advances it later in the frame through updateBioReader.
        if (keyHitThisFrame(platform::key::kSpace) != 0 && yourShip && yourShip->hasUpgrade("bio reader") != 0) {
            bioPerson = figure;
            figure->bioread = 0;
            fadeOutTexties(0);
        }
    } else {
        // The scan ends; a panel it posted goes with it, as it would once the player is 50 pixels away.
        if (bioPerson && bioPerson->bioread != 0 && activeScreen == kNoPage) fadeOutHintTexties(1);
        if (bioPerson) bioPerson->bioread = 0;
        bioPerson = nullptr;
        if (activeScreen == kNoPage) fadeOutTexties(0);
    }
    if (enterHit_ == 0 || !near) return;
    speechQueue.clear();
    const std::string& convo = figure->convoFile;
    // convoFile holds either a keyword, which selects a built-in reaction, or the path of a
    // dialogue file.
    switch (conversationKeyword(convo)) {
        case ConversationKeyword::Freeform: startConversation("", figure); break;
        case ConversationKeyword::Mute:
            postInformation("Well. The cheek. They don't want to talk to you.", 0, 0);
            break;
        case ConversationKeyword::Upgrade: startUpgradeConversation(figure->name); break;
        case ConversationKeyword::CriminalRecord: startCrimRecordConversation(figure->name); break;
        case ConversationKeyword::ChangeReg: startChangeRegConversation(figure->name); break;
        case ConversationKeyword::None: {
            // A missing or empty file is replaced by an empty name, the same call a freeform
            // figure gets, so the figure still answers.
            const bool dialogue =
                platform::fileType(convo) == platform::FileType::File && platform::fileSize(convo) > 0;
            startConversation(dialogue ? convo : "", figure);
            break;
        }
    }
}

// Called from step with hoverPerson set and no conversation active. The consoles and the bar droid
// return once they have handled Enter; without Enter, or from too far off, they fall through to
// talkToFigure, which ends a running bio scan.
void StationVisit::interact(int32_t distance) {
    // A copy is kept because the calls below run whole terminals and conversations, and
    // hoverPerson is shared state that may change meanwhile.
    const auto figure = hoverPerson;
    const bool near = distance < kNear;
    if (figure == cast_.tradeConsole && enterHit_ != 0 && near) {
        // Cleared before the terminal's loop starts, so that an exit left over from an earlier
        // session does not end the new one. The call returns when the player has left the
        // terminal, and the station frame then carries on.
        computerExit = 0;
        if (activeScreen == kNoPage) fadeOutTexties(1);
        computerMode = "station";
        computerPage = "news";
        speechQueue.clear();
        runStationComputer();
        return;
    }
    if (figure == cast_.jobConsole && enterHit_ != 0 && near) {
        computerExit = 0;
        if (activeScreen == kNoPage) fadeOutTexties(1);
        speechQueue.clear();
        if (debugMode != 0 && platform::keyDown(platform::key::kLeftShift)) generateMissionBoard(at_->pirateStation, 1);
        drawJobConsole();
        return;
    }
    // No Enter is asked for here, since talkToOfficer has work to do as soon as the player is
    // near.
    if (figure == cast_.officer && near) {
        talkToOfficer(*figure, distance);
        return;
    }
    if (figure == cast_.barDroid && enterHit_ != 0 && near) {
        speechQueue.clear();
        if (platform::lower(at_->name) == "dwelwa") {
            startConversation("data/scripts/rollfray/bardroidrollfray.ovl", figure);
            platform::flushKeys();
        } else {
            startConversation(pickRandomFile("data/scripts/bar droid"), figure);
        }
        return;
    }
    talkToFigure(figure, distance);
}

// Draws from back to front, so the order of calls decides what covers what: the player goes
// between the two groups of people, and the front layers cover them both.
void StationVisit::drawScene(bool inExitZone) {
    drawStationLayersBehind();
    drawBlastDoor(cast_, inExitZone);
    updateConsoleScreens(cast_);
    drawStationTicker(ticker_);
    drawPeopleBehind();
    playerPerson->Draw(0);
    drawPeopleInFront();
    updateDrinkDroids(cast_);
    drawStationLayersInFront();
    drawAnimatedSign(1347, 82, cast_.newsScreen, cast_.newsOverlay);
}

void StationVisit::drawHoverLabel() {
    if (!hoverPerson || conversationActive != 0) return;
    const station_person& figure = *hoverPerson;
    const int32_t px = playerPerson->x;
    // The same distance interact receives, without the 20 pixels used in choosing: with px 240 and
    // the figure at x 500 it stands on screen at 260, so 20 apart is near and the label turns
    // white.
    const bool near = std::abs(px - (figure.x - px)) < kNear;
    if (near) platform::setColor(255, 255, 255);
    else platform::setColor(120, 120, 130);
    const std::string label = platform::upper(figure.name);
    const int32_t half = platform::textWidth(label) / 2;
    if (figure.position == "console") {
        drawShadowText(label, static_cast<float>(figure.x + 14 - half - px), static_cast<float>(figure.y - figure.h - 30));
    } else {
        const auto lx = static_cast<float>(figure.x - half - px), ly = static_cast<float>(figure.y - figure.h - 20);
        drawShadowText(label, lx, ly);
        // The underline marks a figure with something of its own to say; a freeform one goes
        // without.
        if (figure.convoFile != "freeform") {
            if (figure.position == "well special") {
                if (near) platform::setColor(255, 0, 0);
                else platform::setColor(220, 120, 130);
            }
            platform::drawRect(lx, ly + 8, static_cast<float>(platform::textWidth(label)), 1);
        }
    }
    platform::setColor(255, 255, 255);
}

// Turns the arrow keys into the player's walking state. The position itself is not changed here,
// but walking and direction are set, and direction also decides whom chooseHoverPerson finds.
void StationVisit::controlPlayer() {
    station_person& player = *playerPerson;
    const bool left = platform::keyDown(platform::key::kLeft), right = platform::keyDown(platform::key::kRight);
    const bool down = platform::keyDown(platform::key::kDown);
    const int32_t now = platform::millisecs();
    auto walk = [&](int32_t direction, bool allowed) {
        player.idle = 0;
        // At a limit the player stops without turning, and lastStep_ keeps the time of the last
        // real step.
        if (!allowed) {
            player.walking = 0;
            return;
        }
        player.direction = direction;
        player.frame += 0.1f;
        player.walking = 1;
        lastStep_ = now;
        player.talking = 0;
    };
    // Left wins when both arrows are held. Holding Down or a conversation hold blocks walking.
    if (left && conversationHold == 0 && !down) {
        walk(-1, player.x > kLeftEnd);
    } else if (right && conversationHold == 0 && !down) {
        walk(1, player.x < walkLimit_);
    } else {
        player.walking = 0;
        // After more than 6000 ms without a step the player goes idle. wrapSub keeps the
        // difference right when the millisecond counter wraps round.
        if (player.talking == 0) player.idle = platform::wrapSub(now, lastStep_) > 6000 ? 1 : 0;
    }
    if (down && player.walking == 0 && !left && !right) {
        player.walking = 0;
        if (player.talking == 0) player.idle = 1;
    }
}

void StationVisit::drawTopBar() {
    const int32_t w = platform::graphicsWidth();
    resetDrawing();
    const std::string date = galacticTime->GetDate() + "/" + galacticTime->getTime(0);
    drawButton(static_cast<float>(w - 110), static_cast<float>(2 * platform::textHeight(date) + 6), date, -1, -1, -1,
               "");
    const std::size_t timers = gameTimer::timers.size();
    // The two buttons and their gap span 262 pixels, so 130 left of the middle roughly centres
    // them. Three or four timers shift them 20 or 50 pixels further left.
    const int32_t offset = timers == 3 ? 150 : timers == 4 ? 180 : 130;
    const int32_t x = w / 2 - offset;
    platform::setColor(120, 120, 120);
    // The click only chooses the page; drawActiveScreen shows it later in the same frame.
    if (takeClickOn(qButton(x, 3, 130, 17, "LOAD GAME", 1, 0, 0, 0))) {
        activeScreen = kLoadPage;
    }
    if (!playerHasActiveMissions()) {
        if (takeClickOn(qButton(x + 132, 3, 130, 17, "SAVE GAME", 1, 0, 0, 0))) {
            activeScreen = kSavePage;
            platform::flushKeys();
        }
    } else {
        // With missions running the button is drawn faint and its result is used just for the
        // hint. It is not handed to takeClickOn, so no page opens.
        platform::setAlpha(0.3f);
        const int32_t over = qButton(x + 132, 3, 130, 17, "SAVE GAME", 1, 0, 0, 0);
        platform::setAlpha(1);
        if (over != 0) {
            platform::setColor(255, 255, 255);
            drawButton(static_cast<float>(w / 2 - 268), 39,
                       "YOU CANNOT SAVE UNTIL YOU HAVE FINISHED/CANCELLED YOUR CURRENT MISSIONS.", -1, -1, -1, "");
        }
    }
    resetDrawing();
}

void StationVisit::drawStationLabel() {
    const auto here = at_->sys.lock();
    std::string label = platform::upper(here ? here->name : "") + " / ";
    if (planet_) label += platform::upper(planet_->name) + " / ";
    label += platform::upper(at_->name);
    if (at_->pirateStation != 0) label += " (PIRATE STATION)";
    const int32_t h = platform::graphicsHeight();
    // The large font is for this one line. The small one must be set again, as the text drawn
    // afterwards relies on it.
    platform::setFont(bigFont);
    drawShadowText(label, 24, static_cast<float>(h - 42));
    platform::setFont(smallFont);
    if (yourShip && yourShip->hasUpgrade("BIO READER") != 0)
        drawShadowText("BIO READER EQUIPPED, PRESS SPACE NEAR A PERSON TO SCAN", 24, static_cast<float>(h - 19));
}

// One frame, true while the visit goes on. Input is sampled first, figures move before the nearest
// is chosen, and the HUD is drawn over the scene. The frame in which the player presses Enter to
// leave is still finished and shown before false is returned.
bool StationVisit::step() {
    platform::endProgramIfAsked();
    platform::sampleInput();
    platform::cls();
    mouseHit1 = platform::mouseHit(1);
    mouseHit2 = platform::mouseHit(2);
    updateFrameInput();
    updateAnnouncements(announcements_);
    // The mark is taken off last frame's figure before the pointer is dropped; otherwise it would
    // stay highlighted after the player turned away.
    if (hoverPerson) hoverPerson->over = 0;
    hoverPerson = nullptr;
    updateMusic();
    updateStationLayers();
    // During a conversation hold enterHit_ is not refreshed and keeps its last value.
    if (conversationHold == 0) enterHit_ = keyHitThisFrame(platform::key::kEnter);
    followSetting(stationChannels[1], stationHumOn());
    followSetting(stationChannels[2], stationChatterOn());
    updateAllMissions();
    updateAllTasks();

    for (const auto& figure : stationPeople.snapshot()) figure->update();
    chooseHoverPerson();
    const int32_t px = playerPerson->x;
    // The exit takes positions 98 to 184. Dropping hoverPerson there keeps one press of Enter from
    // both leaving and starting a talk.
    const bool inExitZone = px > 97 && px < 185;
    if (inExitZone) {
        hoverPerson = nullptr;
        if (enterHit_ != 0) autosaved = 0;
    }
    if (cast_.barDroid) updateBarDroid(cast_.barDroid, cast_.walkerBase);
    if (hoverPerson && conversationActive == 0) {
        hoverPerson->over = 1;
        interact(static_cast<int32_t>(std::abs(px - (hoverPerson->x - px))));
    }

    drawScene(inExitZone);
    drawHoverLabel();
    updateBattleTeller(cast_, *at_);
    updateConversations(0, 0, 0, 0);
    // Escape does one thing: a conversation it stops or an open page it closes takes it; otherwise it opens the
    // options menu, whose frames end this one.
    if (activeScreen == kNoPage && takeKeyHit(platform::key::kEscape) != 0) {
        optionsMenu(0);
        return autosaved == 1;
    }
    controlPlayer();
    // The battles take their step here too: docked, none of them ages (their life counts undocked frames only),
    // and one whose life ran out goes, at the docking after, as the frame loop never sees the player docked.
    spaceBattle::updateAllSpaceBattles();
    drawTopBar();
    drawStationLabel();
    // Once a load is pending the buttons, pages and texts are left out, so the player cannot open
    // something else over it.
    if (pendingLoadFile.empty()) {
        drawHudButtons();
        drawActiveScreen();
        updateTexties();
        updateInformation();
    }
    updateTutorial();
    drawScreenFrame();
    if (keyHitThisFrame(platform::key::kF12) != 0) takeScreenshot("screenshots/station");
    gameTimer::drawAllTimers_Ex();
    gameTimer::updateAllTimers();
    notification::updateAllNotifications();
    updateBioReader();

    if (conversationActive == 0) {
        resetDrawing();
        drawButton(30, 21, "Options Menu", 120, -1, -1, "");
        platform::setColor(120, 120, 120);
        if (takeClickOn(drawImageButton(makeItSoImage, 0, 0, 0, ""))) {
            playHudSound(-1);
            optionsMenu(0);
        }
        resetDrawing();
    }
    if (debugMode != 0 && platform::keyDown(platform::key::kLeftShift)) overlord->drawPeopleAvailable();
    overlord->update();

    // Drawn after the scene and HUD so that it darkens them, and before the cursor, which stays
    // visible. Losing 0.02 a frame, a fade from 1 to 0 takes 50 frames.
    drawBlackOverScreen(fade_);
    resetDrawing();
    fade_ -= 0.02f;
    drawCursor();
    platform::flip(-1);
    platform::sleepMillisecs(1);
    return autosaved == 1;
}

// Undoes the arrival after the loop has ended: sounds stopped, shared pointers to figures dropped,
// scene cleared, screen colour put back, and then the ship undocked.
void StationVisit::leave() {
    fadeOutTexties(1);
    fadeScreenToBlack();
    cast_.drinkDroids.clear();
    // The arrival sound in slot 0 is not looped and is left to play out. The announcement has its
    // own channel and must be stopped here as well.
    for (platform::ChannelId channel : {stationChannels[1], stationChannels[2], announcements_.channel})
        if (channel != 0) platform::soundMixer().stop(channel);
    bioPerson = nullptr;
    hoverPerson = nullptr;
    cast_ = InteriorCast{};
    ticker_ = StationTicker{};
    clearStationScene();
    stationChannels = {};
    platform::setClsColor(clsRed, clsGreen, clsBlue);

    // The last argument is 1 for an ordinary departure and 0 when a load or a new game is waiting.
    if (yourShip) at_->unDock(yourShip, loadQueued == 0 && newGameRequested == 0 ? 1 : 0);
    const auto here = at_->sys.lock();
    if (!here) return;
    texty::Create(here->name, 30, 50, 9000, 255, 255, 255, 1, 0, 0);
    platform::setFont(bigFont);
    // Measured in the large font so the second text can start right after the name: a name 200
    // pixels wide puts it at 30 + 200 + 12 = 242.
    const int32_t nameWidth = platform::textWidth(here->name);
    platform::setFont(smallFont);
    const auto region = static_cast<std::size_t>(here->factionID);
    // A negative faction number becomes a huge one when made unsigned, so this single comparison
    // catches both ends and gives an empty region name.
    const std::string regionName = region < regionNames.size() ? regionNames[region] : "";
    texty::Create(" > " + regionName + " > " + here->getStringSecurity(), 30 + nameWidth + 12, 62, 9000, 255, 255,
                  255, 0, 0, 0);
}

}  // namespace game
