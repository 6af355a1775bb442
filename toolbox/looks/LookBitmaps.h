// LookBitmaps: the colour icons the view looks draw some elements from, found by name in the
// application's resources and kept in the handler's slots from their first use to the handler's
// end. Check boxes and radio buttons have nine slots, one per state named by its suffix; states
// without an icon of their own share the normal one's slot. Arrows have one slot per direction, the
// down arrow serving the drop-down element too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "toolbox/graphics/VIcon.h"

using LookIconSlot = std::unique_ptr<VIcon>;
using LookStateIcons = std::array<LookIconSlot, 9>;
using LookArrowIcons = std::array<LookIconSlot, 4>;  // left, right, up, down
// The names of the nine states' icons in the slots' order: normal, checked, mixed, pushed normal,
// checked and mixed, disabled normal, checked and mixed.
using LookStateNames = std::array<const char*, 9>;
using LookArrowNames = std::array<const char*, 4>;

VIcon& LoadStateIcon(LookStateIcons& slots, const LookStateNames& names, int32_t state);
// The arrow of the element, 26 to 30.
VIcon& LoadArrowIcon(LookArrowIcons& slots, const LookArrowNames& names, int32_t element);
// The icon of that name in the slot, loaded when the slot is empty.
VIcon& LoadNamedIcon(LookIconSlot& slot, const char* name);
