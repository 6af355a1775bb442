// TbNativeMenuTracking: the one loop that tracks a native menu, shared by the pop-up menus and the
// drop-downs of a menu bar. Under a bar the loop also watches the bar's titles: moving to another
// title, pressing one, or stepping past the first or last level sideways ends the loop with a
// switch that the bar carries out.
#pragma once

#include <cstdint>

#include "platform/porting/TbNativeMenus.h"

struct TbMenuBarTracking {
  void* context = nullptr;
  // The title under a global point: from 1, 0 over the bar between titles, -1 off the bar.
  int16_t (*titleAt)(void* context, TbPoint where) = nullptr;
  int16_t title = 0;  // the title whose drop-down is tracked
};

enum : int32_t {
  kTbTrackDismissed = -2,
  kTbTrackLeft = -3,      // to the title before
  kTbTrackRight = -4,     // to the title after
  kTbTrackTitle = 0x10000,  // plus the title to switch to
};

// Answers the identifier chosen (0 for an owner-drawn item that has none), or one of the codes.
int32_t TbRunMenuTracking(TbNativeMenu menu, TbPoint where, const TbNativeMenuOwner& owner,
                          const TbMenuBarTracking* bar, bool selectFirst);
