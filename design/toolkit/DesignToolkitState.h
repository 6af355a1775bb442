// DesignToolkitState: the toolkit's mutable state in one record: the page its window showed last and
// whether the server's notices are being applied. One accessor, one reset for the test fixtures.
#pragma once

#include <cstdint>

struct DesignToolkitState {
  int16_t pageUsedLast = 0;  // 0: none yet, the window opens on the users' page
  // Applying what came in never sends again, so that two clients never echo a notice back and forth.
  bool applyingNotices = false;
};

DesignToolkitState& TheDesignToolkitState();
void ResetDesignToolkitState();
