// The ways into the arena game: one game at a level, or the game's menu with bets against computer cars, the
// two-player set-up and the arena editor.
#include <cmath>

#include "game/minigames/rollfray_arena.h"

#include "game/base/diagnostics.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/program.h"
#include "platform/text.h"

namespace game::rollfray {

namespace {

constexpr const char* kFontPath = "data/images/rollfray/font.png";
constexpr int32_t kLowestBet = 100, kHighestBet = 5000, kBetStep = 100;
constexpr int32_t kEditorMoney = 25000;  // the editor is offered above this

// Negative, so the phase falls as the clock runs: by 200 a second with divisor 5, by 250 with
// divisor 4. A smaller divisor moves the text faster.
int32_t phase(int32_t divisor) { return -platform::millisecs() / divisor; }

// Menu texts: step 5, amplitude 20, spacing 5, the phase running with the clock divided by `divisor`.
void menuText(const FonText& font, FonEffect effect, const std::string& text, float x, float y,
              int32_t divisor, bool centred = true) {
    font.DrawEffect(effect, text, x, y, f(phase(divisor)), 5, effectAmplitude(effect, 20), centred, 5);
}

// Up and Down hits of this frame move the selection to the item above or below it; Enter is read with them.
struct MenuKeys {
    bool up, down, enter;
    static MenuKeys read() {
        return {platform::keyHit(platform::key::kUp) != 0, platform::keyHit(platform::key::kDown) != 0,
                platform::keyHit(platform::key::kEnter) != 0};
    }
    // When both keys were hit in one frame, Down wins because it is assigned last. An item with no
    // neighbour does not exist: callers pass the other end of the list, so the selection wraps
    // round.
    void move(std::string& item, const char* above, const char* below) const {
        if (up) item = above;
        if (down) item = below;
    }
};

// Selected items red, the others white.
void itemColour(bool selected) {
    if (selected)
        platform::setColor(255, 0, 0);
    else
        platform::setColor(255, 255, 255);
}

// A null image passes through untouched, so loadAssets can test all its images in one place
// afterwards.
platform::ImagePtr centred(platform::ImagePtr image) {
    if (image) image->midHandle();
    return image;
}

}  // namespace

// Everything is loaded first and checked once at the end; if one piece is missing, releaseAssets
// drops the rest and shows the mouse again, so a caller that gets false has nothing to undo.
bool rollfray_arena::loadAssets() {
    platform::hideMouse();
    FT = FonText::Create(kFontPath, platform::kFilteredImage);
    if (!FT) logError(fonTextError());
    images[IMAGE_BALL] = centred(platform::loadImage("data/images/rollfray/ball.png"));
    images[IMAGE_PLAYER] =
        centred(platform::loadAnimImage("data/images/rollfray/shuttle_100x100_5.png", 100, 100, 0, 5));
    images[IMAGE_TILES] = loadTileSheet();
    images[IMAGE_GLOW] = centred(platform::loadImage("data/images/rollfray/glow.png"));
    loadTiles(introLevel);
    // Emptied after the layout is read, so the arena starts without objects whatever the list held
    // until then.
    objects.clear();
    tvImage = platform::loadImage("data/images/rollfray/tv.png");
    if (FT && images[IMAGE_BALL] && images[IMAGE_PLAYER] && images[IMAGE_TILES] && images[IMAGE_GLOW] && tvImage)
        return true;
    releaseAssets();
    return false;
}

// Also called after a partly failed load: resetting an empty pointer does nothing.
void rollfray_arena::releaseAssets() {
    FT.reset();
    objects.clear();
    tvImage.reset();
    for (int32_t slot : {IMAGE_BALL, IMAGE_PLAYER, IMAGE_TILES, IMAGE_GLOW})
        images[static_cast<std::size_t>(slot)].reset();
    platform::showMouse();
}

std::string rollfray_arena::miniGame(int32_t level) {
    // Without its pictures and font the game cannot be played; that counts as not winning.
    if (!loadAssets()) return "ai";
    initArena("normal", level, 0, 0);
    const std::string result = go();
    releaseAssets();
    return platform::lower(result);
}

// The level is the bet in thousands, rounded up, and it multiplies the bet. 0.001f is slightly
// more than 0.001 as a double, so full thousands round up to the next level: 900 gives level 1 and
// reward 900, 1000 gives level 2 and reward 2000, 5000 gives level 6 and reward 30000. Modes other
// than "normal" ignore the bet.
int32_t rollfray_arena::getDifficulty(const std::string& mode, int32_t bet, int32_t& level) {
    if (platform::lower(mode) != "normal") {
        level = 1;
        return 100;
    }
    level = static_cast<int32_t>(std::ceil(static_cast<double>(0.001f) * bet));
    return bet * level;
}

// The money comes back unchanged when the assets cannot be loaded. Otherwise the screen and the
// selected item live here and are passed by reference, so each menuStep call continues from the
// frame before.
int32_t rollfray_arena::enterMenu(int32_t money) {
    if (!loadAssets()) return money;
    std::string screen = "main", item = "bet";
    while (menuStep(money, screen, item)) {
    }
    platform::showMouse();
    deInitArena();
    tvImage.reset();
    return money;
}

// The screen name is the menu's state. Enter on the main screen only changes the name; the next
// call then runs the chosen screen's own loop to its end within this one step and returns to
// "main".
bool rollfray_arena::menuStep(int32_t& money, std::string& screen, std::string& item) {
    frameStart();
    const MenuKeys keys = MenuKeys::read();
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    drawTiles();
    drawObjects();
    // Worked out anew in each frame, as a bet can carry the money over or under the limit. It
    // decides both whether the entry is drawn and whether the neighbouring items lead to it.
    const bool editor = money > kEditorMoney;
    if (screen == "main") {
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        platform::setScale(0.8f, 0.8f);
        menuText(*FT, FonEffect::Wiggle, "Welcome to Rollfray!", f(w / 2), 60, 5);
        platform::setScale(0.5f, 0.5f);
        menuText(*FT, FonEffect::SineSize, "Money: $" + std::to_string(money), f(w / 2), f(h - 35), 5);
        platform::setScale(0.6f, 0.6f);
        const auto entry = [&](const char* name, const std::string& text, int32_t dy) {
            itemColour(item == name);
            menuText(*FT, FonEffect::SineSize, text, f(w / 2), f(h / 2 + dy), 4);
        };
        // Below the lowest bet the entry stays selectable with another text, and the Enter test
        // further down ignores it.
        entry("bet", money >= kLowestBet ? "BET & PLAY" : "YOU DON'T HAVE ENOUGH MONEY TO BET", -40);
        entry("two player", "TWO PLAYER", -10);
        if (editor) entry("edit", "EDIT ARENA", 30);
        entry("quit", "QUIT", editor ? 60 : 30);
        platform::setColor(255, 255, 255);
        platform::setScale(1, 1);

        // Enter acts on the item selected when the frame began, even if an arrow key moves the
        // selection in the same frame.
        const std::string selected = item;
        if (selected == "bet") {
            keys.move(item, "quit", "two player");
            // The item is set again because a Down hit in the same frame may just have moved it.
            if (keys.enter && money >= kLowestBet) screen = "bet", item = "bet";
        } else if (selected == "two player") {
            keys.move(item, "bet", editor ? "edit" : "quit");
            if (keys.enter) screen = "two player";
        } else if (selected == "edit") {
            keys.move(item, "two player", "quit");
            if (keys.enter) screen = "edit";
        } else if (selected == "quit") {
            keys.move(item, editor ? "edit" : "two player", "bet");
            if (keys.enter) return false;
        }
    } else if (screen == "edit") {
        createMode();
        screen = "main";
    } else if (screen == "bet") {
        // Each visit to the bet screen starts at the lowest bet, not at the one played last.
        int32_t bet = kLowestBet;
        std::string betItem = "bet amount";
        while (betStep(money, bet, betItem)) {
        }
        screen = "main";
    } else if (screen == "two player") {
        std::string mode;
        int32_t flag = 0, aiCount = 0, points = 0;
        // Only 1 starts a game, with the computer cars and points chosen there. The clean-up below
        // runs in both cases and loads the play layout, so the menu no longer stands on the intro
        // layout it opened with.
        if (enterChoosePracticeMenu(mode, flag, aiCount, points) == 1) {
            initArena("twoplayer", 0, aiCount, points);
            go();
        }
        deInitArena();
        loadTiles(defaultLevel);
        screen = "main", item = "two player";
    }
    // The picture is tiled faintly over whatever was drawn in this frame; the alpha then goes back
    // to 1 for the drawing that follows.
    platform::setAlpha(0.3f);
    platform::tileImage(tvImage, 0, 0);
    platform::setAlpha(1);
    frameEnd();
    return true;
}

// The keys are read after drawing, so a changed bet or selection shows in the next frame. The
// money line shows what would be left if the bet were lost.
bool rollfray_arena::betStep(int32_t& money, int32_t& bet, std::string& item) {
    frameStart();
    const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
    platform::setColor(255, 255, 255);
    platform::setScale(1, 1);
    platform::setAlpha(1);
    int32_t level = 0;
    const int32_t reward = getDifficulty("normal", bet, level);
    drawTiles();
    drawObjects();
    platform::setScale(0.8f, 0.8f);
    menuText(*FT, FonEffect::Wiggle, "Let's Bet!", f(w / 2), 60, 5);
    platform::setScale(0.5f, 0.5f);
    menuText(*FT, FonEffect::SineSize, "Money: $" + std::to_string(money - bet), f(w / 2), f(h - 35), 5);
    platform::setScale(0.44f, 0.44f);
    FT->DrawJustified("Change your bet from $100-$5000. When you are ready select Go! from the menu.", f(w / 2), 120,
                      true, 3, 400, false);
    platform::setScale(0.6f, 0.6f);
    itemColour(item == "main menu");
    menuText(*FT, FonEffect::SineSize, "MAIN MENU", f(w / 2), f(h / 2 + 30), 4);
    itemColour(item == "bet amount");
    menuText(*FT, FonEffect::SineSize, "BET: <$" + std::to_string(bet) + ">", f(w / 2), f(h / 2 + 60), 4);
    platform::setScale(0.8f, 0.8f);
    itemColour(item == "go");
    menuText(*FT, FonEffect::SineSize, "GO!", f(w / 2), f(h / 2 + 130), 4);
    platform::setScale(0.5f, 0.5f);
    menuText(*FT, FonEffect::SineSize, "You stand to win $" + std::to_string(reward), f(w / 2), f(h / 2 + 170),
             4);
    platform::setScale(1, 1);
    platform::setColor(255, 255, 255);

    const MenuKeys keys = MenuKeys::read();
    const std::string selected = item;
    if (selected == "main menu") {
        keys.move(item, "go", "bet amount");
        if (keys.enter) return false;
    } else if (selected == "bet amount") {
        keys.move(item, "main menu", "go");
        // keyDown makes the bet run by one step per frame while the key is held. It rises only if
        // more than one step is left over: with $350 a bet of 200 goes up to 300 and stops there,
        // with $300 it stays at 200. The floor of 100 holds because menuStep opens this screen
        // only from $100 upwards.
        if (platform::keyDown(platform::key::kLeft)) bet -= kBetStep;
        if (platform::keyDown(platform::key::kRight) && money - bet > kBetStep) bet += kBetStep;
        bet = std::max(std::min(bet, kHighestBet), kLowestBet);
    } else if (selected == "go") {
        keys.move(item, "bet amount", "main menu");
        if (keys.enter) {
            playBet(money, bet);
            return false;
        }
    }
    frameEnd();
    return true;
}

// The reward comes from the same function that betStep displays, so the sum paid is the sum
// promised. Any result but "ai", in whatever case, counts as won.
void rollfray_arena::playBet(int32_t& money, int32_t bet) {
    int32_t level = 0;
    const int32_t reward = getDifficulty("normal", bet, level);
    initArena("normal", level, 0, 0);
    const bool lost = platform::lower(go()) == "ai";
    money = betResultScreen(money, bet, reward, lost);
    deInitArena();
    loadTiles(defaultLevel);
}

int32_t rollfray_arena::betResultScreen(int32_t money, int32_t bet, int32_t reward, bool lost) {
    // The stake is not taken off before the game, so a win adds the whole reward to the untouched
    // money: with $3000 and a bet of 1000, winning leaves 5000 and losing 2000.
    const int32_t after = lost ? std::max(money - bet, 0) : money + reward;
    const std::string heading = lost ? "You lost $" + std::to_string(bet) : "You won $" + std::to_string(reward);
    const std::string shown = "Money: $" + std::to_string(lost ? money - bet : money + reward);
    for (;;) {
        frameStart();
        // Tested before drawing, so the frame in which Enter is hit draws nothing and returns at
        // once.
        if (platform::keyHit(platform::key::kEnter)) return after;
        const int32_t w = platform::graphicsWidth(), h = platform::graphicsHeight();
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        platform::setScale(0.8f, 0.8f);
        menuText(*FT, FonEffect::SineSize, heading, f(w / 2), 80, 5);
        platform::setScale(0.5f, 0.5f);
        menuText(*FT, FonEffect::SineSize, "Press enter to continue", f(w / 2), f(h / 2 + 20), 5);
        menuText(*FT, FonEffect::SineSize, shown, f(w / 2), f(h - 35), 5);
        platform::setScale(1, 1);
        frameEnd();
    }
}

// The choices are kept in locals and copied to the outputs at the start of each frame. The rows
// that leave the screen change no value, so on return the outputs match what was last shown.
int32_t rollfray_arena::enterChoosePracticeMenu(std::string& mode, int32_t& flag, int32_t& aiCount, int32_t& points) {
    std::string row = "ai";
    int32_t ai = 0, toWin = 100;
    for (;;) {
        frameStart();
        mode = "normal", flag = 1, aiCount = ai, points = toWin;
        const int32_t w = platform::graphicsWidth();
        drawTiles();
        drawObjects();
        platform::setColor(255, 255, 255);
        platform::setAlpha(1);
        platform::setScale(0.8f, 0.8f);
        menuText(*FT, FonEffect::Wiggle, "Welcome to Rollfray!", f(w / 2), 40, 5);
        platform::setScale(0.6f, 0.6f);
        menuText(*FT, FonEffect::Wiggle, "Choose two player settings", f(w / 2), 80, 5);
        platform::setScale(0.4f, 0.4f);
        menuText(*FT, FonEffect::Wiggle, "Player One: Up/Left/Right", f(w / 2), 110, 5);
        menuText(*FT, FonEffect::Wiggle, "Player Two: W/A/D", f(w / 2), 130, 5);
        platform::setScale(0.6f, 0.6f);
        const auto entry = [&](const char* name, const std::string& label, const std::string& value, int32_t y) {
            itemColour(row == name);
            menuText(*FT, FonEffect::SineSize, label, 20, f(y), 4, false);
            menuText(*FT, FonEffect::SineSize, value, f(w - 200), f(y), 4, false);
        };
        entry("ai", "AI PLAYERS:", "<" + std::to_string(ai) + ">", 150);
        entry("points", "POINTS TO WIN:", "<" + std::to_string(toWin) + ">", 190);
        entry("exit", "MAIN MENU", "OK", 270);
        entry("go", "START GAME?", "OK", 310);
        platform::setColor(255, 255, 255);
        platform::setScale(1, 1);

        const MenuKeys keys = MenuKeys::read();
        const std::string selected = row;
        if (selected == "ai") {
            keys.move(row, "go", "points");
            // The computer cars change by one per key press, held to 0..2, whereas the points
            // below run by one per frame while the key is held, as their range of 1..5000 is far
            // longer.
            if (platform::keyHit(platform::key::kLeft)) --ai;
            if (platform::keyHit(platform::key::kRight)) ++ai;
            ai = std::clamp(ai, 0, 2);
        } else if (selected == "points") {
            keys.move(row, "ai", "exit");
            // With both keys held, Left wins here.
            if (platform::keyDown(platform::key::kLeft))
                --toWin;
            else if (platform::keyDown(platform::key::kRight))
                ++toWin;
            toWin = std::clamp(toWin, 1, 5000);
        } else if (selected == "exit") {
            keys.move(row, "points", "go");
            if (keys.enter) return 0;
        } else if (selected == "go") {
            keys.move(row, "exit", "ai");
            if (keys.enter) return 1;
        }
        frameEnd();
    }
}

}  // namespace game::rollfray
