// Developer aids.
#include "game/shell/developer_aids.h"

#include <malloc.h>

#include "game/frontend/dialogs.h"
#include "game/shell/input_sampling.h"
#include "game/shell/main_program.h"
#include "platform/input.h"

namespace game {

void askSampleQuestionOnKey() {
    if (debugMode == 0 || !platform::keyDown(platform::key::kLeftShift) || keyHitThisFrame('Q') == 0) return;
    askQuestion("Docking clearance received from the station. [br] Enter the station now?", {"Yes", "No"}, 1, 0);
}

int64_t allocatedMemoryBytes() { return static_cast<int64_t>(mallinfo2().uordblks); }

}  // namespace game
