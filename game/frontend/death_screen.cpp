// The death screen: the report of the lost ship and career, and the three ways on.
#include "game/frontend/death_screen.h"

#include <array>

#include "game/frontend/menus.h"
#include "game/frontend/pages.h"
#include "game/ui_kit/widgets.h"
#include "game/base/draw_helpers.h"
#include "game/base/draw_text.h"
#include "game/base/input_sampling.h"
#include "game/base/graphics_mode.h"
#include "game/base/session.h"
#include "game/base/requests.h"
#include "game/base/resources.h"
#include "game/base/saved_game_values.h"
#include "game/frontend/save_load_screens.h"
#include "game/base/screen_shake.h"
#include "game/base/text_helpers.h"
#include "game/ships/player_ship.h"
#include "game/ships/sentry_guns.h"
#include "game/ships/weapons.h"
#include "game/ships/person.h"
#include "game/ships/station.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/text.h"

namespace game {

namespace {

// Runs the modal page that follows the loss of the player's ship. deathScreen picks one quip and
// then loops: each frame drawDeathScreenFrame draws the picture, the report and the buttons and
// hands back a Choice, on which the loop acts. The report is rebuilt every frame from the killer,
// yourShip and you, and copes with none of them being there. A running y is passed down the page,
// so a longer cause or upgrade list pushes the rest lower. LOAD only opens the list of saves; the
// loop ends once pendingLoadFile is filled.
const std::array<std::string, 22> kQuips = {
    "'For you humon, the game is over.'",
    "'Shot down in a blaze of glory.'",
    "'Quark was right; I owe him $20'",
    "'You again Murphy.. I mean Tamber.'",
    "'You just wouldn't split.'",
    "'Oh yeah, low shields.'",
    "'Crumbs Chief!'",
    "'You ain't goin' in no plane!'",
    "'I ain't goin' out like that.'",
    "'Oh boy...'",
    "'Don't get cocky kid.'",
    "'In space, no-one can hear sound-fx.'",
    "'Never go in against a Sicilian, when *death* is on the line.'",
    "'Game Over, man.'",
    "'Not funny now is it?'",
    "'Thought you could take him, did you?'",
    "'Excellent shooting.'",
    "'Space adventurers don't really die.'",
    "'Generic humourous message.'",
    "'<insert your funny quote here>'",
    "'Should've bought some shield generators'",
    "'Power converters? power converters? what the hell are they?'",
};

constexpr int32_t kButtonY = 543;

// "YOU FIRED: 3 BULLET(S)", with the accuracy once something was both fired and hit.
std::string firedLine(int32_t fired, int32_t hit, const std::string& kind) {
    std::string line = "YOU FIRED: " + std::to_string(fired) + " " + kind;
    // Nothing fired would mean a division by zero, and without a hit the accuracy is left out
    // rather than shown as 0%.
    if (fired != 0 && hit != 0) {
        // The 100.0 keeps the sum in floating point until the cast cuts off the fraction: 8 fired
        // and 3 hit give 37.5, shown as 37%, where whole numbers would give 36.
        const auto accuracy = static_cast<int32_t>(100.0 / fired * hit);
        line += " WITH AN ACCURACY OF " + std::to_string(accuracy) + "%";
    }
    return line;
}

// The cause-of-death lines at y; returns the y below them.
float drawCause(const Shooter& killer, int32_t cargoExplosion, float y) {
    // The cargo explosion is tested first, so it is named as the cause even when there is also a
    // killer.
    if (cargoExplosion != 0) {
        drawShadowText("YOU WERE KILLED BY AN EXPLOSION IN YOUR CARGO BAY.", 50, y);
        return y + 8;
    }
    if (const auto ship = killer.ship()) {
        drawShadowText("YOU WERE KILLED BY " + platform::upper(ship->crew_captain) + " WHO WAS FLYING THE " +
                           ship->name,
                       50, y);
        // A ship without a current weapon (it rammed) gets no weapon line; the space stays.
        if (ship->currentWeapon)
            drawShadowText("HE KILLED YOU WITH A " + platform::upper(ship->currentWeapon->name) + ".", 50, y + 8);
        // Two lines of 8 and a blank one: from y 73 the report goes on at 97.
        return y + 24;
    }
    if (const auto sentry = std::dynamic_pointer_cast<normalSentry>(killer.gun())) {
        // The gun holds its station weakly, so the station may be gone by now; the line then says
        // "A STATION".
        const auto owner = sentry->s.lock();
        drawShadowText("YOU WERE KILLED BY " + platform::upper(owner ? owner->name : "A STATION") + "'S TURRETS.", 50,
                       y);
        return y + 8;
    }
    // With no known killer nothing is drawn and y is unchanged, so the report moves up into the
    // place of the cause.
    return y;
}

// What one frame of the page asks of the loop in deathScreen; None means draw another frame.
enum class Choice { None, NewGame, Load, Quit };

// One frame of the page from the window's top-left corner: the picture, the report and the three buttons; the
// button clicked.
Choice drawDeathScreenFrame(const platform::ImagePtr& picture, const Shooter& killer, int32_t cargoExplosion,
                            const std::string& quip) {
    // The last frame left its grey and whatever an open page set, so the drawing state is put back
    // before the picture is drawn.
    platform::setScale(1, 1);
    platform::setRotation(0);
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    if (picture) platform::drawImage(picture, 0, 0);
    sampleClicks();

    drawDeathReport(killer, cargoExplosion, quip);

    platform::setColor(120, 120, 120);
    platform::setAlpha(1);
    // The buttons stay usable when the ship died during a radio conversation: they are the only way on.
    Choice choice = Choice::None;
    if (qButton(25, kButtonY, 128, 16, "NEW GAME", 1, 0, -1, 1) != 0 && mouseHit1 != 0) choice = Choice::NewGame;
    if (qButton(155, kButtonY, 128, 16, "LOAD A SAVE GAME", 1, 0, -1, 1) != 0 && mouseHit1 != 0)
        choice = Choice::Load;
    if (qButton(285, kButtonY, 128, 16, "QUIT GAME", 1, 0, -1, 1) != 0 && mouseHit1 != 0) choice = Choice::Quit;
    return choice;
}

}  // namespace

// Numbers run from 1 to 22, so 1 gives the first entry. Any other number makes at() throw, 0
// included, since -1 becomes a huge index.
const std::string& deathQuip(int32_t number) { return kQuips.at(static_cast<size_t>(number - 1)); }

void drawDeathReport(const Shooter& killer, int32_t cargoExplosion, const std::string& quip) {
    platform::setColor(255, 255, 255);
    platform::setAlpha(1);
    platform::setFont(bigFont);
    drawShadowText("OH DEAR, YOU DIED...", 50, 50);
    platform::setFont(smallFont);
    float y = drawCause(killer, cargoExplosion, 73);
    const playerControlled* ship = yourShip.get();
    static const PlayerRecord kNoRecord;  // without a ship the figures are those of an empty record
    // A reference, not a copy: the empty record is static so that it outlives this choice.
    const PlayerRecord& r = ship ? ship->record : kNoRecord;
    drawShadowText("YOUR SHIP:", 50, y);
    y += 8;
    drawShadowText("YOU LOST YOUR " + platform::upper(ship ? ship->shipLoaderName : ""), 50, y);
    y += 16;
    drawShadowText("YOUR UPGRADES:", 50, y);
    y += 8;
    if (ship) {
        // Each upgrade moves everything below by 8. After a cause that ends at 97, two upgrades
        // stand at 129 and 137, the figures start at 165 and the quip comes at 241.
        for (const auto& name : ship->upgrades) {
            drawShadowText("YOU LOST: " + platform::upper(name), 60, y);
            y += 8;
        }
    }
    y += 20;
    const auto number = [](int32_t value) { return std::to_string(value); };
    const std::string lines[] = {
        "YOU LOST " + formatMoney(ship ? ship->money : 0),
        "YOU LOOTED: " + number(you ? you->lootedDerelicts : 0) + " DERELICT(S)",
        firedLine(r.bulletsFired, r.bulletsHit, "BULLET(S)"),
        firedLine(r.missilesFired, r.missilesHit, "MISSILE(S)"),
        "YOU SPLIT: " + number(r.WarpedTimes) + " TIME(S).",
        "YOU MINED: " + number(r.minedFor) + " TONNE(S).",
        "YOU DOCKED: " + number(r.dockedTimes) + " TIME(S).",
    };
    for (const auto& line : lines) {
        drawShadowText(line, 50, y);
        y += 8;
    }
    drawShadowText(platform::upper(quip), 50, y + 20);
}

// Keeps control until the player has chosen; the only ways out are the two returns and the end of
// the program.
int32_t deathScreen(const Shooter& killer, int32_t cargoExplosion) {
    if (warningChannel != 0) platform::soundMixer().pause(warningChannel);
    platform::setOrigin(0, 0);
    loadWithoutAsking = 1;  // nothing can be lost now, so a chosen save loads without the question
    const auto picture = platform::loadImage("data/images/hud/youdied.png");
    // Picked before the loop, so that the same quip stays up for as long as the page is shown.
    const std::string quip = deathQuip(platform::Rand(1, static_cast<int32_t>(kQuips.size())));
    platform::setScale(1, 1);
    platform::setAlpha(1);
    platform::setBlend(platform::kAlphaBlend);
    platform::setRotation(0);
    // Closes any page that was open when the ship was lost; otherwise drawActiveScreen would draw
    // it over the report.
    activeScreen = kNoPage;

    for (;;) {
        platform::endProgramIfAsked();
        platform::sampleInput();
        updateScreenShake(1);
        platform::cls();
        const Choice choice = drawDeathScreenFrame(picture, killer, cargoExplosion, quip);
        if (choice == Choice::NewGame) {
            gameRequests.post(RequestKind::NewGame);
            return 0;
        }
        // The loop goes on after this call: the list is drawn over the report by drawActiveScreen,
        // and the buttons go on being tested.
        if (choice == Choice::Load) listSaveGamesForLoad();
        if (choice == Choice::Quit) platform::endProgram(0);

        drawActiveScreen();
        // Tested after the pages are drawn, so a save chosen in this frame ends the loop at once.
        // The black picture is put up first, so that the report does not stay on the screen during
        // the load.
        if (!pendingLoadFile.empty()) {
            platform::cls();
            platform::flip(-1);
            titleMenuOpen = 0;
            gameStartedFromMenu = 1;
            return 0;
        }
        platform::sleepMillisecs(1);
        drawCursor();
        platform::flip(-1);
    }
}

}  // namespace game
