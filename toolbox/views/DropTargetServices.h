// DropTargetServices: what the frame tree asks of a frame's drag-and-drop properties when it looks
// for a drop target. The properties and the drag are the drag-and-drop part's, which is to install
// these answers; without it no frame takes part in a drag.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

class VDragDropProperties;
class VDragger;

struct DropTargetServices {
  bool (*isActive)(const VDragDropProperties& properties);  // accepts at least one kind
  void (*getHitMargins)(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom);
  bool (*acceptsDrag)(VDragDropProperties& properties, VDragger* drag);
};
// Default-only: the drag-and-drop part is not built yet.
template <>
const DropTargetServices ServiceHook<DropTargetServices>::kStandard;

bool DropPropertiesActive(const VDragDropProperties& properties);
void GetDropHitMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom);
bool DropPropertiesAccept(VDragDropProperties& properties, VDragger* drag);
