// APixButtonBG: a picture button of the debugger window's button bar. It sends its command to the
// window when clicked, and the mouse resting on it shows its tip: the item of the bar's tip list
// given by its place.
#pragma once

#include <cstdint>

#include "toolbox/dialogs/ADrawnViews.h"

constexpr int16_t kDebuggerTipList = 863;

class APixButtonBG : public APixButtonView {
 public:
  APixButtonBG(int16_t icon, intptr_t command, int16_t position)
      : APixButtonView(icon, command, kDebuggerTipList, position) {}
};
