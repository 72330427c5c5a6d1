// The built game saved by hand in a station, as a player does it. A game docked at a station of Andinti, with money
// and cargo of its own, is first saved in-process; the built program loads it from its title menu, and in the
// station the player clicks SAVE GAME, then SAVE AS... on the save page, and types a name. The program is quit
// and started again, that save alone is loaded from the title menu, and the game it docks into is the one saved:
// the same station, money and cargo (read from the save the station writes on arrival). And the save page's
// questions (delete a row, save over a row, overwrite a file by its name) each take Escape for "no".
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "game/base/save_game_file.h"
#include "game/stations/goods.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "tests/game/docked_save.h"
#include "tests/game/play_fixture.h"

namespace game {
namespace {

constexpr const char* kStation = "Ajeothar Station 3";
constexpr int32_t kMoney = 12345;
constexpr int32_t kGold = 7;  // tonnes of gold in the hold

// The ship's place, money and cargo as a save file holds them.
struct Kept {
    std::string dockedAt;
    int32_t money = 0;
    std::array<int32_t, 32> cargo{};
};

// Reads the save file whole, for a galaxy of that many systems and stations.
Kept readKept(const std::string& path, size_t systems, size_t stations) {
    const auto stream = platform::Stream::open(path, platform::OpenMode::Read);
    SaveGameData data;
    std::string error;
    if (!stream || !readSaveGameData(*stream, systems, stations, data, error)) {
        ADD_FAILURE() << path << " could not be read: " << error;
        return {};
    }
    return {data.header.dockedAt, data.header.money, data.cargo};
}

// True when a question dialog's shot shows its box, which reaches higher than the name dialog's (the grey of
// the box in the band above where the name dialog's box begins, at 1024 x 768).
bool questionBoxShows(const platform::Pixmap& shot) {
    int grey = 0;
    for (int y = 311; y < 317; ++y)
        for (int x = 400; x < 630; ++x) {
            const platform::Pixel p = shot.readPixel(x, y);
            grey += platform::pixelRed(p) == 100 && platform::pixelGreen(p) == 100 && platform::pixelBlue(p) == 100;
        }
    return grey > 230 * 6 / 2;
}

class StationSavePlayTest : public testing::PlayFixture {
protected:
    // The save page's question shows (the dialogs save their own screenshots); Escape answers it, and the screen
    // `below` ("screenshots/save", "screenshots/station") shows again.
    void escapeTheQuestion(const std::string& below) {
        const auto questionShows = [] {
            const platform::PixmapPtr shot = newestQuestionShot();
            return shot && questionBoxShows(*shot);
        };
        ASSERT_TRUE(pressUntil("key F12", questionShows, deadline(kSignSeconds), std::chrono::seconds(1)))
            << "the question never showed; the program wrote:\n" << get("run.log");
        const int before = shotsOf(below);
        ASSERT_TRUE(actUntil("key Escape", "screenshots/question", [&] { return shotsOf(below) > before; }))
            << below << " never showed after the question; the program wrote:\n" << get("run.log");
    }
    // The newest shot of a dialog, once written whole; null while there is none.
    static platform::PixmapPtr newestQuestionShot() {
        const int shots = shotsOf("screenshots/question");
        return shots == 0 ? nullptr : platform::loadPixmap(screenshotName(shots - 1, "screenshots/question"));
    }
    // SAVE AS... on the save page opens the dialog that asks for a name (the dialogs save their own screenshots),
    // and the name is typed there, with Enter.
    void saveAs(const std::string& name) {
        ASSERT_TRUE(clickUntilShown(556, 184, "screenshots/save", "screenshots/question"))
            << "the name was never asked for; the program wrote:\n" << get("run.log");
        xdotool("type --delay 100 " + name);
        xdotool("key Return");
    }
    // Waits for the file to exist.
    bool fileAppears(const std::string& path) {
        if (pressUntil("", [&] { return std::filesystem::exists(path); }, deadline(kSignSeconds),
                       std::chrono::seconds(1)))
            return true;
        ADD_FAILURE() << path << " was never written; the program wrote:\n" << get("run.log");
        return false;
    }
};

TEST_F(StationSavePlayTest, AGameSavedByHandInAStationLoadsDockedThereWithItsMoneyAndCargo) {
    size_t systems = 0, stations = 0;
    ASSERT_NO_FATAL_FAILURE(testing::writeDockedSave(
        "save/start.2961", kStation, [&](station&, playerControlled& ship, platform::ScriptedInputSource&) {
            ship.changeMoney(kMoney - ship.money, "TRANSFER");
            ship.cargo[getGoodIndex("gold")] = kGold;
            systems = universe->systems.size();
            stations = shipsOfClass<station>(specialShips2).size();
        }));
    const Kept saved = readKept("save/start.2961", systems, stations);
    ASSERT_EQ(saved.money, kMoney);

    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    // SAVE GAME in the station's top bar (no countdown timers: it sits right of the window's middle), then on
    // the save page SAVE AS... (the big panel 460 high: its top at 154), then the name and Enter.
    ASSERT_TRUE(clickUntilShown(579, 11, "screenshots/station", "screenshots/save"));
    ASSERT_NO_FATAL_FAILURE(saveAs("byhand"));
    ASSERT_TRUE(fileAppears("save/byhand.2961"));
    ASSERT_TRUE(screenShows("screenshots/station")) << "the station goes on after the save";
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");

    // Only the hand-made save stays, so that the first row of the load page is that one.
    std::filesystem::remove("save/start.2961");
    std::filesystem::remove("save/autosave.2961");
    const Kept byHand = readKept("save/byhand.2961", systems, stations);
    EXPECT_EQ(byHand.dockedAt, platform::lower(kStation));  // a save names the station lower-cased
    EXPECT_EQ(byHand.money, kMoney);
    EXPECT_EQ(byHand.cargo, saved.cargo);

    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    ASSERT_TRUE(fileAppears("save/autosave.2961"));
    const Kept loaded = readKept("save/autosave.2961", systems, stations);
    EXPECT_EQ(loaded.dockedAt, platform::lower(kStation));
    EXPECT_EQ(loaded.money, kMoney) << "no docking fee after a load";
    EXPECT_EQ(loaded.cargo, saved.cargo);
    EXPECT_EQ(loaded.cargo[static_cast<size_t>(getGoodIndex("gold"))], kGold);
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");
}

// The save page of the station: "x" and "SAVE AS" of the first row (the autosave of the arrival, the newest file)
// and SAVE AS... with the name of a file that exists each ask their question; Escape answers "no" to each, and
// no file is deleted or written.
TEST_F(StationSavePlayTest, TheSavePagesQuestionsTakeEscapeForNo) {
    const auto asItIs = [](station&, playerControlled&, platform::ScriptedInputSource&) {};
    ASSERT_NO_FATAL_FAILURE(testing::writeDockedSave("save/start.2961", kStation, asItIs));
    const std::string start = get("save/start.2961");
    ASSERT_NO_FATAL_FAILURE(loadTheFirstSaveFromTheTitleMenu());
    ASSERT_TRUE(fileAppears("save/autosave.2961"));
    const std::string autosave = get("save/autosave.2961");

    // The save page's big panel is 460 high, its top at 154: the first row lies at 251 to 268. Each question is
    // answered with Escape once it shows, and the save page shows again: the page stays open.
    ASSERT_TRUE(clickUntilShown(579, 11, "screenshots/station", "screenshots/save"));  // SAVE GAME
    // "x": delete this save?
    ASSERT_TRUE(clickUntilShown(531, 259, "screenshots/save", "screenshots/question"));
    ASSERT_NO_FATAL_FAILURE(escapeTheQuestion("screenshots/save"));
    // "SAVE AS": overwrite this game?
    ASSERT_TRUE(clickUntilShown(576, 259, "screenshots/save", "screenshots/question"));
    ASSERT_NO_FATAL_FAILURE(escapeTheQuestion("screenshots/save"));
    // SAVE AS... with the name of a file that exists: overwrite it? The station goes on after the answer.
    ASSERT_NO_FATAL_FAILURE(saveAs("start"));
    ASSERT_NO_FATAL_FAILURE(escapeTheQuestion("screenshots/station"));
    EXPECT_EQ(game_.terminate(), 0) << "the game wrote:\n" << get("run.log");

    ASSERT_TRUE(std::filesystem::exists("save/autosave.2961")) << "not deleted";
    EXPECT_EQ(get("save/autosave.2961"), autosave) << "not saved over";
    EXPECT_EQ(get("save/start.2961"), start) << "not overwritten";
}

}  // namespace
}  // namespace game
