// Every game test ends with the game's state reset whole, as a new game and a load reset it, and with what the
// start-up loaders filled released: no test leaves state to the tests after it in the same process.
#include <gtest/gtest.h>

#include "game/app/game_state.h"
#include "game/app/startup.h"

namespace game {
namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        resetGameState();
        releaseResources();
    }
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return true;
}();

}  // namespace
}  // namespace game
