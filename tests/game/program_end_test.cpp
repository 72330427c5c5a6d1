// The exit handler: the run's temporary files go, "data/ok" is written and the settings are saved.
#include "game/shell/program_end.h"

#include <gtest/gtest.h>

#include "game/shell/encoded_data.h"
#include "game/shell/settings.h"
#include "tests/platform/temp_folder.h"

namespace game {
namespace {

class ExitHandlerTest : public TempFolderTest {};

TEST_F(ExitHandlerTest, DeletesTemporaryFilesWritesTheMarkerAndSavesTheSettings) {
    put("data/scripts/a_QWERTY.tmp", "decoded");
    put("data/keep.tmp", "not registered");
    tempFileList.clear();
    registerTempFile("data/scripts/a_QWERTY.tmp");
    registerTempFile("data/scripts/already_gone.tmp");
    defaultSettings();
    settingsInts[16] = 1440900;

    exitHandler();

    EXPECT_FALSE(std::filesystem::exists("data/scripts/a_QWERTY.tmp"));
    EXPECT_TRUE(std::filesystem::exists("data/keep.tmp"));
    EXPECT_EQ(get("data/ok"), "closed ok.\r\n");
    settingsInts.fill(0);
    loadSettings("data/settings.ovl");
    EXPECT_EQ(settingsInts[16], 1440900);
    tempFileList.clear();
}

}  // namespace
}  // namespace game
