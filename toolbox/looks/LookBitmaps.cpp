/*
 * Maps an element state or arrow code to a slot index, then hands slot and name to LoadNamedIcon,
 * which fills empty slots. Unlisted states fall to slot 0, so the index stays below nine.
 */
#include "toolbox/looks/LookBitmaps.h"

#include "toolbox/graphics/LookElements.h"

namespace {

// The slot of a state's icon, in the order of the names' suffixes.
size_t StateSlot(int32_t state) {
  switch (state) {
    case kElementOn: return 1;
    case kElementMixed: return 2;
    case kElementPushed: return 3;
    case kElementPushedChecked: return 4;
    case kElementPushedMixed: return 5;
    case kElementDisabled: return 6;
    case kElementDisabledChecked: return 7;
    case kElementDisabledMixed: return 8;
    default: return 0;
  }
}

}  // namespace

// The name matters while the slot is empty; a filled slot returns its icon whatever name comes
// later.
VIcon& LoadNamedIcon(LookIconSlot& slot, const char* name) {
  if (!slot) slot = std::make_unique<VIcon>(VIcon::VIconFromName(nullptr, name));
  return *slot;
}

VIcon& LoadStateIcon(LookStateIcons& slots, const LookStateNames& names, int32_t state) {
  const size_t slot = StateSlot(state);
  return LoadNamedIcon(slots[slot], names[slot]);
}

VIcon& LoadArrowIcon(LookArrowIcons& slots, const LookArrowNames& names, int32_t element) {
  // Clamping at both ends keeps the index within the four slots.
  const size_t slot = element <= kElementLeftArrow ? 0
                      : element >= kElementDownArrow ? 3
                                                     : size_t(element - kElementLeftArrow);
  return LoadNamedIcon(slots[slot], names[slot]);
}
