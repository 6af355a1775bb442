// ShortcutDialog: the dialog that captures a keyboard shortcut (a key with its character, its key
// code and its modifiers), which the application shell owns and installs. Without it no shortcut
// can be captured and a variable keeps its own.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct ShortcutDialogServices {
  // Shows the key given and takes a new one; false when cancelled (the key then unchanged).
  bool (*captureShortcut)(uint8_t* character, uint8_t* keyCode, uint16_t* modifiers);
};
template <>
const ShortcutDialogServices ServiceHook<ShortcutDialogServices>::kStandard;
