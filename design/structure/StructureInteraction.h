// StructureInteraction: what the structure window does with the mouse and the keys: selecting, moving
// and resizing boxes, scrolling field lists, drawing a relation by dragging from one field to a field
// of the same type, removing the selected relation, and the wheel. Every change is made under the
// table's edit lock; a lock another user holds shows the object-in-use alert and changes nothing.
#pragma once

#include <cstdint>

#include "design/structure/StructureState.h"
#include "platform/porting/TbEvents.h"

// An event of the design loop for the structure window: true when the window took it.
bool StructureWindowEvent(const TbEventRecord& event);
// The window's part of the idle turn: the selection's marching outline every 16 ticks.
void StructureWindowIdle();

// The table's edit lock for a change: false (after the alert) when another user holds it.
bool LockTableDescriptor(TbHandle descriptor);
void UnlockTableDescriptor(TbHandle descriptor);

// The property dialog open beside the window, if any, closed (its lock released).
void ClosePropertyDialogs();

// The keys the window takes, as the layer's character codes.
enum : uint8_t {
  kKeyHome = 1,
  kKeyEnd = 4,
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
  kKeyUp = 30,
  kKeyDown = 31,
  kKeyDelete = 127,
};
