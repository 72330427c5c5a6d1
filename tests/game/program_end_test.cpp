// The exit handler: the run's temporary files go, "data/ok" is written and the settings are saved.
#include "game/app/program_end.h"

#include <gtest/gtest.h>

#include "game/base/encoded_data.h"
#include "game/base/settings.h"
#include "game/ships/weapon_images.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

// The exit handler is run against real files in a temporary folder, and the tests look at what is
// left on disk. It deletes by list: a file goes if this run registered or noted it, and a similar
// file beside it stays. The lists and the settings are globals, so the first test clears the file
// list before and after use.
class ExitHandlerTest : public TempFolderTest {};

TEST_F(ExitHandlerTest, DeletesTemporaryFilesWritesTheMarkerAndSavesTheSettings) {
    put("data/scripts/a_QWERTY.tmp", "decoded");
    put("data/keep.tmp", "not registered");
    tempFileList.clear();
    registerTempFile("data/scripts/a_QWERTY.tmp");
    // A registered file that no longer exists must not keep the handler from finishing its other
    // work.
    registerTempFile("data/scripts/already_gone.tmp");
    defaultSettings();
    settingsInts[16] = 1440900;

    exitHandler();

    EXPECT_FALSE(std::filesystem::exists("data/scripts/a_QWERTY.tmp"));
    EXPECT_TRUE(std::filesystem::exists("data/keep.tmp"));
    EXPECT_EQ(get("data/ok"), "closed ok.\r\n");
    // Wipes the settings in memory, so the value checked below can only have come from the saved
    // file.
    settingsInts.fill(0);
    loadSettings("data/settings.ovl");
    EXPECT_EQ(settingsInts[16], 1440900);
    tempFileList.clear();
}

TEST_F(ExitHandlerTest, DeletesOnlyTheBulletImagesThisRunWrote) {
    put("data/compiled/weapon_old.png", "from an earlier run");
    emptyWeaponImageFolder();
    EXPECT_FALSE(std::filesystem::exists("data/compiled/weapon_old.png"));

    // Weapon names come from data files: whatever they hold, the image stays a plain file of the folder.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {{"Pulse Laser Mk2", "data/compiled/weapon_Pulse Laser Mk2.png"},
                 {"../../settings", "data/compiled/weapon_______settings.png"},
                 {"a\\b/c", "data/compiled/weapon_a_b_c.png"}};
    // Dots, slashes and backslashes each become an underscore while spaces stay: the six
    // characters of "../../" give six underscores after the one that ends "weapon_".
    for (const auto& c : cases) EXPECT_EQ(weaponImagePath(c.name), c.path) << c.name;

    const std::string written = weaponImagePath("Pulse Laser Mk2");
    put(written, "png");
    // Writing the file is not enough; this note is what marks it for deletion, and
    // weapon_other.png, written without one, survives.
    noteWeaponImageWritten(written);
    put("data/compiled/weapon_other.png", "not written by this run");
    put("data/settings_copy.ovl", "outside the folder");

    exitHandler();

    EXPECT_FALSE(std::filesystem::exists(written));
    EXPECT_TRUE(std::filesystem::exists("data/compiled/weapon_other.png"));
    EXPECT_TRUE(std::filesystem::exists("data/settings_copy.ovl"));
    EXPECT_TRUE(weaponImagesWritten().empty());
    EXPECT_EQ(get("data/ok"), "closed ok.\r\n");
}

}  // namespace
}  // namespace game
