// Developer aids.
#include "game/shell/developer_aids.h"

#include <malloc.h>

namespace game {

int64_t allocatedMemoryBytes() { return static_cast<int64_t>(mallinfo2().uordblks); }

}  // namespace game
