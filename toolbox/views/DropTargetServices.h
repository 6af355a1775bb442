// DropTargetServices: what the frame tree asks of a frame's drag-and-drop properties when it looks
// for a drop target. The standard answers are those of VDragDropProperties: a frame whose properties
// accept some kind is a candidate, and takes a drag whose source offers a type it accepts.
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
// Default-only: the standard is the properties' own answers, built in this folder.
template <>
const DropTargetServices ServiceHook<DropTargetServices>::kStandard;

bool DropPropertiesActive(const VDragDropProperties& properties);
void GetDropHitMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom);
bool DropPropertiesAccept(VDragDropProperties& properties, VDragger* drag);
