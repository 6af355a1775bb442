// HeldButtonSteps: while a test holds the mouse button down through an installed button-state
// procedure, one step runs at each look the tracking code takes at the button; after the last step
// the button comes up where the mouse is.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTraps.h"

struct HeldSteps {
  static inline std::vector<std::function<void()>> steps;
  static inline size_t next = 0;
  static inline TbButtonStateProc saved = nullptr;
  static bool StillDown() {
    if (next < steps.size()) steps[next++]();
    else if (next++ == steps.size()) DisplayInjectMouseUp(DisplayGetMouse(), DisplayGetModifiers());
    return saved();
  }
  // The button-state trap taken over for these steps, until Release.
  static void Hold(std::vector<std::function<void()>> held) {
    steps = std::move(held);
    next = 0;
    saved = TbTrapAs<TbButtonStateProc>(kTrapStillDown);
    TbSetTrapAddress(TbAsTrap(StillDown), kTrapStillDown, kTbToolTrap);
  }
  // The trap given back; nothing when it is not held.
  static void Release() {
    if (saved) TbSetTrapAddress(TbAsTrap(saved), kTrapStillDown, kTbToolTrap);
    saved = nullptr;
  }
};
