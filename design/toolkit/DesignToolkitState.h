// DesignToolkitState: the toolkit's mutable state in one record: the page its window showed last,
// whether the server's notices are being applied, and the style sheets the style editors work on. One
// accessor, one reset for the test fixtures.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class ToolKitPictLibWindow;

struct DesignToolkitState {
  int16_t pageUsedLast = 0;  // 0: none yet, the window opens on the users' page
  // Applying what came in never sends again, so that two clients never echo a notice back and forth.
  bool applyingNotices = false;
  // The style sheets: the structure's table once loaded (the structure owns it), its entry-size
  // field as first read, and the style and platform the style editors show.
  TbHandle styleTable = nullptr;
  int16_t styleEntrySizeRead = 0;
  int32_t currentStyle = 0;
  int16_t currentStylePlatform = -1;
  // The last style looked up and its index in the table (-1: none).
  int16_t lookedUpStyle = -1;
  int32_t lookedUpIndex = -1;
  // The picture page while it is open: the form editor and the form's picture objects read it.
  ToolKitPictLibWindow* currentPicturePage = nullptr;
  // The picture the picture page selects when it opens next (-1: its first).
  int16_t pictureToShow = -1;
};

DesignToolkitState& TheDesignToolkitState();
void ResetDesignToolkitState();
