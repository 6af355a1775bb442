#include "toolbox/views/DropTargetServices.h"

namespace {

bool NeverActive(const VDragDropProperties&) { return false; }

void NoMargins(const VDragDropProperties&, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  *left = *top = *right = *bottom = 0;
}

bool NeverAccepts(VDragDropProperties&, VDragger*) { return false; }

DropTargetServices gDropTargets{NeverActive, NoMargins, NeverAccepts};

}  // namespace

void InstallDropTargetServices(const DropTargetServices& services) { gDropTargets = services; }

bool DropPropertiesActive(const VDragDropProperties& properties) { return gDropTargets.isActive(properties); }

void GetDropHitMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom) {
  gDropTargets.getHitMargins(properties, left, top, right, bottom);
}

bool DropPropertiesAccept(VDragDropProperties& properties, VDragger* drag) {
  return gDropTargets.acceptsDrag(properties, drag);
}
