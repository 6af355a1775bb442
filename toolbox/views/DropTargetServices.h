// DropTargetServices: what the frame tree asks of a frame's drag-and-drop properties when it looks
// for a drop target. The properties and the drag are the drag-and-drop part's, which installs
// these answers; without it no frame takes part in a drag.
#pragma once

#include <cstdint>

class VDragDropProperties;
class VDragger;

struct DropTargetServices {
  bool (*isActive)(const VDragDropProperties& properties);  // accepts at least one kind
  void (*getHitMargins)(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                        int32_t* bottom);
  bool (*acceptsDrag)(VDragDropProperties& properties, VDragger* drag);
};

void InstallDropTargetServices(const DropTargetServices& services);

bool DropPropertiesActive(const VDragDropProperties& properties);
void GetDropHitMargins(const VDragDropProperties& properties, int32_t* left, int32_t* top, int32_t* right,
                       int32_t* bottom);
bool DropPropertiesAccept(VDragDropProperties& properties, VDragger* drag);
