#include "toolbox/views/DropTargetServices.h"

namespace {

bool NeverActive(const VDragDropProperties&) { return false; }

void NoMargins(const VDragDropProperties&, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  *left = *top = *right = *bottom = 0;
}

bool NeverAccepts(VDragDropProperties&, VDragger*) { return false; }

}  // namespace

template <>
const DropTargetServices ServiceHook<DropTargetServices>::kStandard = {
    .isActive = NeverActive,
    .getHitMargins = NoMargins,
    .acceptsDrag = NeverAccepts,
};

bool DropPropertiesActive(const VDragDropProperties& properties) {
  return Installed<DropTargetServices>().isActive(properties);
}

void GetDropHitMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
  Installed<DropTargetServices>().getHitMargins(properties, left, top, right, bottom);
}

bool DropPropertiesAccept(VDragDropProperties& properties, VDragger* drag) {
  return Installed<DropTargetServices>().acceptsDrag(properties, drag);
}
